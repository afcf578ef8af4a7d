/*
 * Runs a private rsyslogd as a child process and checks how it parses the records that Logging
 * sends over UDP. The first step writes the configuration, starts the daemon and waits for a round
 * trip; each test then points the shared Logging instance at the port and runs one short session.
 * Results come back through out.log, which both tests append to, so a session counts the lines
 * before it starts and reads on from there. Numbered probe lines sent after the records tell when
 * the file has caught up.
 */
#include "loggingtestutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <signal.h>

using namespace LoggingTest;

namespace {

const char rsyslogd[] = "/usr/sbin/rsyslogd";

// Its own rsyslogd on 127.0.0.1 with a private configuration, work folder and pid file; each
// parsed message becomes one line of tab-separated fields in out.log.
const char configuration[] = R"(global(workDirectory="@DIR@" maxMessageSize="64k")
module(load="imudp")
module(load="mmpstrucdata")
template(name="fields" type="list") {
  property(name="protocol-version") constant(value="\t")
  property(name="pri") constant(value="\t")
  property(name="hostname") constant(value="\t")
  property(name="app-name") constant(value="\t")
  property(name="procid") constant(value="\t")
  property(name="msgid") constant(value="\t")
  property(name="$!rfc5424-sd") constant(value="\t")
  property(name="msg") constant(value="\n")
}
ruleset(name="receive" parser=["rsyslog.rfc5424", "rsyslog.rfc3164"]) {
  action(type="mmpstrucdata" sd_name.lowercase="off")
  action(type="omfile" file="@DIR@/out.log" template="fields")
}
input(type="imudp" address="127.0.0.1" port="@PORT@" ruleset="receive")
)";

} // namespace

class TestLoggingRsyslog : public QObject
{
    Q_OBJECT

private:
    QString dir;
    quint16 port = 0;
    QProcess daemon;
    // Not reset between calls, so a late copy of probe-1 cannot end the wait for probe-2.
    int probes = 0;

    QStringList received() const { return readLines(dir + QStringLiteral("/out.log")); }

