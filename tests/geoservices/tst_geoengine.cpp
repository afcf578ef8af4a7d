#include "mapsource.h"
#include "networkmapsource.h"
#include "velmorageotiledmap.h"
#include "velmorageotiledmappingmanagerengine.h"
#include "velmorageotilefetcher.h"

#include "../common/messagecapture.h"

#include <QGeoCircle>
#include <QGeoPath>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QtLocation/private/qgeocameradata_p.h>

#include <memory>

namespace {

using Engine = std::unique_ptr<VelmoraGeoTiledMappingManagerEngine>;

Engine makeEngine(const QVariantMap &parameters)
{
    QGeoServiceProvider::Error error = QGeoServiceProvider::UnknownParameterError;
    QString errorString = QStringLiteral("untouched");
    Engine engine(new VelmoraGeoTiledMappingManagerEngine(parameters, &error, &errorString));
    if (error != QGeoServiceProvider::NoError || !errorString.isEmpty())
        qFatal("engine construction reported an error");
    return engine;
}

QVariantMap source(const QString &url, const QVariantMap &more = QVariantMap())
{
    QVariantMap map = more;
    map.insert(QStringLiteral("url"), url);
    return map;
}

// The application's sources alone, without the built-in list.
QVariantMap ownSources(const QVariantList &sources, const QVariantMap &more = QVariantMap())
{
    QVariantMap parameters = more;
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.append"), false);
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.mapSources"), sources);
    return parameters;
}

QStringList names(const VelmoraGeoTiledMappingManagerEngine &engine)
{
    QStringList result;
    const auto types = engine.supportedMapTypes();
    for (const QGeoMapType &type : types)
        result << type.name();
    return result;
}

QStringList linesWith(const MessageCapture &capture, const QString &phrase)
{
    QStringList result;
    const QStringList all = capture.texts();
    for (const QString &text : all) {
        if (text.contains(phrase))
            result << text;
    }
    return result;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject registry(const QString &folder)
{
    return QJsonDocument::fromJson(readBytes(folder + QStringLiteral("/cacheinfo.json"))).object();
}

// Every file under the folder, relative to it, hidden ones included.
QStringList tree(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(folder.size() + 1);
    entries.sort();
    return entries;
}

// The map as Qt Location drives it, with the camera set the way the map item sets it.
class CameraMap : public VelmoraGeoTiledMap
{
public:
    using VelmoraGeoTiledMap::VelmoraGeoTiledMap;
    using QGeoMap::setCameraData;
};

const QString streets = QStringLiteral("https://maps.velmora.example/services/Streets/MapServer");

} // namespace

// The mapping engine built directly from parameter maps: sources, filters, zoom, cache folders,
// the map-id registry, folder walks and the copyright of the map on screen.
class TestGeoEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void builtInList();
    void emptyConfiguration();
    void filterMode_data();
    void filterMode();
    void filterExtent_data();
    void filterExtent();
    void sourceExtents();
    void appendAndSort();
    void zoom_data();
    void zoom();
    void caseSensitiveNames();
    void sourceMaps();
    void javaScriptValues();
    void debugLines();
    void cacheFolders_data();
    void cacheFolders();
    void emptyCachePath();
    void cacheLimits();
    void registryRuns();
    void seededRegistry();
    void otherRegistryVersion();
    void sameMapIdTwice();
    void registryWriteFails();
    void registryUnwritable();
    void folderWalk();
    void folderErrors();
    void copyrights();

private:
    QString m_cache;
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestGeoEngine::init()
{
    // A fresh cache root for every test function, so that registries never carry over.
    m_root.reset(new QTemporaryDir);
    m_cache = m_root->filePath(QStringLiteral("cache"));
    QDir().mkpath(m_cache);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache));
}

void TestGeoEngine::builtInList()
{
    const Engine engine = makeEngine(QVariantMap());
    const auto types = engine->supportedMapTypes();
    QCOMPARE(types.size(), 15);
    QMap<int, int> styles;
    int mobile = 0;
    int night = 0;
    for (const QGeoMapType &type : types) {
        ++styles[type.style()];
        mobile += type.mobile();
        night += type.night();
        QCOMPARE(type.pluginName(), QByteArray("Zintara"));
        QCOMPARE(type.cameraCapabilities().minimumZoomLevel(), 0.0);
        QCOMPARE(type.cameraCapabilities().maximumZoomLevel(), 19.0);
    }
    const QMap<int, int> expected = {{QGeoMapType::StreetMap, 3},     {QGeoMapType::SatelliteMapDay, 1},
                                     {QGeoMapType::TerrainMap, 1},    {QGeoMapType::GrayStreetMap, 2},
                                     {QGeoMapType::CycleMap, 1},      {QGeoMapType::CustomMap, 7}};
    QCOMPARE(styles, expected);
    QCOMPARE(mobile, 7);
    QCOMPARE(night, 1);

    int services = 0;
    int templates = 0;
    for (const auto &mapSource : engine->mapSources()) {
        QVERIFY(mapSource->inherits("NetworkMapSource"));
        const QUrl url(mapSource->source());
        QCOMPARE(url.host().section(QLatin1Char('.'), -2), QStringLiteral("velmora.example"));
        if (mapSource->source().contains(QLatin1String("${")))
            templates += mapSource->source().endsWith(QLatin1String("${z}/${x}/${y}.png"));
        else
            ++services;
        QVERIFY2(mapSource->copyrightText().startsWith(QLatin1String("&copy; <a href=")),
                 qPrintable(mapSource->copyrightText()));
    }
    QCOMPARE(services, 12);
    QCOMPARE(templates, 3);

    const QGeoCameraCapabilities capabilities = engine->cameraCapabilities();
    QCOMPARE(capabilities.minimumZoomLevel(), 0.0);
    QCOMPARE(capabilities.maximumZoomLevel(), 19.0);
    QVERIFY(!capabilities.supportsTilting() && !capabilities.supportsBearing() && !capabilities.supportsRolling());
    QCOMPARE(engine->tileSize(), QSize(256, 256));
    QVERIFY(engine->isOnlineEnabled() && engine->isOfflineEnabled() && engine->isCopyrightVisible());
    QVERIFY(!engine->filterExtent().isValid());

    // The default folder lies among the providers' tile-cache folders, and holds the registry.
    const QString folder = m_cache + QStringLiteral("/QtLocation/5.8/tiles/Velmora");
    QCOMPARE(engine->cachePath(), folder);
    const QJsonObject mapIds = registry(folder).value(QStringLiteral("mapIds")).toObject();
    QCOMPARE(mapIds.size(), 15);
    QCOMPARE(registry(folder).value(QStringLiteral("version")).toInt(), 1);
    for (int i = 0; i < 15; ++i)
        QCOMPARE(mapIds.value(engine->mapSources().at(i)->source()).toInt(), 10000 + i);
    const auto *fetcher = qobject_cast<VelmoraGeoTileFetcher *>(engine->tileFetcher());
    QVERIFY(fetcher);
    QCOMPARE(fetcher->userAgent(), QByteArray("Zintara Application"));
    QCOMPARE(fetcher->token(), QString());
}

