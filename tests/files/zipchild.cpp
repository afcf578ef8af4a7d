// Runs one zip operation in its own process, for tests under resource limits.
//   zipchild extract|unzip <archive> <folder>
//   zipchild add <archive> <source> <name> <append 0|1>
//   zipchild read <archive> <entry>
#include "unzipfile.h"
#include "zipreader.h"
#include "zipwriter.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const QString command = args.at(1);
    bool ok = false;
    if (command == QLatin1String("extract")) {
        ZipReader reader;
        reader.setPath(args.at(2));
        ok = reader.extractAll(args.at(3));
    } else if (command == QLatin1String("unzip")) {
        UnZipFile unzip;
        QDir dir(args.at(3));
        ok = unzip.open(args.at(2)) && unzip.extractAll(dir);
    } else if (command == QLatin1String("add") && args.size() == 6) {
        ZipWriter writer;
        writer.setPath(args.at(2));
        ok = writer.addFile(args.at(3), args.at(4), QString(), args.at(5) == QLatin1String("1"));
    } else if (command == QLatin1String("read")) {
        ZipReader reader;
        reader.setPath(args.at(2));
        std::printf("%d\n", int(reader.readTextFile(args.at(3)).size()));
        ok = true;
    } else {
        return 2;
    }
    return ok ? 0 : 1;
}
