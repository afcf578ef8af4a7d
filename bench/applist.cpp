// The app list: a refresh over generated app folders against a python3 peer that lists the same
// folders and loads their three JSON files; then merging 2,000 portal results into 2,000 local apps,
// page by page in memory and as a whole search from the test portal.
#include "appinfolist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Also passed to the peer as its number of rounds.
const int rounds = 5;

// Linux gives ru_maxrss in kilobytes. It is a peak of the whole process and does not fall, so the
// figures for 2000 apps also cover the 1000 before them.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(data);
}

// Pads to four digits, so 7 gives "item0007". Local apps and portal results both take their ids
// from here, which is what makes them match in the merge.
QString itemId(int i)
{
    return QStringLiteral("item%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Titles count down while folder names count up: of 1000 apps the first is titled 999 and the last
// 0, so the two orders differ.
void generateApps(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 1; i <= count; ++i) {
        const QString app = folder + QStringLiteral("/app%1").arg(i, 5, 10, QLatin1Char('0'));
        QDir().mkpath(app);
        writeFile(app + "/appinfo.json", "{\"type\": \"App\", \"version\": {\"major\": 1}, \"properties\": {}}");
        writeFile(app + "/iteminfo.json",
                  "{\"id\": \"" + itemId(i).toUtf8() + "\", \"title\": \"Generated app " + QByteArray::number(count - i)
                      + "\", \"tags\": [\"qml\", \"tag" + QByteArray::number(i % 50) + "\"], \"owner\": \"owner"
                      + QByteArray::number(i % 7) + "\", \"access\": \"public\", \"modified\": 1700000000123}");
        writeFile(app + "/.info.json", "{\"pinned\": false}");
        writeFile(app + "/main.qml", "import QtQuick 2.0\nItem {}\n");
    }
}

// Takes the fastest round, the one least disturbed by other work on the machine.
double refreshSeconds(AppInfoList &list)
{
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        list.refresh();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        // No event loop runs here, so objects given to deleteLater() would pile up. They are
        // deleted after the time is taken and do not count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return best;
}

// Pages start at 1 and hold up to 50 results. With a total of 2000, start 1 gives items 1 to 50
// and nextStart 51; start 1951 gives the last 50, and as 2001 exceeds the total, nextStart is -1.
QVariantMap page(int start, int total)
{
    QVariantList results;
    // The portal's time is 5000 ms later than the one in the generated iteminfo.json, so each
    // result is newer than its local app.
    for (int i = start; i < start + 50 && i <= total; ++i)
        results.append(QVariantMap{{"id", itemId(i)}, {"title", QStringLiteral("Portal %1").arg(i)},
                                   {"modified", 1700000000123LL + 5000}, {"thumbnail", "thumbnail/t.png"},
                                   {"typeKeywords", QVariantList{"QML"}}});
    const int next = start + 50 <= total ? start + 50 : -1;
    return {{"nextStart", next}, {"results", results}};
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString root = QDir::tempPath() + "/applist-bench";
    const QString python = qEnvironmentVariable("OMBRIX_PYTHON", "python3");
    const QString source = qEnvironmentVariable("OMBRIX_SOURCE_DIR");

    std::printf("refresh: count  ours(s)  peer(s)  ratio  peakRSS(MB)\n");
    for (int count : {1000, 2000, 4000}) {
        const QString folder = root + QStringLiteral("/apps%1").arg(count);
        generateApps(folder, count);
        AppInfoList list;
        list.setSearchPaths({folder});
        // An untimed refresh first, so that the timed ones find the list filled and the files
        // already read once.
        list.refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<long> rss;
        double ours = 1e9;
        // Memory is noted after each of three repeats of five rounds; a figure that keeps rising
        // shows growth from refreshing alone.
        for (int repeat = 0; repeat < 3; ++repeat) {
            ours = std::min(ours, refreshSeconds(list));
            rss.append(peakRssKb());
        }
        QProcess peer;
        peer.start(python, {source + "/bench/applist_peer.py", folder, QString::number(rounds)});
        peer.waitForFinished(-1);
        const QList<QByteArray> out = peer.readAllStandardOutput().trimmed().split(' ');
        // The peer's output is split at spaces, with its app count first and its seconds second. A
        // missing field reads as 0, and the ratio is then printed as 0.
        const double theirs = out.value(1).toDouble();
        std::printf("         %5d  %7.3f  %7.3f  %5.2f  %s (apps %d, peer %s)\n", count, ours, theirs,
                    theirs > 0 ? ours / theirs : 0.0,
                    qPrintable(QStringLiteral("%1 %2 %3").arg(rss[0] / 1024).arg(rss[1] / 1024).arg(rss[2] / 1024)),
                    int(list.appList().size()), out.value(0).constData());
    }

    // Merge in memory: 40 pages of 50 results whose ids match 2,000 local apps.
    for (int count : {1000, 2000}) {
        // Uses the folders generated by the refresh part above, which must have run first.
        const QString folder = root + QStringLiteral("/apps%1").arg(count);
        AppInfoList list;
        list.setSearchPaths({folder});
        list.setSigninRequired(false);
        // Fills the list that the pages are merged into, and gives the rescan time that is set
        // against one page below.
        const double scan = refreshSeconds(list);
        QElapsedTimer timer;
        timer.start();
        int pages = 0;
        for (int start = 1; start <= count; start += 50, ++pages)
            list.processResponse(page(start, count));
        const double total = timer.nsecsElapsed() / 1e9;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The percentage is the rescan time over the time per page. A scan of 0.01 s against 40
        // pages in 0.8 s, or 20 ms each, prints 50%.
        std::printf("merge %d portal into %d local: %d pages %.3f s, %.1f ms per page rebuild, rescan %.1f ms "
                    "(%.0f%% of a page), updates %d online %d local\n",
                    count, count, pages, total, total * 1000 / pages, scan * 1000, 100 * scan * pages / total,
                    list.onlineUpdatesCount(), list.localUpdatesCount());
    }

    // The whole search from the test portal.
    {
        const QString portalFolder = root + "/portal";
        QProcess::execute(python, {source + "/tests/apps/portalserver.py", "generate", portalFolder, "2000"});
        QProcess server;
        server.start(python, {source + "/tests/apps/portalserver.py", "serve", portalFolder});
        server.waitForReadyRead(10000);
        // Waits up to ten seconds for the server's first line, and reads the port from what
        // follows its first five characters.
        const QByteArray port = server.readLine().trimmed().mid(5);

        QQmlEngine engine;
        AppInfoList list;
        // The list is not created by QML here, so its context and the completion call are supplied
        // by hand.
        QQmlEngine::setContextForObject(&list, engine.rootContext());
        list.componentComplete();
        list.setSearchPaths({root + "/apps2000"});
        list.setSigninRequired(false);
        QSettings().setValue("defaultPortalUrl", "http://127.0.0.1:" + port);
        QEventLoop loop;
        QObject::connect(&list, &AppInfoList::refreshComplete, &loop, &QEventLoop::quit);
        QObject::connect(&list, &AppInfoList::error, &loop, &QEventLoop::quit);
        // The loop ends on completion, on an error, or after ten minutes, so a search that hangs
        // cannot block the benchmark for good.
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        list.refresh(true);
        loop.exec();
        std::printf("search from the test portal: 2000 items into 2000 local apps, %.3f s, apps %d, updates %d\n",
                    timer.nsecsElapsed() / 1e9, int(list.appList().size()), list.onlineUpdatesCount());
        // Closes the server's input and gives it five seconds to end, as the QProcess destructor
        // kills a process that is still running.
        server.closeWriteChannel();
        server.waitForFinished(5000);
    }
    QDir(root).removeRecursively();
    return 0;
}
