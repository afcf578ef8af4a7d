#ifndef TILEPACKAGEMAPSOURCE_H
#define TILEPACKAGEMAPSOURCE_H

#include "mapsource.h"
#include "tilepackage.h"

// A tile package on disk as a base map. Its name, description, copyright, extent and zoom range
// come from the caller, then the ".maptype" sidecar, then the package itself.
class TilePackageMapSource : public MapSource
{
    Q_OBJECT

public:
    TilePackageMapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description, bool mobile,
                         bool night, int mapId, const QString &source, const QString &copyrightText,
                         const QString &copyrightImage, const QGeoRectangle &extent, QObject *parent = nullptr);

    // Whether source names a local package: a ".tpk" file or a folder holding "v101".
    static bool isTilePackage(const QString &source);

    QString localPath() const { return m_localPath; }
    TilePackage &package() { return m_package; }
    const TilePackage &package() const { return m_package; }

private:
    QString m_localPath;
    TilePackage m_package;
};

#endif
