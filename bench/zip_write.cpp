// ZipWriter::addFile, one call per file, against Info-ZIP's zip -q -r on the same folder.
//   zip_write [file count]
#include "zipwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const int count = argc > 1 ? atoi(argv[1]) : 2000;
    QTemporaryDir temp;
    QDir source(temp.filePath("src"));
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // A hundred files share a folder: file 205 is d2/f205.txt.
        const QString name = QStringLiteral("d%1/f%2.txt").arg(i / 100).arg(i);
        // QFile does not create missing folders, so the path must exist before the file is opened.
        source.mkpath(QFileInfo(name).path());
        QFile file(source.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("line ").append(QByteArray::number(i)).append('\n').repeated(i % 40 + 1));
        names << name;
    }

    ZipWriter writer;
    writer.setPath(temp.filePath("ours.zip"));
    QElapsedTimer timer;
    timer.start();
    // Each call names the file on disk and its path inside the archive, so the cost of adding one
    // entry at a time is what gets measured.
    for (const QString &name : names) {
        if (!writer.addFile(source.filePath(name), name)) {
            std::fprintf(stderr, "addFile failed\n");
            return 1;
        }
    }
    const double ours = timer.nsecsElapsed() / 1e9;

    QProcess zip;
    // Running inside the source folder lets "." store relative names, matching those given to
    // addFile.
    zip.setWorkingDirectory(source.path());
    // Restarting drops the time spent on our side.
    timer.restart();
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), temp.filePath("zip.zip"),
                                      QStringLiteral(".")});
    zip.waitForFinished(-1);
    const double peer = timer.nsecsElapsed() / 1e9;

    rusage usage{};
    // RUSAGE_SELF leaves out the zip child, so this peak belongs to our process alone.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ZipWriter, %d files: ours %.2f s, zip -q -r %.2f s, ratio %.2f (goal <= 1.5); peak RSS %ld MB\n",
                count, ours, peer, ours / peer, usage.ru_maxrss / 1024);
    return 0;
}
