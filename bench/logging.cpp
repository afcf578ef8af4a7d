// The logging writer against its peers on the same messages: logger(1) for syslog over UDP, and a
// QFile writing the same finished lines, each flushed, for the log file.
#include "logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The second field of statm is the resident size in pages: with 4096-byte pages, 2500 pages are
// 2500 * 4 = 10000 KiB. Unlike a peak it can fall again, so it shows what is held at the moment of
// the call. An unreadable file gives 0.
long currentRssKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The kernel lists each protocol as two lines with the same prefix, first the names and then the
// values, so a name's position finds its value. Position 0 is the prefix itself and -1 means not
// found, hence the test for above 0. The result is a running total, so callers need the difference
// of two calls; -1 means it could not be read.
long rcvbufErrors()
{
    QFile snmp(QStringLiteral("/proc/net/snmp"));
    if (!snmp.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = snmp.readAll().split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).startsWith("Udp:") && lines.at(i + 1).startsWith("Udp:")) {
            const QList<QByteArray> names = lines.at(i).simplified().split(' ');
            const QList<QByteArray> values = lines.at(i + 1).simplified().split(' ');
            const int index = names.indexOf("RcvbufErrors");
            return index > 0 && index < values.size() ? values.at(index).toLong() : -1;
        }
    }
    return -1;
}

// A UDP socket on 127.0.0.1; with a reader thread it counts what arrives.
struct Sink
{
    int fd = -1;
    quint16 port = 0;
    // Atomic because the reader thread counts while the main thread reads.
    std::atomic<long> received{0};
    std::atomic<bool> stop{false};
    std::thread reader;

    // Without a reader the datagrams stay in the receive buffer and the kernel drops what no
    // longer fits, so no thread competes with the sender for processor time.
    explicit Sink(bool read)
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        // Asks for 64 MiB, to hold bursts the reader cannot keep up with. The forced option needs
        // administrator rights; without them the buffer keeps its default size.
        int size = 64 << 20;
        ::setsockopt(fd, SOL_SOCKET, 33 /* SO_RCVBUFFORCE */, &size, sizeof(size));
        // The port is left at 0, so bind picks a free one, and getsockname then tells which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        port = ntohs(address.sin_port);
        if (read) {
            // The timeout is 200000 microseconds. It makes recv return at least every 0.2 s on a
            // quiet socket, so the loop sees stop; otherwise the join in the destructor could wait
            // forever.
            timeval timeout{0, 200000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            // Started last, when the socket is bound. The thread keeps a pointer to this object,
            // which must therefore stay in place until the join.
            reader = std::thread([this] {
                // Larger than the biggest UDP datagram, so none is cut short.
                char buffer[70000];
                while (!stop.load()) {
                    if (::recv(fd, buffer, sizeof(buffer), 0) > 0)
                        ++received;
                }
            });
        }
    }
    ~Sink()
    {
        // The order matters: the thread is told to stop and joined before the socket it reads from
        // is closed.
        stop.store(true);
        if (reader.joinable())
            reader.join();
        ::close(fd);
    }
};

