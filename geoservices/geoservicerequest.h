#ifndef GEOSERVICEREQUEST_H
#define GEOSERVICEREQUEST_H

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// What the geocoding and routing engines and their replies share: the service-base, user-agent
// and timeout parameters, the number format of coordinates, the request's settings and a bounded
// read of the answer.
class GeoServiceRequest
{
public:
    GeoServiceRequest() = delete;

    static constexpr qint64 maximumAnswerSize = qint64(64) * 1024 * 1024;
    static constexpr int defaultTimeout = 30000;

    // The parameter's value when it is an http or https URL with a host, an optional port and
    // nothing else (one trailing "/" dropped); otherwise the default, with a warning.
    static QUrl serviceBase(const QVariantMap &parameters, const QString &name, const QString &defaultBase);
    // "useragent" as Latin-1, else "Qt Location based application".
    static QByteArray userAgent(const QVariantMap &parameters);
    // "Velmora.requestTimeout" in ms when above 0, else the default.
    static int requestTimeout(const QVariantMap &parameters);

    // Fixed notation with 8 decimals, trailing zeros and point dropped, never "-0".
    static QString number(double value);
    // "%" and "+" as escapes, so that the service reads them as written and not as an escape and
    // a space.
    static QString queryText(QString text);

    // A GET request that follows no redirect and gives up after `timeout` ms without data;
    // prepare() limits the whole request to the same time.
    static QNetworkRequest request(const QUrl &url, const QByteArray &userAgent, int timeout);
    // Bounds what the network reply buffers itself and the time the whole request may take.
    static void prepare(QNetworkReply *reply);
    // Appends what has arrived to `body`. False, with nothing appended, once the announced or
    // received size passes the maximum.
    static bool readAvailable(QNetworkReply *reply, QByteArray *body);
    // True for a 3xx status, which is never followed.
    static bool isRedirect(QNetworkReply *reply);
    // The text of a network failure, with every secret of the request's URL masked. A canceled
    // transfer can only be a timeout: aborted replies are disconnected first.
    static QString errorText(QNetworkReply *reply, QNetworkReply::NetworkError code);
    // Disconnects the reply from `receiver`, aborts it when it still runs and deletes it later.
    static void release(QNetworkReply *reply, QObject *receiver);
};

#endif
