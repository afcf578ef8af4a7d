/*
 * Tests the Networking singleton across the lives of several QML engines, and the way UdpSocket
 * drains its queue. The helpers build small QML objects to reach the module's types, which C++
 * sees here only as QObject, so calls go through properties, invokeMethod() and string-based
 * signals. The engine tests rest on one rule: engines alive together share one singleton, whose
 * parent is one of them, and it dies with the last.
 */
#include "../common/messagecapture.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUdpSocket>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// An object of the module made in `engine`; owned by the caller.
QObject *create(QQmlEngine &engine, const QByteArray &body)
{
    // A failed creation logs the component's errors and gives null, which the callers have to
    // check.
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Velmora.Ombrix.Networking 1.0\n" + body, QUrl("qrc:/test.qml"));
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errors();
    return object;
}

QObject *networkingOf(QQmlEngine &engine)
{
    // The holder object is deleted on return, but the singleton it refers to lives on, because its
    // parent is the engine and not the holder.
    std::unique_ptr<QObject> holder(create(engine, "QtObject { property QtObject n: Networking }\n"));
    return holder ? holder->property("n").value<QObject *>() : nullptr;
}

// Reads the singleton through QML, so that a destroyed one would be touched.
QString localHostOf(QQmlEngine &engine)
{
    std::unique_ptr<QObject> holder(create(engine, "QtObject { property string v: Networking.localHostAddress }\n"));
    return holder ? holder->property("v").toString() : QString();
}

} // namespace

class TestNetworking : public QObject
{
    Q_OBJECT

private slots:
    void enginesOneAfterAnother()
    {
        // The capture has to exist before the singleton is first asked for, as the provider's log
        // line is checked below.
        MessageCapture capture;
        auto first = std::make_unique<QQmlEngine>();
        QPointer<QObject> networking = networkingOf(*first);
        QVERIFY(networking);
        QCOMPARE(networking->parent(), first.get());
        QCOMPARE(capture.count("static QObject *NetworkingPlugin::networkingProvider(QQmlEngine *, QJSEngine *) QObject(0x0)"), 1);
        first.reset();
        // The QPointer turns null when its object is destroyed, so this shows that the singleton
        // went with its engine.
        QVERIFY(!networking);

        QQmlEngine second;
        QCOMPARE(localHostOf(second), QStringLiteral("127.0.0.1"));
        QObject *fresh = networkingOf(second);
        QVERIFY(fresh);
        QCOMPARE(fresh->parent(), &second);
    }

    void overlappingEngines()
    {
        auto a = std::make_unique<QQmlEngine>();
        auto b = std::make_unique<QQmlEngine>();
        QPointer<QObject> networking = networkingOf(*a);
        QVERIFY(networking);
        // The second engine gets the same object, not one of its own.
        QCOMPARE(networkingOf(*b), networking.data());

        // The first of two live engines goes first.
        a.reset();
        QVERIFY(networking);
        // Destroying an engine deletes its children, so the singleton must have moved to the
        // surviving engine before that happens.
        QCOMPARE(networking->parent(), b.get());
        QCOMPARE(localHostOf(*b), QStringLiteral("127.0.0.1"));
        // A new object for C++ too, which then owns it.
        std::unique_ptr<QObject> configuration(networking->property("activeConfiguration").value<QObject *>());
        QVERIFY(configuration);

        // An engine made after the first owner has gone still joins the same singleton and can
        // inherit it in turn.
        auto c = std::make_unique<QQmlEngine>();
        QCOMPARE(networkingOf(*c), networking.data());
        b.reset();
        QVERIFY(networking);
        QCOMPARE(networking->parent(), c.get());
        QCOMPARE(localHostOf(*c), QStringLiteral("127.0.0.1"));
        c.reset();
        QVERIFY(!networking);
    }

