// AppPackage downloading and installing a 200 MB app (2,000 entries, half random, half text) from
// the test portal, in a small host process, against curl -s -o plus unzip -q -o of the same
// archive. Prints times, the ratio (ours / peer) and the host's peak memory.
//   apppackage [MiB]            the benchmark
//   apppackage host <portal>    the host: installs item "bench0001" and prints its peak RSS
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

// Dropping the messages keeps log output out of both timings and off the terminal, where the
// results are printed.
static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// On Linux ru_maxrss is in kilobytes and is a high-water mark: it never falls during the life of
// the process. The install therefore gets a process of its own, so the benchmark's memory does not
// count.
static long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs a program to its end with no time limit. Without output the child writes straight to this
// process's own stdout and stderr. With output its stdout is collected, and it is handed over on
// failure too, so main can print what a failed host said. A program that cannot be started makes
// waitForFinished return false.
static bool run(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process.start(program, args);
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

static int host(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Here the folder is the one QML imports its types from, not the data folder of the same name
    // in main. The encoded URL form turns spaces and quotes in the path into percent codes, so
    // they cannot end the QML string early.
    const QByteArray portalFolder = QUrl::fromLocalFile(qEnvironmentVariable("OMBRIX_SOURCE_DIR")
                                                        + QStringLiteral("/tests/apps/qml")).toEncoded();
    component.setData("import QtQml 2.15\nimport Velmora.Ombrix 1.0\nimport \"" + portalFolder + "\"\n"
                      "Portal { id: root\n"
                      "  portalUrl: \"" + QByteArray(argv[2]) + "\"\n"
                      "  token: \"t\"\n"
                      "  property AppInfo info: AppInfo { itemId: \"bench0001\" }\n"
                      "  property AppPackage pkg: AppPackage { portal: root; appInfo: root.info }\n"
                      "}\n", QUrl());
    QScopedPointer<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // The package is reached through the meta-object system only: properties, signal and method go
    // by name, so a renamed one shows up at run time and not when compiling.
    QObject *package = root->property("pkg").value<QObject *>();
    QObject::connect(package, SIGNAL(statusChanged()), &app, SLOT(quit()));
    QMetaObject::invokeMethod(package, "download");
    // Each status change quits the event loop, and the loop is entered again while the status is
    // still 2. Testing before the first exec also covers a download that has ended inside the call
    // above, when a quit would have come too early to stop anything.
    while (package->property("status").toInt() == 2)
        app.exec();
    const QObject *error = package->property("error").value<QObject *>();
    // The fields are status, peak RSS in kB, message and details, split by single spaces. main
    // reads the second one by position, so nothing may be put in front of it.
    std::printf("%d %ld %s %s\n", package->property("status").toInt(), peakRssKb(),
                qPrintable(error->property("message").toString()), qPrintable(error->property("details").toString()));
    // Only status 1 counts as installed. Any other final status gives exit code 1, which makes run
    // return false in the parent.
    return package->property("status").toInt() == 1 ? 0 : 1;
}

// Writes items/bench0001 with item.json and data.zip below the given folder. For 200 MiB an entry
// has 209715200 / 2000 = 104857 bytes. Odd entries are random bytes stored as they are, even ones
// are text that gets deflated. The text draws 104857 / 6 = 17476 words of about 7.8 characters
// each with the space, so it comes out too long and is cut to size.
static const char *makeItem = R"(
import json, os, random, sys, zipfile
folder, mib = sys.argv[1], int(sys.argv[2])
item = os.path.join(folder, "items", "bench0001")
os.makedirs(item, exist_ok=True)
with open(os.path.join(item, "item.json"), "w") as out:
    json.dump({"id": "bench0001", "title": "Bench", "type": "Native Application", "modified": 1700000000123,
               "thumbnail": ""}, out)
size = mib * 1024 * 1024 // 2000
rng = random.Random(3)
words = [("word%d" % i) for i in range(500)]
with zipfile.ZipFile(os.path.join(item, "data.zip"), "w", zipfile.ZIP_DEFLATED, compresslevel=6) as zf:
    zf.writestr("appinfo.json", json.dumps({"title": "Bench"}))
    for i in range(2000):
        if i % 2:
            zf.writestr("random/r%04d.bin" % i, os.urandom(size), zipfile.ZIP_STORED)
        else:
            text = " ".join(rng.choice(words) for _ in range(size // 6))
            zf.writestr("text/t%04d.txt" % i, text[:size])
)";

int main(int argc, char **argv)
{
    // This must come before the QCoreApplication below: a process may hold one application object,
    // and host makes a QGuiApplication.
    if (argc >= 3 && qstrcmp(argv[1], "host") == 0)
        return host(argc, argv);

    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const int mib = argc > 1 ? atoi(argv[1]) : 200;
    QTemporaryDir temp;
    const QString python = qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3"));
    const QString portalFolder = temp.filePath("portal");
    if (!run(python, {QStringLiteral("-c"), QString::fromUtf8(makeItem), portalFolder, QString::number(mib)}))
        return 1;

    // Only stderr is forwarded. The server's stdout stays with this process, because its first
    // line carries the port.
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(python, {qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/apps/portalserver.py"),
                          QStringLiteral("serve"), portalFolder});
    if (!server.waitForReadyRead(10000))
        return 1;
    // The first five characters of the line are skipped and what remains is used as the port
    // number.
    const QString portal = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(server.readLine().trimmed().mid(5));
    const QString dataUrl = portal + QStringLiteral("/sharing/rest/content/items/bench0001/data");
    // This folder is deleted before each round, so that the host installs from scratch and never
    // over an earlier result. It lies outside the temporary folder and is not removed after the
    // last round.
    const QString apps = QDir::homePath() + QStringLiteral("/Velmora/Zintara/Apps/bench0001");

    // Alternating runs, best of three each.
    double ours = 1e9;
    double peer = 1e9;
    long rss = 0;
    for (int round = 0; round < 3; ++round) {
        const QString out = temp.filePath("peer");
        // Clearing old files happens before the clock starts, here and for the host below, so
        // neither side pays for deletions.
        QDir(out).removeRecursively();
        QElapsedTimer timer;
        timer.start();
        // The -d option makes curl send a POST with the token as form data. The two programs run
        // one after the other inside the same timing, since the package downloads and unpacks as
        // well, and unzip is skipped when curl fails.
        if (!run(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), temp.filePath("peer.zip"),
                                          QStringLiteral("-d"), QStringLiteral("token=t"), dataUrl})
            || !run(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), temp.filePath("peer.zip"),
                                              QStringLiteral("-d"), out})) {
            std::fprintf(stderr, "curl or unzip failed\n");
            return 1;
        }
        peer = qMin(peer, timer.nsecsElapsed() / 1e9);
        QFile::remove(temp.filePath("peer.zip"));
        QDir(out).removeRecursively();

        QDir(apps).removeRecursively();
        QByteArray output;
        // The host's time includes starting the process and loading QML, just as the peer's
        // includes starting curl and unzip.
        timer.restart();
        if (!run(QCoreApplication::applicationFilePath(), {QStringLiteral("host"), portal}, &output)) {
            std::fprintf(stderr, "host failed: %s\n", output.constData());
            return 1;
        }
        ours = qMin(ours, timer.nsecsElapsed() / 1e9);
        // An output of "1 90112" followed by empty texts gives 90112 here, printed below as 90112
        // / 1024 = 88 MB. The largest of the three rounds is kept, whereas for time it is the
        // smallest.
        rss = qMax(rss, output.trimmed().split(' ').value(1).toLong());
    }
    // Closing the channel gives the server end of file on its stdin. It then has five seconds to
    // end before the QProcess destructor kills it.
    server.closeWriteChannel();
    server.waitForFinished(5000);
    // The goals are for the reader only: missing one does not change the exit code.
    std::printf("AppPackage, %d MiB in 2,000 entries: ours %.2f s, curl + unzip %.2f s, ratio %.2f (goal <= 1.3)\n",
                mib, ours, peer, ours / peer);
    std::printf("peak RSS of the host: %ld MB (goal < 100 MB)\n", rss / 1024);
    return 0;
}
