/*
 * Reads and writes Qt's application proxy, which the whole process shares, so separate objects see
 * the same settings and hold none of their own. The first object constructed runs the system
 * look-up; the flag in takenOver() turns later calls into no-ops. Both setters copy the current
 * application proxy, change their own fields and store it back, which keeps the fields the other
 * one set.
 */
#include "networkproxy.h"

#include "loggingcategories.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>

namespace {

// Only a no_proxy key for the look-up; it is never contacted.
const char probeUrl[] = "http://www.example.com/";

// Qt's default port of an HTTP proxy.
const int defaultProxyPort = 8080;

// Returned by reference so that setSystemProxy() can set the flag that systemProxyTakenOver()
// reads.
bool &takenOver()
{
    static bool done = false;
    return done;
}

QUrl proxyUrl(const QNetworkProxy &proxy)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // DecodedMode takes the text literally: a "%" in a user name or password stays a percent sign
    // and is not read as the start of an escape.
    url.setHost(proxy.hostName(), QUrl::DecodedMode);
    url.setPort(proxy.port());
    url.setUserName(proxy.user(), QUrl::DecodedMode);
    url.setPassword(proxy.password(), QUrl::DecodedMode);
    return url;
}

} // namespace

NetworkProxy::NetworkProxy(QObject *parent)
    : OmbrixObject(parent)
{
    setSystemProxy();
}

bool NetworkProxy::systemProxyTakenOver()
{
    return takenOver();
}

void NetworkProxy::setSystemProxy()
{
    // Switching the system configuration on again would discard the proxy an app has set since.
    if (takenOver())
        return;
    takenOver() = true;

    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;

    // Toggling the system configuration resets the application proxy; keep it for the case
    // that nothing usable is found.
    const bool wasSystem = QNetworkProxyFactory::usesSystemConfiguration();
    const QNetworkProxy savedProxy = QNetworkProxy::applicationProxy();
    bool found = false;

    QNetworkProxyFactory::setUseSystemConfiguration(true);
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(QUrl(QString::fromLatin1(probeUrl)), QNetworkProxyQuery::UrlRequest));
    for (const QNetworkProxy &proxy : proxies) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << proxy;
        switch (proxy.type()) {
        case QNetworkProxy::DefaultProxy:
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
            break;
        default:
            continue;
        }
        // Qt reads "host:port" without a scheme as a proxy without a host.
        if (proxy.hostName().isEmpty())
            continue;
        const QUrl url = proxyUrl(proxy);
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << url.toDisplayString(QUrl::RemoveUserInfo);
        found = true;
        // The type is stored before setUrl() runs, because setUrl() starts from the application
        // proxy and leaves its type alone. When several entries qualify, a later one overwrites an
        // earlier one.
        QNetworkProxy applicationProxy = QNetworkProxy::applicationProxy();
        applicationProxy.setType(QNetworkProxy::HttpProxy);
        QNetworkProxy::setApplicationProxy(applicationProxy);
        emit typeChanged();
        setUrl(url);
    }
    QNetworkProxyFactory::setUseSystemConfiguration(false);

    // With the system configuration on beforehand there is no app-set proxy to bring back, since
    // setting one in Qt switches that configuration off.
    if (!found && !wasSystem)
        QNetworkProxy::setApplicationProxy(savedProxy);
}

NetworkProxy::ProxyType NetworkProxy::type() const
{
    const auto type = QNetworkProxy::applicationProxy().type();
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << static_cast<int>(type);
    // The cast works because the enumerators have the same numbers, 0 to 5, as those of
    // QNetworkProxy.
    return static_cast<ProxyType>(type);
}

void NetworkProxy::setType(ProxyType type)
{
    if (type < DefaultProxy || type > FtpCachingProxy) {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Invalid proxy type:" << static_cast<int>(type);
        return;
    }
    QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    proxy.setType(static_cast<QNetworkProxy::ProxyType>(type));
    QNetworkProxy::setApplicationProxy(proxy);
    emit typeChanged();
}

QUrl NetworkProxy::url() const
{
    return proxyUrl(QNetworkProxy::applicationProxy());
}

void NetworkProxy::setUrl(const QUrl &url)
{
    QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    proxy.setHostName(url.host(QUrl::FullyDecoded));
    const int port = url.port(-1);
    proxy.setPort(static_cast<quint16>(port < 0 ? defaultProxyPort : port));
    proxy.setUser(url.userName(QUrl::FullyDecoded));
    proxy.setPassword(url.password(QUrl::FullyDecoded));
    QNetworkProxy::setApplicationProxy(proxy);
    emit urlChanged();
}
