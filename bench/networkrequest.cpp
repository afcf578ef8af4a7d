// NetworkRequest against its peers on one local server: a 1 GiB download to a file against
// `curl -s -o`, and 100 MiB of text into memory and 200 parallel GETs against QML's
// XMLHttpRequest in the same engine. Both sides read each body as text once; for the 100 MiB
// case each side's time and peak memory growth are given.
#include "testpeers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

#include <algorithm>
#include <cstdio>

// Only debug messages are dropped; warnings and errors, among them those of the QML engine, still
// reach stderr.
static void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Each function ends by calling callback(milliseconds, error), where the error is a code for the
// file download and a count of failed requests for the other two. The inner function in each loop
// gives every request its own variable, since a var belongs to the whole function and all handlers
// would otherwise see the last request. In the memory functions size is a path added to base, and
// reading responseText.length makes each side really produce its text.
static const char *kQml = R"(
import QtQml 2.15
import Velmora.Ombrix 1.0
QtObject {
    id: root
    property string base
    property var done: ({})
    property Component requestComponent: Component { NetworkRequest {} }

    function oursToFile(path, size, callback) {
        var r = requestComponent.createObject(root, { url: base + "/big/" + size, responsePath: path });
        var t = Date.now();
        r.readyStateChanged.connect(function () {
            if (r.readyState === 4) { callback(Date.now() - t, r.errorCode); r.destroy(); }
        });
        r.send();
    }
    function oursMemory(n, size, callback) {
        var left = n, t = Date.now(), failed = 0;
        for (var i = 0; i < n; ++i) {
            (function () {
                var r = requestComponent.createObject(root, { url: base + size, responseType: "text" });
                r.readyStateChanged.connect(function () {
                    if (r.readyState === 4) {
                        failed += r.errorCode !== 0 ? 1 : 0;
                        var keep = r.responseText.length;
                        r.destroy();
                        if (--left === 0) callback(Date.now() - t, failed);
                    }
                });
                r.send();
            })();
        }
    }
    function xhrMemory(n, size, callback) {
        var left = n, t = Date.now(), failed = 0;
        for (var i = 0; i < n; ++i) {
            (function () {
                var x = new XMLHttpRequest();
                x.onreadystatechange = function () {
                    if (x.readyState === XMLHttpRequest.DONE) {
                        failed += x.status !== 200 ? 1 : 0;
                        var keep = x.responseText.length;
                        if (--left === 0) callback(Date.now() - t, failed);
                    }
                };
                x.open("GET", base + size);
                x.send();
            })();
        }
    }
}
)";

