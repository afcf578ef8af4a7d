#include "velmorageotiledmappingmanagerengine.h"

#include "networkmapsource.h"
#include "networkredaction.h"
#include "tilepackagemapsource.h"
#include "utility.h"
#include "velmorageotiledmap.h"
#include "velmorageotilefetcher.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoCircle>
#include <QGeoPath>
#include <QGeoPolygon>
#include <QJSValue>
#include <QRegularExpression>

#include <QtLocation/private/qgeofiletilecache_p.h>

#include <algorithm>

namespace {

const QString pluginName = QStringLiteral("Zintara");
const QString cacheInfoName = QStringLiteral("cacheinfo.json");

// A JavaScript array or object of a plug-in parameter arrives wrapped.
QVariant plainValue(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

QGeoShape shapeValue(const QVariant &value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<QGeoRectangle>())
        return value.value<QGeoRectangle>();
    if (type == qMetaTypeId<QGeoCircle>())
        return value.value<QGeoCircle>();
    if (type == qMetaTypeId<QGeoPath>())
        return value.value<QGeoPath>();
    if (type == qMetaTypeId<QGeoPolygon>())
        return value.value<QGeoPolygon>();
    if (type == qMetaTypeId<QGeoShape>())
        return value.value<QGeoShape>();
    return QGeoShape();
}

QGeoRectangle extentValue(const QVariantMap &extent)
{
    QGeoRectangle rectangle;
    if (extent.contains(QStringLiteral("xmin")) && extent.contains(QStringLiteral("ymin")))
        rectangle.setBottomLeft(QGeoCoordinate(extent.value(QStringLiteral("ymin")).toDouble(),
                                               extent.value(QStringLiteral("xmin")).toDouble()));
    if (extent.contains(QStringLiteral("xmax")) && extent.contains(QStringLiteral("ymax")))
        rectangle.setTopRight(QGeoCoordinate(extent.value(QStringLiteral("ymax")).toDouble(),
                                             extent.value(QStringLiteral("xmax")).toDouble()));
    return rectangle;
}

// The parameters for the log: values of secret names masked, and so are the secrets of every URL
// inside them (the sources' service URLs may carry keys).
QVariant redactedValue(const QVariant &value)
{
    const QVariant plain = plainValue(value);
    switch (plain.userType()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = plain.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = NetworkRedaction::isSecretName(it.key()) ? QVariant(NetworkRedaction::mask())
                                                                  : redactedValue(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = plain.toList();
        for (QVariant &item : list)
            item = redactedValue(item);
        return list;
    }
    case QMetaType::QString:
        return plain.toString().contains(QLatin1String("://")) ? MapSource::logText(plain.toString()) : plain;
    default:
        return plain;
    }
}

// The name form of the tile cache's files: "<plugin>-<mapId>-<z>-<x>-<y>[-<version>].<format>".
bool isTileFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[^-/]+-\\d+-\\d+-\\d+-\\d+(-\\d+)?\\.[A-Za-z0-9]+$"));
    return pattern.match(name).hasMatch();
}

// What the tile cache itself keeps in its folder: tiles, its saved queues and the map-id registry.
bool isOwnCacheFileName(const QString &name)
{
    return isTileFileName(name) || name == QLatin1String("queue0") || name == QLatin1String("queue1")
        || name == QLatin1String("queue2") || name == cacheInfoName;
}

// Removes the plain, not hidden files directly in the folder that `wanted` takes; never enters
// subfolders.
void removeFiles(const QString &folder, bool (*wanted)(const QString &), const char *function)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files, QDir::Unsorted);
    for (const QString &name : names) {
        if (!wanted(name))
            continue;
        const QString path = dir.filePath(name);
        if (!QFile::remove(path))
            qWarning() << function << "Error removing:" << path;
    }
}

} // namespace