    // Without an engine the active configuration is an invalid one, and the process goes on.
    void nullEngine()
    {
        auto engine = std::make_unique<QQmlEngine>();
        QPointer<QObject> networking = networkingOf(*engine);
        QVERIFY(networking);
        // Taking the parent away first keeps the singleton alive when the engine is destroyed. No
        // engine owns it from here on, so the test deletes it at the end.
        networking->setParent(nullptr);
        engine.reset();
        QVERIFY(networking);

        MessageCapture capture;
        capture.setForward(false);
        std::unique_ptr<QObject> configuration(networking->property("activeConfiguration").value<QObject *>());
        QVERIFY(configuration);
        QCOMPARE(configuration->property("valid").toBool(), false);
        QCOMPARE(capture.texts(QString(), QtCriticalMsg), QStringList("Null engine"));
        delete networking.data();
    }

    void udpRuns()
    {
        QQmlEngine engine;
        std::unique_ptr<QObject> socket(create(engine, "UdpSocket {}\n"));
        QVERIFY(socket);
        bool bound = false;
        QVERIFY(QMetaObject::invokeMethod(socket.get(), "bind", Q_RETURN_ARG(bool, bound),
                                          Q_ARG(QJSValue, QJSValue(QStringLiteral("127.0.0.1"))), Q_ARG(quint16, 0),
                                          Q_ARG(int, 0)));
        QVERIFY(bound);
        const quint16 port = socket->property("localPort").value<quint16>();
        QVERIFY(port > 0);
        QSignalSpy received(socket.get(), SIGNAL(datagramReceived(QVariant, QString, quint16)));

        QUdpSocket sender;
        QVERIFY(sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
        auto send = [&](const QByteArray &payload) {
            QCOMPARE(sender.writeDatagram(payload, QHostAddress(QHostAddress::LocalHost), port), qint64(payload.size()));
        };

        // Three waiting datagrams, the last one empty, come in one run.
        send("one");
        send("two");
        send("");
        // Sleeping, unlike qWait(), runs no event loop: the datagrams can arrive, but readyRead is
        // not handled before the direct call below.
        QThread::msleep(50);
        QVERIFY(QMetaObject::invokeMethod(socket.get(), "onReadyRead"));
        QCOMPARE(received.count(), 3);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("one"));
        QCOMPARE(received.at(0).at(1).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(received.at(0).at(2).value<quint16>(), sender.localPort());
        // An empty datagram still gives a signal, with an empty text.
        QCOMPARE(received.at(2).at(0), QVariant(QString("")));
        // Now the event loop runs, and a late readyRead must not report any datagram again.
        QTest::qWait(50);
        QCOMPARE(received.count(), 3);
        received.clear();

        // A sender that keeps the queue full: one run stops at 256, Qt's next readyRead goes on.
        int sent = 0;
        // Each datagram received sends the next one. With 10 sent to begin with, about 10 are
        // waiting at any time until number 999 has gone out.
        m_onDatagram = [&]() {
            if (sent < 1000)
                send(QByteArray::number(sent++));
        };
        const QMetaObject::Connection connection =
            connect(socket.get(), SIGNAL(datagramReceived(QVariant, QString, quint16)), this, SLOT(onDatagram()));
        for (int i = 0; i < 10; ++i)
            m_onDatagram();
        QThread::msleep(50);
        QVERIFY(QMetaObject::invokeMethod(socket.get(), "onReadyRead"));
        // By now 10 + 256 = 266 have been sent, so 10 still wait when the run stops; the other 744
        // need the event loop.
        QCOMPARE(received.count(), 256);
        QTRY_COMPARE(received.count(), 1000);
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(received.at(i).at(0).toString(), QString::number(i));
        disconnect(connection);
        // The function refers to local variables of this test, so it must not outlive them.
        m_onDatagram = nullptr;
    }

public slots:
    void onDatagram()
    {
        if (m_onDatagram)
            m_onDatagram();
    }

private:
    std::function<void()> m_onDatagram;
};

QTEST_MAIN(TestNetworking)
#include "tst_networking.moc"
