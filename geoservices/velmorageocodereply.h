#ifndef VELMORAGEOCODEREPLY_H
#define VELMORAGEOCODEREPLY_H

#include <QGeoCodeReply>
#include <QGeoLocation>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>

// One geocoding or reverse-geocoding answer of the service, read once its network reply ends.
class VelmoraGeoCodeReply : public QGeoCodeReply
{
    Q_OBJECT

public:
    enum OperationType {
        Geocode = 0,
        ReverseGeocode = 1
    };
    Q_ENUM(OperationType)

    VelmoraGeoCodeReply(QNetworkReply *reply, OperationType type, QObject *parent = nullptr);
    ~VelmoraGeoCodeReply() override;

    // Stops the request; the reply then emits nothing.
    void abort() override;
    // Reads a whole answer body into the reply's locations, or fails with a parse error.
    void readAnswer(const QByteArray &body);

private slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply::NetworkError error);
    void networkReplyDataAvailable();

public slots:
    // A location whose coordinate is invalid when the candidate has none.
    QGeoLocation parseCandidate(const QJsonObject &candidate);
    QGeoLocation parseAddress(const QJsonObject &object);

private:
    void fail(Error error, const QString &errorString);

    // Guarded: the engine's network access manager may delete the network reply first.
    QPointer<QNetworkReply> m_networkReply;
    OperationType m_operationType;
    QByteArray m_body;
};

#endif
