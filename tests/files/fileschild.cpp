// Runs one whole-file write or rename for tests that start it under a file-size limit.
//   fileschild <operation> <path> [<target>]
#include "file.h"
#include "filefolder.h"
#include "settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJSValue>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString operation = args.at(1);
    const QFileInfo info(args.at(2));
    FileFolder folder(info.absolutePath());
    const QByteArray big(200000, 'x');

    int result = -1;
    if (operation == QLatin1String("writeFile")) {
        result = folder.writeFile(info.fileName(), QVariant(big));
    } else if (operation == QLatin1String("writeTextFile")) {
        result = folder.writeTextFile(info.fileName(), QString::fromLatin1(big));
    } else if (operation == QLatin1String("writeJsonFile")) {
        result = folder.writeJsonFile(info.fileName(), {{QStringLiteral("k"), QString::fromLatin1(big)}});
    } else if (operation == QLatin1String("settings") || operation == QLatin1String("settingsSmall")) {
        // A small file stays in the device's buffer until the commit flushes it.
        const int size = operation == QLatin1String("settings") ? big.size() : 10000;
        Settings settings(info.filePath(), Settings::jsonFormat());
        settings.setValue(QStringLiteral("k"), QString::fromLatin1(big.left(size)));
        settings.synchronize();
        result = settings.status() == QSettings::NoError;
    } else if (operation == QLatin1String("settingsDestroyed")) {
        // Written only by the destructor.
        auto *settings = new Settings(info.filePath(), Settings::jsonFormat());
        settings->setValue(QStringLiteral("k"), QString::fromLatin1(big));
        delete settings;
        result = 0;
    } else if (operation == QLatin1String("fileClose")) {
        File file(info.filePath());
        int errorSignals = 0;
        QStringList order;
        QObject::connect(&file, &File::errorChanged, [&errorSignals, &order] { ++errorSignals; order << "error"; });
        file.open(File::OpenModeWriteOnly | File::OpenModeTruncate);
        QObject::connect(&file, &File::openModeChanged, [&order] { order << "openMode"; });
        // Small blocks stay in the device's buffer, so the last one fails only in close().
        for (int size : {16000, 16000, 16000, 16000, 10000})
            file.write(QJSValue(QString::fromLatin1(big.left(size))));
        file.close();
        QTextStream(stdout) << "error=" << file.error() << " errorSignals=" << errorSignals
                            << " order=" << order.join(',') << "\n";
        result = file.error() == File::NoError;
    } else if (operation == QLatin1String("fileWrite") || operation == QLatin1String("fileWriteLine")) {
        // One block too large for the device's buffer: the system takes part of it.
        File file(info.filePath());
        file.open(File::OpenModeWriteOnly | File::OpenModeTruncate);
        if (operation == QLatin1String("fileWrite"))
            file.write(QJSValue(QString::fromLatin1(big)));
        else
            file.writeLine(QString::fromLatin1(big));
        QTextStream(stdout) << "error=" << file.error() << "\n";
        result = file.error() == File::NoError;
    } else if (operation == QLatin1String("rename") && args.size() > 3) {
        result = folder.renameFile(info.fileName(), args.at(3));
    }
    QTextStream(stdout) << "result=" << result << "\n";
    return 0;
}
