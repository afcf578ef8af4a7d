// The geocoding reply reading one address-search answer of 20,000 candidates, against Python's
// json.loads building the same coordinates and addresses, on the same file in the same run. Each
// side runs in its own process, so that each peak RSS growth is its own. The debug lines per
// candidate are off on both sides: this measures reading, not logging.
#include "velmorageocodereply.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Each process repeats the read this many times and reports its fastest. main() starts each side
// three times, so a printed time is the best of 3 x 5 = 15 reads.
const int rounds = 5;
const int candidates = 20000;

// The script takes the answer file and the number of rounds. Its base is read after the file's
// bytes are in memory, so they are not part of the growth, and the places are deleted only after
// the clock was read, so freeing them is not timed. The last line gives seconds, KiB and count in
// the order that runSide() parses.
const char *peerScript = R"(
import json, resource, sys, time
data = open(sys.argv[1], "rb").read()
base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
best = 1e9
for _ in range(int(sys.argv[2])):
    start = time.perf_counter()
    places = []
    for c in json.loads(data)["candidates"]:
        if not isinstance(c, dict):
            continue
        loc = c.get("location", {})
        a = c.get("attributes", {})
        ext = c.get("extent")
        box = (ext["ymax"], ext["xmin"], ext["ymin"], ext["xmax"]) if ext else None
        places.append(((loc.get("y"), loc.get("x")), box,
                       (c.get("address", ""), a.get("Country", ""), a.get("Region", ""), a.get("City", ""),
                        a.get("Subregion", ""), a.get("Postal", ""))))
    best = min(best, time.perf_counter() - start)
    count = len(places)
    del places
print("%.4f %d %d" % (best, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - base, count))
)";

QByteArray answer()
{
    QByteArray json = "{\"spatialReference\":{\"wkid\":4326,\"latestWkid\":4326},\"candidates\":[";
    for (int i = 0; i < candidates; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The remainders keep x within -120 to 119.9 and y within -60 to 59.9, so the coordinates
        // are real degrees. Candidate 2500, for example, has remainder 100 for both and gets x =
        // -110.0000000 and y = -50.0000000.
        const QByteArray x = QByteArray::number(-120.0 + (i % 2400) * 0.1, 'f', 7);
        const QByteArray y = QByteArray::number(-60.0 + (i % 1200) * 0.1, 'f', 7);
        // JSON allows no comma after the last element, so the comma goes before each candidate but
        // the first.
        if (i)
            json += ',';
        json += "{\"address\":\"" + n + " Example Street, Springfield, 12345\",\"location\":{\"x\":" + x + ",\"y\":" + y + "},\"score\":" + QByteArray::number(100 - i % 50)
            + ",\"attributes\":{\"Addr_type\":\"PointAddress\",\"Country\":\"USA\",\"Region\":\"Region " + n
            + "\",\"City\":\"Springfield\",\"Subregion\":\"District " + n + "\",\"Postal\":\"12345\"},"
              "\"extent\":{\"xmin\":" + x + ",\"ymin\":" + y + ",\"xmax\":" + x + "1,\"ymax\":" + y + "1}}";
    }
    return json + "]}";
}

// On Linux ru_maxrss is in KiB and is a high-water mark: it does not fall when memory is freed, so
// growth is the difference of two readings.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int measure(const QString &path)
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray body = file.readAll();
    // Read after the body is loaded, so that the growth covers the reply's own work and not the
    // answer's bytes, as on the peer's side.
    const long base = peakRssKb();
    double best = 1e9;
    int count = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        VelmoraGeoCodeReply reply(nullptr, VelmoraGeoCodeReply::Geocode);
        reply.readAnswer(body);
        // The clock is read while the reply still lives, so its destruction is not timed.
        best = qMin(best, timer.nsecsElapsed() / 1e9);
        count = reply.locations().size();
    }
    std::printf("%.4f %ld %d\n", best, peakRssKb() - base, count);
    return 0;
}

// Runs one side to its end and parses its three figures. A program that does not start, runs over
// ten minutes, exits non-zero or prints anything but the three numbers gives false; the out
// parameters may then be partly set.
bool runSide(const QString &program, const QStringList &arguments, double &seconds, long &rssKb, int &count)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return false;
    return std::sscanf(process.readAllStandardOutput().constData(), "%lf %ld %d", &seconds, &rssKb, &count) == 3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // One argument means this process is a child started by runSide() below: it measures that
    // file, prints its figures and makes no file of its own.
    if (args.size() == 2)
        return measure(args.at(1));

    const QString path = QDir::temp().filePath(QStringLiteral("geocodereply_bench.json"));
    const QByteArray json = answer();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return 1;
    // Written bytes may still sit in QFile's buffer, so the file is closed before a child opens
    // it.
    file.close();

    double ours = 1e9, peer = 1e9;
    long oursRss = 0, peerRss = 0;
    int oursCount = 0, peerCount = 0;
    for (int turn = 0; turn < 3; ++turn) {
        double seconds = 0;
        long rss = 0;
        if (!runSide(QCoreApplication::applicationFilePath(), {path}, seconds, rss, oursCount))
            return 1;
        ours = qMin(ours, seconds);
        // Time keeps the best of the turns but memory the worst, so a single turn with a high peak
        // shows in the result.
        oursRss = qMax(oursRss, rss);
        if (!runSide(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(peerScript), path, QString::number(rounds)},
                     seconds, rss, peerCount))
            return 1;
        peer = qMin(peer, seconds);
        peerRss = qMax(peerRss, rss);
    }
    QFile::remove(path);
    // Times are comparable only if both sides read the whole answer, so a count other than 20,000
    // on either side fails the run before any ratio is printed.
    if (oursCount != peerCount || oursCount != candidates) {
        std::printf("geocodereply: the sides read %d and %d candidates\n", oursCount, peerCount);
        return 1;
    }
    // Both figures are in KiB: a growth of 12,288 KiB on an answer of 6,144 KiB prints as 2.0 x.
    const double answerKb = json.size() / 1024.0;
    std::printf("geocodereply: %.1f MB, %d candidates, best of 3 x %d\n", json.size() / 1048576.0, oursCount, rounds);
    std::printf("geocodereply: time ours %.3fs peer %.3fs ratio %.2f (goal <= 1.0)\n", ours, peer, ours / peer);
    std::printf("geocodereply: peak RSS growth ours %ld KiB (%.1f x the answer, goal <= 4) peer %ld KiB\n", oursRss,
                oursRss / answerKb, peerRss);
    return 0;
}
