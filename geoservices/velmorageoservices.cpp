#include "velmorageoservices.h"

#include "velmorageotiledmappingmanagerengine.h"

#include <QGeoCodingManagerEngine>
#include <QGeoRoutingManagerEngine>

static void initVelmoraGeoServicesBundle()
{
    Q_INIT_RESOURCE(VelmoraGeoServices);
}

void VelmoraGeoServices::initializeResources()
{
    // Qt ignores a second registration of the same bundle data.
    initVelmoraGeoServicesBundle();
}

QGeoCodingManagerEngine *VelmoraGeoServices::createGeocodingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    Q_UNUSED(parameters)
    Q_UNUSED(error)
    Q_UNUSED(errorString)
    initializeResources();
    return nullptr;
}

QGeoMappingManagerEngine *VelmoraGeoServices::createMappingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    initializeResources();
    return new VelmoraGeoTiledMappingManagerEngine(parameters, error, errorString);
}

QGeoRoutingManagerEngine *VelmoraGeoServices::createRoutingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    Q_UNUSED(parameters)
    Q_UNUSED(error)
    Q_UNUSED(errorString)
    initializeResources();
    return nullptr;
}

QPlaceManagerEngine *VelmoraGeoServices::createPlaceManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    Q_UNUSED(parameters)
    Q_UNUSED(error)
    Q_UNUSED(errorString)
    return nullptr;
}
