// 2 GiB over loopback from a Python sender to `socat -u TCP:... OPEN:/dev/null` and to a TcpSocket
// in binary mode in a QML engine whose handler sums byteLength: time of each and the ratio
// (ours / socat), and 100-byte text lines into a text-mode TcpSocket (lines/s). Before them, the
// peak memory of 1 GiB without a line end into a text-mode TcpSocket whose pieces a C++ receiver
// counts (a JavaScript handler would measure the engine's garbage collector instead).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <memory>

namespace {

const char *kQml = R"(
import QtQml 2.15
import Velmora.Ombrix.Networking 1.0
TcpSocket {
    property double total: 0
    property double lines: 0
    property bool done: false
    onDataReceived: {
        if (typeof data === "string") { total += data.length; lines += 1; }
        else total += data.byteLength;
    }
    onStateChanged: if (state === AbstractSocket.StateUnconnected) done = true
}
)";

void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Counts the pieces and characters of a socket's dataReceived.
class Counter : public QObject
{
    Q_OBJECT

public:
    double total = 0;
    double pieces = 0;

public slots:
    void onData(const QVariant &data)
    {
        total += data.toString().size();
        pieces += 1;
    }
};

double peakRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Starts the sender of `bytes` (as lines when asked) and returns its port; 0 on failure.
int startSender(QProcess &sender, qint64 bytes, bool lines)
{
    QStringList args{QStringLiteral(OMBRIX_BENCH_SOURCE_DIR "/socket_sender.py"), QStringLiteral("tcp"),
                     QString::number(bytes)};
    if (lines)
        args << QStringLiteral("line");
    sender.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")), args);
    if (!sender.waitForStarted() || !sender.waitForReadyRead(10000))
        return 0;
    return sender.readLine().trimmed().toInt();
}

// Seconds our socket takes for `bytes` from the sender (0 on failure), in text mode or not, the
// sender sending lines or not; with a counter, it counts instead of the socket's handler.
double ours(QQmlEngine &engine, qint64 bytes, bool text, bool sendLines, double *lines = nullptr,
            Counter *counter = nullptr)
{
    QProcess sender;
    const int port = startSender(sender, bytes, sendLines);
    QQmlComponent component(&engine);
    component.setData(kQml, QUrl(QStringLiteral("bench.qml")));
    std::unique_ptr<QObject> socket(component.create());
    if (!socket || !port) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 0;
    }
    if (counter) {
        QObject::disconnect(socket.get(), SIGNAL(dataReceived(QVariant)), socket.get(), nullptr);
        QObject::connect(socket.get(), SIGNAL(dataReceived(QVariant)), counter, SLOT(onData(QVariant)));
    }
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(socket.get(), "connectToHost", Q_ARG(QString, QStringLiteral("127.0.0.1")),
                              Q_ARG(quint16, quint16(port)), Q_ARG(int, text ? 19 : 3));
    while (!socket->property("done").toBool())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sender.waitForFinished();
    const double total = counter ? counter->total : socket->property("total").toDouble();
    if (total != double(bytes))
        std::fprintf(stderr, "ours received %.0f of %lld bytes\n", total, bytes);
    if (lines)
        *lines = counter ? counter->pieces : socket->property("lines").toDouble();
    return seconds;
}

double viaSocat(qint64 bytes)
{
    QProcess sender;
    const int port = startSender(sender, bytes, false);
    QElapsedTimer timer;
    timer.start();
    QProcess socat;
    socat.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("TCP:127.0.0.1:%1").arg(port),
                                          QStringLiteral("OPEN:/dev/null")});
    if (!port || !socat.waitForFinished(-1) || socat.exitCode() != 0) {
        std::fprintf(stderr, "socat failed\n");
        return 0;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    sender.waitForFinished();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QQmlEngine engine;
    const qint64 gib = qint64(1) << 30;

    // 1 GiB without a line end in text mode, in pieces of the cap. First, so that the peak memory
    // of the process is the flood's.
    double lines = 0;
    Counter counter;
    const double flood = ours(engine, gib, true, false, &lines, &counter);
    std::printf("tcp 1 GiB without a line end: %.0f pieces in %.2f s, peak RSS %.1f MiB\n", lines, flood,
                peakRssMb());

    const double socat = viaSocat(2 * gib);
    const double binary = ours(engine, 2 * gib, false, false);
    std::printf("tcp 2 GiB: socat %.2f s, ours (binary) %.2f s, ratio %.2f\n", socat, binary,
                socat > 0 ? binary / socat : 0.0);

    const qint64 lineBytes = qint64(100) * 2000000;
    const double text = ours(engine, lineBytes, true, true, &lines);
    std::printf("tcp 100-byte lines: %.0f lines in %.2f s, %.0f lines/s\n", lines, text, text > 0 ? lines / text : 0.0);
    return 0;
}

#include "tcp_recv.moc"
