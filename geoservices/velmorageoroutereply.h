#ifndef VELMORAGEOROUTEREPLY_H
#define VELMORAGEOROUTEREPLY_H

#include <QGeoRouteReply>
#include <QGeoRouteRequest>
#include <QNetworkReply>
#include <QPointer>

// One route answer of the service. Any JSON object finishes it, with no routes.
class VelmoraGeoRouteReply : public QGeoRouteReply
{
    Q_OBJECT

public:
    VelmoraGeoRouteReply(QNetworkReply *reply, const QGeoRouteRequest &request, QObject *parent = nullptr);
    ~VelmoraGeoRouteReply() override;

    // Stops the request; the reply then emits nothing.
    void abort() override;
    // Reads a whole answer body: finished without routes, or a parse error.
    void readAnswer(const QByteArray &body);

private slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply::NetworkError error);
    void networkReplyDataAvailable();

private:
    void fail(Error error, const QString &errorString);

    // Guarded: the engine's network access manager may delete the network reply first.
    QPointer<QNetworkReply> m_networkReply;
    QByteArray m_body;
};

#endif
