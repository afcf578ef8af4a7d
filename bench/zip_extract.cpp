// ZipReader::extractAll against Info-ZIP's unzip on the same archives: many small files, then
// one large entry. Prints times, the ratio (ours / unzip) and peak memory.
//   zip_extract [small-file count] [large entry MiB]
#include "zipreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// RUSAGE_SELF gives this process's peak; RUSAGE_CHILDREN gives that of the largest child already
// waited for, not a sum.
static long peakRssKb(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

static bool run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    // No time limit, as large archives can take long. The exit code means something only after a
    // normal exit, so a crash is ruled out first.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

static double timeOurs(const QString &archive, const QString &out)
{
    // Old output is removed before the clock starts, so each run creates its files anew and the
    // deletion is not timed.
    QDir(out).removeRecursively();
    ZipReader reader;
    reader.setPath(archive);
    QElapsedTimer timer;
    timer.start();
    if (!reader.extractAll(out))
        std::fprintf(stderr, "extractAll failed\n");
    return timer.nsecsElapsed() / 1e9;
}

static double timeUnzip(const QString &archive, const QString &out)
{
    QDir(out).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    // The time includes starting the process. With -o unzip overwrites without asking, so it
    // cannot stall on a prompt.
    if (!run(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive, QStringLiteral("-d"), out}))
        std::fprintf(stderr, "unzip failed\n");
    return timer.nsecsElapsed() / 1e9;
}

// The fixed seed repeats the same data on each run. File 205 becomes d001/f00205.txt with six
// lines. The large entry uses byte values 0 to 63, which deflate can shrink, and rotates the block
// by i % 97 so neighbouring MiB differ.
static const char *makeArchives = R"(
import random, sys, zipfile
folder, count, mib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with zipfile.ZipFile(folder + "/small.zip", "w", zipfile.ZIP_DEFLATED) as zf:
    for i in range(count):
        zf.writestr("d%03d/f%05d.txt" % (i // 200, i), ("line %d\n" % i) * (i % 40 + 1))
block = bytes(random.Random(7).randrange(64) for _ in range(1 << 20))
with zipfile.ZipFile(folder + "/large.zip", "w", zipfile.ZIP_DEFLATED, compresslevel=1) as zf:
    with zf.open("large.bin", "w") as f:
        for i in range(mib):
            f.write(block[i % 97:] + block[:i % 97])
)";

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const int count = argc > 1 ? atoi(argv[1]) : 20000;
    const int mib = argc > 2 ? atoi(argv[2]) : 1024;
    QTemporaryDir temp;
    const QString python = qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3"));
    // The script takes folder, count and MiB in this order and leaves small.zip and large.zip in
    // the temporary folder.
    if (!run(python, {QStringLiteral("-c"), QString::fromUtf8(makeArchives), temp.path(), QString::number(count),
                      QString::number(mib)}))
        return 1;

    // Alternating runs, best of three each: the file system's state weighs more than either tool.
    double oursSmall = 1e9;
    double unzipSmall = 1e9;
    for (int round = 0; round < 3; ++round) {
        unzipSmall = qMin(unzipSmall, timeUnzip(temp.filePath("small.zip"), temp.filePath("unzip")));
        oursSmall = qMin(oursSmall, timeOurs(temp.filePath("small.zip"), temp.filePath("ours")));
    }
    std::printf("extractAll, %d small files: ours %.2f s, unzip -q -o %.2f s, ratio %.2f (goal <= 1.0)\n", count,
                oursSmall, unzipSmall, oursSmall / unzipSmall);
    // Frees the space of the small files before the large entry is unpacked.
    QDir(temp.filePath("ours")).removeRecursively();
    QDir(temp.filePath("unzip")).removeRecursively();

    // The peak never falls, so the reading before the large entry is the baseline: equal values
    // mean that entry needed no more memory than the earlier work.
    const long rssBefore = peakRssKb(RUSAGE_SELF);
    const double oursLarge = timeOurs(temp.filePath("large.zip"), temp.filePath("ours"));
    const long rssAfter = peakRssKb(RUSAGE_SELF);
    QDir(temp.filePath("ours")).removeRecursively();
    const double unzipLarge = timeUnzip(temp.filePath("large.zip"), temp.filePath("unzip"));
    std::printf("extractAll, one %d MiB entry: ours %.2f s, unzip %.2f s, ratio %.2f (goal <= 1.0)\n", mib, oursLarge,
                unzipLarge, oursLarge / unzipLarge);
    std::printf("peak RSS: ours %ld MB before the large entry, %ld MB after; unzip %ld MB\n", rssBefore / 1024,
                rssAfter / 1024, peakRssKb(RUSAGE_CHILDREN) / 1024);
    return 0;
}
