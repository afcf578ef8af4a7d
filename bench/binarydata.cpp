// BinaryData against its peers in the same run: byte access from JavaScript against a
// Uint8Array loop in the same engine, and text conversion against Python's encode and decode.
#include "binarydata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>

// The peak in kB on Linux. It can only grow, so main takes the difference of two readings to see
// what the text conversion added.
static long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Both byte loops must return the same sum. The values 0 to 255 add up to 32640 and occur 1048576
// / 256 = 4096 times, which makes 133693440. A wrong sum or a script error is reported on stderr,
// but the time is still returned. Parsing the script is part of the time on both sides.
static double timed(QQmlEngine &engine, const QString &script)
{
    QElapsedTimer timer;
    timer.start();
    const QJSValue result = engine.evaluate(script);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (result.isError() || result.toInt() != 133693440)
        std::fprintf(stderr, "unexpected result: %s\n", qPrintable(result.toString()));
    return seconds;
}

// The same text in both programs: a repeated line of ASCII, Latin-1 and CJK characters.
static const char textLine[] = "Ombrix bytes \u00e9\u00e8\u00fc \u4e2d\u6587 0123456789\n";

// Repeats the line and cuts it to the same number of characters as main does. Only encode and
// decode lie between the two clock readings, so Python's start and the building of the text do not
// count. A failed assert ends the script with a nonzero exit code, which main reports as a failed
// peer.
static const char peerScript[] = R"(
import sys, time
line = sys.argv[1]
count = int(sys.argv[2])
text = (line * (count // len(line) + 1))[:count]
start = time.perf_counter()
data = text.encode("utf-8")
back = data.decode("utf-8")
elapsed = time.perf_counter() - start
assert back == text
print(elapsed)
)";

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The pattern yields text for warnings only, so messages of other levels print nothing between
    // the results.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));

    // 1 MiB written and read byte by byte.
    QQmlEngine engine;
    // The object must live on the heap without a parent, because newQObject below hands its
    // ownership to the JavaScript engine.
    auto *buffer = new BinaryData;
    // The scripts index 0 to 1048575, so the buffer gets its full size before they run.
    buffer->setSize(1 << 20);
    engine.globalObject().setProperty(QStringLiteral("buffer"), engine.newQObject(buffer));
    // The mask on reading maps a byte to 0 to 255 even if it comes back as a negative number: -1 &
    // 0xff is 255. Without it the sum could differ from the array's.
    const double ours = timed(engine, QStringLiteral(
        "(function() { var n = 1 << 20, sum = 0;"
        "  for (var i = 0; i < n; ++i) buffer.setDataAt(i, i & 0xff);"
        "  for (var j = 0; j < n; ++j) sum += buffer.dataAt(j) & 0xff;"
        "  return sum; })()"));
    const double typed = timed(engine, QStringLiteral(
        "(function() { var n = 1 << 20, sum = 0, a = new Uint8Array(n);"
        "  for (var i = 0; i < n; ++i) a[i] = i & 0xff;"
        "  for (var j = 0; j < n; ++j) sum += a[j];"
        "  return sum; })()"));
    std::printf("binarydata bytes: 1 MiB setDataAt/dataAt %.3f s, Uint8Array %.3f s, ratio %.1f (goal <= 20)\n",
                ours, typed, ours / typed);

    // 8 MiB of text to UTF-8 bytes and back.
    const int count = 8 << 20;
    const QString line = QString::fromUtf8(textLine);
    QString text;
    text.reserve(count);
    // The line has 31 UTF-16 units, so 270601 copies give 8388631, and the truncation takes off
    // the last 23. None of its characters needs a surrogate pair, so Python counts the same
    // length.
    while (text.size() < count)
        text += line;
    text.truncate(count);
    // Read after the text is built, so that its own memory is not counted as growth.
    const long before = peakRssKb();
    BinaryData data;
    QElapsedTimer timer;
    timer.start();
    data.setStringData(text);
    const QString back = data.stringData();
    const double textSeconds = timer.nsecsElapsed() / 1e9;
    const long peakKb = peakRssKb() - before;
    if (back != text)
        std::fprintf(stderr, "text changed on the way\n");
    // A QString holds two bytes per unit, so the text takes 16777216 bytes. A growth of 32768 kB
    // would print as 2.00 times the text.
    const double textBytes = text.size() * 2.0;

    QProcess peer;
    peer.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
               {QStringLiteral("-c"), QString::fromLatin1(peerScript), line, QString::number(count)});
    // Ten minutes is the limit. Python's stderr is kept by the process object, so it can be shown
    // here when the script fails.
    if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
        std::fprintf(stderr, "peer failed: %s\n", peer.readAllStandardError().constData());
        return 1;
    }
    const double python = peer.readAllStandardOutput().trimmed().toDouble();
    std::printf("binarydata text: 8 Mi characters setStringData/stringData %.3f s, Python %.3f s, ratio %.2f (goal <= 2); "
                "peak growth %.2f x the text (goal <= 3)\n",
                textSeconds, python, textSeconds / python, peakKb * 1024.0 / textBytes);
    return 0;
}
