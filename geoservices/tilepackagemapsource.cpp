#include "tilepackagemapsource.h"

bool TilePackageMapSource::isTilePackage(const QString &source)
{
    Q_UNUSED(source)
    return false;
}