void TestGeoEngine::emptyConfiguration()
{
    MessageCapture capture;
    capture.setForward(false);
    Q_CLEANUP_RESOURCE(VelmoraGeoServices);
    const Engine engine = makeEngine(QVariantMap());
    Q_INIT_RESOURCE(VelmoraGeoServices);
    QCOMPARE(engine->supportedMapTypes().size(), 0);
    const QStringList lines = linesWith(capture, QStringLiteral("Empty configuration"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0), QStringLiteral("void VelmoraGeoTiledMappingManagerEngine::addInternalMapSources() "
                                         "Empty configuration"));
    QCOMPARE(capture.messages().at(0).type, QtCriticalMsg);
}

void TestGeoEngine::filterMode_data()
{
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("offline");
    QTest::newRow("missing") << QVariant() << true << true;
    QTest::newRow("any") << QVariant("any") << true << true;
    QTest::newRow("online") << QVariant("online") << true << false;
    QTest::newRow("offline") << QVariant("offline") << false << true;
    QTest::newRow("both words, any case") << QVariant("OFFLINE+Online") << true << true;
    QTest::newRow("contained") << QVariant("company") << true << true;
    QTest::newRow("none") << QVariant("none") << false << false;
}

void TestGeoEngine::filterMode()
{
    QFETCH(QVariant, mode);
    QFETCH(bool, online);
    QFETCH(bool, offline);
    QTemporaryDir folder;
    QVariantMap parameters;
    if (mode.isValid())
        parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.filter.mode"), mode);
    // A folder source that is no folder: it logs only where offline sources are admitted.
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.mapSources"),
                      QVariantList{source(QUrl::fromLocalFile(folder.filePath("missing")).toString())});

    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(parameters);
    QCOMPARE(engine->isOnlineEnabled(), online);
    QCOMPARE(engine->isOfflineEnabled(), offline);
    QCOMPARE(engine->supportedMapTypes().size(), online ? 15 : 0);
    QCOMPARE(linesWith(capture, QStringLiteral("Not a folder:")).size(), offline ? 1 : 0);
    QCOMPARE(capture.messages().size(), offline ? 1 : 0);
}

void TestGeoEngine::filterExtent_data()
{
    QTest::addColumn<QVariant>("extent");
    QTest::addColumn<QGeoRectangle>("filter");
    QTest::addColumn<bool>("unknownType");
    const QGeoRectangle rectangle(QGeoCoordinate(50, 5), QGeoCoordinate(45, 12));
    QTest::newRow("missing") << QVariant() << QGeoRectangle() << false;
    QTest::newRow("rectangle") << QVariant::fromValue(rectangle) << rectangle << false;
    QTest::newRow("rectangle as shape") << QVariant::fromValue(QGeoShape(rectangle)) << rectangle << false;
    QTest::newRow("circle of one degree")
        << QVariant::fromValue(QGeoCircle(QGeoCoordinate(60, 10), 111120.0))
        << QGeoRectangle(QGeoCoordinate(60, 10), 1.0, 1.0) << false;
    QTest::newRow("circle of half a degree, any latitude")
        << QVariant::fromValue(QGeoShape(QGeoCircle(QGeoCoordinate(-70, 100), 55560.0)))
        << QGeoRectangle(QGeoCoordinate(-69.75, 99.75), QGeoCoordinate(-70.25, 100.25)) << false;
    QTest::newRow("empty circle") << QVariant::fromValue(QGeoCircle(QGeoCoordinate(60, 10), 0.0)) << QGeoRectangle()
                                  << false;
    QTest::newRow("invalid rectangle") << QVariant::fromValue(QGeoRectangle()) << QGeoRectangle() << false;
    QTest::newRow("path") << QVariant::fromValue(QGeoPath({QGeoCoordinate(1, 1), QGeoCoordinate(2, 2)}, 10.0))
                          << QGeoRectangle() << true;
    QTest::newRow("text") << QVariant("50,5,45,12") << QGeoRectangle() << false;
}

void TestGeoEngine::filterExtent()
{
    QFETCH(QVariant, extent);
    QFETCH(QGeoRectangle, filter);
    QFETCH(bool, unknownType);
    QVariantMap parameters = ownSources(QVariantList());
    if (extent.isValid())
        parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.filter.extent"), extent);
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(parameters);
    QCOMPARE(engine->filterExtent().isValid(), filter.isValid());
    if (filter.isValid()) {
        QCOMPARE(engine->filterExtent().topLeft(), filter.topLeft());
        QCOMPARE(engine->filterExtent().bottomRight(), filter.bottomRight());
    }
    const QStringList lines = linesWith(capture, QStringLiteral("Unknown filter extent type:"));
    QCOMPARE(lines.size(), unknownType ? 1 : 0);
    if (unknownType)
        QCOMPARE(capture.messages().at(0).type, QtDebugMsg);
}

