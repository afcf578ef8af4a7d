/*
 * Runs SensorPort against a real pseudo-terminal, with the test playing the device on the master
 * side. Bytes written there reach the port through the event loop, so the tests wait on signals or
 * with QTRY macros before they compare. The spies count emissions exactly, which also catches
 * repeated signals. Port and test share one thread, so neither may block while it waits for the
 * other.
 */
#include "../common/messagecapture.h"
#include "sensorport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// A pseudo-terminal pair: the port opens the slave by path, the test writes and reads the master.
class Pty
{
public:
    Pty()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        m_slaveName = QString::fromLocal8Bit(name);
        // Without O_NONBLOCK, readAll() would hang once the pty is empty, and write() would hang
        // on a full one, with no event loop running to let the port drain it.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty()
    {
        hangUp();
        if (m_slave >= 0)
            ::close(m_slave);
    }

    bool isValid() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }

    // Writes everything, turning the event loop while the pty's buffer is full.
    bool write(const QByteArray &data)
    {
        qint64 done = 0;
        QElapsedTimer timer;
        timer.start();
        // The time limit ends the loop if the port stops reading; the result is then false, as not
        // all bytes went out.
        while (done < data.size() && timer.elapsed() < 5000) {
            const ssize_t n = ::write(m_master, data.constData() + done, size_t(data.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EAGAIN)
                return false;
            else
                QTest::qWait(1);
        }
        return done == data.size();
    }

    QByteArray readAll()
    {
        QByteArray all;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            all.append(buffer, int(n));
        return all;
    }

    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        // The destructor calls this again after a test has hung up, and the -1 keeps it from
        // closing a descriptor number that may by then belong to something else.
        m_master = -1;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
};

class TestSensorPort : public QObject
{
    Q_OBJECT

private:
    // A port connected to a new pty.
    bool connectPort(SensorPort *port, Pty *pty)
    {
        if (!pty->isValid())
            return false;
        port->setPortName(pty->slaveName());
        port->connect();
        return port->isConnected();
    }

private slots:
    void defaults()
    {
        SensorPort port;
        QCOMPARE(port.baudRate(), 9600);
        QCOMPARE(port.dataFormat(), SensorPort::Text);
        QCOMPARE(port.csvSeparator(), QChar(','));
        QCOMPARE(port.endOfLine(), QStringLiteral("\r\n"));
        QSignalSpy spy(&port, &SensorPort::dataFormatChanged);
        // The signal comes with each call, even when the format is already Text.
        port.setDataFormat(SensorPort::Text);
        port.setDataFormat(SensorPort::Text);
        QCOMPARE(spy.count(), 2);
    }

    void connectLogsAndSettings()
    {
        // The pty is declared before the port so that it is destroyed after it, and the port never
        // sees a hang-up while the test winds down.
        Pty pty;
        SensorPort port;
        QSignalSpy state(&port, &SensorPort::connectionStateChanged);
        QSignalSpy baud(&port, &SensorPort::baudRateChanged);
        MessageCapture capture;
        capture.setForward(false);
        QVERIFY(connectPort(&port, &pty));
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.first().at(0).toBool(), true);
        QCOMPARE(baud.count(), 1);
        QCOMPARE(baud.first().at(0).toInt(), 9600);
        QCOMPARE(port.flowControl(), QSerialPort::HardwareControl);
        QCOMPARE(port.error(), QSerialPort::NoError);
        const QStringList lines = capture.texts();
        QCOMPARE(lines.first(), "SensorPort: \"" + port.portName() + "\"");
        QVERIFY(lines.contains("BaudRate: 9600"));

