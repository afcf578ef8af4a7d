/*
 * Checks what the plugin does when an engine imports the module, by comparing its log lines with
 * the exact texts and order expected. loadModule() triggers the import and the tests read the
 * captured lines afterwards. Type registration and network set-up happen once per process, engine
 * set-up once per engine, so engineSetUp() needs to be the first slot that loads the module.
 */
#include "../common/messagecapture.h"

#include <QGuiApplication>
#include <QImage>
#include <QNetworkProxy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {

const QString pluginCategory = QStringLiteral("Velmora.Ombrix.Plugin");
const QString initSignature = QStringLiteral("virtual void OmbrixPlugin::initializeEngine(QQmlEngine *, const char *)");

// Creating an object from the document forces the import. The caller owns the result, which is
// null on failure after the errors are logged.
QObject *loadModule(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.0\nimport Velmora.Ombrix 1.0\nQtObject {}\n", QUrl("qrc:/test.qml"));
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errors();
    return object;
}

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void engineSetUp()
    {
        MessageCapture capture;
        capture.setForward(false);

        auto *first = new QQmlEngine;
        // Set before the import, because the plugin logs the path while it sets up the engine.
        first->setOfflineStoragePath(QDir::tempPath() + QStringLiteral("/first"));
        QScopedPointer<QObject> a(loadModule(*first));
        QVERIFY(a);

        const QStringList firstLines = capture.texts(pluginCategory, QtDebugMsg);
        QCOMPARE(firstLines,
                 (QStringList{
                     QStringLiteral("virtual void OmbrixPlugin::registerTypes(const char *) Velmora.Ombrix"),
                     initSignature + QStringLiteral(" Velmora.Ombrix"),
                     initSignature + QStringLiteral(" Offline storage path: \"") + QDir::tempPath() + "/first\"",
                     QStringLiteral("static void OmbrixPlugin::initializeNetwork() Using system network proxy configuration"),
                 }));
        QVERIFY(QNetworkProxyFactory::usesSystemConfiguration());

        // An app's proxy set between two engines survives the second engine's set-up.
        const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 3128);
        QNetworkProxy::setApplicationProxy(proxy);
        capture.clear();

        auto *second = new QQmlEngine;
        QScopedPointer<QObject> b(loadModule(*second));
        QVERIFY(b);
        const QStringList secondLines = capture.texts(pluginCategory, QtDebugMsg);
        // Two lines instead of four: registration and proxy set-up are not repeated.
        QCOMPARE(secondLines.size(), 2);
        QCOMPARE(secondLines.at(0), initSignature + QStringLiteral(" Velmora.Ombrix"));
        QVERIFY(secondLines.at(1).startsWith(initSignature + QStringLiteral(" Offline storage path: ")));
        QCOMPARE(QNetworkProxy::applicationProxy(), proxy);

        // The objects go before the engines that created them.
        a.reset();
        b.reset();
        delete second;
        delete first;
        // The application proxy is global to the process, so it is reset for the tests that
        // follow.
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
    }

    void defaultThumbnail()
    {
        QQmlEngine engine;
        QScopedPointer<QObject> object(loadModule(engine));
        QVERIFY(object);
        // The module is loaded first, then the image is looked up in the resource system.
        const QImage image(QStringLiteral(":/images/defaultThumbnail.png"));
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 0 && image.height() > 0);
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
