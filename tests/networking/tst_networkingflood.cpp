/*
 * Has the peer send 1 GiB to a TcpSocket and checks the byte total, the largest piece and the peak
 * memory, then uses the same socket again for short lines. onData() keeps the tallies that flood()
 * waits on while the event loop runs. One peer process, started before the test and stopped after
 * it, serves both connections.
 */
#include "socketpeer.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

namespace {

// Peak resident memory of the process in MiB.
double peakRssMb()
{
    // The kernel gives the value in kB: "VmHWM: 51200 kB" becomes 50. If it can't be read, the
    // result is -1, which fails the caller's check for a positive peak.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

} // namespace

// 1 GiB without a line end to a socket in text mode, run under a 768 MiB address-space limit:
// it comes in pieces of at most the cap, every byte counted, in flat memory.
class TestNetworkingFlood : public QObject
{
    Q_OBJECT

public slots:
    void onData(const QVariant &data)
    {
        const QString text = data.toString();
        m_total += text.size();
        m_largest = qMax(m_largest, qint64(text.size()));
        // Long pieces leave only an empty entry. Keeping their text would take about 2 GiB, at two
        // bytes per character, and break the memory check.
        m_lines << (text.size() < 64 ? text : QString());
    }

private slots:
    void initTestCase() { QVERIFY(m_peer.start()); }
    void cleanupTestCase() { m_peer.stop(); }

    void flood()
    {
        const qint64 size = qint64(1) << 30;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Velmora.Ombrix.Networking 1.0\nTcpSocket {}\n", QUrl("qrc:/flood.qml"));
        std::unique_ptr<QObject> socket(component.create());
        QVERIFY2(socket, qPrintable(component.errorString()));
        connect(socket.get(), SIGNAL(dataReceived(QVariant)), this, SLOT(onData(QVariant)));

        QVERIFY(QMetaObject::invokeMethod(socket.get(), "connectToHost", Q_ARG(QString, "127.0.0.1"),
                                          Q_ARG(quint16, quint16(m_peer.tcpPort()))));
        QTRY_COMPARE(socket->property("state").toInt(), 3);
        QVERIFY(QMetaObject::invokeMethod(socket.get(), "sendData",
                                          Q_ARG(QJSValue, QJSValue(QStringLiteral("FLOOD %1").arg(size)))));
        QTRY_COMPARE_WITH_TIMEOUT(m_total, size, 120000);
        // The largest piece must reach the cap exactly: a smaller one would mean that lines are
        // cut too early, a larger one that the cap is not kept.
        QCOMPARE(m_largest, qint64(1048576));
        QTRY_COMPARE(socket->property("state").toInt(), 0);
        // This is a high-water mark, so one reading after the flood covers all of it.
        const double peak = peakRssMb();
        qInfo() << "peak RSS" << peak << "MiB";
        QVERIFY2(peak > 0 && peak < 64, qPrintable(QString::number(peak)));

        // The same socket connects again and reads lines.
        m_lines.clear();
        QVERIFY(QMetaObject::invokeMethod(socket.get(), "connectToHost", Q_ARG(QString, "127.0.0.1"),
                                          Q_ARG(quint16, quint16(m_peer.tcpPort()))));
        QTRY_COMPARE(socket->property("state").toInt(), 3);
        QVERIFY(QMetaObject::invokeMethod(socket.get(), "sendData", Q_ARG(QJSValue, QJSValue(QStringLiteral("BURST")))));
        // The list was cleared after the flood, so it must hold these three lines alone, each in a
        // signal of its own.
        QTRY_COMPARE(m_lines, QStringList({"one\n", "two\n", "three\n"}));
    }

private:
    SocketPeer m_peer;
    qint64 m_total = 0;
    qint64 m_largest = 0;
    QStringList m_lines;
};

QTEST_MAIN(TestNetworkingFlood)
#include "tst_networkingflood.moc"
