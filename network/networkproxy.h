#ifndef NETWORKPROXY_H
#define NETWORKPROXY_H

#include "ombrixobject.h"

#include <QUrl>

// A view onto the process-wide application proxy. Creating the first one takes over the
// system's HTTP proxy and switches the system proxy configuration off for the process.
class NetworkProxy : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(ProxyType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)

public:
    // A fixed underlying type: QML may store any number in the property.
    enum ProxyType : int {
        DefaultProxy = 0,
        Socks5Proxy = 1,
        NoProxy = 2,
        HttpProxy = 3,
        HttpCachingProxy = 4,
        FtpCachingProxy = 5,
    };
    Q_ENUM(ProxyType)

    explicit NetworkProxy(QObject *parent = nullptr);

    ProxyType type() const;
    void setType(ProxyType type);
    QUrl url() const;
    void setUrl(const QUrl &url);

    // Looks up the system proxies once per process and takes over an HTTP proxy it finds.
    void setSystemProxy();
    // Whether the take-over has run: from then on the system configuration stays off.
    static bool systemProxyTakenOver();

signals:
    void typeChanged();
    void urlChanged();
};

#endif
