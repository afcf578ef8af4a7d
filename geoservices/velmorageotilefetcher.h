#ifndef VELMORAGEOTILEFETCHER_H
#define VELMORAGEOTILEFETCHER_H

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

#include <QtLocation/private/qgeotilefetcher_p.h>

class MapSource;
class QNetworkAccessManager;
class VelmoraGeoTiledMappingManagerEngine;

// Answers each tile request for the source of its map id, found through the parent engine.
class VelmoraGeoTileFetcher : public QGeoTileFetcher
{
    Q_OBJECT

public:
    explicit VelmoraGeoTileFetcher(VelmoraGeoTiledMappingManagerEngine *parent);

    QByteArray userAgent() const { return m_userAgent; }
    void setUserAgent(const QByteArray &userAgent);
    QString token() const { return m_token; }
    void setToken(const QString &token);

    // A new reply without a parent; the base class takes it over.
    QGeoTiledMapReply *getTileImage(const QGeoTileSpec &spec) override;

private:
    QGeoTiledMapReply *packageReply(const QSharedPointer<MapSource> &source, const QGeoTileSpec &spec);

    QNetworkAccessManager *m_networkAccessManager;
    QByteArray m_userAgent;
    QString m_token;
};

#endif