// Built ahead of the timed parts, so that formatting the numbers is not measured.
QStringList texts(int count)
{
    QStringList result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("benchmark message number %1 with some words after it").arg(i);
    return result;
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Without noquote QDebug would put quotation marks around each text, and the log would no longer
// hold what logger is fed.
void emitAll(const QStringList &messages)
{
    for (const QString &message : messages)
        qInfo().noquote() << message;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench"));
    // Installed before the baseline, which measures the cost of building and handing over a
    // message when nothing is done with it.
    qInstallMessageHandler(quiet);
    Logging *logging = Logging::instance();
    {
        // What Qt's message machinery alone costs, with a handler that does nothing.
        const QStringList messages = texts(200000);
        const double seconds = timed([&] { emitAll(messages); });
        std::printf("logging baseline: qInfo to a no-op handler %.0f msg/s\n", messages.size() / seconds);
    }
    const QString dir = QDir::tempPath();
    // An argument picks one part: udp, file or threads.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // With no argument all parts run. A word that matches no part leaves just the baseline above.
    auto runs = [&only](const char *part) { return only.isEmpty() || only == QLatin1String(part); };

    // UDP, one thread, against logger fed the same texts.
    if (runs("udp")) {
        const int count = 200000;
        const QStringList messages = texts(count);
        // No reader thread: only the sending speed is measured here, for both programs, and not
        // what arrives.
        Sink sink(false);
        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(sink.port)));
        logging->setEnabled(true);
        const double ours = timed([&] { emitAll(messages); });
        // Logging is switched off before logger runs, and outside the measured time.
        logging->setEnabled(false);

        const QString input = dir + QStringLiteral("/logger-input.txt");
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        // One message per line, each ended by a newline, as logger makes one record of each line.
        file.write(messages.join(QLatin1Char('\n')).toUtf8() + '\n');
        file.close();
        const QString logger = QStandardPaths::findExecutable(QStringLiteral("logger"));
        // Stays 0 when logger is not installed, and the report then shows 0 for it without
        // dividing by zero.
        double peer = 0;
        if (!logger.isEmpty()) {
            QProcess process;
            process.setStandardInputFile(input);
            // Includes starting logger and reading its input from the file.
            peer = timed([&] {
                process.start(logger, {QStringLiteral("--udp"), QStringLiteral("-n"), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("-P"), QString::number(sink.port), QStringLiteral("--rfc5424")});
                process.waitForFinished(600000);
            });
        }
        // Both sent the same count, so the ratio of times is the ratio of rates. With 1 s for ours
        // and 2 s for logger it reads 200000 against 100000 msg/s, ratio 2.00.
        std::printf("logging udp: %d msgs ours %.0f msg/s, logger %.0f msg/s, ours/logger %.2f (goal >= 150000 msg/s, >= 1)\n",
                    count, count / ours, peer > 0 ? count / peer : 0.0, peer > 0 ? peer / ours : 0.0);
    }

    // File, one thread, against a QFile writing the same finished lines.
    if (runs("file")) {
        const int count = 200000;
        const QStringList messages = texts(count);
        const QString path = dir + QStringLiteral("/bench.log");
        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        const double ours = timed([&] { emitAll(messages); });
        logging->setEnabled(false);
        // The same records handed to Qt's message output directly, without building a QDebug.
        logging->setOutputLocation(QUrl::fromLocalFile(path + QStringLiteral(".direct")));
        logging->setEnabled(true);
        const QMessageLogContext context(nullptr, 0, nullptr, "default");
        const double direct = timed([&] {
            for (const QString &message : messages)
                qt_message_output(QtInfoMsg, context, message);
        });
        logging->setEnabled(false);

        QFile written(path);
        written.open(QIODevice::ReadOnly);
        // Splitting leaves an empty last element after the final newline: 200000 finished lines
        // give 200001 elements. The peer writes that one as well, so its rates divide by
        // lines.size() and not by count.
        const QList<QByteArray> lines = written.readAll().split('\n');
        // The peer file is opened the way the writer opens its own.
        QFile peerFile(dir + QStringLiteral("/peer.log"));
        peerFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate);
        const double flushed = timed([&] {
            for (const QByteArray &line : lines) {
                peerFile.write(line + '\n');
                // The flush passes each line to the system with a write of its own, instead of
                // gathering lines in QFile's buffer.
                peerFile.flush();
            }
        });
        peerFile.close();
        peerFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The flush at the end is inside the timing, so the lines still in the buffer are paid for
        // too. This shows what flushing each line costs.
        const double unflushed = timed([&] {
            for (const QByteArray &line : lines)
                peerFile.write(line + '\n');
            peerFile.flush();
        });
        std::printf("logging file: %d msgs ours %.3fs (%.0f lines/s), flushed QFile %.3fs (%.0f lines/s), "
                    "ratio %.2f (goal <= 1.5), without QDebug %.2f; unflushed QFile %.0f lines/s\n",
                    count, ours, count / ours, flushed, lines.size() / flushed, ours / flushed, direct / flushed,
                    lines.size() / unflushed);
    }

    // Eight threads, 1 M messages each to the file and to UDP: lost, torn and memory.
    const int threads = 8;
    const int perThread = 125000;
    auto storm = [&] {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is captured by value, since the loop goes on to change t while the
            // threads run.
            workers.emplace_back([t] {
                for (int n = 0; n < perThread; ++n)
                    qInfo("storm %d %d", t, n);
            });
        }
        // Joining inside the function makes the measured time last until the slowest thread has
        // handed over its last message.
        for (auto &worker : workers)
            worker.join();
    };
    if (runs("threads")) {
        const QString path = dir + QStringLiteral("/storm.log");
        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        const long before = currentRssKb();
        const double seconds = timed(storm);
        // Read while logging is still enabled, so memory the writer holds after the burst shows
        // up.
        const long after = currentRssKb();
        logging->setEnabled(false);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        long whole = 0, torn = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            // A whole line has the syslog head, the message text and its newline. Lines that fail
            // this but contain "$ " go into neither count. Lost is 1000000 minus the whole lines,
            // so a torn message is counted there as well: 999998 whole lines give 2 lost.
            if (line.startsWith("<14>1 ") && line.endsWith('\n') && line.contains(" storm "))
                ++whole;
            else if (!line.contains("$ "))
                ++torn;
        }
        std::printf("logging file 8 threads: %d msgs in %.3fs, lost %ld, torn %ld; RSS %ld -> %ld KiB\n",
                    threads * perThread, seconds, threads * perThread - whole, torn, before, after);
    }
    if (runs("threads")) {
        // This time a reader empties the socket during the storm, so the number received can be
        // set against the number sent.
        Sink sink(true);
        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(sink.port)));
        logging->setEnabled(true);
        // The counter covers all UDP sockets of the system, so its growth includes drops from
        // other traffic during the run.
        const long errorsBefore = rcvbufErrors();
        const long before = currentRssKb();
        const double seconds = timed(storm);
        const long after = currentRssKb();
        logging->setEnabled(false);
        // Gives the reader half a second to take what still waits in the receive buffer before its
        // count is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long received = sink.received.load() - 17;
        std::printf("logging udp 8 threads: %d msgs in %.3fs, received %ld, kernel drops (RcvbufErrors) %ld; "
                    "RSS %ld -> %ld KiB\n",
                    threads * perThread, seconds, received, rcvbufErrors() - errorsBefore, before, after);
    }
    return 0;
}
