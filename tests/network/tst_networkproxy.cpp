#include "network.h"
#include "networkproxy.h"

#include "../common/messagecapture.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

// Each case needs a fresh process: the proxy is process-wide and taken over once.
// CTest runs every case as its own process.
class TestNetworkProxy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void systemHttpProxyWithCredentials();
    void noSystemProxy();
    void socksProxyGoesDirect();
    void proxyWithoutHost();
    void laterEngineKeepsAppProxy();
    void firstEngineAfterTakeOverKeepsProxy();
    void setters();

private:
    void setProxyEnvironment(const QByteArray &httpProxy);
};

void TestNetworkProxy::init()
{
    qunsetenv("HTTP_PROXY");
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    qunsetenv("all_proxy");
}

void TestNetworkProxy::setProxyEnvironment(const QByteArray &httpProxy)
{
    qputenv("http_proxy", httpProxy);
    // Would keep the request away from the proxy, were it still consulted after the take-over.
    qputenv("no_proxy", "origin.invalid");
}

void TestNetworkProxy::systemHttpProxyWithCredentials()
{
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(qEnvironmentVariable("OMBRIX_PYTHON"),
                 {QFINDTESTDATA("proxyserver.py")});
    QVERIFY(server.waitForStarted());
    QVERIFY(server.waitForReadyRead(10000));
    const QByteArray port = server.readLine().trimmed();
    QVERIFY(!port.isEmpty());

    setProxyEnvironment("http://u%40ser:p%3Ass%25@127.0.0.1:" + port);
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    MessageCapture capture;
    capture.setForward(false);
    Network network;
    QSignalSpy typeSpy(network.proxy(), &NetworkProxy::typeChanged);
    QCOMPARE(network.proxy(), network.proxy());
    QCOMPARE(network.proxy()->type(), NetworkProxy::HttpProxy);
    const QUrl url = network.proxy()->url();
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), port.toInt());
    QCOMPARE(url.userName(), QStringLiteral("u@ser"));
    QCOMPARE(url.password(), QStringLiteral("p:ss%"));
    QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());

    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("http://origin.invalid/x"))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(15000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("through the proxy"));
    delete reply;

    server.waitForReadyRead(1000);
    const QList<QByteArray> lines = server.readAll().trimmed().split('\n');
    server.kill();
    server.waitForFinished();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QByteArray("GET http://origin.invalid/x HTTP/1.1\t"));
    QCOMPARE(lines.at(1), QByteArray("GET http://origin.invalid/x HTTP/1.1\tBasic ")
                              + QByteArray("u@ser:p:ss%").toBase64());

    // The credentials never reach a log line, in any form.
    QVERIFY(capture.contains(QStringLiteral("void NetworkProxy::setSystemProxy()")));
    const QStringList secrets{QStringLiteral("u@ser"), QStringLiteral("p:ss%"), QStringLiteral("u%40ser"),
                              QStringLiteral("p%3Ass%25"), QStringLiteral("ss%25"),
                              QString::fromLatin1(QByteArray("u@ser:p:ss%").toBase64())};
    for (const QString &secret : secrets)
        QVERIFY2(!capture.contains(secret), qPrintable(secret));
}

void TestNetworkProxy::noSystemProxy()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    Network network;
    QSignalSpy typeSpy(network.proxy(), &NetworkProxy::typeChanged);
    QSignalSpy urlSpy(network.proxy(), &NetworkProxy::urlChanged);
    // Qt reads an unset application proxy as NoProxy.
    QCOMPARE(network.proxy()->type(), NetworkProxy::NoProxy);
    QCOMPARE(network.proxy()->url().toString(), QStringLiteral("http://:0"));
    QCOMPARE(typeSpy.count(), 0);
    QCOMPARE(urlSpy.count(), 0);
    QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());
}

void TestNetworkProxy::socksProxyGoesDirect()
{
    // A peer that answers directly: the SOCKS5 proxy on port 1 would refuse the connection.
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(qEnvironmentVariable("OMBRIX_PYTHON"), {QFINDTESTDATA("proxyserver.py")});
    QVERIFY(server.waitForStarted());
    QVERIFY(server.waitForReadyRead(10000));
    const QByteArray port = server.readLine().trimmed();

    qputenv("http_proxy", "socks5://127.0.0.1:1");
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    Network network;
    QCOMPARE(network.proxy()->type(), NetworkProxy::NoProxy);
    QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());
    const auto proxies = QNetworkProxyFactory::proxyForQuery(
        QNetworkProxyQuery(QUrl(QStringLiteral("http://origin.invalid/x"))));
    QCOMPARE(proxies.size(), 1);
    QCOMPARE(proxies.first().type(), QNetworkProxy::NoProxy);

    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:") + port + "/direct")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(15000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 407);
    delete reply;
    server.waitForReadyRead(1000);
    QCOMPARE(server.readAll().trimmed(), QByteArray("GET /direct HTTP/1.1"));
    server.kill();
    server.waitForFinished();
}