void TestGeoEngine::sourceExtents()
{
    const auto extent = [](double xmin, double ymin, double xmax, double ymax) {
        return QVariantMap{{"xmin", xmin}, {"ymin", ymin}, {"xmax", xmax}, {"ymax", ymax}};
    };
    const QVariantList sources = {
        source("https://a.velmora.example/inside", {{"extent", extent(6, 46, 8, 48)}}),
        source("https://a.velmora.example/outside", {{"extent", extent(-80, 10, -70, 20)}}),
        source("https://a.velmora.example/corner-only", {{"extent", QVariantMap{{"xmin", -80}, {"ymin", 10}}}}),
        source("https://a.velmora.example/upside-down", {{"extent", extent(-80, 20, -70, 10)}}),
        source("https://a.velmora.example/none"),
    };
    QVariantMap parameters = ownSources(sources);
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.filter.extent"),
                      QVariant::fromValue(QGeoRectangle(QGeoCoordinate(50, 5), QGeoCoordinate(45, 12))));
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(parameters);
    QCOMPARE(names(*engine), (QStringList{"https://a.velmora.example/inside", "https://a.velmora.example/corner-only",
                                          "https://a.velmora.example/upside-down", "https://a.velmora.example/none"}));
    QVERIFY(!engine->mapSource(QStringLiteral("https://a.velmora.example/corner-only"))->extent().isValid());
    const QStringList lines = linesWith(capture, QStringLiteral("Doesn't intersect filter:"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).startsWith("bool VelmoraGeoTiledMappingManagerEngine::addMapSource(const QVariantMap &) "
                                    "Doesn't intersect filter: \"QGeoRectangle({50, 5}, {45, 12})\""),
             qPrintable(lines.at(0)));
    QCOMPARE(capture.messages().at(0).type, QtWarningMsg);
}

void TestGeoEngine::appendAndSort()
{
    {
        const Engine engine = makeEngine(ownSources(QVariantList()));
        QCOMPARE(engine->supportedMapTypes().size(), 0);
        QCOMPARE(engine->cameraCapabilities().minimumZoomLevel(), 9999.0);
        QCOMPARE(engine->cameraCapabilities().maximumZoomLevel(), 9999.0);
    }
    const QVariantList own = {source("https://b.velmora.example/1", {{"name", "beta"}}),
                              source("https://b.velmora.example/2", {{"name", "Alpha"}}),
                              source("https://b.velmora.example/3", {{"name", "_under"}}),
                              source("https://b.velmora.example/4", {{"name", "Zed"}})};
    {
        const Engine engine = makeEngine(ownSources(own));
        QCOMPARE(names(*engine), (QStringList{"beta", "Alpha", "_under", "Zed"}));
    }
    {
        const Engine engine = makeEngine(ownSources(own, {{"Velmora.mapping.mapTypes.sort", true}}));
        // Lower-case forms by character code: "_" (0x5f) before the letters, "Zed" after "beta".
        QCOMPARE(names(*engine), (QStringList{"_under", "Alpha", "beta", "Zed"}));
    }
    {
        // The built-in list comes first.
        const Engine engine = makeEngine({{"Velmora.mapping.mapTypes.mapSources", own}});
        const QStringList all = names(*engine);
        QCOMPARE(all.size(), 19);
        QCOMPARE(all.mid(15), (QStringList{"beta", "Alpha", "_under", "Zed"}));
        QCOMPARE(all.first(), QStringLiteral("Velmora Streets"));
    }
}

void TestGeoEngine::zoom_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    const QVariantList one = {source(streets)};
    QTest::newRow("from the sources") << ownSources(one) << 0.0 << 19.0;
    QTest::newRow("both given") << ownSources(one, {{"Velmora.mapping.minimumZoomLevel", 2.5},
                                                    {"Velmora.mapping.maximumZoomLevel", 12}})
                                << 2.5 << 12.0;
    QTest::newRow("negative minimum") << ownSources(one, {{"Velmora.mapping.minimumZoomLevel", -3}}) << 0.0 << 19.0;
    QTest::newRow("maximum below minimum") << ownSources(one, {{"Velmora.mapping.minimumZoomLevel", 8},
                                                               {"Velmora.mapping.maximumZoomLevel", 4}})
                                           << 8.0 << 8.0;
    QTest::newRow("minimum no number") << ownSources(one, {{"Velmora.mapping.minimumZoomLevel", "deep"}}) << 0.0
                                       << 19.0;
    QTest::newRow("maximum as text") << ownSources(one, {{"Velmora.mapping.maximumZoomLevel", "15"}}) << 0.0 << 15.0;
    QTest::newRow("no sources, maximum given") << ownSources(QVariantList(), {{"Velmora.mapping.maximumZoomLevel", 5}})
                                               << 9999.0 << 9999.0;
    QTest::newRow("no sources, both given") << ownSources(QVariantList(), {{"Velmora.mapping.minimumZoomLevel", 1},
                                                                           {"Velmora.mapping.maximumZoomLevel", 5}})
                                            << 1.0 << 5.0;
}

void TestGeoEngine::zoom()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    const Engine engine = makeEngine(parameters);
    QCOMPARE(engine->cameraCapabilities().minimumZoomLevel(), minimum);
    QCOMPARE(engine->cameraCapabilities().maximumZoomLevel(), maximum);
    for (const QGeoMapType &type : engine->supportedMapTypes()) {
        QCOMPARE(type.cameraCapabilities().minimumZoomLevel(), minimum);
        QCOMPARE(type.cameraCapabilities().maximumZoomLevel(), maximum);
    }
}

void TestGeoEngine::caseSensitiveNames()
{
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine({{"velmora.debug", true},
                                      {"Velmora.Mapping.mapTypes.append", false},
                                      {"Velmora.mapping.copyrightvisible", false},
                                      {"Velmora.mapping.mapTypes.filter.Mode", "none"},
                                      {"Velmora.Token", "abc"},
                                      {"UserAgent", "Other"}});
    QCOMPARE(engine->supportedMapTypes().size(), 15);
    QVERIFY(engine->isCopyrightVisible());
    QVERIFY(!engine->isDebug());
    QCOMPARE(capture.messages().size(), 0);
    const auto *fetcher = qobject_cast<VelmoraGeoTileFetcher *>(engine->tileFetcher());
    QCOMPARE(fetcher->userAgent(), QByteArray("Zintara Application"));
    QCOMPARE(fetcher->token(), QString());
}

