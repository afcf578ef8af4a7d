// The provider's tile fetcher against a bare QNetworkAccessManager: 2,025 tiles of zoom 6
// (45 x 45) from the local tile server, the same URLs, both at the network manager's own
// concurrency (six connections per host). Each side runs in a process of its own, so that its
// peak memory is its own; three rounds, alternating which side goes first, medians reported.
#include "geobench.h"
#include "testpeers.h"
#include "velmorageotiledmappingmanagerengine.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <QtLocation/private/qgeotilefetcher_p.h>

using namespace GeoBench;

namespace {

// rss is the peak of the whole process, start its size when the first request went out.
void report(qint64 ms, int done, int failed, double start)
{
    std::printf("ms=%lld tiles=%d failed=%d rss=%.1f start=%.1f\n", ms, done, failed, rssMb("VmHWM:"), start);
}

int runOurs(const QString &base, const QString &cachePath)
{
    QGeoServiceProvider::Error error;
    QString errorString;
    VelmoraGeoTiledMappingManagerEngine engine(engineParameters(base, cachePath), &error, &errorString);
    const QSet<QGeoTileSpec> specs = tileSpecs(engine.supportedMapTypes().value(0).mapId());
    int done = 0;
    int failed = 0;
    QGeoTileFetcher *fetcher = engine.tileFetcher();
    QObject::connect(fetcher, &QGeoTileFetcher::tileFinished, [&] { ++done; });
    QObject::connect(fetcher, &QGeoTileFetcher::tileError, [&] { ++failed; });
    const double start = rssMb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    fetcher->updateTileRequests(specs, QSet<QGeoTileSpec>());
    while (done + failed < specs.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    report(timer.elapsed(), done, failed, start);
    return 0;
}

int runPeer(const QString &base)
{
    QNetworkAccessManager manager;
    int done = 0;
    int failed = 0;
    const double start = rssMb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            QNetworkRequest request{QUrl(tileUrl(base, x, y))};
            request.setRawHeader("User-Agent", kUserAgent);
            QNetworkReply *reply = manager.get(request);
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                const QByteArray body = reply->readAll();
                (reply->error() == QNetworkReply::NoError && body.startsWith("\x89PNG") ? done : failed)++;
                reply->deleteLater();
            });
        }
    }
    while (done + failed < kSide * kSide)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    report(timer.elapsed(), done, failed, start);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    qInstallMessageHandler(quiet);
    if (args.size() >= 4 && args.at(1) == QLatin1String("ours"))
        return runOurs(args.at(2), args.at(3));
    if (args.size() >= 3 && args.at(1) == QLatin1String("peer"))
        return runPeer(args.at(2));

    TestPeers peers;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qInstallMessageHandler(quiet);
    if (!peers.startScript(QStringLiteral("tests/geoservices/tileserver.py"),
                           {QStringLiteral("--log"), peers.folder() + QStringLiteral("/tiles.log")}, {})) {
        std::fprintf(stderr, "cannot start the tile server\n");
        return 1;
    }
    // An uncounted run warms the server's PNG cache.
    runChild({QStringLiteral("peer"), peers.http()});
    QList<double> oursMs, peerMs, oursRss, peerRss, oursGrowth, peerGrowth;
    for (int round = 0; round < 3; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool ours = (round + side) % 2 == 0;
            QTemporaryDir cache;
            const Result r = ours ? runChild({QStringLiteral("ours"), peers.http(), cache.path()})
                                  : runChild({QStringLiteral("peer"), peers.http()});
            std::printf("  round %d %-5s %s\n", round + 1, ours ? "ours" : "peer", r.line.constData());
            (ours ? oursMs : peerMs) << r.value("ms");
            (ours ? oursRss : peerRss) << r.value("rss");
            (ours ? oursGrowth : peerGrowth) << r.value("rss") - r.value("start");
        }
    }
    const double ours = median(oursMs);
    const double peer = median(peerMs);
    std::printf("geo_tilefetch: %d tiles, ours %.0f ms, QNetworkAccessManager %.0f ms, ratio %.2f (goal <= 1.2)\n",
                kSide * kSide, ours, peer, peer > 0 ? ours / peer : -1.0);
    std::printf("geo_tilefetch: peak RSS ours %.1f MB, QNetworkAccessManager %.1f MB, difference %.1f MB (goal <= 20)\n",
                median(oursRss), median(peerRss), median(oursRss) - median(peerRss));
    std::printf("geo_tilefetch: growth during the fetch ours %.1f MB, QNetworkAccessManager %.1f MB\n",
                median(oursGrowth), median(peerGrowth));
    return 0;
}
