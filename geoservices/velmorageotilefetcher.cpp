/*
 * Turns a tile spec into a reply by finding the map source through the parent engine and choosing
 * the kind of reply by the source's class. A package source gets a reply that reads from the
 * package, and a network source gets an HTTP request carrying the current user agent. An unknown
 * map id or another class of source still gets a reply object, one that carries an error.
 */
#include "velmorageotilefetcher.h"

#include "networkgeotiledmapreply.h"
#include "networkmapsource.h"
#include "tilepackagegeotiledmapreply.h"
#include "tilepackagemapsource.h"
#include "velmorageotiledmappingmanagerengine.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

VelmoraGeoTileFetcher::VelmoraGeoTileFetcher(VelmoraGeoTiledMappingManagerEngine *parent)
    : QGeoTileFetcher(parent)
    , m_networkAccessManager(new QNetworkAccessManager(this))
    , m_userAgent(QByteArrayLiteral("Zintara Application"))
{
}

VelmoraGeoTileFetcher::~VelmoraGeoTileFetcher()
{
    qDeleteAll(m_replies);
}

void VelmoraGeoTileFetcher::setUserAgent(const QByteArray &userAgent)
{
    m_userAgent = userAgent;
}

void VelmoraGeoTileFetcher::setToken(const QString &token)
{
    m_token = token;
}

QGeoTiledMapReply *VelmoraGeoTileFetcher::getTileImage(const QGeoTileSpec &spec)
{
    m_replies.removeAll(nullptr);
    QGeoTiledMapReply *reply = newTileImage(spec);
    m_replies.append(reply);
    return reply;
}

QGeoTiledMapReply *VelmoraGeoTileFetcher::newTileImage(const QGeoTileSpec &spec)
{
    const auto *engine = qobject_cast<VelmoraGeoTiledMappingManagerEngine *>(parent());
    // A parent that is not the engine gives a null source too, so it ends in the same error reply
    // as an unknown map id.
    const QSharedPointer<MapSource> source = engine ? engine->mapSource(spec.mapId()) : QSharedPointer<MapSource>();
    if (!source) {
        // Both texts go into one arg call, so a percent sign followed by a digit in the plug-in
        // name is not taken for a placeholder.
        return new QGeoTiledMapReply(QGeoTiledMapReply::UnknownError,
                                     QStringLiteral("%1: Unknown mapId %2").arg(spec.plugin(), QString::number(spec.mapId())));
    }

    // inherits compares class names through the meta-object and accepts derived classes too; the
    // static cast in the network branch relies on that test.
    if (source->inherits("TilePackageMapSource")) {
        if (QGeoTiledMapReply *reply = packageReply(source, spec))
            return reply;
    } else if (source->inherits("NetworkMapSource")) {
        // The URL is built with the token held now, so a later setToken does not alter it.
        QNetworkRequest request(source.staticCast<NetworkMapSource>()->url(spec, m_token));
        request.setRawHeader(QByteArrayLiteral("User-Agent"), m_userAgent);
        QNetworkReply *networkReply = m_networkAccessManager->get(request);
        return new NetworkGeoTiledMapReply(networkReply, spec, source, m_token);
    }

    return new QGeoTiledMapReply(QGeoTiledMapReply::UnknownError,
                                 QStringLiteral("%1: Unsupported source: %2")
                                     .arg(spec.plugin(), MapSource::logText(source->source())));
}

QGeoTiledMapReply *VelmoraGeoTileFetcher::packageReply(const QSharedPointer<MapSource> &source, const QGeoTileSpec &spec)
{
    // A child of the fetcher: a reply still waiting for its read when the engine goes is
    // destroyed with it, and frees its share of the source.
    return new TilePackageGeoTiledMapReply(source, spec, this);
}
