#ifndef VELMORAGEOROUTINGMANAGERENGINE_H
#define VELMORAGEOROUTINGMANAGERENGINE_H

#include <QGeoRouteReply>
#include <QGeoRoutingManagerEngine>
#include <QGeoServiceProvider>
#include <QUrl>

class QNetworkAccessManager;

// Route requests to the online routing service.
class VelmoraGeoRoutingManagerEngine : public QGeoRoutingManagerEngine
{
    Q_OBJECT

public:
    VelmoraGeoRoutingManagerEngine(const QVariantMap &parameters, QGeoServiceProvider::Error *error,
                                   QString *errorString);
    ~VelmoraGeoRoutingManagerEngine() override;

    QGeoRouteReply *calculateRoute(const QGeoRouteRequest &request) override;

private slots:
    void replyFinished();
    void replyError(QGeoRouteReply::Error errorCode, const QString &errorString);

private:
    // The first child, so that it and its network replies go before the replies on destruction.
    QNetworkAccessManager *m_networkAccessManager;
    QByteArray m_userAgent;
    QString m_token;
    QUrl m_serviceBase;
    int m_requestTimeout;
};

#endif