void TestGeoEngine::sourceMaps()
{
    const QVariantList sources = {
        QVariantMap{{"name", "no url"}},
        QStringLiteral("not a map"),
        QVariantMap{{"URL", "https://c.velmora.example/a?token=url-s3cret"}},
        source(streets, {{"name", ""}, {"style", "terrainmap"}, {"mobile", false}, {"night", true},
                         {"description", "d"}, {"copyrightText", "<b>c</b>"}}),
        source(streets.toUpper()),
        source("https://c.velmora.example/${z}/${x}/${y}.png", {{"name", "Tiles"}, {"style", 9}}),
    };
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(ownSources(sources));
    QCOMPARE(names(*engine), (QStringList{streets, "Tiles"}));
    const QGeoMapType first = engine->supportedMapTypes().at(0);
    QCOMPARE(first.style(), QGeoMapType::TerrainMap);
    QVERIFY(!first.mobile());
    QVERIFY(first.night());
    QCOMPARE(first.description(), QStringLiteral("d"));
    QCOMPARE(engine->supportedMapTypes().at(1).style(), QGeoMapType::CarNavigationMap);
    QVERIFY(engine->supportedMapTypes().at(1).mobile());
    QCOMPARE(engine->mapSource(10000)->copyrightText(), QStringLiteral("<b>c</b>"));
    QCOMPARE(engine->mapSource(streets.toLower()), engine->mapSource(10000));
    QVERIFY(!engine->mapSource(10002));

    const QStringList noUrl = linesWith(capture, QStringLiteral("No url:"));
    QCOMPARE(noUrl.size(), 3);
    QVERIFY2(noUrl.at(2).contains("(\"URL\", QVariant(QString, \"https://c.velmora.example/a?token=***\"))"),
             qPrintable(noUrl.at(2)));
    QVERIFY2(noUrl.at(0).startsWith("bool VelmoraGeoTiledMappingManagerEngine::addMapSource(const QVariantMap &) "
                                    "No url: QMap((\"name\", QVariant(QString, \"no url\")))"),
             qPrintable(noUrl.at(0)));
    const QStringList duplicates = linesWith(capture, QStringLiteral("Duplicate source:"));
    QCOMPARE(duplicates.size(), 1);
    QVERIFY2(duplicates.at(0).endsWith("Duplicate source: \"" + streets.toUpper() + "\""), qPrintable(duplicates.at(0)));
    // The refused duplicate spent no id.
    QCOMPARE(engine->mapSource(QStringLiteral("https://c.velmora.example/${z}/${x}/${y}.png"))->mapId(), 10001);
}

void TestGeoEngine::javaScriptValues()
{
    // What a QML PluginParameter hands over: JavaScript arrays and objects, wrapped.
    QJSEngine js;
    const QJSValue list = js.evaluate(QStringLiteral(
        "[{url: 'https://j.velmora.example/a', name: 'A', extent: {xmin: 0, ymin: 0, xmax: 10, ymax: 10}},"
        " {url: 'https://j.velmora.example/b', name: 'B', extent: {xmin: 50, ymin: 50, xmax: 60, ymax: 60}}]"));
    QVERIFY(list.isArray());
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(
        {{"Velmora.mapping.mapTypes.append", false},
         {"Velmora.mapping.mapTypes.mapSources", QVariant::fromValue(list)},
         {"Velmora.mapping.mapTypes.filter.extent",
          QVariant::fromValue(QGeoRectangle(QGeoCoordinate(5, 5), QGeoCoordinate(1, 8)))}});
    QCOMPARE(names(*engine), QStringList{"A"});
    QCOMPARE(engine->mapSource(QStringLiteral("https://j.velmora.example/a"))->extent(),
             QGeoRectangle(QGeoCoordinate(10, 0), QGeoCoordinate(0, 10)));
}

void TestGeoEngine::debugLines()
{
    const QString tokenSecret = QStringLiteral("tile-s3cret-1");
    const QString routeSecret = QStringLiteral("route-s3cret-2");
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(ownSources(
        {source(streets + "?apikey=key-s3cret-3"), source("https://d.velmora.example/${z}/${x}/${y}.png")},
        {{"Velmora.debug", true}, {"Velmora.token", tokenSecret}, {"token", routeSecret}, {"useragent", "Probe/1"}}));
    const QStringList all = capture.texts();
    QVERIFY(!all.isEmpty());
    for (const QString &line : all) {
        QVERIFY2(!line.contains(tokenSecret) && !line.contains(routeSecret) && !line.contains("key-s3cret-3"),
                 qPrintable(line));
    }
    const QStringList parameters = linesWith(capture, QStringLiteral("parameters:"));
    QCOMPARE(parameters.size(), 1);
    QVERIFY(parameters.at(0).contains("(\"Velmora.token\", QVariant(QString, \"***\"))"));
    QVERIFY(parameters.at(0).contains("(\"token\", QVariant(QString, \"***\"))"));
    QVERIFY(parameters.at(0).contains("(\"useragent\", QVariant(QString, \"Probe/1\"))"));
    QVERIFY(parameters.at(0).contains("MapServer?apikey=***"));
    QVERIFY(parameters.at(0).contains("\"https://d.velmora.example/${z}/${x}/${y}.png\""));
    for (const char *phrase : {"tileSize:", "\n\tcachePath:", "\n\tmaxTextureUsage (Kb):", "filterExtent:",
                               "\n\tminimumZoomLevel:", "\n\tsupportsRolling: false"}) {
        QVERIFY2(linesWith(capture, QLatin1String(phrase)).size() == 1, phrase);
    }
    // The parameters, the source line and the registry line show the service with its key masked.
    QCOMPARE(linesWith(capture, QStringLiteral("apikey=***")).size(), 3);
    const auto *fetcher = qobject_cast<VelmoraGeoTileFetcher *>(engine->tileFetcher());
    QCOMPARE(fetcher->userAgent(), QByteArray("Probe/1"));
    QCOMPARE(fetcher->token(), tokenSecret);
}

