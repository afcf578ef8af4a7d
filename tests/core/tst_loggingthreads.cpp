/*
 * Sends numbered messages through Qt's logging from several threads at once and checks that the
 * records come out whole, without duplicates and with the context of their own thread. storm()
 * emits and counts the messages, the shared Logging instance writes them to a file or a UDP
 * socket, and Tally parses every record back and sorts it into one of four counts. The output
 * location is set before logging is enabled, and the output is read after it is disabled, when the
 * closing record has been written. One test switches logging off and changes its settings while
 * the storm runs.
 */
#include "loggingtestutil.h"

#include <QCoreApplication>
#include <QSet>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace LoggingTest;

namespace {

const int threadCount = 8;
const int messageCount = 20000;

// "storm <thread> <number>" records; the number of each one seen, per (thread, number).
struct Tally
{
    // The key is thread * messageCount + number, unique because number stays below messageCount:
    // thread 2, number 5 gives 40005. size() is thus the number of distinct messages.
    QHash<int, int> seen;
    int torn = 0;
    // Well-formed records that are not storm messages, such as the opening and closing ones.
    int other = 0;
    int mixed = 0;

    static QString contextData(int thread)
    {
        return QStringLiteral("[Zintara@40391 category=\"storm.%1\" function=\"run%1()\" filename=\"t%1.cpp\" line=\"%2\"]")
            .arg(thread)
            .arg(thread + 1);
    }

    // What userDataPattern gives for the thread's context.
    static QString userData(int thread) { return QStringLiteral("[u c=\"storm.%1\"]").arg(thread); }

    void add(const QString &line)
    {
        const QRegularExpressionMatch match = rfc5424().match(line);
        if (!match.hasMatch()) {
            ++torn;
            return;
        }
        const QString message = match.captured(6);
        // Static, so the pattern is compiled once and not for each of the 160000 or so lines. The
        // message text starts with the category, as in "storm.3: storm 3 17".
        static const QRegularExpression storm(QStringLiteral("^storm\\.\\d+: storm (\\d+) (\\d+)$"));
        const QRegularExpressionMatch m = storm.match(message);
        if (!m.hasMatch()) {
            ++other;
            return;
        }
        // Each thread's records carry its own context: a record with another thread's
        // structured data was given a prefix built for someone else.
        const int thread = m.captured(1).toInt();
        const QString data = match.captured(5);
        // Both forms are valid because switchOffMidStorm() sets and clears the user data while
        // records are being written.
        if (data != contextData(thread) && data != contextData(thread) + userData(thread)) {
            ++mixed;
            return;
        }
        ++seen[thread * messageCount + m.captured(2).toInt()];
    }

    int duplicates() const
    {
        int result = 0;
        // Counts messages seen more than once, not the surplus copies: three copies of one message
        // add 1.
        for (int count : seen)
            result += count > 1;
        return result;
    }
};

const QString userDataPattern = QStringLiteral("u c=\"%{category}\"");

void storm(std::atomic<int> *emitted)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, emitted] {
            // A context of its own per thread, so that the writer's kept prefix changes between
            // records of different threads.
            const QByteArray category = "storm." + QByteArray::number(t);
            const QByteArray function = "run" + QByteArray::number(t) + "()";
            const QByteArray file = "/src/t" + QByteArray::number(t) + ".cpp";
            // QMessageLogger keeps the bare pointers, so the three byte arrays must live as long
            // as the logger.
            const QMessageLogger logger(file.constData(), t + 1, function.constData(), category.constData());
            for (int n = 0; n < messageCount; ++n) {
                logger.info("storm %d %d", t, n);
                // Raised after info() has returned, so the counter can lag behind the written
                // messages by one per thread.
                emitted->fetch_add(1);
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
}

} // namespace

class TestLoggingThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Storm"));
        qInstallMessageHandler(quietHandler);
    }

    void fileStorm()
    {
        Logging *logging = Logging::instance();
        const QString path = QDir::tempPath() + QStringLiteral("/storm.log");
        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        std::atomic<int> emitted{0};
        storm(&emitted);
        logging->setEnabled(false);

        const QStringList lines = readLines(path);
        // 16 opening records, 8 * 20000 messages and one closing record make 160017 lines.
        QCOMPARE(lines.size(), 16 + threadCount * messageCount + 1);
        Tally tally;
        for (const QString &line : lines)
            tally.add(line);
        QCOMPARE(tally.torn, 0);
        QCOMPARE(tally.mixed, 0);
        QCOMPARE(tally.other, 17);
        QCOMPARE(tally.seen.size(), threadCount * messageCount);
        QCOMPARE(tally.duplicates(), 0);
        QVERIFY(lines.constLast().contains(QStringLiteral("$ Logging ended: ")));
    }

    void switchOffMidStorm()
    {
        Logging *logging = Logging::instance();
        const QString path = QDir::tempPath() + QStringLiteral("/storm-off.log");
        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        std::atomic<int> emitted{0};
        // storm() blocks until its threads are joined, so it gets a thread of its own while this
        // one changes the settings.
        std::thread runner([&emitted] { storm(&emitted); });
        // The properties the records are built from change while the storm runs.
        for (int change = 0; emitted.load() < threadCount * messageCount / 3; ++change) {
            // Even rounds set a value and odd rounds clear it, until a third of the messages,
            // 53333, has been emitted.
            logging->setUserData(change % 2 ? QString() : userDataPattern);
            logging->setName(change % 2 ? QString() : QStringLiteral("Other"));
            std::this_thread::yield();
        }
        logging->setEnabled(false);
        const int atSwitchOff = emitted.load();
        // Joined before the file is read, so a message written after the switch-off would still be
        // counted below.
        runner.join();
        logging->setUserData(QString());
        logging->setName(QString());

        const QStringList lines = readLines(path);
        QVERIFY(lines.constLast().contains(QStringLiteral("$ Logging ended: ")));
        Tally tally;
        for (const QString &line : lines)
            tally.add(line);
        QCOMPARE(tally.torn, 0);
        QCOMPARE(tally.mixed, 0);
        QCOMPARE(tally.other, 17);
        QCOMPARE(tally.duplicates(), 0);
        QVERIFY(tally.seen.size() >= threadCount * messageCount / 3);
        // At most one message per thread was past the check when the switch went off.
        QVERIFY(tally.seen.size() <= atSwitchOff + threadCount);
        // Fewer than all messages shows that the switch took effect before the storm was over.
        QVERIFY(tally.seen.size() < threadCount * messageCount);
    }

    void udpStorm()
    {
        UdpReceiver receiver;
        QVERIFY(receiver.port());
        Logging *logging = Logging::instance();
        // The receiver is created first because its port is part of the location.
        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(receiver.port())));
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        std::atomic<int> emitted{0};
        storm(&emitted);
        logging->setEnabled(false);

        const QList<QByteArray> datagrams = receiver.finish();
        Tally tally;
        for (const QByteArray &datagram : datagrams)
            tally.add(QString::fromUtf8(datagram));
        QCOMPARE(tally.torn, 0);
        QCOMPARE(tally.mixed, 0);
        QCOMPARE(tally.duplicates(), 0);
        QCOMPARE(tally.other, 17);
        // With no duplicates, the full count means that no datagram was lost.
        QCOMPARE(tally.seen.size(), threadCount * messageCount);
    }
};

QTEST_GUILESS_MAIN(TestLoggingThreads)
#include "tst_loggingthreads.moc"