// Resident memory in MB: "VmRSS" now or "VmHWM", the peak since the last resetPeak().
static double rssMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The field is passed with its colon, which is cut off with the name. "VmRSS:   20480 kB"
        // leaves "20480 kB", and its first word over 1024 gives 20.0. A missing field or file
        // gives -1.
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// On Linux, writing 5 to clear_refs sets VmHWM back to the present resident size. If the file
// cannot be opened the peak stays that of the whole process so far.
static void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPeers peers;
    // The peers switch every category to debug for the tests; a benchmark logs nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qInstallMessageHandler(quiet);
    qInstallMessageHandler(quiet);
    if (!peers.start(false)) {
        std::fprintf(stderr, "cannot start the local server\n");
        return 1;
    }

    // Declared before the component and the root object, so it is destroyed after both of them.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kQml, QUrl(QStringLiteral("bench.qml")));
    QScopedPointer<QObject> root(component.create());
    // create() gives null when the QML text has an error; the component then holds the message.
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // The QML functions put base before each path, so it must be set before the first call.
    root->setProperty("base", peers.http());

    // Calls one of the QML functions and runs the event loop until its callback reports.
    auto wait = [&](const char *method, const QVariantList &args) {
        // The callback is a JavaScript closure that writes its two arguments into the object s.
        // The C++ side holds the same object and sees done turn true.
        QJSValue store = engine.evaluate(QStringLiteral(
            "(function () { var s = { done: false }; s.cb = function (ms, e) { s.ms = ms; s.err = e; s.done = true; };"
            " return s; })()"));
        const QJSValue self = engine.toScriptValue(root.data());
        QJSValueList jsArgs;
        for (const QVariant &a : args)
            jsArgs << engine.toScriptValue(a);
        // Goes last because each QML function takes its callback as the last parameter: {1, path}
        // becomes (1, path, callback).
        jsArgs << store.property(QStringLiteral("cb"));
        self.property(QString::fromLatin1(method)).callWithInstance(self, jsArgs);
        // The requests finish through events on this thread, so the loop must keep running them;
        // WaitForMoreEvents sleeps in between instead of spinning. There is no time limit, so a
        // method called here has to report failures through its callback as well.
        while (!store.property(QStringLiteral("done")).toBool())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return QVariantList{store.property(QStringLiteral("ms")).toNumber(), store.property(QStringLiteral("err")).toInt()};
    };

    // 2^30 = 1,073,741,824 bytes. A JavaScript number holds it exactly, so the QML side asks for
    // the same path as bigUrl.
    const qint64 gib = qint64(1) << 30;
    const QString bigUrl = peers.http() + QStringLiteral("/big/") + QString::number(gib);
    auto curl = [&]() {
        // Each run starts without an old output file, so that curl does not spend time truncating
        // one.
        QFile::remove(peers.folder() + QStringLiteral("/curl.bin"));
        QElapsedTimer timer;
        timer.start();
        const int rc = QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"),
                                                                  peers.folder() + QStringLiteral("/curl.bin"), bigUrl});
        // -1 marks a failed run, so a negative time in the output means that curl did not succeed.
        // The time includes starting the process.
        return rc == 0 ? double(timer.elapsed()) : -1.0;
    };
    // A first, uncounted run warms the server's page cache for both sides.
    curl();
    QFile::remove(peers.folder() + QStringLiteral("/curl.bin"));
    const double rssBefore = peers.peakRssMb();
    const QVariantList ours = wait("oursToFile", {peers.folder() + QStringLiteral("/download.bin"), gib});
    // Read before curl runs again, so that the growth belongs to our download alone.
    const double rssGrowth = peers.peakRssMb() - rssBefore;
    const double curlMs = curl();
    std::printf("1 GiB to a file: ours %.0f ms (error %d), curl -s -o %.0f ms, ratio %.2f, peak RSS growth %.1f MB\n",
                ours.at(0).toDouble(), ours.at(1).toInt(), curlMs, ours.at(0).toDouble() / curlMs, rssGrowth);

    // Text, not zeros: our text ends at the first NUL, the peer's does not.
    const QString hundred = QStringLiteral("/text/") + QString::number(100 * 1024 * 1024);
    // Alternating rounds; the best time and the lowest peak of each side count.
    auto measure = [&](const char *method, double &ms, double &mb) {
        // Collects what the round before left in the JavaScript heap, such as the 100 MiB text of
        // the other side, so that it does not raise this round's base.
        engine.collectGarbage();
        QCoreApplication::processEvents();
        // The base is the present size, and the peak is then lowered to it. With a base of 150 MB
        // and a peak of 370 MB the growth is 220 MB, whatever earlier rounds reached.
        const double base = rssMb("VmRSS:");
        resetPeak();
        const QVariantList result = wait(method, {1, hundred});
        const double growth = rssMb("VmHWM:") - base;
        // A negative value means that nothing was measured yet, so the first round is taken as it
        // is; without the test, min() would keep the -1.
        ms = ms < 0 ? result.at(0).toDouble() : std::min(ms, result.at(0).toDouble());
        mb = mb < 0 ? growth : std::min(mb, growth);
    };
    double xhrMs = -1, xhrMb = -1, oursMs = -1, oursMb = -1;
    for (int round = 0; round < 3; ++round) {
        measure("xhrMemory", xhrMs, xhrMb);
        measure("oursMemory", oursMs, oursMb);
    }
    std::printf("100 MiB of text into memory, read as text: ours %.0f ms, XMLHttpRequest %.0f ms, ratio %.2f;"
                " peak RSS growth ours %.0f MB, XMLHttpRequest %.0f MB, ratio %.2f\n",
                oursMs, xhrMs, oursMs / xhrMs, oursMb, xhrMb, oursMb / xhrMb);

    const QString small = QStringLiteral("/echo");
    // All 200 requests are sent before the loop in wait() runs, so they are pending together. The
    // time runs until the last one is done.
    const QVariantList xhrMany = wait("xhrMemory", {200, small});
    const QVariantList oursMany = wait("oursMemory", {200, small});
    std::printf("200 parallel GETs: ours %.0f ms (%d failed), XMLHttpRequest %.0f ms (%d failed), ratio %.2f\n",
                oursMany.at(0).toDouble(), oursMany.at(1).toInt(), xhrMany.at(0).toDouble(), xhrMany.at(1).toInt(),
                oursMany.at(0).toDouble() / xhrMany.at(0).toDouble());
    std::printf("peak RSS %.1f MB\n", peers.peakRssMb());
    return 0;
}
