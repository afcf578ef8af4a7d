#ifndef DEVICE_H
#define DEVICE_H

#include "ombrixobject.h"

#include <QStringList>

// Facts about the device: the position sources Qt Positioning offers.
class Device : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList availablePositionSources READ availablePositionSources CONSTANT)

public:
    explicit Device(QObject *parent = nullptr);

    QStringList availablePositionSources() const;
};

#endif
