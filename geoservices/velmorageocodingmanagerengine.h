#ifndef VELMORAGEOCODINGMANAGERENGINE_H
#define VELMORAGEOCODINGMANAGERENGINE_H

#include <QGeoCodeReply>
#include <QGeoCodingManagerEngine>
#include <QGeoServiceProvider>
#include <QUrl>

class QNetworkAccessManager;

// Geocoding and reverse geocoding through the online geocoding service.
class VelmoraGeoCodingManagerEngine : public QGeoCodingManagerEngine
{
    Q_OBJECT

public:
    VelmoraGeoCodingManagerEngine(const QVariantMap &parameters, QGeoServiceProvider::Error *error,
                                  QString *errorString);
    ~VelmoraGeoCodingManagerEngine() override;

    QGeoCodeReply *geocode(const QGeoAddress &address, const QGeoShape &bounds) override;
    QGeoCodeReply *geocode(const QString &address, int limit, int offset, const QGeoShape &bounds) override;
    QGeoCodeReply *reverseGeocode(const QGeoCoordinate &coordinate, const QGeoShape &bounds) override;

    // Street, district, city, state and country, always all five, joined with ", ".
    static QString addressToQuery(const QGeoAddress &address);

private slots:
    void replyFinished();
    void replyError(QGeoCodeReply::Error errorCode, const QString &errorString);

private:
    QGeoCodeReply *send(const QString &path, const QUrlQuery &query, int type);

    // The first child; it and its network replies go before the replies on destruction.
    QNetworkAccessManager *m_networkAccessManager;
    QByteArray m_userAgent;
    QUrl m_serviceBase;
    int m_requestTimeout;
};

#endif
