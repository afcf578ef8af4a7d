// Path resolution against hand-written prefix replacement on the same inputs.
#include "fileutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

// Discards Qt messages, so anything logged while paths resolve adds no console output to the
// timings.
static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The cheapest plausible peer: it tests fixed prefixes in order and joins strings, with no table
// of variables. "$TEMP/" has to be tested before the bare '$', or it would be looked up in the
// environment.
static QString handWritten(const QString &path, const QString &home, const QString &temp)
{
    // Only the tilde is dropped, so the slash joins the parts: "~/docs/7.txt" gives home +
    // "/docs/7.txt".
    if (path.startsWith(QLatin1String("~/")))
        return home + path.midRef(1);
    if (path.startsWith(QLatin1String("$TEMP/")))
        return temp + path.midRef(5);
    if (path.startsWith(QLatin1Char('$'))) {
        // For "$BENCH_ENV/7" the slash is at 10, so mid(1, 9) yields BENCH_ENV and the tail is
        // "/7".
        const int end = path.indexOf(QLatin1Char('/'));
        return QString::fromUtf8(qgetenv(path.mid(1, end - 1).toUtf8().constData())) + path.midRef(end);
    }
    return path;
}

static long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template<typename F>
static double run(const QStringList &paths, int rounds, F &&f)
{
    QElapsedTimer timer;
    timer.start();
    // Summing the result sizes, then testing the sum after the clock stops, keeps the optimiser
    // from dropping the calls.
    qsizetype total = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const QString &p : paths)
            total += f(p).size();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (total == 42)
        std::puts("");
    return seconds;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    qputenv("BENCH_ENV", "/bench/env");
    const QString home = QDir::homePath();
    const QString temp = QDir::tempPath();
    // The same two values go to handWritten through the lambda below, so both sides substitute
    // equal text.
    FileUtility::setPathVariable(QStringLiteral("HOME"), home);
    FileUtility::setPathVariable(QStringLiteral("TEMP"), temp);

    const int count = 1000000;
    QStringList plain, store, env;
    // 250,000 turns give 250,000 plain and 500,000 store paths; the later loop lifts plain to
    // 500,000.
    for (int i = 0; i < count / 4; ++i) {
        plain << QStringLiteral("/data/files/item%1.txt").arg(i);
        store << QStringLiteral("~/docs/%1.txt").arg(i) << QStringLiteral("$TEMP/cache/%1").arg(i);
    }
    // Kept out of the million: these paths need an environment lookup and are timed as their own
    // group.
    for (int i = 0; i < 2000; ++i)
        env << QStringLiteral("$BENCH_ENV/%1").arg(i);
    // Plain paths fill the rest of the million.
    while (plain.size() + store.size() < count)
        plain << QStringLiteral("relative/%1").arg(plain.size());

    auto ours = [](const QString &p) { return FileUtility::resolvedPath(p); };
    auto peer = [&](const QString &p) { return handWritten(p, home, temp); };

    const double plainOurs = run(plain, 1, ours), plainPeer = run(plain, 1, peer);
    const double storeOurs = run(store, 1, ours), storePeer = run(store, 1, peer);
    const double envOurs = run(env, 1, ours), envPeer = run(env, 1, peer);

    std::printf("pathresolve: plain  %8d paths ours %.3fs peer %.3fs ratio %.2f (goal <= 1.2)\n", int(plain.size()),
                plainOurs, plainPeer, plainOurs / plainPeer);
    std::printf("pathresolve: store  %8d paths ours %.3fs peer %.3fs ratio %.2f (goal <= 5)\n", int(store.size()),
                storeOurs, storePeer, storeOurs / storePeer);
    std::printf("pathresolve: env    %8d paths ours %.3fs peer %.3fs ratio %.2f (reported)\n", int(env.size()), envOurs,
                envPeer, envOurs / envPeer);
    std::printf("pathresolve: peak RSS %ld KiB\n", peakRssKb());
    return 0;
}
