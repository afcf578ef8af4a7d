/*
 * Sets up, bounds and winds down the HTTP requests of the geo services. The parameter readers fall
 * back to a default when a value is missing or unusable, and number() and queryText() shape values
 * for a query. A reply made from request() goes to prepare(), is drained by readAvailable() as
 * data arrives, and ends in release(). No state is kept between calls; the caller owns the reply
 * and the body.
 */
#include "geoservicerequest.h"

#include "networkredaction.h"

#include <QDebug>
#include <QTimer>

namespace {

// Once this much waits unread, the reply stops taking data from the network, so readAvailable()
// has to be called while the answer arrives, not just at its end.
const qint64 readBufferSize = 1024 * 1024;

} // namespace

QUrl GeoServiceRequest::serviceBase(const QVariantMap &parameters, const QString &name, const QString &defaultBase)
{
    if (!parameters.contains(name))
        return QUrl(defaultBase);
    const QString text = parameters.value(name).toString();
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // A bare "example.com" has no scheme and fails here, as does an empty value; a lone "?"
    // already counts as a query.
    const bool usable = url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && (url.path().isEmpty() || url.path() == QLatin1String("/"));
    if (!usable) {
        qWarning() << Q_FUNC_INFO << "Invalid service base:" << name << NetworkRedaction::text(text)
                   << "using" << defaultBase;
        return QUrl(defaultBase);
    }
    url.setPath(QString());
    return url;
}

QByteArray GeoServiceRequest::userAgent(const QVariantMap &parameters)
{
    if (!parameters.contains(QStringLiteral("useragent")))
        return QByteArrayLiteral("Qt Location based application");
    return parameters.value(QStringLiteral("useragent")).toString().toLatin1();
}

int GeoServiceRequest::requestTimeout(const QVariantMap &parameters)
{
    bool ok = false;
    const int timeout = parameters.value(QStringLiteral("Velmora.requestTimeout")).toInt(&ok);
    return ok && timeout > 0 ? timeout : defaultTimeout;
}

QString GeoServiceRequest::number(double value)
{
    QString text = QString::number(value, 'f', 8);
    // 13.5 arrives as "13.50000000" and leaves as "13.5"; 2 shrinks to "2." and then "2". The loop
    // stops at the point at the latest, so the zeros of 100 stay.
    if (text.contains(QLatin1Char('.'))) {
        int end = text.size();
        while (text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (text.at(end - 1) == QLatin1Char('.'))
            --end;
        text.truncate(end);
    }
    // A tiny negative such as -0.000000001 rounds to "-0.00000000", which is trimmed to "-0".
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString GeoServiceRequest::queryText(QString text)
{
    // The percent sign goes first, otherwise the "%2B" made for a plus would turn into "%252B".
    text.replace(QLatin1String("%"), QLatin1String("%25"));
    text.replace(QLatin1String("+"), QLatin1String("%2B"));
    return text;
}

QNetworkRequest GeoServiceRequest::request(const QUrl &url, const QByteArray &userAgent, int timeout)
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("User-Agent"), userAgent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeout);
    return request;
}

void GeoServiceRequest::prepare(QNetworkReply *reply)
{
    reply->setReadBufferSize(readBufferSize);
    // Each byte restarts the transfer timeout, so a server that trickles its answer is stopped by
    // the same limit on the whole request. Aborted, the reply reports a canceled transfer.
    QTimer::singleShot(reply->request().transferTimeout(), reply, &QNetworkReply::abort);
}

bool GeoServiceRequest::readAvailable(QNetworkReply *reply, QByteArray *body)
{
    // A missing length gives an invalid variant; then the received size alone decides.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maximumAnswerSize)
        return false;
    if (body->size() + reply->bytesAvailable() > maximumAnswerSize)
        return false;
    body->append(reply->readAll());
    return true;
}

bool GeoServiceRequest::isRedirect(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 300 && status < 400;
}

QString GeoServiceRequest::errorText(QNetworkReply *reply, QNetworkReply::NetworkError code)
{
    if (code == QNetworkReply::OperationCanceledError)
        return QStringLiteral("Request timed out");
    return NetworkRedaction::text(reply->errorString(), {reply->request().url()});
}

void GeoServiceRequest::release(QNetworkReply *reply, QObject *receiver)
{
    if (!reply)
        return;
    // Disconnecting comes before abort(), which emits finished() at once and would otherwise call
    // back into the receiver.
    QObject::disconnect(reply, nullptr, receiver, nullptr);
    // A reply that reports an error ends by itself; aborting it there would report twice.
    if (reply->isRunning() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    reply->deleteLater();
}
