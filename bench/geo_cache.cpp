// A second engine on the cache the first one filled, against the same PNG files read with QFile
// and decoded with QImage: 2,025 tiles of zoom 6 (45 x 45), each decoded to an image. Each side
// runs in a process of its own; three rounds, alternating which side goes first, medians reported.
#include "geobench.h"
#include "testpeers.h"
#include "velmorageotiledmappingmanagerengine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <QtLocation/private/qabstractgeotilecache_p.h>
#include <QtLocation/private/qgeotilefetcher_p.h>

using namespace GeoBench;

namespace {

// The first run: every tile fetched once, into the cache.
int fill(const QString &base, const QString &cachePath)
{
    QGeoServiceProvider::Error error;
    QString errorString;
    VelmoraGeoTiledMappingManagerEngine engine(engineParameters(base, cachePath), &error, &errorString);
    const QSet<QGeoTileSpec> specs = tileSpecs(engine.supportedMapTypes().value(0).mapId());
    int left = specs.size();
    QGeoTileFetcher *fetcher = engine.tileFetcher();
    QObject::connect(fetcher, &QGeoTileFetcher::tileFinished, [&] { --left; });
    QObject::connect(fetcher, &QGeoTileFetcher::tileError, [&] { --left; });
    fetcher->updateTileRequests(specs, QSet<QGeoTileSpec>());
    while (left > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The engine stores a tile in a queued slot after the fetcher's signal: let the last ones land.
    QElapsedTimer settle;
    settle.start();
    while (QDir(cachePath).entryList({QStringLiteral("*.png")}, QDir::Files).size() < specs.size()
           && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return 0;
}

int runOurs(const QString &base, const QString &cachePath)
{
    QGeoServiceProvider::Error error;
    QString errorString;
    VelmoraGeoTiledMappingManagerEngine engine(engineParameters(base, cachePath), &error, &errorString);
    const QSet<QGeoTileSpec> specs = tileSpecs(engine.supportedMapTypes().value(0).mapId());
    int hits = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QGeoTileSpec &spec : specs) {
        const QSharedPointer<QGeoTileTexture> texture = engine.tileCache()->get(spec);
        hits += texture && !texture->image.isNull() ? 1 : 0;
    }
    std::printf("ms=%.1f hits=%d tiles=%d\n", timer.nsecsElapsed() / 1e6, hits, specs.size());
    return 0;
}

int runPeer(const QString &cachePath)
{
    const QStringList names = QDir(cachePath).entryList({QStringLiteral("*.png")}, QDir::Files);
    int decoded = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString &name : names) {
        QFile file(cachePath + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QImage image;
        decoded += image.loadFromData(file.readAll(), "png") ? 1 : 0;
    }
    std::printf("ms=%.1f hits=%d tiles=%d\n", timer.nsecsElapsed() / 1e6, decoded, names.size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    qInstallMessageHandler(quiet);
    if (args.size() >= 4 && args.at(1) == QLatin1String("fill"))
        return fill(args.at(2), args.at(3));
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
    QTemporaryDir cache;
    runChild({QStringLiteral("fill"), peers.http(), cache.path()});
    QList<double> oursMs, peerMs, hits;
    for (int round = 0; round < 3; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool ours = (round + side) % 2 == 0;
            const Result r = ours ? runChild({QStringLiteral("ours"), peers.http(), cache.path()})
                                  : runChild({QStringLiteral("peer"), cache.path()});
            std::printf("  round %d %-5s %s\n", round + 1, ours ? "ours" : "peer", r.line.constData());
            (ours ? oursMs : peerMs) << r.value("ms");
            if (ours)
                hits << r.value("hits") / r.value("tiles");
        }
    }
    const double ours = median(oursMs);
    const double peer = median(peerMs);
    std::printf("geo_cache: %d tiles, hit rate %.2f%% (goal 100%%)\n", kSide * kSide, median(hits) * 100);
    std::printf("geo_cache: ours %.1f ms, QFile + QImage %.1f ms, ratio %.2f (goal <= 2)\n", ours, peer,
                peer > 0 ? ours / peer : -1.0);
    return 0;
}
