#include "velmorageoroutereply.h"

#include "geoservicerequest.h"

#include <QJsonDocument>

VelmoraGeoRouteReply::VelmoraGeoRouteReply(QNetworkReply *reply, const QGeoRouteRequest &request, QObject *parent)
    : QGeoRouteReply(request, parent)
    , m_networkReply(reply)
{
    if (reply) {
        GeoServiceRequest::prepare(reply);
        // Queued: a handler of this reply's signals may delete the provider, and with it the
        // network reply, which must not go while it is still inside its own signal.
        const Qt::ConnectionType queued = Qt::QueuedConnection;
        connect(reply, &QNetworkReply::finished, this, &VelmoraGeoRouteReply::networkReplyFinished, queued);
        connect(reply, &QNetworkReply::errorOccurred, this, &VelmoraGeoRouteReply::networkReplyError, queued);
        connect(reply, &QNetworkReply::metaDataChanged, this, &VelmoraGeoRouteReply::networkReplyDataAvailable, queued);
        connect(reply, &QNetworkReply::readyRead, this, &VelmoraGeoRouteReply::networkReplyDataAvailable, queued);
    }
}

VelmoraGeoRouteReply::~VelmoraGeoRouteReply()
{
    GeoServiceRequest::release(m_networkReply, this);
}

void VelmoraGeoRouteReply::abort()
{
    QNetworkReply *reply = m_networkReply;
    m_networkReply = nullptr;
    m_body.clear();
    GeoServiceRequest::release(reply, this);
}

void VelmoraGeoRouteReply::fail(Error error, const QString &errorString)
{
    abort();
    setError(error, errorString);
}

void VelmoraGeoRouteReply::networkReplyError(QNetworkReply::NetworkError error)
{
    if (!m_networkReply)
        return;
    fail(CommunicationError, GeoServiceRequest::errorText(m_networkReply, error));
}

void VelmoraGeoRouteReply::networkReplyDataAvailable()
{
    if (m_networkReply && !GeoServiceRequest::readAvailable(m_networkReply, &m_body))
        fail(ParseError, QStringLiteral("Reply too large"));
}

void VelmoraGeoRouteReply::networkReplyFinished()
{
    if (!m_networkReply)
        return;
    if (m_networkReply->error() != QNetworkReply::NoError) {
        fail(CommunicationError, GeoServiceRequest::errorText(m_networkReply, m_networkReply->error()));
        return;
    }
    if (GeoServiceRequest::isRedirect(m_networkReply)) {
        fail(CommunicationError, QStringLiteral("Redirect not followed"));
        return;
    }
    if (!GeoServiceRequest::readAvailable(m_networkReply, &m_body)) {
        fail(ParseError, QStringLiteral("Reply too large"));
        return;
    }
    const QByteArray body = std::move(m_body);
    abort();
    readAnswer(body);
}

void VelmoraGeoRouteReply::readAnswer(const QByteArray &body)
{
    if (!QJsonDocument::fromJson(body).isObject()) {
        setError(ParseError, QStringLiteral("Error"));
        return;
    }
    setRoutes(QList<QGeoRoute>());
    setFinished(true);
}
