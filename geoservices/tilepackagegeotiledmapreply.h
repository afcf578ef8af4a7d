#ifndef TILEPACKAGEGEOTILEDMAPREPLY_H
#define TILEPACKAGEGEOTILEDMAPREPLY_H

#include <QSharedPointer>

#include <QtLocation/private/qgeotiledmapreply_p.h>

class MapSource;

// A tile of a package source, read from the event loop a moment after the reply is made: the
// tile's image, the null tile for a tile without data, the error tile for unknown bytes.
class TilePackageGeoTiledMapReply : public QGeoTiledMapReply
{
    Q_OBJECT

public:
    TilePackageGeoTiledMapReply(const QSharedPointer<MapSource> &source, const QGeoTileSpec &spec,
                                QObject *parent = nullptr);

    // The deferred read is not stopped: the reply still finishes when it runs.
    void abort() override;

private slots:
    void tileReady();

private:
    // Shared with the engine's list, so the source outlives every reply made on it.
    QSharedPointer<MapSource> m_mapSource;
};

#endif
