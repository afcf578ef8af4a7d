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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Drops each message, so that the baseline in main() times only the building and dispatch of a
// message.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

long currentRssKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages: 2560 pages of 4096 bytes give 2560
    // x 4 = 10240 KiB. An unreadable file gives 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long rcvbufErrors()
{
    QFile snmp(QStringLiteral("/proc/net/snmp"));
    if (!snmp.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = snmp.readAll().split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        // The kernel prints each protocol as two lines with the same prefix, names first and
        // values second. The column is looked up by name because its place can differ between
        // kernels.
        if (lines.at(i).startsWith("Udp:") && lines.at(i + 1).startsWith("Udp:")) {
            const QList<QByteArray> names = lines.at(i).simplified().split(' ');
            const QList<QByteArray> values = lines.at(i + 1).simplified().split(' ');
            const int index = names.indexOf("RcvbufErrors");
            // Index 0 is the "Udp:" label itself and -1 means the name is absent, so only an index
            // above 0 points at a counter.
            return index > 0 && index < values.size() ? values.at(index).toLong() : -1;
        }
    }
    return -1;
}

// A UDP receiver on 127.0.0.1 with a reader thread: counts the datagrams that carry the marker,
// and their bytes, so that loss and record size are seen for each writer alike.
class Receiver
{
public:
    // Sets the socket up completely before the reader thread starts, since the thread uses the
    // descriptor at once. The marker is kept as a pointer and not copied, so it must outlive the
    // receiver; the callers pass string literals.
    explicit Receiver(const char *marker)
        : m_marker(marker)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        // 64 << 20 asks for a queue of 67,108,864 bytes, to hold bursts that the reader cannot
        // take at once. The forced option needs administrative rights; its result is not checked,
        // and without them the socket keeps its default queue.
        int size = 64 << 20;
        ::setsockopt(m_fd, SOL_SOCKET, 33 /* SO_RCVBUFFORCE */, &size, sizeof(size));
        // The port stays 0, so the kernel picks a free one; getsockname() then reads it back for
        // port(), which the senders need.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // recv() returns after at most 50 ms without data, so the reader gets to look at m_stop.
        // Without the timeout a silent socket would keep the destructor waiting in join().
        timeval timeout{0, 50000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        m_reader = std::thread([this] {
            // Larger than the biggest UDP payload over IPv4, 65,507 bytes, so no datagram is cut
            // and the byte count is exact.
            char buffer[70000];
            const size_t markerLength = std::strlen(m_marker);
            while (!m_stop.load()) {
                const ssize_t size = ::recv(m_fd, buffer, sizeof(buffer), 0);
                // A timeout gives -1 and is passed over. The marker may stand anywhere in the
                // datagram, so the header that a writer puts before the text does not matter.
                if (size > 0 && memmem(buffer, static_cast<size_t>(size), m_marker, markerLength)) {
                    ++m_received;
                    m_bytes += size;
                }
            }
        });
    }
    ~Receiver()
    {
        // The order matters: the thread is told to stop and joined first, and only then is the
        // descriptor closed, so recv() never runs on a closed or reused one.
        m_stop.store(true);
        m_reader.join();
        ::close(m_fd);
    }

    quint16 port() const { return m_port; }
    // Call it only once the previous sender is done and settle() has returned, or late datagrams
    // are counted for the next run.
    void reset()
    {
        m_received.store(0);
        m_bytes.store(0);
    }
    // Waits until nothing more arrives, then gives the count.
    long settle()
    {
        // Starting from -1 forces at least one wait, so a call made before the first datagram
        // arrives does not return 0 at once. After that, 200 ms without a new datagram ends the
        // wait.
        long last = -1;
        while (m_received.load() != last) {
            last = m_received.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return last;
    }
    long bytes() const { return m_bytes.load(); }

private:
    const char *m_marker;
    int m_fd = -1;
    quint16 m_port = 0;
    // The reader thread adds to the counters while the main thread reads and clears them, hence
    // the atomics.
    std::atomic<long> m_received{0};
    std::atomic<long> m_bytes{0};
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
};

// Best, worst and the spread between them of repeated measurements.
struct Spread
{
    std::vector<double> values;
    // The best is the smallest value, which suits times. For a list of ratios best() and worst()
    // are just the low and high ends of the range. Both dereference the found element, so the list
    // must not be empty.
    double best() const { return *std::min_element(values.begin(), values.end()); }
    double worst() const { return *std::max_element(values.begin(), values.end()); }
};

// The texts are built before the clock starts, so that formatting the numbers is not charged to
// either side.
QStringList texts(int count)
{
    QStringList result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("benchmark message number %1 with some words after it").arg(i);
    return result;
}

// Wall-clock seconds until the work returns. What a caller does after that, such as disabling the
// logging or waiting for datagrams, is not in the figure.
double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// noquote() keeps QDebug from putting quotation marks around the text. The loss check of the file
// part looks for the text with a space before it, and a quotation mark there would make each line
// count as lost.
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
    // Installed before the baseline, which must run while the logging is not yet enabled, or it
    // would time the writer as well.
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
    // No argument runs each part. "threads" selects both eight-thread blocks, the file one and the
    // UDP one.
    auto runs = [&only](const char *part) { return only.isEmpty() || only == QLatin1String(part); };

