/*
 * Tests the services behind the Ombrix singleton through their C++ classes, but fetches the
 * singleton through QML as an app would. evaluate() wraps an expression in a small document, and
 * the tests read its value property and cast it. initTestCase() runs first and sets the
 * organisation name the settings depend on. Two kinds of ownership are checked: services are
 * children of the singleton, while objects from factory calls have no parent and belong to the
 * JavaScript collector.
 */
#include "appletsplayer.h"
#include "network.h"
#include "networkproxy.h"
#include "ombrix.h"
#include "urlinfo.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isOnline();
    void player();
    void urlInfo();
    void secondEngineDestroyed();

private:
    // Returns a holder the caller must delete, or null if the document fails.
    static QObject *evaluate(QQmlEngine *engine, const QByteArray &expression);
};

// The singleton as QML reaches it, through a small document that reads one expression.
QObject *TestServices::evaluate(QQmlEngine *engine, const QByteArray &expression)
{
    // The expression is pasted in as QML source, so it must be valid on the right of a binding.
    QQmlComponent component(engine);
    component.setData("import QtQml 2.15\nimport Velmora.Ombrix 1.0\nQtObject { property var value: "
                          + expression + " }\n",
                      QUrl());
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errorString();
    return object;
}

// The player and the settings service use the application's organisation name for their
// settings; without one Qt reports AccessError for them from the start.
void TestServices::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
}

void TestServices::isOnline()
{
    QQmlEngine engine;
    QScopedPointer<QObject> holder(evaluate(&engine, "Ombrix"));
    QVERIFY(holder);
    auto *ombrix = qobject_cast<Ombrix *>(holder->property("value").value<QObject *>());
    QVERIFY(ombrix);
    QCOMPARE(ombrix->network()->parent(), ombrix);

    // Registered twice because each call covers one message: the direct call logs one and the
    // property read, which goes through the same function, logs another.
    QTest::ignoreMessage(QtCriticalMsg, "bool Ombrix::isOnline() *** Deprectated function ***");
    QTest::ignoreMessage(QtCriticalMsg, "bool Ombrix::isOnline() *** Deprectated function ***");
    const bool online = ombrix->isOnline();
    QCOMPARE(ombrix->property("isOnline").toBool(), online);
    // The network child's own property writes nothing.
    QCOMPARE(ombrix->network()->isOnline(), online);

    QSignalSpy spy(ombrix, &Ombrix::onlineStateChanged);
    // The signal is raised by hand with the opposite of the real state, which shows that Ombrix
    // passes on the argument instead of asking for the state again.
    emit ombrix->network()->onlineStateChanged(!online);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toBool(), !online);
}

void TestServices::player()
{
    QQmlEngine engine;
    QScopedPointer<QObject> holder(evaluate(&engine, "Ombrix"));
    QVERIFY(holder);
    auto *ombrix = qobject_cast<Ombrix *>(holder->property("value").value<QObject *>());
    QVERIFY(ombrix);

    QTest::ignoreMessage(QtDebugMsg, "AppletsPlayer *Ombrix::player() Empty player property");
    // player() looks up the context property named player: it gives null when there is none, and
    // also when the object there is of another class.
    QCOMPARE(ombrix->player(), nullptr);

    QObject other;
    engine.rootContext()->setContextProperty(QStringLiteral("player"), &other);
    QCOMPARE(ombrix->player(), nullptr);

    AppletsPlayer player;
    engine.rootContext()->setContextProperty(QStringLiteral("player"), &player);
    QCOMPARE(ombrix->player(), &player);
    // The local player is destroyed before the engine, so the context must let go of it first.
    engine.rootContext()->setContextProperty(QStringLiteral("player"), nullptr);
}

void TestServices::urlInfo()
{
    QQmlEngine engine;
    // The holder keeps the returned object reachable; without it the collector could delete the
    // UrlInfo while the test still uses it.
    QScopedPointer<QObject> holder(evaluate(&engine, "Ombrix.urlInfo(\"http://h.example/p?a=1\")"));
    QVERIFY(holder);
    auto *info = qobject_cast<UrlInfo *>(holder->property("value").value<QObject *>());
    QVERIFY(info);
    QCOMPARE(info->host(), QStringLiteral("h.example"));
    QCOMPARE(info->parent(), nullptr);
    QCOMPARE(QQmlEngine::objectOwnership(info), QQmlEngine::JavaScriptOwnership);

    // Every factory and folder property hands out parentless objects the collector owns.
    QScopedPointer<QObject> singleton(evaluate(&engine, "Ombrix"));
    auto *ombrix = qobject_cast<Ombrix *>(singleton->property("value").value<QObject *>());
    QVERIFY(ombrix);
    // Must come before the list below, whose calls log this warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unsupported data type")));
    const QList<QObject *> made{ombrix->file(QStringLiteral("$TEMP/a")), ombrix->fileFolder(QStringLiteral("$TEMP")),
                                ombrix->fileInfo(QUrl(QStringLiteral("file:///tmp"))), ombrix->userHomeFolder(),
                                ombrix->temporaryFolder(), ombrix->binaryData()};
    for (QObject *object : made) {
        QCOMPARE(object->parent(), nullptr);
        QCOMPARE(QQmlEngine::objectOwnership(object), QQmlEngine::JavaScriptOwnership);
        // These objects were made by direct C++ calls and never entered a script, so no collector
        // will free them.
        delete object;
    }
    // The services are children of the singleton.
    QCOMPARE(ombrix->settings()->parent(), ombrix);
    QCOMPARE(ombrix->environment()->parent(), ombrix);
    QCOMPARE(ombrix->device()->parent(), ombrix);
    QCOMPARE(ombrix->standardPaths()->parent(), ombrix);
}

void TestServices::secondEngineDestroyed()
{
    QQmlEngine first;
    QScopedPointer<QObject> before(evaluate(&first, "Ombrix.network.proxy.type"));
    QVERIFY(before);
    // Rules out an undefined value, which would make the comparisons below pass without proving
    // anything.
    QVERIFY(before->property("value").canConvert<int>());
    {
        // The inner block ends the second engine while the first lives on. The holder, declared
        // later, is destroyed before its engine.
        QQmlEngine second;
        QScopedPointer<QObject> other(evaluate(&second, "Ombrix.network.proxy.type"));
        QVERIFY(other);
        QCOMPARE(other->property("value"), before->property("value"));
    }
    // Evaluated anew, so the singleton, its network child and the proxy are all reached again
    // after the second engine has gone.
    QScopedPointer<QObject> after(evaluate(&first, "Ombrix.network.proxy.type"));
    QVERIFY(after);
    QCOMPARE(after->property("value"), before->property("value"));
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