void TestGeoEngine::cacheFolders_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QStringList>("removed");
    const QVariantMap none = ownSources({source(streets)});
    QVariantMap clearAll = none;
    clearAll.insert("Velmora.mapping.cache.clearAll", true);
    QVariantMap clear = none;
    clear.insert("Velmora.mapping.cache.clear", true);
    QVariantMap both = clearAll;
    both.insert("Velmora.mapping.cache.clear", true);
    QVariantMap userFolder = clear;
    userFolder.insert("Velmora.mapping.cache.path", "@user");

    QTest::newRow("neither") << none << QStringList();
    QTest::newRow("clearAll") << clearAll << QStringList{"QtLocation/5.8/tiles/Other-10-1-2-3.png",
                                                          "QtLocation/5.8/tiles/Zintara-10000-3-5-2-7.jpg"};
    QTest::newRow("clear") << clear << QStringList{"QtLocation/5.8/tiles/Velmora/Zintara-10000-3-5-2.png",
                                                   "QtLocation/5.8/tiles/Velmora/cacheinfo.json",
                                                   "QtLocation/5.8/tiles/Velmora/queue0",
                                                   "QtLocation/5.8/tiles/Velmora/queue1",
                                                   "QtLocation/5.8/tiles/Velmora/queue2"};
    QTest::newRow("both") << both << QStringList{"QtLocation/5.8/tiles/Other-10-1-2-3.png",
                                                 "QtLocation/5.8/tiles/Zintara-10000-3-5-2-7.jpg",
                                                 "QtLocation/5.8/tiles/Velmora/Zintara-10000-3-5-2.png",
                                                 "QtLocation/5.8/tiles/Velmora/cacheinfo.json",
                                                 "QtLocation/5.8/tiles/Velmora/queue0",
                                                 "QtLocation/5.8/tiles/Velmora/queue1",
                                                 "QtLocation/5.8/tiles/Velmora/queue2"};
    QTest::newRow("clear in a user's folder") << userFolder << QStringList{"user/Zintara-10000-3-5-2.png",
                                                                           "user/cacheinfo.json", "user/queue0"};
}

void TestGeoEngine::cacheFolders()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(QStringList, removed);
    const QString tiles = m_cache + QStringLiteral("/QtLocation/5.8/tiles");
    const QString own = tiles + QStringLiteral("/Velmora");
    const QString user = m_cache + QStringLiteral("/user");
    const QStringList files = {
        "keep-me.txt",
        "QtLocation/5.8/tiles/Other-10-1-2-3.png",
        "QtLocation/5.8/tiles/Zintara-10000-3-5-2-7.jpg",
        "QtLocation/5.8/tiles/notes.txt",
        "QtLocation/5.8/tiles/queue0",
        "QtLocation/5.8/tiles/.Hidden-1-1-1-1.png",
        "QtLocation/5.8/tiles/no-digits-here-1.png",
        "QtLocation/5.8/tiles/Other/Other-10-1-2-3.png",
        "QtLocation/5.8/tiles/Velmora/Zintara-10000-3-5-2.png",
        "QtLocation/5.8/tiles/Velmora/cacheinfo.json",
        "QtLocation/5.8/tiles/Velmora/queue0",
        "QtLocation/5.8/tiles/Velmora/queue1",
        "QtLocation/5.8/tiles/Velmora/queue2",
        "QtLocation/5.8/tiles/Velmora/queue3",
        "QtLocation/5.8/tiles/Velmora/notes.txt",
        "QtLocation/5.8/tiles/Velmora/.Zintara-10000-1-1-1.png",
        "QtLocation/5.8/tiles/Velmora/sub/Zintara-10000-3-5-2.png",
        "user/Zintara-10000-3-5-2.png",
        "user/cacheinfo.json",
        "user/queue0",
        "user/notes.txt",
        "user/photo.jpg",
        "user/sub/Zintara-10000-3-5-2.png",
    };
    // The tile cache reads its saved queues and tiles when it starts; empty files are neither.
    for (const QString &file : files)
        QVERIFY(writeBytes(m_cache + QLatin1Char('/') + file, QByteArray()));
    if (parameters.value("Velmora.mapping.cache.path") == QLatin1String("@user"))
        parameters.insert("Velmora.mapping.cache.path", user);

    MessageCapture capture;
    capture.setForward(false);
    const QStringList before = tree(m_cache);
    const Engine engine = makeEngine(parameters);
    QStringList expected = before;
    for (const QString &file : removed)
        expected.removeAll(file);
    // The registry is written again for the source just added.
    const QString registryFile = QFileInfo(engine->cachePath() + "/cacheinfo.json").absoluteFilePath().mid(m_cache.size() + 1);
    if (!expected.contains(registryFile)) {
        expected << registryFile;
        expected.sort();
    }
    // The tile cache takes its own saved queues in when it starts.
    QStringList now = tree(m_cache);
    for (const QString &queue : {"queue0", "queue1", "queue2"}) {
        const QString path = QFileInfo(engine->cachePath() + "/" + queue).absoluteFilePath().mid(m_cache.size() + 1);
        if (!removed.contains(path)) {
            expected.removeAll(path);
            now.removeAll(path);
        }
    }
    QCOMPARE(now, expected);

    const bool all = parameters.value("Velmora.mapping.cache.clearAll").toBool();
    const bool one = parameters.value("Velmora.mapping.cache.clear").toBool();
    const QStringList allLines = linesWith(capture, "Clearing all tile caches:");
    QCOMPARE(allLines.size(), all ? 1 : 0);
    if (all)
        QVERIFY2(allLines.at(0).endsWith("Clearing all tile caches: \"" + tiles + "/\""), qPrintable(allLines.at(0)));
    const QStringList oneLines = linesWith(capture, "Clearing tile cache:");
    QCOMPARE(oneLines.size(), one ? 1 : 0);
    if (one)
        QVERIFY2(oneLines.at(0).endsWith("Clearing tile cache: \"" + engine->cachePath() + "\""),
                 qPrintable(oneLines.at(0)));
    QCOMPARE(linesWith(capture, "Error removing:").size(), 0);
    QCOMPARE(engine->cachePath(), parameters.contains("Velmora.mapping.cache.path") ? user : own);
}

