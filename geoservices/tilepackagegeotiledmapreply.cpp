#include "tilepackagegeotiledmapreply.h"

#include "tilepackagemapsource.h"

#include <QDebug>
#include <QTimer>

#include <QtLocation/private/qgeotilespec_p.h>

TilePackageGeoTiledMapReply::TilePackageGeoTiledMapReply(const QSharedPointer<MapSource> &source,
                                                         const QGeoTileSpec &spec, QObject *parent)
    : QGeoTiledMapReply(spec, parent)
    , m_mapSource(source)
{
    // A reply destroyed before the event loop runs takes its pending call with it.
    QTimer::singleShot(0, this, &TilePackageGeoTiledMapReply::tileReady);
}

void TilePackageGeoTiledMapReply::abort()
{
}

void TilePackageGeoTiledMapReply::tileReady()
{
    auto *source = qobject_cast<TilePackageMapSource *>(m_mapSource.data());
    if (!source || !source->package().open(source->localPath())) {
        setError(QGeoTiledMapReply::UnknownError,
                 QStringLiteral("Error opening: %1").arg(source ? source->localPath() : QString()));
        return;
    }
    const QGeoTileSpec spec = tileSpec();
    const QByteArray bytes = source->package().readTile(spec.zoom(), spec.y(), spec.x());
    if (bytes.isEmpty()) {
        TilePackage::initializeStaticTiles();
        setMapImageFormat(TilePackage::m_NullTileFormat);
        setMapImageData(TilePackage::m_NullTileData);
        qWarning() << Q_FUNC_INFO << "Empty tile:" << spec;
    } else {
        const QString format = MapSource::imageFormat(bytes);
        if (format.isEmpty()) {
            TilePackage::initializeStaticTiles();
            setMapImageFormat(TilePackage::m_ErrorTileFormat);
            setMapImageData(TilePackage::m_ErrorTileData);
            QByteArray head = bytes.left(4);
            const int zero = head.indexOf('\0');
            if (zero >= 0)
                head.truncate(zero);
            qWarning() << Q_FUNC_INFO << "Unrecognized tile format:" << QString::fromLocal8Bit(head) << bytes.size();
        } else {
            setMapImageFormat(format);
            setMapImageData(bytes);
        }
    }
    setCached(true);
    setFinished(true);
}