    // The machine is shared: each side runs several times, in turns, and the best run counts.
    const int rounds = 5;

    // UDP, one thread, against logger fed the same texts, both to one receiver that counts them.
    if (runs("udp")) {
        const int count = 200000;
        const QStringList messages = texts(count);
        const QString input = dir + QStringLiteral("/logger-input.txt");
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        // join() puts line feeds only between the texts, so one more ends the last line: three
        // texts give two separators plus this one.
        file.write(messages.join(QLatin1Char('\n')).toUtf8() + '\n');
        file.close();
        // Empty when the tool is not installed. The rounds then measure our side only, peer.values
        // stays empty, and the comparison lines are not printed.
        const QString logger = QStandardPaths::findExecutable(QStringLiteral("logger"));

        Receiver receiver("benchmark message number ");
        Spread ours, peer, ratios;
        long oursLost = 0, peerLost = 0, oursBytes = 0, peerBytes = 0;
        for (int round = 0; round < rounds; ++round) {
            receiver.reset();
            // The receiver's port is known only at run time, so the location is built from it, and
            // it is set before the logging is enabled.
            logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(receiver.port())));
            logging->setEnabled(true);
            ours.values.push_back(timed([&] { emitAll(messages); }));
            logging->setEnabled(false);
            // settle() comes before bytes(): datagrams can still be queued in the socket when the
            // sender returns. The loss kept is the worst of the rounds, while the speed is the
            // best.
            oursLost = std::max(oursLost, count - receiver.settle());
            oursBytes = receiver.bytes();
            if (logger.isEmpty())
                continue;