void TestGeoEngine::emptyCachePath()
{
    // Run from a folder holding a file of the tile form: an empty or unusable path never means it.
    MessageCapture capture;
    capture.setForward(false);
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("Zintara-10000-1-2-3.png"));
    QVERIFY(writeBytes(file, "x"));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    for (const QVariant &path : {QVariant(QString()), QVariant(42), QVariant(QStringList{"/tmp"}), QVariant()}) {
        const Engine engine = makeEngine(
            ownSources({source(streets)}, {{"Velmora.mapping.cache.path", path}, {"Velmora.mapping.cache.clear", true}}));
        QCOMPARE(engine->cachePath(), m_cache + QStringLiteral("/QtLocation/5.8/tiles/Velmora"));
        QVERIFY(QFile::exists(engine->cachePath() + QStringLiteral("/cacheinfo.json")));
    }
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(tree(work.path()), QStringList{"Zintara-10000-1-2-3.png"});
}

void TestGeoEngine::cacheLimits()
{
    const Engine defaults = makeEngine(ownSources(QVariantList()));
    QAbstractGeoTileCache *cache = defaults->tileCache();
    QCOMPARE(cache->maxDiskUsage(), 50 * 1024 * 1024);
    QCOMPARE(cache->maxMemoryUsage(), 3 * 1024 * 1024);
    QCOMPARE(cache->minTextureUsage(), 0);
    QCOMPARE(cache->costStrategyDisk(), QAbstractGeoTileCache::ByteSize);

    for (const QVariant &unusable : {QVariant(0), QVariant(-5), QVariant("lots")}) {
        const Engine engine = makeEngine(ownSources(QVariantList(), {{"Velmora.mapping.cache.maxDiskUsage", unusable},
                                                                     {"Velmora.mapping.cache.maxMemoryUsage", unusable},
                                                                     {"Velmora.mapping.cache.minTextureUsage", unusable},
                                                                     {"Velmora.mapping.cache.maxTextureUsage", unusable}}));
        QCOMPARE(engine->tileCache()->maxDiskUsage(), cache->maxDiskUsage());
        QCOMPARE(engine->tileCache()->maxMemoryUsage(), cache->maxMemoryUsage());
        QCOMPARE(engine->tileCache()->minTextureUsage(), cache->minTextureUsage());
        QCOMPARE(engine->tileCache()->maxTextureUsage(), cache->maxTextureUsage());
    }
    const Engine engine = makeEngine(ownSources(QVariantList(), {{"Velmora.mapping.cache.maxDiskUsage", 1000000},
                                                                 {"Velmora.mapping.cache.maxMemoryUsage", "2000000"},
                                                                 {"Velmora.mapping.cache.minTextureUsage", 3000000},
                                                                 {"Velmora.mapping.cache.maxTextureUsage", 500000}}));
    QCOMPARE(engine->tileCache()->maxDiskUsage(), 1000000);
    QCOMPARE(engine->tileCache()->maxMemoryUsage(), 2000000);
    QCOMPARE(engine->tileCache()->minTextureUsage(), 3000000);
    // The last is the budget above the minimum.
    QCOMPARE(engine->tileCache()->maxTextureUsage(), 3500000);
}