VelmoraGeoTiledMappingManagerEngine::VelmoraGeoTiledMappingManagerEngine(const QVariantMap &parameters,
                                                                         QGeoServiceProvider::Error *error,
                                                                         QString *errorString)
    : QGeoTiledMappingManagerEngine()
{
    m_debug = parameters.value(QStringLiteral("Velmora.debug"), false).toBool();
    if (m_debug)
        qDebug() << Q_FUNC_INFO << "parameters:" << redactedValue(parameters).toMap();
    if (parameters.contains(QStringLiteral("Velmora.mapping.copyrightVisible")))
        m_copyrightVisible = parameters.value(QStringLiteral("Velmora.mapping.copyrightVisible")).toBool();

    initializeTileFetcher(parameters);
    initializeTileCache(parameters);
    initializeMapTypes(parameters);
    initializeCameraCapabilities(parameters);

    if (error)
        *error = QGeoServiceProvider::NoError;
    if (errorString)
        errorString->clear();
    engineInitialized();
}

VelmoraGeoTiledMappingManagerEngine::~VelmoraGeoTiledMappingManagerEngine() = default;

QGeoMap *VelmoraGeoTiledMappingManagerEngine::createMap()
{
    return new VelmoraGeoTiledMap(this, nullptr);
}

QSharedPointer<MapSource> VelmoraGeoTiledMappingManagerEngine::mapSource(int mapId) const
{
    for (const auto &source : m_mapSources) {
        if (source->mapId() == mapId)
            return source;
    }
    return QSharedPointer<MapSource>();
}

