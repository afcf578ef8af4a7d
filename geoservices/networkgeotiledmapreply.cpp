#include "networkgeotiledmapreply.h"

#include "mapsource.h"
#include "networkredaction.h"

#include <QDebug>

#include <algorithm>

NetworkGeoTiledMapReply::NetworkGeoTiledMapReply(QNetworkReply *reply, const QGeoTileSpec &spec,
                                                 const QSharedPointer<MapSource> &source, const QString &token,
                                                 QObject *parent)
    : QGeoTiledMapReply(spec, parent)
    , m_networkReply(reply)
    , m_source(source)
    , m_token(token)
{
    // The body is taken as it comes, so Qt's own buffer stays small.
    reply->setReadBufferSize(readChunkSize);
    connect(reply, &QNetworkReply::finished, this, &NetworkGeoTiledMapReply::networkReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetworkGeoTiledMapReply::networkReplyError);
    connect(reply, &QNetworkReply::readyRead, this, &NetworkGeoTiledMapReply::networkReplyReadyRead);
    connect(reply, &QObject::destroyed, this, &NetworkGeoTiledMapReply::replyDestroyed);
}

NetworkGeoTiledMapReply::~NetworkGeoTiledMapReply()
{
    if (m_networkReply)
        m_networkReply->deleteLater();
}

void NetworkGeoTiledMapReply::abort()
{
    if (m_networkReply)
        m_networkReply->abort();
}

void NetworkGeoTiledMapReply::networkReplyError(QNetworkReply::NetworkError code)
{
    if (!m_networkReply)
        return;
    // Taken first: a handler of the signals below may abort or delete this reply.
    QNetworkReply *networkReply = m_networkReply;
    m_networkReply = nullptr;
    networkReply->deleteLater();
    setCached(false);
    if (code != QNetworkReply::OperationCanceledError)
        setError(QGeoTiledMapReply::CommunicationError,
                 maskedText(networkReply->errorString(), networkReply->request().url()));
    // Setting the error has finished the reply already.
    if (!isFinished())
        setFinished(true);
}

void NetworkGeoTiledMapReply::networkReplyReadyRead()
{
    if (!m_networkReply)
        return;
    // Always drained: with a bounded read buffer, data left unread would stall the reply.
    const QByteArray chunk = m_networkReply->readAll();
    if (m_networkReply->error() != QNetworkReply::NoError)
        return;
    m_body += chunk;
    if (m_body.size() <= maxTileSize)
        return;
    m_body.clear();
    // Taken first, so that the signals of the abort find nothing to do.
    QNetworkReply *networkReply = m_networkReply;
    m_networkReply = nullptr;
    const QUrl url = networkReply->request().url();
    const QString text = maskedText(QStringLiteral("Tile too large: %1").arg(url.toString()), url);
    networkReply->abort();
    networkReply->deleteLater();
    setCached(false);
    setError(QGeoTiledMapReply::CommunicationError, text);
    if (!isFinished())
        setFinished(true);
}

void NetworkGeoTiledMapReply::networkReplyFinished()
{
    if (!m_networkReply || m_networkReply->error() != QNetworkReply::NoError)
        return;
    QNetworkReply *networkReply = m_networkReply;
    m_networkReply = nullptr;
    networkReply->deleteLater();
    const QByteArray body = m_body + networkReply->readAll();
    m_body.clear();
    const QString format = MapSource::imageFormat(body);
    if (format.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "Unrecognized tile format" << body.left(4);
    } else {
        setMapImageFormat(format);
        setMapImageData(body);
    }
    setFinished(true);
}

void NetworkGeoTiledMapReply::replyDestroyed()
{
    m_networkReply = nullptr;
}

// Qt's error texts hold the whole URL, and its tile machinery logs them. The token is masked in
// each form a URL may show it in: as given, percent-encoded, and as QUrl shows that encoding.
QString NetworkGeoTiledMapReply::maskedText(const QString &errorText, const QUrl &url) const
{
    QString text = NetworkRedaction::text(errorText, {url});
    if (m_token.isEmpty())
        return text;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(m_token));
    const QString host = QStringLiteral("http://host/");
    const QString query = QStringLiteral("?q=");
    const QString shown = QUrl(host + encoded + query + encoded, QUrl::TolerantMode).toString();
    const int queryAt = shown.indexOf(query);
    QStringList forms = {m_token, encoded, shown.mid(host.size(), queryAt - host.size()),
                         shown.mid(queryAt + query.size())};
    forms.removeAll(QString());
    forms.removeDuplicates();
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &form : qAsConst(forms))
        text.replace(form, NetworkRedaction::mask());
    return text;
}