void TestGeoEngine::registryRuns()
{
    const QString folder = m_root->filePath(QStringLiteral("ids"));
    const QVariantMap path = {{"Velmora.mapping.cache.path", folder}};
    const QVariantList three = {source("https://r.velmora.example/a"), source("https://r.velmora.example/b"),
                                source("https://r.velmora.example/c")};
    {
        const Engine engine = makeEngine(ownSources(three, path));
        QCOMPARE(engine->mapSources().size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(engine->mapSources().at(i)->mapId(), 10000 + i);
    }
    {
        QVariantList four = three;
        four.prepend(source("https://r.velmora.example/d"));
        const Engine engine = makeEngine(ownSources(four, path));
        QCOMPARE(engine->mapSource(QStringLiteral("https://r.velmora.example/d"))->mapId(), 10003);
        QCOMPARE(engine->mapSource(QStringLiteral("https://r.velmora.example/a"))->mapId(), 10000);
        QCOMPARE(engine->mapSource(QStringLiteral("https://r.velmora.example/c"))->mapId(), 10002);
        QCOMPARE(engine->supportedMapTypes().at(0).mapId(), 10003);
    }
    // Ids follow the source text exactly: another letter case is another source for the registry.
    {
        const Engine engine = makeEngine(ownSources({source("https://r.velmora.example/A")}, path));
        QCOMPARE(engine->mapSources().at(0)->mapId(), 10004);
    }
    const QJsonObject info = registry(folder);
    QCOMPARE(info.value("version").toInt(), 1);
    QCOMPARE(info.value("mapIds").toObject().size(), 5);
    QVERIFY(readBytes(folder + "/cacheinfo.json").contains("\n    \"mapIds\": {\n"));
}

void TestGeoEngine::seededRegistry()
{
    const QString folder = m_root->filePath(QStringLiteral("seeded"));
    const QByteArray seed = "{\"version\": 1, \"mapIds\": {\"https://s.velmora.example/old\": 10001, \"x\": 10003}}";
    QVERIFY(writeBytes(folder + "/cacheinfo.json", seed));
    const Engine engine = makeEngine(ownSources({source("https://s.velmora.example/new"),
                                                 source("https://s.velmora.example/old"),
                                                 source("https://s.velmora.example/later")},
                                                {{"Velmora.mapping.cache.path", folder}}));
    // The first free id counts the entries; the seeded 10003 is skipped.
    QCOMPARE(engine->mapSource(QStringLiteral("https://s.velmora.example/new"))->mapId(), 10002);
    QCOMPARE(engine->mapSource(QStringLiteral("https://s.velmora.example/old"))->mapId(), 10001);
    QCOMPARE(engine->mapSource(QStringLiteral("https://s.velmora.example/later"))->mapId(), 10004);
    const QJsonObject mapIds = registry(folder).value("mapIds").toObject();
    QCOMPARE(mapIds.value("x").toInt(), 10003);
    QCOMPARE(mapIds.size(), 4);
}

void TestGeoEngine::otherRegistryVersion()
{
    const QString folder = m_root->filePath(QStringLiteral("v2"));
    const QByteArray seed = "{\"version\": 2, \"mapIds\": {\"https://v.velmora.example/a\": 10007, \"b\": 10000}}";
    QVERIFY(writeBytes(folder + "/cacheinfo.json", seed));
    const Engine engine = makeEngine(
        ownSources({source("https://v.velmora.example/a")}, {{"Velmora.mapping.cache.path", folder}}));
    QCOMPARE(engine->mapSources().at(0)->mapId(), 10000);
    const QJsonObject info = registry(folder);
    QCOMPARE(info.value("version").toInt(), 1);
    QCOMPARE(info.value("mapIds").toObject(), (QJsonObject{{"https://v.velmora.example/a", 10000}}));
}

void TestGeoEngine::sameMapIdTwice()
{
    const QString folder = m_root->filePath(QStringLiteral("five"));
    const Engine engine = makeEngine(ownSources({source("https://f.velmora.example/a", {{"mapId", 5}, {"name", "A"}}),
                                                 source("https://f.velmora.example/b", {{"mapId", "5"}, {"name", "B"}}),
                                                 source("https://f.velmora.example/c", {{"mapId", 0}})},
                                                {{"Velmora.mapping.cache.path", folder}}));
    QCOMPARE(names(*engine).size(), 3);
    QCOMPARE(engine->supportedMapTypes().at(1).mapId(), 5);
    QCOMPARE(engine->mapSource(5)->name(), QStringLiteral("A"));
    const QJsonObject mapIds = registry(folder).value("mapIds").toObject();
    QCOMPARE(mapIds.value("https://f.velmora.example/a").toInt(), 5);
    QCOMPARE(mapIds.value("https://f.velmora.example/b").toInt(), 5);
    // Two entries when "c" asked: 10002.
    QCOMPARE(mapIds.value("https://f.velmora.example/c").toInt(), 10002);
}

void TestGeoEngine::registryWriteFails()
{
    if (qEnvironmentVariableIntValue("OMBRIX_FSIZE_LIMITED") != 1)
        QSKIP("runs under a file-size limit only");
    // A registry just under the 1 MiB limit: one more entry cannot be written.
    const QString folder = m_root->filePath(QStringLiteral("full"));
    const auto document = [](int count) {
        QJsonObject mapIds;
        for (int i = 0; i < count; ++i)
            mapIds.insert(QStringLiteral("https://full.velmora.example/%1").arg(i, 70, 10, QLatin1Char('0')), 20000 + i);
        return QJsonDocument(QJsonObject{{"version", 1}, {"mapIds", mapIds}}).toJson();
    };
    const int line = document(2).size() - document(1).size();
    int n = (1024 * 1024 - 300) / line;
    QByteArray old = document(n);
    while (old.size() > 1024 * 1024 - 200)
        old = document(--n);
    QVERIFY(writeBytes(folder + "/cacheinfo.json", old));

    MessageCapture capture;
    capture.setForward(false);
    const QString url = QStringLiteral("https://full.velmora.example/new/") + QString(400, 'n');
    const Engine engine = makeEngine(ownSources({source(url)}, {{"Velmora.mapping.cache.path", folder}}));
    // Accepted all the same; only this run's id is lost.
    QCOMPARE(engine->mapSources().size(), 1);
    QCOMPARE(engine->mapSources().at(0)->mapId(), 10000 + n);
    QCOMPARE(readBytes(folder + "/cacheinfo.json"), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"cacheinfo.json"});
    QVERIFY(capture.contains(QStringLiteral("Write failed:")));
}

void TestGeoEngine::registryUnwritable()
{
    // No registry at all: the sources of this run still get ids of their own.
    QVERIFY(writeBytes(m_root->filePath(QStringLiteral("plain")), "x"));
    const QString folder = m_root->filePath(QStringLiteral("plain/cache"));
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(ownSources(
        {source("https://u.velmora.example/a"), source("https://u.velmora.example/b", {{"mapId", 10001}}),
         source("https://u.velmora.example/c")},
        {{"Velmora.mapping.cache.path", folder}}));
    QCOMPARE(engine->mapSources().size(), 3);
    QCOMPARE(engine->mapSources().at(0)->mapId(), 10000);
    QCOMPARE(engine->mapSources().at(2)->mapId(), 10002);
    for (const auto &source : engine->mapSources())
        QCOMPARE(engine->mapSource(source->mapId()), source);
}

