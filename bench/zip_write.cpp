// ZipWriter::addFile, one call per file, against Info-ZIP's zip -q -r on the same folder (both
// reading the files by the same relative names). Each
// side runs several rounds, alternating, into a new archive each time; the medians are compared,
// as one run of a few tens of milliseconds is mostly noise on a shared machine.
//   zip_write [file count] [rounds]
#include "zipwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVector>

#include <sys/resource.h>

#include <algorithm>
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
        const QString name = QStringLiteral("d%1/f%2.txt").arg(i / 100).arg(i);
        source.mkpath(QFileInfo(name).path());
        QFile file(source.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("line ").append(QByteArray::number(i)).append('\n').repeated(i % 40 + 1));
        names << name;
    }

    const int rounds = argc > 2 ? qMax(1, atoi(argv[2])) : 7;
    // Both sides name the sources relative to the source folder, zip through its "." and ours
    // from the current folder, so that both pay for the same path look-ups.
    QDir::setCurrent(source.path());
    QVector<double> ours;
    QVector<double> peer;
    for (int round = 0; round < rounds; ++round) {
        ZipWriter writer;
        writer.setPath(temp.filePath(QStringLiteral("ours%1.zip").arg(round)));
        QElapsedTimer timer;
        timer.start();
        for (const QString &name : names) {
            if (!writer.addFile(name, name)) {
                std::fprintf(stderr, "addFile failed\n");
                return 1;
            }
        }
        ours.append(timer.nsecsElapsed() / 1e9);

        QProcess zip;
        zip.setWorkingDirectory(source.path());
        timer.restart();
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"),
                                          temp.filePath(QStringLiteral("zip%1.zip").arg(round)), QStringLiteral(".")});
        zip.waitForFinished(-1);
        peer.append(timer.nsecsElapsed() / 1e9);
    }
    const auto median = [](QVector<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    const double oursTime = median(ours);
    const double peerTime = median(peer);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ZipWriter, %d files, median of %d rounds: ours %.1f ms, zip -q -r %.1f ms, ratio %.2f (goal <= 1.5); "
                "peak RSS %ld MB\n",
                count, rounds, oursTime * 1e3, peerTime * 1e3, oursTime / peerTime, usage.ru_maxrss / 1024);
    return 0;
}