        // A second connect fails to open, and the port error closes the port.
        capture.clear();
        port.connect();
        QVERIFY(!port.isConnected());
        QCOMPARE(state.count(), 2);
        QCOMPARE(state.last().at(0).toBool(), false);
        QCOMPARE(port.error(), QSerialPort::OpenError);
        QVERIFY(capture.texts().contains("SensorPort::Closing"));
        QVERIFY(capture.texts().contains("SensorPort::Closed"));
        QVERIFY(capture.texts().contains("SensorPort:open() Error: \"Device is already open\""));
    }

    void threeLinesInOneWrite()
    {
        Pty pty;
        SensorPort port;
        QVERIFY(connectPort(&port, &pty));
        QSignalSpy spy(&port, &SensorPort::textReceived);
        QVERIFY(pty.write("one\r\ntwo\r\nthree\r\n"));
        QVERIFY(spy.wait());
        // All three came in the turn that brought the first.
        QCOMPARE(spy.count(), 3);
        // The end of line on the wire, "\r\n", arrives in the signal as a single "\n".
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("one\n"));
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("two\n"));
        QCOMPARE(spy.at(2).at(0).toString(), QStringLiteral("three\n"));
    }

    // Each line is taken by the format of its moment, and a handler that closes the port ends
    // the delivery.
    void handlersDuringTheDrain()
    {
        Pty pty;
        SensorPort port;
        QVERIFY(connectPort(&port, &pty));
        QSignalSpy texts(&port, &SensorPort::textReceived);
        QSignalSpy sentences(&port, &SensorPort::nmeaReceived);
        QObject::connect(&port, &SensorPort::textReceived, &port, [&port](const QString &text) {
            if (text == QLatin1String("switch\n"))
                port.setDataFormat(SensorPort::Nmea);
        });
        QObject::connect(&port, &SensorPort::nmeaReceived, &port, [&port] { port.disconnect(); });
        // The first line is taken as text and switches the format, so the second arrives as a
        // sentence, whose handler closes the port. The third is already in the buffer and has a
        // valid checksum, yet it must not be delivered.
        QVERIFY(pty.write("switch\n$GPRMC,1,A*3B\n$GPRMC,2,A*38\n"));
        QVERIFY(texts.wait());
        QCOMPARE(texts.count(), 1);
        QCOMPARE(sentences.count(), 1);
        QCOMPARE(sentences.first().at(2).toStringList(), QStringList({"1", "A"}));
        QVERIFY(!port.isConnected());
    }

    // A handler that reconnects in the middle of connect() leaves one announced connection.
    void reconnectDuringConnect()
    {
        Pty pty;
        SensorPort port;
        QSignalSpy state(&port, &SensorPort::connectionStateChanged);
        bool again = true;
        QObject::connect(&port, &SensorPort::baudRateChanged, &port, [&] {
            // The inner connect() emits baudRateChanged as well, so without the flag the handler
            // would call itself without end. The outer connect() then resumes on a port that is
            // already connected and must not announce it a second time.
            if (again) {
                again = false;
                port.disconnect();
                port.connect();
            }
        });
        QVERIFY(connectPort(&port, &pty));
        QCOMPARE(state.count(), 2);
        QCOMPARE(state.at(0).at(0).toBool(), false);
        QCOMPARE(state.at(1).at(0).toBool(), true);
    }

    void splitWrites()
    {
        Pty pty;
        SensorPort port;
        QVERIFY(connectPort(&port, &pty));
        QSignalSpy spy(&port, &SensorPort::textReceived);
        QVERIFY(pty.write("$GPGGA,12"));
        // The pauses make the port read each piece by itself. A lone "\r" does not end the line;
        // the "\n" that completes the pair comes with the next write.
        QTest::qWait(50);
        QVERIFY(pty.write("35,x\r"));
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
        QVERIFY(pty.write("\nnext\r\n"));
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("$GPGGA,1235,x\n"));
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("next\n"));
    }

    // A line without an end arrives in pieces of the size limit instead of growing the buffer.
    void longLine()
    {
        Pty pty;
        SensorPort port;
        QVERIFY(connectPort(&port, &pty));
        QSignalSpy spy(&port, &SensorPort::textReceived);
        // The 5000 bytes split into 2047, 2047 and 906. The two full pieces come without a "\n",
        // as no line end was seen; the last 906 wait for one.
        QVERIFY(pty.write(QByteArray(5000, 'x')));
        QTRY_COMPARE(spy.count(), 2);
        // Gives the 906 left over time to show up wrongly before the count is taken again.
        QTest::qWait(50);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QString(2047, 'x'));
        QCOMPARE(spy.at(1).at(0).toString(), QString(2047, 'x'));
        QVERIFY(pty.write("\r\n"));
        QTRY_COMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(0).toString(), QString(5000 - 2 * 2047, 'x') + '\n');
    }

    // A hang-up repeats the read error; the first one closes the port.
    void hangUp()
    {
        Pty pty;
        SensorPort port;
        QVERIFY(connectPort(&port, &pty));
        // Attached after the connection is made, so the first signal recorded is the one for
        // closing.
        QSignalSpy state(&port, &SensorPort::connectionStateChanged);
        pty.hangUp();
        QTRY_VERIFY(!port.isConnected());
        // Long enough for further read errors to arrive; none of them may announce the closing
        // again.
        QTest::qWait(300);
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.first().at(0).toBool(), false);
    }

    void sendAndSendLine()
    {
        Pty pty;
        SensorPort port;
        QVERIFY(connectPort(&port, &pty));
        port.send(QStringLiteral("abc"));
        // An empty line sends just the end of line, and so completes the "abc" that send() left
        // open.
        port.sendLine(QString());
        port.sendLine(QStringLiteral("d\u00e9f"));
        port.setEndOfLine(QStringLiteral("\n"));
        port.sendLine(QStringLiteral("g"));
        // flush() returns false when there was nothing to write, which is fine if the buffer has
        // already emptied.
        QVERIFY(port.flush() || port.bytesToWrite() == 0);
        QByteArray written;
        QTRY_VERIFY((written += pty.readAll()).size() >= 12);
        // The literal is split after \xa9 because the f would otherwise be read as one more hex
        // digit.
        QCOMPARE(written, QByteArray("abc\r\nd\xc3\xa9" "f\r\ng\n"));
    }
};

QTEST_GUILESS_MAIN(TestSensorPort)
#include "tst_sensorport.moc"
