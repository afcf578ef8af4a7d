#include "velmorageotiledmap.h"

#include "velmorageotiledmappingmanagerengine.h"

#include <QtLocation/private/qgeotilespec_p.h>

VelmoraGeoTiledMap::VelmoraGeoTiledMap(VelmoraGeoTiledMappingManagerEngine *engine, QObject *parent)
    : QGeoTiledMap(engine, parent)
    , m_engine(engine)
    , m_mapId(-1)
{
}

void VelmoraGeoTiledMap::evaluateCopyrights(const QSet<QGeoTileSpec> &visibleTiles)
{
    if (!m_engine || !m_engine->isCopyrightVisible() || visibleTiles.isEmpty())
        return;
    // The visible tiles normally all belong to the one map type on screen.
    const int mapId = visibleTiles.constBegin()->mapId();
    if (mapId == m_mapId)
        return;
    m_mapId = mapId;
    const QSharedPointer<MapSource> source = m_engine->mapSource(mapId);
    if (!source)
        return;
    const QImage image = source->copyrightImage();
    if (!image.isNull())
        emit copyrightsChanged(image);
    else
        emit copyrightsChanged(source->copyrightText());
}
