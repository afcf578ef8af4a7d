// 64-byte datagrams at full rate for 5 s from a Python sender to `socat -u UDP-RECV:...` and to
// a bound UdpSocket in a QML engine: datagrams received per second, the ratio (ours / socat) and
// the loss of each.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>
#include <QUdpSocket>

#include <cstdio>
#include <memory>

namespace {

// The handler does nothing but count, so the figure is about delivery. main reads count back by
// its property name.
const char *kQml = R"(
import QtQml 2.15
import Velmora.Ombrix.Networking 1.0
UdpSocket {
    property double count: 0
    textEncoding: AbstractSocket.TextEncodingUnknown
    onDatagramReceived: count += 1
}
)";

// Both the sending time handed to the sender and the divisor of the rates in report(), so the two
// cannot drift apart.
const double kSeconds = 5;

// Drops debug messages but keeps warnings and worse, so that QML errors still show.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// A free UDP port on 127.0.0.1.
quint16 freePort()
{
    // Port 0 lets the system choose. The probe closes on return, which frees the number for the
    // receiver.
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// Returns at once; the sender runs on its own and prints how many datagrams it sent, which main
// reads after it has ended.
void startSender(QProcess &sender, quint16 port)
{
    sender.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                 {QStringLiteral(OMBRIX_BENCH_SOURCE_DIR "/socket_sender.py"), QStringLiteral("udp"),
                  QString::number(port), QString::number(kSeconds)});
}

// 900 received of 1000 sent prints 180/s and a loss of 10.0 %. With nothing sent the loss is 0,
// not a division by zero.
void report(const char *name, double received, double sent)
{
    std::printf("udp %s: %.0f of %.0f datagrams, %.0f/s, loss %.1f %%\n", name, received, sent, received / kSeconds,
                sent > 0 ? 100.0 * (sent - received) / sent : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);

    // socat writes each datagram's 64 bytes to a file.
    const QString out = QDir::temp().filePath(QStringLiteral("udp_recv.out"));
    quint16 port = freePort();
    QProcess socat;
    socat.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("UDP-RECV:%1,bind=127.0.0.1").arg(port),
                                          QStringLiteral("OPEN:%1,creat,trunc").arg(out)});
    socat.waitForStarted();
    // waitForStarted() tells that the process runs, not that its port is bound; datagrams sent
    // before that would count as lost.
    QThread::msleep(300);
    QProcess sender;
    startSender(sender, port);
    sender.waitForFinished(-1);
    const double socatSent = sender.readAll().trimmed().toDouble();
    // Gives socat time to write out what still waits in its socket before it is ended.
    QThread::msleep(500);
    socat.terminate();
    socat.waitForFinished();
    // Each datagram adds 64 bytes, so a file of 6400 bytes means 100 of them.
    const double socatReceived = QFileInfo(out).size() / 64.0;
    report("socat", socatReceived, socatSent);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kQml, QUrl(QStringLiteral("bench.qml")));
    std::unique_ptr<QObject> socket(component.create());
    if (!socket) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    port = freePort();
    // Stays false also when the call itself fails, for example when no bind with these argument
    // types exists.
    bool bound = false;
    QMetaObject::invokeMethod(socket.get(), "bind", Q_RETURN_ARG(bool, bound),
                              Q_ARG(QJSValue, QJSValue(QStringLiteral("127.0.0.1"))), Q_ARG(quint16, port),
                              Q_ARG(int, 0));
    if (!bound)
        return 1;
    startSender(sender, port);
    // The socket gets its datagrams through this thread's event loop, so a blocking
    // waitForFinished() would keep the handler from running.
    while (sender.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The same 500 ms that socat had for its remaining datagrams.
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double oursSent = sender.readAll().trimmed().toDouble();
    const double oursReceived = socket->property("count").toDouble();
    report("ours", oursReceived, oursSent);
    std::printf("udp ratio (ours / socat, received per second): %.2f\n",
                socatReceived > 0 ? oursReceived / socatReceived : 0.0);
    return 0;
}
