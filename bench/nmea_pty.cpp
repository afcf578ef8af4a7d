// NMEA sentences through a pty: SensorPort against a Python reader of the same stream, plus the
// peak memory of a stream without line feeds.
#include "sensorport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

const int sentences = 1000000;
// At the 2047 bytes a piece given in the output, this is 40.9 MB without a line feed. A reader
// that kept the whole stream would go far over the 10 MB goal.
const int pieces = 20000;

// The key includes its colon. The kernel gives the value in kB, and it is returned as it stands;
// -1 means the file or the field was not found.
qint64 statusKiB(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QString peerScript()
{
    // The build must define the directory as a string literal, since it is joined to the file name
    // at compile time.
    return QStringLiteral(OMBRIX_BENCH_SOURCE_DIR "/nmea_pty_peer.py");
}

// Starts the script and reads the device path it prints as its first line. The writer is left
// waiting: the callers open their reader first and then send it a line feed, so start-up stays out
// of the timing.
bool startWriter(QProcess *writer, int count, bool nolf, QString *slave)
{
    QStringList args{peerScript(), QStringLiteral("write"), QString::number(count)};
    if (nolf)
        args << QStringLiteral("nolf");
    writer->start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")), args);
    if (!writer->waitForStarted() || !writer->waitForReadyRead(10000))
        return false;
    *slave = QString::fromLocal8Bit(writer->readLine().trimmed());
    return !slave->isEmpty();
}

void finishWriter(QProcess *writer)
{
    writer->write("\n");
    writer->closeWriteChannel();
    writer->waitForFinished(30000);
}

// Seconds for our reader to deliver every unit; -1 on failure.
double runOurs(int count, bool nolf)
{
    QProcess writer;
    QString slave;
    if (!startWriter(&writer, count, nolf, &slave))
        return -1;
    // Name and format are set before connect(). That member function hides QObject::connect, so
    // the signal connections below are written with the class name.
    SensorPort port;
    port.setPortName(slave);
    port.setDataFormat(nolf ? SensorPort::Text : SensorPort::Nmea);
    port.connect();
    if (!port.isConnected())
        return -1;
    int seen = 0;
    QEventLoop loop;
    QObject::connect(&port, &SensorPort::nmeaReceived, [&](const QString &, const QString &, const QStringList &, bool valid) {
        // Only valid sentences count, and the loop ends exactly at the last expected one. Both
        // handlers share seen and loop, which live until this function returns.
        if (valid && ++seen == count)
            loop.quit();
    });
    QObject::connect(&port, &SensorPort::textReceived, [&] {
        if (++seen == count)
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    writer.write("\n");
    loop.exec();
    // Taken before finishWriter(), which may wait for the writer to exit.
    const double seconds = timer.elapsed() / 1000.0;
    finishWriter(&writer);
    return seconds;
}

double runPython(int count)
{
    QProcess writer;
    QString slave;
    if (!startWriter(&writer, count, false, &slave))
        return -1;
    QProcess reader;
    reader.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                 {peerScript(), QStringLiteral("read"), slave, QString::number(count)});
    if (!reader.waitForStarted() || !reader.waitForReadyRead(10000))
        return -1;
    // The reader's first line tells that it is up, so the start of the interpreter is not in its
    // time.
    reader.readLine();
    QElapsedTimer timer;
    timer.start();
    writer.write("\n");
    // No event loop runs here, and waiting for the reader does not serve the writer's pipe, so the
    // line feed must be pushed out now. In runOurs() the loop does that.
    writer.waitForBytesWritten();
    if (!reader.waitForFinished(600000))
        return -1;
    const double seconds = timer.elapsed() / 1000.0;
    finishWriter(&writer);
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The port's debug lines are not part of the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QTextStream out(stdout);

    const qint64 idle = statusKiB("VmRSS:");
    const double ours = runOurs(sentences, false);
    // VmHWM never falls by itself, so this is read before the other runs. The later reading covers
    // both of our runs and cannot be lower than this one.
    const qint64 peakSentences = statusKiB("VmHWM:");
    const double python = runPython(sentences);
    const double noLineFeeds = runOurs(pieces, true);
    const qint64 peakNoLineFeeds = statusKiB("VmHWM:");

    out << "sentences: " << sentences << "\n";
    out << "ours:   " << ours << " s, " << qint64(sentences / ours) << " sentences/s\n";
    out << "python: " << python << " s, " << qint64(sentences / python) << " sentences/s\n";
    out << "ratio ours/python: " << ours / python << " (goal <= 0.5)\n";
    out << "no line feeds: " << pieces << " pieces of 2047 bytes in " << noLineFeeds << " s\n";
    out << "peak RSS above idle: sentences " << (peakSentences - idle) / 1024.0 << " MB, without line feeds "
        << (peakNoLineFeeds - idle) / 1024.0 << " MB (goal <= 10 MB)\n";
    // A failed run returns -1, which turns into exit code 1 after the figures are printed.
    return ours > 0 && python > 0 && noLineFeeds > 0 ? 0 : 1;
}
