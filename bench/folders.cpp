// Folder listing, size and copy against find, du and cp on the same generated trees.
#include "filefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Covers this process only: the shells started for find, du and cp are not in the figure.
static long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A tree of `count` small files, 100 per folder, 10 folders per level.
static void makeTree(const QString &root, int count)
{
    // File 12345 goes to d12/e3/f12345.txt: 12345 / 1000 is 12, and 123 % 10 is 3. The numbers run
    // in order, so a folder's first file is the one divisible by 100, and mkpath is needed just
    // then.
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(i / 1000).arg((i / 100) % 10);
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/f%2.txt").arg(folder).arg(i));
        file.open(QIODevice::WriteOnly);
        file.write("some bytes\n");
    }
}

static double timed(const std::function<void()> &f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.nsecsElapsed() / 1e9;
}

// The time includes starting the shell and the command. The exit status is not looked at. Callers
// put paths in single quotes, so a path must not contain one itself.
static double shell(const QString &command)
{
    return timed([&] {
        QProcess process;
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        process.waitForFinished(-1);
    });
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QTemporaryDir tmp;

    const QString listed = tmp.path() + QStringLiteral("/listed");
    makeTree(listed, 100000);
    // An uncounted pass brings the folder entries into the system's cache, so that the listing
    // timed first does not pay for cold reads.
    shell(QStringLiteral("find '%1' > /dev/null").arg(listed));
    FileFolder folder(listed);
    int names = 0;
    const double ours = timed([&] { names = folder.fileNames(QStringLiteral("*"), true).size(); });
    // For this tree find prints 100000 files, 1000 e folders, 100 d folders and the root, 101101
    // lines in all.
    const double find = shell(QStringLiteral("find '%1' | wc -l > /dev/null").arg(listed));
    std::printf("fileNames(\"*\", true) on %d files: %.3f s, find: %.3f s, ratio %.2f\n", names, ours, find, ours / find);

    qint64 bytes = 0;
    const double sized = timed([&] { bytes = FileFolder::calculateSize(QDir(listed)); });
    const double du = shell(QStringLiteral("du -sb '%1' > /dev/null").arg(listed));
    std::printf("size (%lld bytes): %.3f s, du -sb: %.3f s, ratio %.2f\n", static_cast<long long>(bytes), sized, du,
                sized / du);

    const QString source = tmp.path() + QStringLiteral("/source");
    makeTree(source, 20000);
    FileFolder parent(tmp.path());
    bool copied = false;
    // The copies go to two names that do not exist yet. This matters for cp -r, which would put
    // the source inside an existing target folder. A failed copy still prints its time, marked as
    // failed.
    const double copy = timed([&] { copied = parent.copyFolder(source, tmp.path() + QStringLiteral("/ours")); });
    const double cp = shell(QStringLiteral("cp -r '%1' '%2/theirs'").arg(source, tmp.path()));
    std::printf("copy of 20000 files (%s): %.3f s, cp -r: %.3f s, ratio %.2f\n", copied ? "ok" : "failed", copy, cp,
                copy / cp);
    // This is the highest value over the whole run, listing, size and copy together, and cannot be
    // split between them.
    std::printf("peak RSS: %ld kB\n", peakRssKb());
    return 0;
}
