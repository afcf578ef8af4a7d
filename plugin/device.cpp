#include "device.h"

#include <QGeoPositionInfoSource>

Device::Device(QObject *parent)
    : OmbrixObject(parent)
{
}

QStringList Device::availablePositionSources() const
{
    return QGeoPositionInfoSource::availableSources();
}
