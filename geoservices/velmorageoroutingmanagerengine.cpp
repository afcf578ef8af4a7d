#include "velmorageoroutingmanagerengine.h"

#include "geoservicerequest.h"
#include "velmorageoroutereply.h"

#include <QNetworkAccessManager>
#include <QUrlQuery>

#ifndef OMBRIX_ROUTING_SERVICE_BASE
#error "OMBRIX_ROUTING_SERVICE_BASE is set by the build"
#endif

namespace {

const QString solvePath = QStringLiteral("/velmora/rest/services/World/Route/QXServer/Route_World/solve");

} // namespace

VelmoraGeoRoutingManagerEngine::VelmoraGeoRoutingManagerEngine(const QVariantMap &parameters,
                                                               QGeoServiceProvider::Error *error,
                                                               QString *errorString)
    : QGeoRoutingManagerEngine(parameters)
    , m_networkAccessManager(new QNetworkAccessManager(this))
    , m_userAgent(GeoServiceRequest::userAgent(parameters))
    , m_token(parameters.value(QStringLiteral("token")).toString())
    , m_serviceBase(GeoServiceRequest::serviceBase(parameters, QStringLiteral("Velmora.routing.serviceBase"),
                                                   QStringLiteral(OMBRIX_ROUTING_SERVICE_BASE)))
    , m_requestTimeout(GeoServiceRequest::requestTimeout(parameters))
{
    if (error)
        *error = QGeoServiceProvider::NoError;
    if (errorString)
        errorString->clear();
}

VelmoraGeoRoutingManagerEngine::~VelmoraGeoRoutingManagerEngine()
{
    // A handler of a reply's error may delete the provider while the reply is still inside its
    // own signal, so unfinished replies go once control is back in the event loop. Their network
    // replies go with the network access manager now, so they emit nothing meanwhile.
    const QList<VelmoraGeoRouteReply *> replies =
        findChildren<VelmoraGeoRouteReply *>(QString(), Qt::FindDirectChildrenOnly);
    for (VelmoraGeoRouteReply *reply : replies) {
        if (!reply->isFinished()) {
            reply->setParent(nullptr);
            reply->deleteLater();
        }
    }
}

QGeoRouteReply *VelmoraGeoRoutingManagerEngine::calculateRoute(const QGeoRouteRequest &request)
{
    QStringList stops;
    const QList<QGeoCoordinate> waypoints = request.waypoints();
    for (const QGeoCoordinate &waypoint : waypoints)
        stops << GeoServiceRequest::number(waypoint.latitude()) + QLatin1Char(',')
                + GeoServiceRequest::number(waypoint.longitude());

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("stops"), stops.join(QStringLiteral("; ")));
    query.addQueryItem(QStringLiteral("token"), GeoServiceRequest::queryText(m_token));
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("json"));
    QUrl url = m_serviceBase;
    url.setPath(solvePath);
    url.setQuery(query);

    QNetworkReply *networkReply =
        m_networkAccessManager->get(GeoServiceRequest::request(url, m_userAgent, m_requestTimeout));
    auto *reply = new VelmoraGeoRouteReply(networkReply, request, this);
    connect(reply, &QGeoRouteReply::finished, this, &VelmoraGeoRoutingManagerEngine::replyFinished);
    connect(reply, qOverload<QGeoRouteReply::Error, const QString &>(&QGeoRouteReply::error), this,
            &VelmoraGeoRoutingManagerEngine::replyError);
    return reply;
}

void VelmoraGeoRoutingManagerEngine::replyFinished()
{
    if (auto *reply = qobject_cast<QGeoRouteReply *>(sender()))
        emit finished(reply);
}

void VelmoraGeoRoutingManagerEngine::replyError(QGeoRouteReply::Error errorCode, const QString &errorString)
{
    if (auto *reply = qobject_cast<QGeoRouteReply *>(sender()))
        emit error(reply, errorCode, errorString);
}
