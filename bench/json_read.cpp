// JsonUtility::readFile on a large portal-like item list with nulls against Qt's own route
// (readAll, fromJson, toVariant().toMap()) on the same file. Each side runs in its own process,
// so that each peak RSS is its own.
#include "jsonutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>

namespace {

const int rounds = 5;

// The item depends on its number alone, so each run works on the same bytes. Item 3 gets an id
// starting with 5e3f0003, created 1500000003000, modified 1600000002931 and size 100039. Every
// third item, starting with 0, has a description, the others null.
QByteArray portalItem(int i)
{
    const QByteArray n = QByteArray::number(i);
    return "{\"id\":\"" + QByteArray::number(0x5e3f0000 + i, 16) + "a1b2c3d4e5f6\",\"owner\":\"user" + n
        + "\",\"created\":" + QByteArray::number(1500000000000LL + i * 1000LL) + ",\"modified\":"
        + QByteArray::number(1600000000000LL + i * 977LL)
        + ",\"guid\":null,\"name\":\"item" + n + ".zip\",\"title\":\"Field survey app " + n
        + "\",\"type\":\"Code Sample\",\"typeKeywords\":[\"Ombrix\",\"QML\",\"Sample\",\"Ready To Use\"],"
          "\"description\":"
        + (i % 3 ? QByteArray("null") : "\"<p>A longer description of item " + n + " with some markup.</p>\"")
        + ",\"tags\":[\"survey\",\"field\",\"tag" + n + "\"],\"snippet\":\"Collect data in the field\","
          "\"thumbnail\":\"thumbnail/ago_downloaded.png\",\"documentation\":null,"
          "\"extent\":[[-180.0,-85.05],[180.0,85.05]],\"categories\":[],\"spatialReference\":null,"
          "\"accessInformation\":null,\"licenseInfo\":null,\"culture\":\"en-us\",\"properties\":null,"
          "\"url\":null,\"proxyFilter\":null,\"access\":\"public\",\"size\":"
        + QByteArray::number(100000 + i * 13)
        + ",\"appCategories\":[],\"industries\":[],\"languages\":[],\"largeThumbnail\":null,\"banner\":null,"
          "\"screenshots\":[],\"listed\":false,\"ownerFolder\":null,\"protected\":false,"
          "\"commentsEnabled\":true,\"numComments\":0,\"numRatings\":0,\"avgRating\":0.0,\"numViews\":"
        + QByteArray::number(i * 7) + ",\"itemControl\":\"admin\",\"scoreCompleteness\":68,"
          "\"groupDesignations\":null,\"dependencies\":[{\"id\":\"dep" + n + "\",\"version\":null}]}";
}

QByteArray portalList(qsizetype targetSize)
{
    QByteArray json = "{\"query\":\"type:Code Sample\",\"total\":0,\"start\":1,\"num\":100,\"nextStart\":-1,"
                      "\"results\":[";
    // The size is tested before an item is added, so the list ends up slightly over the target: by
    // less than one item plus the closing brackets. The comma goes in front of each item but the
    // first, as JSON allows none after the last.
    for (int i = 0; json.size() < targetSize; ++i) {
        if (i)
            json += ',';
        json += portalItem(i);
    }
    json += "]}";
    return json;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs in the child process. Its one line of best time, peak RSS and item count is what runSide
// parses, so the two formats must change together. Any side other than "ours" takes Qt's route.
int measure(const QString &side, const QString &path)
{
    double best = 1e9;
    int members = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The map lives for one round, so the peak never includes the result of an earlier one. It
        // is destroyed after the time has been read, which leaves freeing it out of both sides'
        // figures.
        QVariantMap map;
        if (side == QLatin1String("ours")) {
            map = JsonUtility::readFile(path);
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            // The raw bytes and the document are temporaries that last to the end of this
            // statement. They therefore add to the peak, and their release is part of the measured
            // time.
            map = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
        }
        best = qMin(best, timer.nsecsElapsed() / 1e9);
        // Counting the results comes after the clock is read. main compares the counts to see that
        // both sides read the same list.
        members = map.value(QStringLiteral("results")).toList().size();
    }
    std::printf("%.4f %ld %d\n", best, peakRssKb(), members);
    return 0;
}

// Starts this same program again with two arguments, which main takes as the order to measure. The
// outputs count only if it returns true: the child must end within ten minutes with code 0, and
// its line must give all three values.
bool runSide(const QString &side, const QString &path, double &seconds, long &rssKb, int &members)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {side, path});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return false;
    return std::sscanf(process.readAllStandardOutput().constData(), "%lf %ld %d", &seconds, &rssKb, &members) == 3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Program name, side and path make three. This test has to come before the file is built, or a
    // child would write the input anew and start children of its own.
    if (args.size() == 3)
        return measure(args.at(1), args.at(2));

    const QString path = QDir::temp().filePath(QStringLiteral("json_read_bench.json"));
    // About 17 MiB. The array stays in this process, while the children read the file, so it does
    // not show in their peaks.
    const QByteArray json = portalList(17 * 1024 * 1024);
    QFile file(path);
    // A short write counts as a failure, since both sides would then read broken JSON.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return 1;
    // Closing flushes what is still buffered, so the children find the file complete.
    file.close();

    // The sides take turns, so that a busy spell of the machine hits both.
    double ours = 1e9, peer = 1e9;
    long oursRss = 0, peerRss = 0;
    int oursItems = 0, peerItems = 0;
    // Three turns of five rounds give 15 reads per side. The shortest time is kept, as other load
    // can only lengthen it, but the highest peak.
    for (int turn = 0; turn < 3; ++turn) {
        double seconds = 0;
        long rss = 0;
        if (!runSide(QStringLiteral("ours"), path, seconds, rss, oursItems))
            return 1;
        ours = qMin(ours, seconds);
        oursRss = qMax(oursRss, rss);
        if (!runSide(QStringLiteral("peer"), path, seconds, rss, peerItems))
            return 1;
        peer = qMin(peer, seconds);
        peerRss = qMax(peerRss, rss);
    }
    QFile::remove(path);
    // Differing counts would mean the sides did different work, so no times are printed then.
    if (oursItems != peerItems) {
        std::printf("json_read: the sides read different item counts\n");
        return 1;
    }

    std::printf("json_read: %.1f MB, %d items, best of 3 x %d\n", json.size() / 1048576.0, oursItems, rounds);
    std::printf("json_read: time ours %.3fs peer %.3fs ratio %.2f (goal <= 1.2)\n", ours, peer, ours / peer);
    // A ratio below 1 means that readFile's process had the smaller peak.
    std::printf("json_read: peak RSS ours %ld KiB peer %ld KiB ratio %.2f\n", oursRss, peerRss,
                double(oursRss) / double(peerRss));
    return 0;
}
