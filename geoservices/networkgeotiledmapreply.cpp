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
    connect(reply, &QNetworkReply::finished, this, &NetworkGeoTiledMapReply::networkReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetworkGeoTiledMapReply::networkReplyError);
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
    if (code != QNetworkReply::OperationCanceledError)
        setError(QGeoTiledMapReply::CommunicationError, maskedErrorText());
    setCached(false);
    setFinished(true);
    m_networkReply->deleteLater();
    m_networkReply = nullptr;
}

void NetworkGeoTiledMapReply::networkReplyFinished()
{
    if (!m_networkReply || m_networkReply->error() != QNetworkReply::NoError)
        return;
    const QByteArray body = m_networkReply->readAll();
    const QString format = MapSource::imageFormat(body);
    if (format.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "Unrecognized tile format" << body.left(4);
    } else {
        setMapImageFormat(format);
        setMapImageData(body);
    }
    setFinished(true);
    m_networkReply->deleteLater();
    m_networkReply = nullptr;
}

void NetworkGeoTiledMapReply::replyDestroyed()
{
    m_networkReply = nullptr;
}

// Qt's error texts hold the whole URL, and its tile machinery logs them. The token is masked in
// each form a URL may show it in: as given, percent-encoded, and partly decoded.
QString NetworkGeoTiledMapReply::maskedErrorText() const
{
    QString text = NetworkRedaction::text(m_networkReply->errorString(), {m_networkReply->request().url()});
    if (m_token.isEmpty())
        return text;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(m_token));
    const QUrl probe(QStringLiteral("http://host/") + encoded + QLatin1Char('?') + encoded, QUrl::TolerantMode);
    QStringList forms = {m_token, encoded, probe.path().mid(1), probe.query()};
    forms.removeAll(QString());
    forms.removeDuplicates();
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &form : qAsConst(forms))
        text.replace(form, NetworkRedaction::mask());
    return text;
}
