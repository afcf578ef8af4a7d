#include "velmorageocodingmanagerengine.h"

#include "geoservicerequest.h"
#include "networkredaction.h"
#include "velmorageocodereply.h"

#include <QDebug>
#include <QGeoAddress>
#include <QGeoRectangle>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#ifndef OMBRIX_GEOCODING_SERVICE_BASE
#error "OMBRIX_GEOCODING_SERVICE_BASE is set by the build"
#endif

namespace {

const QString addressSearchPath = QStringLiteral("/velmora/rest/services/World/GeocodeServer/findAddressCandidates");
const QString reverseGeocodePath = QStringLiteral("/velmora/rest/services/World/GeocodeServer/reverseGeocode");

} // namespace

VelmoraGeoCodingManagerEngine::VelmoraGeoCodingManagerEngine(const QVariantMap &parameters,
                                                             QGeoServiceProvider::Error *error,
                                                             QString *errorString)
    : QGeoCodingManagerEngine(parameters)
    , m_networkAccessManager(new QNetworkAccessManager(this))
    , m_userAgent(GeoServiceRequest::userAgent(parameters))
    , m_serviceBase(GeoServiceRequest::serviceBase(parameters, QStringLiteral("Velmora.geocoding.serviceBase"),
                                                   QStringLiteral(OMBRIX_GEOCODING_SERVICE_BASE)))
    , m_requestTimeout(GeoServiceRequest::requestTimeout(parameters))
{
    if (error)
        *error = QGeoServiceProvider::NoError;
    if (errorString)
        errorString->clear();
}

VelmoraGeoCodingManagerEngine::~VelmoraGeoCodingManagerEngine()
{
    delete m_networkAccessManager;
    m_networkAccessManager = nullptr;
    // Qt's geocode model deletes the reply it waits for itself, also once the provider is gone, so
    // an unfinished reply is left to its holder instead of going with the engine. It has no
    // network reply any more and emits nothing.
    const QList<VelmoraGeoCodeReply *> replies =
        findChildren<VelmoraGeoCodeReply *>(QString(), Qt::FindDirectChildrenOnly);
    for (VelmoraGeoCodeReply *reply : replies) {
        if (!reply->isFinished())
            reply->setParent(nullptr);
    }
}

QString VelmoraGeoCodingManagerEngine::addressToQuery(const QGeoAddress &address)
{
    return QStringList{address.street(), address.district(), address.city(), address.state(), address.country()}
        .join(QStringLiteral(", "));
}

QGeoCodeReply *VelmoraGeoCodingManagerEngine::geocode(const QGeoAddress &address, const QGeoShape &bounds)
{
    return geocode(addressToQuery(address), 1, -1, bounds);
}

QGeoCodeReply *VelmoraGeoCodingManagerEngine::geocode(const QString &address, int limit, int offset,
                                                      const QGeoShape &bounds)
{
    Q_UNUSED(offset)
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("singleLine"), GeoServiceRequest::queryText(address));
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("outFields"), QStringLiteral("*"));
    if (bounds.type() == QGeoShape::RectangleType) {
        const QGeoRectangle rectangle(bounds);
        query.addQueryItem(QStringLiteral("searchExtent"),
                           QStringList{GeoServiceRequest::number(rectangle.topLeft().longitude()),
                                       GeoServiceRequest::number(rectangle.topLeft().latitude()),
                                       GeoServiceRequest::number(rectangle.bottomRight().longitude()),
                                       GeoServiceRequest::number(rectangle.bottomRight().latitude())}
                               .join(QLatin1Char(',')));
    }
    if (limit != -1)
        query.addQueryItem(QStringLiteral("maxLocations"), QString::number(limit));
    return send(addressSearchPath, query, VelmoraGeoCodeReply::Geocode);
}

QGeoCodeReply *VelmoraGeoCodingManagerEngine::reverseGeocode(const QGeoCoordinate &coordinate,
                                                             const QGeoShape &bounds)
{
    Q_UNUSED(bounds)
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("langCode"), locale().name().left(2));
    query.addQueryItem(QStringLiteral("location"), GeoServiceRequest::number(coordinate.longitude()) + QLatin1Char(',')
                                                       + GeoServiceRequest::number(coordinate.latitude()));
    return send(reverseGeocodePath, query, VelmoraGeoCodeReply::ReverseGeocode);
}

QGeoCodeReply *VelmoraGeoCodingManagerEngine::send(const QString &path, const QUrlQuery &query, int type)
{
    QUrl url = m_serviceBase;
    url.setPath(path);
    url.setQuery(query);
    qDebug() << Q_FUNC_INFO << "url:" << NetworkRedaction::url(url);
    QNetworkReply *networkReply =
        m_networkAccessManager->get(GeoServiceRequest::request(url, m_userAgent, m_requestTimeout));
    auto *reply = new VelmoraGeoCodeReply(networkReply, VelmoraGeoCodeReply::OperationType(type), this);
    connect(reply, &QGeoCodeReply::finished, this, &VelmoraGeoCodingManagerEngine::replyFinished);
    connect(reply, qOverload<QGeoCodeReply::Error, const QString &>(&QGeoCodeReply::error), this,
            &VelmoraGeoCodingManagerEngine::replyError);
    return reply;
}

void VelmoraGeoCodingManagerEngine::replyFinished()
{
    if (auto *reply = qobject_cast<QGeoCodeReply *>(sender()))
        emit finished(reply);
}

void VelmoraGeoCodingManagerEngine::replyError(QGeoCodeReply::Error errorCode, const QString &errorString)
{
    if (auto *reply = qobject_cast<QGeoCodeReply *>(sender()))
        emit error(reply, errorCode, errorString);
}