QSharedPointer<MapSource> VelmoraGeoTiledMappingManagerEngine::mapSource(const QString &source) const
{
    for (const auto &candidate : m_mapSources) {
        if (candidate->source().compare(source, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QSharedPointer<MapSource>();
}

QString VelmoraGeoTiledMappingManagerEngine::defaultCachePath()
{
    // Inside the folder that clearAll empties of files only, so its tiles survive that.
    return QDir::cleanPath(QAbstractGeoTileCache::baseLocationCacheDirectory() + QStringLiteral("/Velmora"));
}

void VelmoraGeoTiledMappingManagerEngine::initializeTileFetcher(const QVariantMap &parameters)
{
    setTileSize(QSize(256, 256));
    auto *fetcher = new VelmoraGeoTileFetcher(this);
    if (parameters.contains(QStringLiteral("useragent")))
        fetcher->setUserAgent(parameters.value(QStringLiteral("useragent")).toString().toLatin1());
    if (parameters.contains(QStringLiteral("Velmora.token")))
        fetcher->setToken(parameters.value(QStringLiteral("Velmora.token")).toString());
    setTileFetcher(fetcher);
    if (m_debug)
        qDebug() << Q_FUNC_INFO << "tileSize:" << tileSize();
}

void VelmoraGeoTiledMappingManagerEngine::initializeTileCache(const QVariantMap &parameters)
{
    const QString baseFolder = QAbstractGeoTileCache::baseLocationCacheDirectory();
    if (parameters.value(QStringLiteral("Velmora.mapping.cache.clearAll"), false).toBool()
        && QDir(baseFolder).exists()) {
        qDebug() << Q_FUNC_INFO << "Clearing all tile caches:" << baseFolder;
        removeFiles(baseFolder, isTileFileName, Q_FUNC_INFO);
    }

    // Never the working folder: an empty path would also send the file cache to the shared folder.
    const QVariant path = parameters.value(QStringLiteral("Velmora.mapping.cache.path"));
    m_cachePath = path.userType() == QMetaType::QString && !path.toString().isEmpty() ? path.toString()
                                                                                     : defaultCachePath();

    if (parameters.value(QStringLiteral("Velmora.mapping.cache.clear"), false).toBool()
        && QDir(m_cachePath).exists()) {
        qDebug() << Q_FUNC_INFO << "Clearing tile cache:" << m_cachePath;
        removeFiles(m_cachePath, isOwnCacheFileName, Q_FUNC_INFO);
    }

    // Made now, so that the first registry write finds its folder.
    QDir().mkpath(m_cachePath);
    auto *cache = new QGeoFileTileCache(m_cachePath);
    setTileCache(cache);

    const auto limit = [&parameters](const char *name, int *value) {
        const QString key = QLatin1String(name);
        if (!parameters.contains(key))
            return false;
        *value = parameters.value(key).toInt();
        return *value > 0;
    };
    int value = 0;
    if (limit("Velmora.mapping.cache.maxDiskUsage", &value))
        cache->setMaxDiskUsage(value);
    if (limit("Velmora.mapping.cache.maxMemoryUsage", &value))
        cache->setMaxMemoryUsage(value);
    if (limit("Velmora.mapping.cache.minTextureUsage", &value))
        cache->setMinTextureUsage(value);
    if (limit("Velmora.mapping.cache.maxTextureUsage", &value))
        cache->setExtraTextureUsage(value);

    if (m_debug) {
        qDebug() << Q_FUNC_INFO << "\n\tcachePath:" << m_cachePath << "\n\tcacheHint:" << cacheHint()
                 << "\n\tmaxDiskUsage (Kb):" << cache->maxDiskUsage() / 1024
                 << "\n\tmaxMemoryUsage (Kb):" << cache->maxMemoryUsage() / 1024
                 << "\n\tminTextureUsage (Kb):" << cache->minTextureUsage() / 1024
                 << "\n\tmaxTextureUsage (Kb):" << cache->maxTextureUsage() / 1024;
    }
}

void VelmoraGeoTiledMappingManagerEngine::initializeMapTypes(const QVariantMap &parameters)
{
    const QString mode =
        parameters.value(QStringLiteral("Velmora.mapping.mapTypes.filter.mode"), QStringLiteral("any")).toString();
    m_offlineEnabled = mode.contains(QLatin1String("offline"), Qt::CaseInsensitive)
        || mode.contains(QLatin1String("any"), Qt::CaseInsensitive);
    m_onlineEnabled = mode.contains(QLatin1String("online"), Qt::CaseInsensitive)
        || mode.contains(QLatin1String("any"), Qt::CaseInsensitive);

    const QGeoShape shape = shapeValue(parameters.value(QStringLiteral("Velmora.mapping.mapTypes.filter.extent")));
    if (shape.isValid() && !shape.isEmpty()) {
        if (shape.type() == QGeoShape::RectangleType) {
            m_filterExtent = QGeoRectangle(shape);
        } else if (shape.type() == QGeoShape::CircleType) {
            const QGeoCircle circle(shape);
            const double degrees = circle.radius() / 111120.0;
            m_filterExtent = QGeoRectangle(circle.center(), degrees, degrees);
        } else {
            qDebug() << Q_FUNC_INFO << "Unknown filter extent type:" << shape;
        }
    }
    if (m_debug) {
        qDebug() << Q_FUNC_INFO << "filterExtent:" << m_filterExtent.toString() << "valid:" << m_filterExtent.isValid()
                 << "empty:" << m_filterExtent.isEmpty();
    }

    const QVariant sources = plainValue(parameters.value(QStringLiteral("Velmora.mapping.mapTypes.mapSources")));
    const QVariantList sourceList =
        sources.userType() == QMetaType::QVariantList ? sources.toList() : QVariantList();

    if (parameters.value(QStringLiteral("Velmora.mapping.mapTypes.append"), true).toBool())
        addInternalMapSources();
    addMapSources(sourceList);

    const QGeoCameraCapabilities capabilities = cameraCapabilitiesFor(parameters);
    QList<QGeoMapType> mapTypes;
    for (const auto &source : qAsConst(m_mapSources)) {
        mapTypes << QGeoMapType(source->style(), source->name(), source->description(), source->mobile(),
                                source->night(), source->mapId(), pluginName.toLatin1(), capabilities);
    }
    if (parameters.value(QStringLiteral("Velmora.mapping.mapTypes.sort"), false).toBool())
        std::sort(mapTypes.begin(), mapTypes.end(), MapSource::compareMapType);
    setSupportedMapTypes(mapTypes);
}

void VelmoraGeoTiledMappingManagerEngine::initializeCameraCapabilities(const QVariantMap &parameters)
{
    const QGeoCameraCapabilities capabilities = cameraCapabilitiesFor(parameters);
    setCameraCapabilities(capabilities);
    if (m_debug) {
        qDebug() << Q_FUNC_INFO << "\n\tminimumZoomLevel:" << capabilities.minimumZoomLevel()
                 << "\n\tmaximumZoomLevel:" << capabilities.maximumZoomLevel()
                 << "\n\tsupportsTilting:" << capabilities.supportsTilting()
                 << "\n\tminimumTilt:" << capabilities.minimumTilt()
                 << "\n\tmaximumTilt:" << capabilities.maximumTilt()
                 << "\n\tsupportsBearing:" << capabilities.supportsBearing()
                 << "\n\tsupportsRolling:" << capabilities.supportsRolling();
    }
}

QGeoCameraCapabilities VelmoraGeoTiledMappingManagerEngine::cameraCapabilitiesFor(const QVariantMap &parameters) const
{
    double lowest = 9999.0;
    double highest = -1.0;
    for (const auto &source : m_mapSources) {
        for (const double zoom : {source->minimumZoomLevel(), source->maximumZoomLevel()}) {
            lowest = qMin(lowest, zoom);
            highest = qMax(highest, zoom);
        }
    }
    if (parameters.contains(QStringLiteral("Velmora.mapping.minimumZoomLevel")))
        lowest = parameters.value(QStringLiteral("Velmora.mapping.minimumZoomLevel")).toDouble();
    if (parameters.contains(QStringLiteral("Velmora.mapping.maximumZoomLevel")))
        highest = parameters.value(QStringLiteral("Velmora.mapping.maximumZoomLevel")).toDouble();

    const double minimum = qMax(0.0, lowest);
    QGeoCameraCapabilities capabilities;
    capabilities.setMinimumZoomLevel(minimum);
    capabilities.setMaximumZoomLevel(qMax(minimum, highest));
    return capabilities;
}

void VelmoraGeoTiledMappingManagerEngine::addInternalMapSources()
{
    const QVariantMap config = Utility::readJson(QStringLiteral(":/Velmora/config.json"));
    if (config.isEmpty()) {
        qCritical() << Q_FUNC_INFO << "Empty configuration";
        return;
    }
    const QVariantMap mapTypes =
        config.value(QStringLiteral("mapping")).toMap().value(QStringLiteral("mapTypes")).toMap();
    addMapSources(mapTypes.value(QStringLiteral("mapSources")).toList());
}

void VelmoraGeoTiledMappingManagerEngine::addMapSources(const QVariantList &mapSources)
{
    for (const QVariant &sourceMap : mapSources)
        addMapSource(plainValue(sourceMap).toMap());
}

bool VelmoraGeoTiledMappingManagerEngine::addMapSource(const QVariantMap &sourceMap)
{
    if (!sourceMap.contains(QStringLiteral("url"))) {
        qWarning() << Q_FUNC_INFO << "No url:" << redactedValue(sourceMap).toMap();
        return false;
    }

    const QString url = sourceMap.value(QStringLiteral("url")).toString();
    QString name = sourceMap.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        name = url;
    const QString description = sourceMap.value(QStringLiteral("description")).toString();
    const QGeoMapType::MapStyle style = MapSource::mapStyle(sourceMap.value(QStringLiteral("style")).toString());
    const bool mobile = sourceMap.value(QStringLiteral("mobile"), true).toBool();
    const bool night = sourceMap.value(QStringLiteral("night"), false).toBool();
    int mapId = sourceMap.value(QStringLiteral("mapId")).toInt();
    if (mapId < 1)
        mapId = getMapId(url);
    const QGeoRectangle extent = extentValue(plainValue(sourceMap.value(QStringLiteral("extent"))).toMap());
    const QString copyrightText = sourceMap.value(QStringLiteral("copyrightText")).toString();
    const QString copyrightImage = sourceMap.value(QStringLiteral("copyrightImage")).toString();

    const bool local = MapSource::isLocalSource(url);
    QSharedPointer<MapSource> source;
    if (m_offlineEnabled && local && TilePackageMapSource::isTilePackage(url)) {
        source = createPackageSource(style, name, description, mobile, night, mapId, url, copyrightText,
                                     copyrightImage, extent);
        if (!source)
            return true;
    } else if (m_onlineEnabled && !local) {
        source.reset(new NetworkMapSource(style, name, description, mobile, night, mapId, url, copyrightText,
                                          copyrightImage, extent));
    } else if (m_offlineEnabled && local) {
        addLocalMapFolder(style, sourceMap);
        return true;
    } else {
        return true;
    }

    // A refused source goes with the last reference to it, here.
    if (mapSource(source->source())) {
        qWarning() << Q_FUNC_INFO << "Duplicate source:" << MapSource::logText(source->source());
        return true;
    }
    if (!source->intersects(m_filterExtent)) {
        qWarning() << Q_FUNC_INFO << "Doesn't intersect filter:" << m_filterExtent.toString();
        return true;
    }
    m_mapSources.append(source);
    addMapId(source);
    if (m_debug)
        qDebug() << Q_FUNC_INFO << source.data();
    return true;
}

QSharedPointer<MapSource> VelmoraGeoTiledMappingManagerEngine::createPackageSource(
    QGeoMapType::MapStyle style, const QString &name, const QString &description, bool mobile, bool night, int mapId,
    const QString &url, const QString &copyrightText, const QString &copyrightImageUrl, const QGeoRectangle &extent)
{
    if (MapSource::isResourceUrl(QUrl(url, QUrl::TolerantMode))) {
        qWarning() << Q_FUNC_INFO << "Resource packages not supported:" << MapSource::logText(url);
        return QSharedPointer<MapSource>();
    }
    QSharedPointer<TilePackageMapSource> source(new TilePackageMapSource(
        style, name, description, mobile, night, mapId, url, copyrightText, copyrightImageUrl, extent));
    if (!MapSource::isWebMercator(source->package().wkid())) {
        qWarning() << Q_FUNC_INFO << "Wkid not supported:" << source->package().wkid() << MapSource::logText(url);
        return QSharedPointer<MapSource>();
    }
    return source;
}

void VelmoraGeoTiledMappingManagerEngine::addLocalMapFolder(QGeoMapType::MapStyle style,
                                                            const QVariantMap &sourceMap)
{
    const bool recursive = sourceMap.value(QStringLiteral("recursive"), false).toBool();
    const QString path = QUrl(sourceMap.value(QStringLiteral("url")).toString(), QUrl::TolerantMode).toLocalFile();
    if (QFileInfo(path).isDir())
        addLocalMaps(style, path, recursive);
    else
        qWarning() << Q_FUNC_INFO << "Not a folder:" << path;
}

void VelmoraGeoTiledMappingManagerEngine::addLocalMaps(QGeoMapType::MapStyle style, const QString &folder,
                                                       bool recursive)
{
    QSet<QString> visited;
    addLocalMaps(style, folder, recursive, visited);
}

void VelmoraGeoTiledMappingManagerEngine::addLocalMaps(QGeoMapType::MapStyle style, const QString &folder,
                                                       bool recursive, QSet<QString> &visited)
{
    const QDir dir(folder);
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (!dir.exists() || realFolder.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "Non existent dir:" << folder;
        return;
    }
    // Each real folder once per walk: a link back to a parent neither loops nor adds twice.
    if (visited.contains(realFolder))
        return;
    visited.insert(realFolder);

    const QStringList files =
        dir.entryList(QStringList(QStringLiteral("*.tpk")), QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files)
        addLocalMap(style, dir.filePath(file));

    if (!recursive)
        return;
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &subfolder : folders)
        addLocalMaps(style, dir.filePath(subfolder), true, visited);
}

void VelmoraGeoTiledMappingManagerEngine::addLocalMap(QGeoMapType::MapStyle style, const QString &filePath)
{
    const QUrl url = MapSource::toLocalUrl(filePath);
    if (!TilePackageMapSource::isTilePackage(url.toString())) {
        qWarning() << Q_FUNC_INFO << "Not a tile package:" << url.toString();
        return;
    }
    qDebug() << Q_FUNC_INFO << "filePath:" << filePath << "url:" << NetworkRedaction::url(url);
    addPackageMap(style, filePath, url);
}

void VelmoraGeoTiledMappingManagerEngine::addPackageMap(QGeoMapType::MapStyle style, const QString &,
                                                        const QUrl &url)
{
    // The folder's other keys do not pass to its packages; the package gives the details.
    const QString text = url.toString();
    QSharedPointer<TilePackageMapSource> source(new TilePackageMapSource(
        style, QString(), QString(), true, false, getMapId(text), text, QString(), QString(), QGeoRectangle()));
    if (!source->intersects(m_filterExtent))
        return;
    if (mapSource(source->source())) {
        qWarning() << Q_FUNC_INFO << "Duplicate source:" << MapSource::logText(text);
        return;
    }
    if (!MapSource::isWebMercator(source->package().wkid())) {
        qWarning() << Q_FUNC_INFO << "Wkid not supported:" << source->package().wkid() << MapSource::logText(text);
        return;
    }
    m_mapSources.append(source);
    addMapId(source);
}

QString VelmoraGeoTiledMappingManagerEngine::cacheInfoPath() const
{
    return QDir(m_cachePath).filePath(cacheInfoName);
}

QJsonObject VelmoraGeoTiledMappingManagerEngine::readCacheInfo() const
{
    const QJsonObject cacheInfo = Utility::readJsonObject(cacheInfoPath());
    return cacheInfo.value(QStringLiteral("version")).toInt() == 1 ? cacheInfo : QJsonObject();
}

bool VelmoraGeoTiledMappingManagerEngine::writeCacheInfo(QJsonObject cacheInfo) const
{
    cacheInfo.insert(QStringLiteral("version"), 1);
    // Atomic: a failed write leaves the earlier registry as it was.
    return Utility::writeJsonObject(cacheInfoPath(), cacheInfo);
}

int VelmoraGeoTiledMappingManagerEngine::getMapId(const QString &source) const
{
    const QJsonObject mapIds = readCacheInfo().value(QStringLiteral("mapIds")).toObject();
    if (mapIds.contains(source))
        return mapIds.value(source).toInt();
    // Nor an id of this run: without a registry on disk, each new source would get the same one.
    int mapId = mapIds.size() + 10000;
    while (!getUrl(mapIds, mapId).isEmpty() || mapSource(mapId))
        ++mapId;
    return mapId;
}

int VelmoraGeoTiledMappingManagerEngine::getMapId(const QUrl &url) const
{
    return getMapId(url.toString());
}

QString VelmoraGeoTiledMappingManagerEngine::getUrl(const QJsonObject &mapIds, int mapId)
{
    for (auto it = mapIds.constBegin(); it != mapIds.constEnd(); ++it) {
        if (it.value().toInt() == mapId)
            return it.key();
    }
    return QString();
}

void VelmoraGeoTiledMappingManagerEngine::addMapId(const QSharedPointer<MapSource> &source)
{
    if (m_debug)
        qDebug() << Q_FUNC_INFO << source->mapId() << MapSource::logText(source->source());
    QJsonObject cacheInfo = readCacheInfo();
    QJsonObject mapIds = cacheInfo.value(QStringLiteral("mapIds")).toObject();
    mapIds.insert(source->source(), source->mapId());
    cacheInfo.insert(QStringLiteral("mapIds"), mapIds);
    writeCacheInfo(cacheInfo);
}
