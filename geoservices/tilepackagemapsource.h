#ifndef TILEPACKAGEMAPSOURCE_H
#define TILEPACKAGEMAPSOURCE_H

#include "mapsource.h"

// A tile package on disk. Packages are not read yet: no source is taken for one.
class TilePackageMapSource : public MapSource
{
    Q_OBJECT

public:
    using MapSource::MapSource;

    static bool isTilePackage(const QString &source);
};

#endif
