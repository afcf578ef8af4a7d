#ifndef NETWORKGEOTILEDMAPREPLY_H
#define NETWORKGEOTILEDMAPREPLY_H

#include <QNetworkReply>
#include <QSharedPointer>

#include <QtLocation/private/qgeotiledmapreply_p.h>

class MapSource;

// An online tile: the body of one network reply, passed on when it is a PNG, JPEG or GIF image.
class NetworkGeoTiledMapReply : public QGeoTiledMapReply
{
    Q_OBJECT

public:
    // The token is masked wherever an error text would show it.
    NetworkGeoTiledMapReply(QNetworkReply *reply, const QGeoTileSpec &spec, const QSharedPointer<MapSource> &source,
                            const QString &token, QObject *parent = nullptr);
    ~NetworkGeoTiledMapReply() override;

    // A body beyond this many bytes ends the reply with an error: the whole body is held in memory.
    static constexpr int maxTileSize = 16 * 1024 * 1024;
    static constexpr qint64 readChunkSize = 1024 * 1024;

    QNetworkReply *networkReply() const { return m_networkReply; }
    void abort() override;

private slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply::NetworkError code);
    void networkReplyReadyRead();
    void replyDestroyed();

private:
    QString maskedText(const QString &text, const QUrl &url) const;

    QNetworkReply *m_networkReply;
    QByteArray m_body;
    // Kept alive while the tile is waited for, whatever happens to the engine's list.
    QSharedPointer<MapSource> m_source;
    QString m_token;
};

#endif