            receiver.reset();
            QProcess process;
            process.setStandardInputFile(input);
            // The time runs from starting the process to its exit, so it includes the start-up of
            // the tool.
            peer.values.push_back(timed([&] {
                process.start(logger, {QStringLiteral("--udp"), QStringLiteral("-n"), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("-P"), QString::number(receiver.port()),
                                       QStringLiteral("--rfc5424")});
                process.waitForFinished(600000);
            }));
            peerLost = std::max(peerLost, count - receiver.settle());
            peerBytes = receiver.bytes();
            // Peer time over our time equals our speed over the peer's: 2.0 s against 0.5 s gives
            // 4.0, so above 1 we are faster. Both times come from the same round, so a slow spell
            // of the machine tends to touch both.
            ratios.values.push_back(peer.values.back() / ours.values.back());
        }
        std::printf("logging udp: %d msgs of %ld bytes, best of %d: ours %.0f msg/s (worst %.0f), lost %ld\n", count,
                    oursBytes / count, rounds, count / ours.best(), count / ours.worst(), oursLost);
        if (!peer.values.empty()) {
            std::printf("logging udp: %d msgs of %ld bytes, best of %d: logger %.0f msg/s (worst %.0f), lost %ld\n",
                        count, peerBytes / count, rounds, count / peer.best(), count / peer.worst(), peerLost);
            std::printf("logging udp: ours/logger %.2f of the best runs, %.2f to %.2f by round (goal >= 1)\n",
                        peer.best() / ours.best(), ratios.best(), ratios.worst());
        }
    }

    // File, one thread, against a QFile writing the same finished lines, each flushed.
    if (runs("file")) {
        const int count = 200000;
        const QStringList messages = texts(count);
        const QString path = dir + QStringLiteral("/bench.log");
        const QString peerPath = dir + QStringLiteral("/peer.log");
        // The direct calls skip the qInfo() macro, so they need a context of their own; "default"
        // is the category that a plain qInfo() uses too.
        const QMessageLogContext context(nullptr, 0, nullptr, "default");
        Spread ours, direct, flushed, unflushed, ratios;
        long lost = 0;
        for (int round = 0; round < rounds; ++round) {
            logging->setOutputLocation(QUrl::fromLocalFile(path));
            logging->setEnabled(true);
            ours.values.push_back(timed([&] { emitAll(messages); }));
            // Logging is switched off before the file is read back below, so nothing is added
            // while the lines are counted.
            logging->setEnabled(false);
            // The same records handed to Qt's message output directly, without building a QDebug.
            logging->setOutputLocation(QUrl::fromLocalFile(path + QStringLiteral(".direct")));
            logging->setEnabled(true);
            // Set against the qInfo() figure, this shows how much of the time goes into building
            // the QDebug stream instead of writing the record.
            direct.values.push_back(timed([&] {
                for (const QString &message : messages)
                    qt_message_output(QtInfoMsg, context, message);
            }));
            logging->setEnabled(false);

            QFile written(path);
            written.open(QIODevice::ReadOnly);
            // The finished lines serve twice: to count what arrived and as the peer's input, so
            // the peer does no formatting. A final line feed leaves one empty entry at the end,
            // which the marker check does not count.
            const QList<QByteArray> lines = written.readAll().split('\n');
            lost = std::max(lost, count - static_cast<long>(std::count_if(lines.begin(), lines.end(), [](const QByteArray &line) {
                                                                return line.contains(" benchmark message number ");
                                                            })));
            // The peer file is opened the way the writer opens its own.
            QFile peerFile(peerPath);
            peerFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate);
            flushed.values.push_back(timed([&] {
                for (const QByteArray &line : lines) {
                    peerFile.write(line + '\n');
                    // Hands each line to the operating system on its own; without it QFile would
                    // gather many lines into one write, which is what the unflushed run below
                    // measures.
                    peerFile.flush();
                }
            }));
            peerFile.close();
            // Reopening with Truncate starts the second peer run from an empty file, like the
            // first.
            peerFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
            unflushed.values.push_back(timed([&] {
                for (const QByteArray &line : lines)
                    peerFile.write(line + '\n');
                // The one flush belongs inside the timing, or the lines still in the buffer would
                // not be paid for.
                peerFile.flush();
            }));
            // Our time over the peer's, so here lower is better, the reverse of the UDP ratio: 0.6
            // s against 0.4 s gives 1.50, just within the goal.
            ratios.values.push_back(ours.values.back() / flushed.values.back());
        }
        std::printf("logging file: %d msgs, best of %d: ours %.3fs (worst %.3fs, %.0f lines/s), lost %ld; "
                    "flushed QFile %.3fs (worst %.3fs, %.0f lines/s)\n",
                    count, rounds, ours.best(), ours.worst(), count / ours.best(), lost, flushed.best(),
                    flushed.worst(), count / flushed.best());
        std::printf("logging file: ratio %.2f of the best runs, %.2f to %.2f by round (goal <= 1.5); "
                    "without QDebug %.2f; unflushed QFile %.0f lines/s\n",
                    ours.best() / flushed.best(), ratios.best(), ratios.worst(), direct.best() / flushed.best(),
                    count / unflushed.best());
    }

    // Eight threads, 1 M messages each to the file and to UDP: lost, torn and memory.
    const int threads = 8;
    // 8 x 125,000 makes 1,000,000 messages. Both numbers are constants, so the worker lambda can
    // use this one without capturing it.
    const int perThread = 125000;
    // Joins all workers before it returns, so timed(storm) covers the slowest thread and no
    // message is emitted after it.
    auto storm = [&] {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop changes it while the threads are already
            // running.
            workers.emplace_back([t] {
                for (int n = 0; n < perThread; ++n)
                    qInfo("storm %d %d", t, n);
            });
        }
        for (auto &worker : workers)
            worker.join();
    };
    if (runs("threads")) {
        const QString path = dir + QStringLiteral("/storm.log");
        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        const long before = currentRssKb();
        const double seconds = timed(storm);
        const long after = currentRssKb();
        logging->setEnabled(false);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        long whole = 0, torn = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            // A whole line has the syslog start, the text and its line feed. A line without them
            // counts as torn unless it contains "$ ", which is counted as neither. Lost is
            // 1,000,000 minus the whole lines, so a message in a torn line shows up there too.
            if (line.startsWith("<14>1 ") && line.endsWith('\n') && line.contains(" storm "))
                ++whole;
            else if (!line.contains("$ "))
                ++torn;
        }
        std::printf("logging file 8 threads: %d msgs in %.3fs, lost %ld, torn %ld; RSS %ld -> %ld KiB\n",
                    threads * perThread, seconds, threads * perThread - whole, torn, before, after);
    }
    if (runs("threads")) {
        // A new receiver with its own port and the marker of the storm texts, so nothing from the
        // earlier UDP part can be counted here.
        Receiver receiver("storm ");
        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(receiver.port())));
        logging->setEnabled(true);
        // The counter covers all UDP sockets of the system since boot, so only its change over the
        // run is printed. It helps to tell datagrams dropped at a full receive queue from those
        // lost elsewhere.
        const long errorsBefore = rcvbufErrors();
        const long before = currentRssKb();
        const double seconds = timed(storm);
        const long after = currentRssKb();
        logging->setEnabled(false);
        // The count is taken after the logging is off and the socket has gone quiet, and before
        // the drop counter is read for the second time.
        const long received = receiver.settle();
        std::printf("logging udp 8 threads: %d msgs in %.3fs, received %ld, kernel drops (RcvbufErrors) %ld; "
                    "RSS %ld -> %ld KiB\n",
                    threads * perThread, seconds, received, rcvbufErrors() - errorsBefore, before, after);
    }
    return 0;
}