    // Sends probe lines until one comes back: everything sent before it has been written.
    bool probe()
    {
        const QString text = QStringLiteral("probe-%1").arg(++probes);
        QUdpSocket socket;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15000) {
            // Sent again on every round, because a datagram is lost without notice while the
            // daemon is not yet listening. Several copies may therefore reach out.log, some after
            // this method has returned. The host and application name "probe" let session() filter
            // them out.
            socket.writeDatagram(QStringLiteral("<14>1 - probe probe 1 - - %1").arg(text).toUtf8(),
                                 QHostAddress(QHostAddress::LocalHost), port);
            QTest::qWait(100);
            const QStringList lines = received();
            for (const QString &line : lines) {
                if (line.endsWith(text))
                    return true;
            }
        }
        return false;
    }

    // The records of one session: every line after the last probe, split into fields.
    QList<QStringList> session()
    {
        const int start = received().size();
        // On failure QVERIFY executes a plain return, which a function returning a list cannot
        // contain, hence the void lambda.
        [&] {
            Logging *logging = Logging::instance();
            logging->setEnabled(true);
            QVERIFY(logging->enabled());
            // Backslashes, quotes and a closing bracket are the characters that RFC 5424 requires
            // to be escaped in structured data values.
            QMessageLogContext context("C:\\dir\\a.cpp", 12, "bool Foo::operator[](int) \"q\"", "Velmora.Ombrix.Core");
            qt_message_output(QtDebugMsg, context, QStringLiteral("hello world"));
            // Switching off before the probe puts the closing record ahead of it, so that record
            // is part of the result.
            logging->setEnabled(false);
        }();
        QList<QStringList> records;
        // On a timeout the list stays empty and the callers' size check fails.
        if (!probe())
            return records;
        const QStringList lines = received().mid(start);
        for (const QString &line : lines) {
            if (!line.contains(QLatin1String("\tprobe\t")))
                records << line.split(QLatin1Char('\t'));
        }
        return records;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QLatin1String(rsyslogd)), "rsyslogd is missing: run scripts/setup-deps");
        QCoreApplication::setApplicationName(QStringLiteral("Demo App"));
        qInstallMessageHandler(quietHandler);

        dir = QDir::tempPath() + QStringLiteral("/rsyslog");
        QVERIFY(QDir().mkpath(dir));
        QUdpSocket free;
        // Port 0 lets the system pick an unused port. The socket has to be closed again before the
        // daemon can bind the same number.
        QVERIFY(free.bind(QHostAddress(QHostAddress::LocalHost), 0));
        port = free.localPort();
        free.close();

        QString conf = QString::fromLatin1(configuration);
        conf.replace(QStringLiteral("@DIR@"), dir).replace(QStringLiteral("@PORT@"), QString::number(port));
        QFile file(dir + QStringLiteral("/rsyslog.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(conf.toUtf8());
        file.close();

        daemon.setProcessChannelMode(QProcess::ForwardedChannels);
        // With -n rsyslogd stays in the foreground, so the QProcess keeps track of the daemon
        // itself and can stop it later.
        daemon.start(QLatin1String(rsyslogd), {QStringLiteral("-n"), QStringLiteral("-f"), file.fileName(),
                                               QStringLiteral("-i"), dir + QStringLiteral("/rsyslogd.pid")});
        QVERIFY(daemon.waitForStarted(10000));
        // A started process need not be listening yet; the probe waits until a line has gone all
        // the way to out.log.
        QVERIFY2(probe(), "rsyslogd did not answer");
    }

    void cleanupTestCase()
    {
        // Without a running child processId() is 0, and kill(0, SIGTERM) would signal the test's
        // own process group.
        if (daemon.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(daemon.processId()), SIGTERM);
            if (!daemon.waitForFinished(10000))
                daemon.kill();
        }
    }

    void rfc5424()
    {
        Logging *logging = Logging::instance();
        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(port)));
        logging->setUserData(QStringLiteral("app@1 where=\"%{filename}:%{line}\""));
        const QList<QStringList> records = session();
        // 16 opening records at 0 to 15, the message at 16 and the closing record at 17.
        QCOMPARE(records.size(), 18);

        const QString pid = QString::number(QCoreApplication::applicationPid());
        for (const QStringList &fields : records) {
            QCOMPARE(fields.size(), 8);
            // Indexes follow the order of properties in the template: 0 is the version, 1 the
            // priority, 6 the structured data, 7 the message.
            QCOMPARE(fields.at(0), QStringLiteral("1"));
            QCOMPARE(fields.at(2), expectedHostName());
            QCOMPARE(fields.at(3), QStringLiteral("Demo_App"));
            QCOMPARE(fields.at(4), pid);
            QCOMPARE(fields.at(5), QStringLiteral("-"));
        }
        QCOMPARE(records.at(1).at(1), QStringLiteral("14"));
        QCOMPARE(records.at(1).at(7), QStringLiteral("$ Application Name: Demo App"));

        const QStringList &record = records.at(16);
        // A syslog priority is facility * 8 + severity: 1 * 8 + 7 gives 15 for debug, while the
        // informational header record above has 1 * 8 + 6 = 14.
        QCOMPARE(record.at(1), QStringLiteral("15"));
        QCOMPARE(record.at(7), QStringLiteral("Velmora.Ombrix.Core: hello world"));
        // mmpstrucdata turns the structured data into JSON. Comparing with the raw context strings
        // shows that the escaping survives the round trip.
        const QJsonObject data = QJsonDocument::fromJson(record.at(6).toUtf8()).object();
        QCOMPARE(data.value(QStringLiteral("Zintara@40391")).toObject(),
                 (QJsonObject{{QStringLiteral("category"), QStringLiteral("Velmora.Ombrix.Core")},
                              {QStringLiteral("function"), QStringLiteral("bool Foo::operator[](int) \"q\"")},
                              {QStringLiteral("filename"), QStringLiteral("C:\\dir\\a.cpp")},
                              {QStringLiteral("line"), QStringLiteral("12")}}));
        QCOMPARE(data.value(QStringLiteral("app@1")).toObject(),
                 (QJsonObject{{QStringLiteral("where"), QStringLiteral("C:\\dir\\a.cpp:12")}}));
        // The Logging instance is shared, so user data left here would show up in the next test's
        // records.
        logging->setUserData(QString());
    }

    void rfc3164()
    {
        Logging *logging = Logging::instance();
        logging->setOutputLocation(QUrl(QStringLiteral("syslog0://127.0.0.1:%1").arg(port)));
        const QList<QStringList> records = session();
        QCOMPARE(records.size(), 18);
        for (const QStringList &fields : records) {
            QCOMPARE(fields.size(), 8);
            // The older format has no version field, and rsyslog reports 0 for it.
            QCOMPARE(fields.at(0), QStringLiteral("0"));
            QCOMPARE(fields.at(2), expectedHostName());
            QCOMPARE(fields.at(3), QStringLiteral("Demo_App"));
        }
        QCOMPARE(records.at(16).at(1), QStringLiteral("15"));
        // The older parser can leave the space after the tag in the message, hence trimmed().
        QCOMPARE(records.at(16).at(7).trimmed(), QStringLiteral("Velmora.Ombrix.Core: hello world"));
        QCOMPARE(records.at(17).at(7).trimmed().left(16), QStringLiteral("$ Logging ended:"));
    }
};

QTEST_GUILESS_MAIN(TestLoggingRsyslog)
#include "tst_loggingrsyslog.moc"
