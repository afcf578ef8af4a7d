#include "velmorageocodereply.h"

#include "geoservicerequest.h"

#include <QDebug>
#include <QGeoAddress>
#include <QGeoRectangle>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QtMath>

namespace {

// The debug and critical lines show the start of the answer or candidate only.
const int documentLogLength = 4096;

QString documentText(const QByteArray &body)
{
    return QString::fromUtf8(body.left(documentLogLength * 4)).left(documentLogLength);
}

double numberValue(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : qQNaN();
}

// Invalid unless "x" and "y" are numbers forming a valid coordinate: a missing location never
// becomes latitude 0, longitude 0.
QGeoCoordinate coordinateValue(const QJsonValue &location)
{
    const QJsonObject object = location.toObject();
    const double x = numberValue(object, QStringLiteral("x"));
    const double y = numberValue(object, QStringLiteral("y"));
    if (qIsNaN(x) || qIsNaN(y))
        return QGeoCoordinate();
    return QGeoCoordinate(y, x);
}

bool debugEnabled()
{
    return QLoggingCategory::defaultCategory()->isDebugEnabled();
}

} // namespace

VelmoraGeoCodeReply::VelmoraGeoCodeReply(QNetworkReply *reply, OperationType type, QObject *parent)
    : QGeoCodeReply(parent)
    , m_networkReply(reply)
    , m_operationType(type)
{
    if (reply) {
        GeoServiceRequest::prepare(reply);
        // Queued: a handler of this reply's signals may delete the provider, and with it the
        // network reply, which must not go while it is still inside its own signal.
        const Qt::ConnectionType queued = Qt::QueuedConnection;
        connect(reply, &QNetworkReply::finished, this, &VelmoraGeoCodeReply::networkReplyFinished, queued);
        connect(reply, &QNetworkReply::errorOccurred, this, &VelmoraGeoCodeReply::networkReplyError, queued);
        connect(reply, &QNetworkReply::metaDataChanged, this, &VelmoraGeoCodeReply::networkReplyDataAvailable, queued);
        connect(reply, &QNetworkReply::readyRead, this, &VelmoraGeoCodeReply::networkReplyDataAvailable, queued);
    }
    setLimit(1);
    setOffset(0);
}

VelmoraGeoCodeReply::~VelmoraGeoCodeReply()
{
    GeoServiceRequest::release(m_networkReply, this);
}

void VelmoraGeoCodeReply::abort()
{
    QNetworkReply *reply = m_networkReply;
    m_networkReply = nullptr;
    m_body.clear();
    GeoServiceRequest::release(reply, this);
}

void VelmoraGeoCodeReply::fail(Error error, const QString &errorString)
{
    abort();
    setError(error, errorString);
}

void VelmoraGeoCodeReply::networkReplyError(QNetworkReply::NetworkError error)
{
    if (!m_networkReply)
        return;
    fail(CommunicationError, GeoServiceRequest::errorText(m_networkReply, error));
}

void VelmoraGeoCodeReply::networkReplyDataAvailable()
{
    if (m_networkReply && !GeoServiceRequest::readAvailable(m_networkReply, &m_body))
        fail(ParseError, QStringLiteral("Reply too large"));
}

void VelmoraGeoCodeReply::networkReplyFinished()
{
    if (!m_networkReply || m_networkReply->error() != QNetworkReply::NoError)
        return;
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

void VelmoraGeoCodeReply::readAnswer(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (debugEnabled())
        qDebug() << Q_FUNC_INFO << "document:" << documentText(body);
    if (!document.isObject()) {
        qCritical() << Q_FUNC_INFO << "Unknown document" << documentText(body);
        setError(ParseError, QStringLiteral("Error"));
        return;
    }
    const QJsonObject object = document.object();
    QList<QGeoLocation> locations;
    if (m_operationType == Geocode) {
        // Without a candidate list the answer is not a search result (a service error, say).
        const QJsonValue candidates = object.value(QStringLiteral("candidates"));
        if (!candidates.isArray()) {
            qCritical() << Q_FUNC_INFO << "Unknown document" << documentText(body);
            setError(ParseError, QStringLiteral("Error"));
            return;
        }
        const QJsonArray array = candidates.toArray();
        for (const QJsonValue &candidate : array) {
            if (!candidate.isObject())
                continue;
            const QGeoLocation location = parseCandidate(candidate.toObject());
            if (location.coordinate().isValid())
                locations << location;
        }
    } else {
        const QGeoLocation location = parseAddress(object);
        if (!location.coordinate().isValid()) {
            qCritical() << Q_FUNC_INFO << "Unknown document" << documentText(body);
            setError(ParseError, QStringLiteral("Error"));
            return;
        }
        locations << location;
    }
    setLocations(locations);
    setFinished(true);
}

QGeoLocation VelmoraGeoCodeReply::parseCandidate(const QJsonObject &candidate)
{
    QGeoLocation location;
    location.setCoordinate(coordinateValue(candidate.value(QStringLiteral("location"))));

    const QJsonObject extent = candidate.value(QStringLiteral("extent")).toObject();
    const double xmin = numberValue(extent, QStringLiteral("xmin"));
    const double ymin = numberValue(extent, QStringLiteral("ymin"));
    const double xmax = numberValue(extent, QStringLiteral("xmax"));
    const double ymax = numberValue(extent, QStringLiteral("ymax"));
    // Corners built from NaN or out-of-range numbers, or a bottom above the top, make no box.
    const QGeoRectangle box(QGeoCoordinate(ymax, xmin), QGeoCoordinate(ymin, xmax));
    if (box.isValid())
        location.setBoundingBox(box);

    const QJsonObject attributes = candidate.value(QStringLiteral("attributes")).toObject();
    QGeoAddress address;
    address.setText(candidate.value(QStringLiteral("address")).toString());
    const QString country = attributes.value(QStringLiteral("Country")).toString();
    address.setCountry(country);
    address.setCountryCode(country);
    address.setState(attributes.value(QStringLiteral("Region")).toString());
    address.setCity(attributes.value(QStringLiteral("City")).toString());
    address.setDistrict(attributes.value(QStringLiteral("Subregion")).toString());
    address.setPostalCode(attributes.value(QStringLiteral("Postal")).toString());
    location.setAddress(address);

    if (debugEnabled())
        qDebug() << Q_FUNC_INFO << documentText(QJsonDocument(candidate).toJson(QJsonDocument::Compact))
                 << location.coordinate() << location.boundingBox();
    return location;
}

QGeoLocation VelmoraGeoCodeReply::parseAddress(const QJsonObject &object)
{
    const QJsonObject fields = object.value(QStringLiteral("address")).toObject();
    QGeoAddress address;
    address.setCountryCode(fields.value(QStringLiteral("CountryCode")).toString());
    address.setState(fields.value(QStringLiteral("Region")).toString());
    address.setCity(fields.value(QStringLiteral("City")).toString());
    address.setDistrict(fields.value(QStringLiteral("Subregion")).toString());
    address.setPostalCode(fields.value(QStringLiteral("Postal")).toString());
    address.setStreet(fields.value(QStringLiteral("Address")).toString());

    QGeoLocation location;
    location.setCoordinate(coordinateValue(object.value(QStringLiteral("location"))));
    location.setAddress(address);
    return location;
}
