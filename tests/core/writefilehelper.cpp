// Writes through the three whole-file writers; run by tst_fileutility under a lowered file-size limit.
//   writefilehelper <file> <bytes> <json file> <members> <text file>
// Prints "<file result> <json result> <text result>" as 0 or 1.
#include "fileutility.h"
#include "jsonutility.h"
#include "stringutility.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;

    const QByteArray data(args.at(2).toInt(), 'x');
    const bool fileWritten = FileUtility::writeFile(args.at(1), data);

    QVariantMap map;
    const int members = args.at(4).toInt();
    for (int i = 0; i < members; ++i)
        map.insert(QStringLiteral("member%1").arg(i, 6, 10, QLatin1Char('0')), QString(40, QLatin1Char('j')));
    const bool jsonWritten = JsonUtility::writeFile(args.at(3), map);

    const bool textWritten = StringUtility::writeFile(args.at(5), QString(args.at(2).toInt(), QChar(0x00e9)));

    std::printf("%d %d %d\n", int(fileWritten), int(jsonWritten), int(textWritten));
    return 0;
}
