#ifndef VELMORAGEOTILEDMAP_H
#define VELMORAGEOTILEDMAP_H

#include <QPointer>

#include <QtLocation/private/qgeotiledmap_p.h>

class VelmoraGeoTiledMappingManagerEngine;

// A map of the provider: announces the copyright of the map source on screen.
class VelmoraGeoTiledMap : public QGeoTiledMap
{
    Q_OBJECT

public:
    VelmoraGeoTiledMap(VelmoraGeoTiledMappingManagerEngine *engine, QObject *parent);

protected:
    // Once per change of the map id on screen.
    void evaluateCopyrights(const QSet<QGeoTileSpec> &visibleTiles) override;

private:
    QPointer<VelmoraGeoTiledMappingManagerEngine> m_engine;
    int m_mapId;
};

#endif
