/*
 * Declares the engine that turns a plug-in's parameters into a list of shared map sources and a
 * set of flags. The private initialize and add methods take the parameters or parts of them, while
 * outside code reads the results through const getters and has no public setter. The tile fetcher,
 * created with the engine as its parent, comes back through mapSource(int) for each tile request.
 */
#ifndef VELMORAGEOTILEDMAPPINGMANAGERENGINE_H
#define VELMORAGEOTILEDMAPPINGMANAGERENGINE_H

#include "mapsource.h"

#include <QGeoRectangle>
#include <QGeoServiceProvider>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QVariantMap>

#include <QtLocation/private/qgeocameracapabilities_p.h>
#include <QtLocation/private/qgeotiledmappingmanagerengine_p.h>

// The provider's mapping engine: fetcher, tile cache, map sources, map types and zoom range are
// all settled once, in the constructor, from the plug-in parameters.
class VelmoraGeoTiledMappingManagerEngine : public QGeoTiledMappingManagerEngine
{
    Q_OBJECT

public:
    VelmoraGeoTiledMappingManagerEngine(const QVariantMap &parameters, QGeoServiceProvider::Error *error,
                                        QString *errorString);
    ~VelmoraGeoTiledMappingManagerEngine() override;

    QGeoMap *createMap() override;

    // The fetcher passes the map id of the tile spec and takes a null pointer to mean an unknown
    // id, which it answers with an error reply.
    QSharedPointer<MapSource> mapSource(int mapId) const;
    QSharedPointer<MapSource> mapSource(const QString &source) const;
    // The list is returned by value, so a caller may change its own list freely, but the pointers
    // in it lead to the engine's own MapSource objects.
    QList<QSharedPointer<MapSource>> mapSources() const { return m_mapSources; }

    bool isDebug() const { return m_debug; }
    bool isCopyrightVisible() const { return m_copyrightVisible; }
    bool isOnlineEnabled() const { return m_onlineEnabled; }
    bool isOfflineEnabled() const { return m_offlineEnabled; }
    QGeoRectangle filterExtent() const { return m_filterExtent; }
    QString cachePath() const { return m_cachePath; }

    // The tile cache's default folder, beside the other providers' cache folders.
    static QString defaultCachePath();

private:
    void initializeTileFetcher(const QVariantMap &parameters);
    void initializeTileCache(const QVariantMap &parameters);
    void initializeMapTypes(const QVariantMap &parameters);
    void initializeCameraCapabilities(const QVariantMap &parameters);
    QGeoCameraCapabilities cameraCapabilitiesFor(const QVariantMap &parameters) const;

    void addInternalMapSources();
    void addMapSources(const QVariantList &mapSources);
    bool addMapSource(const QVariantMap &sourceMap);
    QSharedPointer<MapSource> createPackageSource(QGeoMapType::MapStyle style, const QString &name,
                                                  const QString &description, bool mobile, bool night, int mapId,
                                                  const QString &url, const QString &copyrightText,
                                                  const QString &copyrightImageUrl, const QGeoRectangle &extent);
    void addLocalMapFolder(QGeoMapType::MapStyle style, const QVariantMap &sourceMap);
    void addLocalMaps(QGeoMapType::MapStyle style, const QString &folder, bool recursive);
    // The set is taken by reference, so what one call adds is seen by its caller and by further
    // calls given the same set.
    void addLocalMaps(QGeoMapType::MapStyle style, const QString &folder, bool recursive, QSet<QString> &visited);
    void addLocalMap(QGeoMapType::MapStyle style, const QString &filePath);
    void addPackageMap(QGeoMapType::MapStyle style, const QString &filePath, const QUrl &url);

    int getMapId(const QString &source) const;
    int getMapId(const QUrl &url) const;
    static QString getUrl(const QJsonObject &mapIds, int mapId);
    void addMapId(const QSharedPointer<MapSource> &source);
    QJsonObject readCacheInfo() const;
    // The object is taken by value: changes made to it for writing do not reach the caller's
    // object.
    bool writeCacheInfo(QJsonObject cacheInfo) const;
    QString cacheInfoPath() const;

protected:
    // Ownership is shared, so a source handed out stays alive for its holder even after this list
    // is gone.
    QList<QSharedPointer<MapSource>> m_mapSources;
    bool m_debug = false;
    bool m_copyrightVisible = true;
    bool m_onlineEnabled = true;
    bool m_offlineEnabled = true;
    QGeoRectangle m_filterExtent;
    QString m_cachePath;
};

#endif