void TestNetworkProxy::proxyWithoutHost()
{
    // Qt reads "host:port" without a scheme as a proxy with an empty host: passed over.
    // Nothing usable found: an application proxy set before the look-up survives the toggle.
    qputenv("http_proxy", "127.0.0.1:3128");
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("app.invalid"), 3130));
    Network network;
    QCOMPARE(network.proxy()->type(), NetworkProxy::HttpProxy);
    QCOMPARE(network.proxy()->url(), QUrl(QStringLiteral("http://app.invalid:3130")));
}

void TestNetworkProxy::laterEngineKeepsAppProxy()
{
    QQmlEngine first;
    QQmlComponent component(&first);
    component.setData("import QtQml 2.15\nimport Velmora.Ombrix 1.0\nQtObject {}\n", QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    Network network;
    NetworkProxy *proxy = network.proxy();
    proxy->setType(NetworkProxy::HttpProxy);
    proxy->setUrl(QUrl(QStringLiteral("http://app-proxy.invalid:3129")));

    {
        QQmlEngine second;
        QQmlComponent component2(&second);
        component2.setData("import QtQml 2.15\nimport Velmora.Ombrix 1.0\nQtObject {}\n", QUrl());
        QScopedPointer<QObject> object2(component2.create());
        QVERIFY2(object2, qPrintable(component2.errorString()));
    }
    QCOMPARE(proxy->type(), NetworkProxy::HttpProxy);
    QCOMPARE(proxy->url(), QUrl(QStringLiteral("http://app-proxy.invalid:3129")));
    QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());

    // A second Network looks nothing up again.
    Network other;
    QCOMPARE(other.proxy()->url(), QUrl(QStringLiteral("http://app-proxy.invalid:3129")));
}

void TestNetworkProxy::firstEngineAfterTakeOverKeepsProxy()
{
    // The take-over runs before any engine has loaded the plug-in.
    qputenv("http_proxy", "http://sys-proxy.invalid:3131");
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    Network network;
    QCOMPARE(network.proxy()->url(), QUrl(QStringLiteral("http://sys-proxy.invalid:3131")));

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Velmora.Ombrix 1.0\nQtObject {}\n", QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(network.proxy()->type(), NetworkProxy::HttpProxy);
    QCOMPARE(network.proxy()->url(), QUrl(QStringLiteral("http://sys-proxy.invalid:3131")));
    QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());
}

void TestNetworkProxy::setters()
{
    Network network;
    NetworkProxy *proxy = network.proxy();
    QSignalSpy typeSpy(proxy, &NetworkProxy::typeChanged);
    QSignalSpy urlSpy(proxy, &NetworkProxy::urlChanged);

    proxy->setUrl(QUrl(QStringLiteral("ftp://a%20b:c%3Ad@proxy.invalid:81/path?q")));
    QCOMPARE(proxy->type(), NetworkProxy::NoProxy);
    QCOMPARE(QNetworkProxy::applicationProxy().user(), QStringLiteral("a b"));
    QCOMPARE(QNetworkProxy::applicationProxy().password(), QStringLiteral("c:d"));
    const QUrl url = proxy->url();
    QCOMPARE(url.userName(), QStringLiteral("a b"));
    QCOMPARE(url.password(), QStringLiteral("c:d"));
    QCOMPARE(url.adjusted(QUrl::RemoveUserInfo), QUrl(QStringLiteral("http://proxy.invalid:81")));
    proxy->setUrl(url);
    QCOMPARE(urlSpy.count(), 2);

    proxy->setType(NetworkProxy::HttpProxy);
    proxy->setType(NetworkProxy::HttpProxy);
    QCOMPARE(typeSpy.count(), 2);
    QCOMPARE(proxy->url(), url);

    QTest::ignoreMessage(QtWarningMsg, "void NetworkProxy::setType(NetworkProxy::ProxyType) Invalid proxy type: 42");
    proxy->setType(static_cast<NetworkProxy::ProxyType>(42));
    QCOMPARE(typeSpy.count(), 2);
    QCOMPARE(proxy->type(), NetworkProxy::HttpProxy);

    // No port: Qt's own default for an HTTP proxy.
    proxy->setUrl(QUrl(QStringLiteral("http://proxy.invalid")));
    QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(8080));

    // Qt keeps no DefaultProxy as application proxy: it reads back as NoProxy.
    proxy->setType(NetworkProxy::DefaultProxy);
    QCOMPARE(proxy->type(), NetworkProxy::NoProxy);
}

QTEST_GUILESS_MAIN(TestNetworkProxy)
#include "tst_networkproxy.moc"