void TestGeoEngine::folderWalk()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("maps"));
    for (const char *file : {"b.tpk", "A.TPK", "c.txt", ".hidden.tpk", "sub2/z.tpk", "sub1/y.tpk", "sub1/deep/x.tpk",
                             ".hiddendir/h.tpk"}) {
        QVERIFY(writeBytes(root + QLatin1Char('/') + QLatin1String(file), "not a package"));
    }
    QVERIFY(QFile::link(QStringLiteral(".."), root + QStringLiteral("/sub1/loop")));
    QVERIFY(QFile::link(root, root + QStringLiteral("/sub1/deep/root")));
    QVERIFY(QFile::link(QStringLiteral("sub2"), root + QStringLiteral("/link-to-sub2")));
    const QString url = QUrl::fromLocalFile(root).toString();

    // Every ".tpk" is taken for a package; these hold no package and are refused for their wkid.
    const auto walked = [](const MessageCapture &capture) {
        QStringList files;
        const QStringList lines = linesWith(capture, QStringLiteral("Wkid not supported:"));
        for (const QString &line : lines) {
            if (!line.startsWith("void VelmoraGeoTiledMappingManagerEngine::addPackageMap("))
                return QStringList{line};
            files << line.section(QStringLiteral("Wkid not supported: 0 "), 1);
        }
        return files;
    };
    const auto quoted = [&root](const QStringList &files) {
        QStringList result;
        for (const QString &file : files)
            result << QLatin1Char('"') + QUrl::fromLocalFile(root + QLatin1Char('/') + file).toString() + QLatin1Char('"');
        return result;
    };
    {
        MessageCapture capture;
        capture.setForward(false);
        const Engine engine = makeEngine(ownSources({source(url, {{"style", "TerrainMap"}})}));
        QCOMPARE(walked(capture), quoted({"A.TPK", "b.tpk"}));
        QCOMPARE(engine->supportedMapTypes().size(), 0);
    }
    {
        // Each real folder once: the link to sub2 comes first by name, the links back are not
        // followed again. A second listing of the folder is a walk of its own.
        MessageCapture capture;
        capture.setForward(false);
        const QVariantMap recursive = source(url, {{"recursive", true}});
        const Engine engine = makeEngine(ownSources({recursive, recursive}));
        const QStringList once = quoted({"A.TPK", "b.tpk", "link-to-sub2/z.tpk", "sub1/y.tpk", "sub1/deep/x.tpk"});
        QCOMPARE(walked(capture), once + once);
    }
}

void TestGeoEngine::folderErrors()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("file.tpk"), "x"));
    // A tree deeper than a path can name: listed, but not reachable.
    const QString top = dir.filePath(QStringLiteral("deep"));
    QVERIFY(QDir().mkpath(top));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(top));
    QString deepest = top;
    const QString segment(200, QLatin1Char('d'));
    while (deepest.size() < 4300) {
        QVERIFY(QDir().mkdir(segment));
        QVERIFY(QDir::setCurrent(segment));
        deepest += QLatin1Char('/') + segment;
    }
    QVERIFY(QDir::setCurrent(previous));
    // QTemporaryDir cannot remove what a path cannot name.
    const auto removeDeep = qScopeGuard([&top] { QProcess::execute(QStringLiteral("rm"), {"-rf", top}); });

    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine(ownSources({
        source(QUrl::fromLocalFile(dir.filePath("missing")).toString()),
        source(QUrl::fromLocalFile(dir.filePath("file.tpk")).toString()),
        source(dir.path()),
        source(QUrl::fromLocalFile(top).toString(), {{"recursive", true}}),
    }));
    QCOMPARE(engine->supportedMapTypes().size(), 0);
    const QStringList notFolders = linesWith(capture, QStringLiteral("Not a folder:"));
    QCOMPARE(notFolders.size(), 2);
    const QString signature = QStringLiteral("void VelmoraGeoTiledMappingManagerEngine::addLocalMapFolder("
                                             "QGeoMapType::MapStyle, const QVariantMap &) Not a folder: ");
    QCOMPARE(notFolders.at(0), signature + '"' + dir.filePath("missing") + '"');
    // A ".tpk" file is a package, refused for the wkid of a package that does not open.
    QCOMPARE(linesWith(capture, QStringLiteral("Wkid not supported: 0")).size(), 1);
    // A plain path is local but names no file URL: an empty folder path.
    QCOMPARE(notFolders.at(1), signature + "\"\"");
    const QStringList missing = linesWith(capture, QStringLiteral("Non existent dir:"));
    QCOMPARE(missing.size(), 1);
    QVERIFY2(missing.at(0).contains("Non existent dir: \"" + top + "/ddd"), qPrintable(missing.at(0).left(300)));
    QVERIFY(missing.at(0).size() > 4100);
    QCOMPARE(capture.messages().at(0).type, QtWarningMsg);
}

void TestGeoEngine::copyrights()
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(logo, "PNG"));
    const QVariantList sources = {
        source("https://e.velmora.example/text", {{"copyrightText", "&copy; <a href=\"https://e.velmora.example\">E</a>"}}),
        source("https://e.velmora.example/image", {{"copyrightText", "unused"}, {"copyrightImage", QUrl::fromLocalFile(logo).toString()}}),
        source("https://e.velmora.example/none"),
    };

    for (const bool visible : {true, false}) {
        QVariantMap parameters = ownSources(sources);
        if (!visible)
            parameters.insert("Velmora.mapping.copyrightVisible", false);
        const Engine engine = makeEngine(parameters);
        std::unique_ptr<QGeoMap> created(engine->createMap());
        QVERIFY(qobject_cast<VelmoraGeoTiledMap *>(created.get()));
        QVERIFY(!created->parent());
        std::unique_ptr<CameraMap> map(new CameraMap(engine.get(), nullptr));
        QSignalSpy texts(map.get(), qOverload<const QString &>(&QGeoMap::copyrightsChanged));
        QSignalSpy images(map.get(), qOverload<const QImage &>(&QGeoMap::copyrightsChanged));
        map->setViewportSize(QSize(256, 256));
        QGeoCameraData camera;
        camera.setCenter(QGeoCoordinate(0, 0));
        camera.setZoomLevel(2);
        const auto types = engine->supportedMapTypes();

        // Shown, panned within the map type, then switched away and back.
        map->setActiveMapType(types.at(0));
        map->setCameraData(camera);
        camera.setCenter(QGeoCoordinate(10, 20));
        map->setCameraData(camera);
        camera.setCenter(QGeoCoordinate(-5, 30));
        map->setCameraData(camera);
        map->setActiveMapType(types.at(1));
        map->setActiveMapType(types.at(0));
        map->setActiveMapType(types.at(2));
        QCoreApplication::processEvents();

        if (!visible) {
            QCOMPARE(texts.size() + images.size(), 0);
            continue;
        }
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("&copy; <a href=\"https://e.velmora.example\">E</a>"));
        QCOMPARE(texts.at(1).at(0).toString(), texts.at(0).at(0).toString());
        QCOMPARE(texts.at(2).at(0).toString(), QString());
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.at(0).at(0).value<QImage>().size(), QSize(6, 3));
    }
}

QTEST_MAIN(TestGeoEngine)
#include "tst_geoengine.moc"
