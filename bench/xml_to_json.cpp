// XML to JSON-like maps on a generated 10 MB document, against Python's ElementTree building
// maps of the same shape, in the same run. Each side runs in its own process with the text
// already in memory; both report time and peak RSS.
#include "xmlutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The kernel reports a high-water mark that never falls, so a fair figure for one conversion needs
// a process of its own.
static long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Attributes, namespace prefixes, repeated children, comments, CDATA and entities.
static QByteArray generate(qint64 targetSize)
{
    QByteArray xml;
    // The size is tested only before each item, so the last item and the closing tag can pass the
    // target; the extra 4096 bytes leave room for them.
    xml.reserve(int(targetSize + 4096));
    // The internal DTD declares the entities co and year, which the items use, so a parser must
    // expand them itself.
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE catalog [<!ENTITY co \"Velmora Example Company\"><!ENTITY year \"2026\">]>\n"
           "<catalog xmlns:dc=\"urn:example:dc\" xmlns:x=\"urn:example:x\" version=\"3\">\n"
           "  <!-- generated catalogue -->\n";
    const char *tags[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
    for (int i = 0; xml.size() < targetSize; ++i) {
        xml += "  <item id=\"i" + QByteArray::number(i) + "\" dc:type=\"record\" x:flag=\""
               + (i % 2 ? "yes" : "no") + "\">\n";
        xml += "    <dc:title>Item " + QByteArray::number(i) + " &amp; more</dc:title>\n";
        xml += "    <dc:creator>&co;</dc:creator>\n";
        // Gives one to four tag children, so both single and repeated elements occur. Item 6 gets
        // three: beta, gamma, delta.
        for (int t = 0; t < 1 + i % 4; ++t)
            xml += QByteArray("    <tag>") + tags[(i + t) % 5] + "</tag>\n";
        xml += "    <price currency=\"EUR\" x:net=\"" + QByteArray::number(i % 90 + 10) + ".00\">"
               + QByteArray::number(i % 100 + 12) + ".50</price>\n";
        if (i % 3 == 0)
            xml += "    <!-- note " + QByteArray::number(i) + " -->\n";
        // Inside CDATA the <b> marks are plain text and must not turn into child elements.
        xml += "    <description><![CDATA[Some <b>bold</b> text for item " + QByteArray::number(i)
               + "]]></description>\n";
        xml += "    <rights>&#169; &year; &co;</rights>\n";
        xml += "    <empty/>\n";
        xml += "  </item>\n";
    }
    xml += "</catalog>\n";
    return xml;
}

static int runOurs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    // Reading and decoding finish before the timer starts, so only the conversion is timed.
    const QString text = QString::fromUtf8(file.readAll());
    file.close();

    QElapsedTimer timer;
    timer.start();
    const QVariantMap map = XmlUtility::toVariantMap(text);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Repeated item children should arrive as a list; an empty one means the conversion failed,
    // and exit code 3 makes the parent reject the run.
    if (map.value(QStringLiteral("item")).toList().isEmpty())
        return 3;
    // runChild reads these two numbers in this order: seconds, then peak memory.
    std::printf("%.6f %ld\n", seconds, peakRssKb());
    return 0;
}

static bool runChild(const QString &program, const QStringList &arguments, double *seconds, long *rssKb)
{
    QProcess process;
    // Errors go straight to the console, which leaves standard output holding nothing but the two
    // numbers.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return false;
    QString output = QString::fromUtf8(process.readAllStandardOutput());
    QTextStream stream(&output);
    stream >> *seconds >> *rssKb;
    // A missing or malformed number changes the stream status, so a child that exits with 0 but
    // prints something else still counts as failed.
    return stream.status() == QTextStream::Ok;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const QStringList args = app.arguments();
    // The program starts itself again with --ours and the file path. This test comes before the
    // document is generated, so the child neither rewrites the file nor carries the generator's
    // memory in its peak.
    if (args.size() == 3 && args.at(1) == QLatin1String("--ours"))
        return runOurs(args.at(2));

    // The inner block closes the file before any child starts, so all buffered bytes are on disk
    // when they read it.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("xml_to_json.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(generate(10 * 1024 * 1024)) < 0) {
            std::printf("xml_to_json: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString python = qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3"));

    double ours = 0, peer = 0;
    long oursRss = 0, peerRss = 0;
    // The two sides run one after the other and do not compete for the processor; if ours fails,
    // the peer is not started.
    if (!runChild(app.applicationFilePath(), {QStringLiteral("--ours"), path}, &ours, &oursRss)
        || !runChild(python, {QStringLiteral(OMBRIX_BENCH_SOURCE_DIR "/xml_to_json.py"), path}, &peer, &peerRss)) {
        std::printf("xml_to_json: a side failed\n");
        QFile::remove(path);
        return 1;
    }
    // The children have exited by now, so nothing still needs the document.
    QFile::remove(path);
    std::printf("xml_to_json: 10 MB ours %.3fs peer %.3fs ratio %.2f (goal <= 0.5)\n", ours, peer, ours / peer);
    std::printf("xml_to_json: peak RSS ours %ld KiB peer %ld KiB ratio %.2f (goal <= 1.0)\n", oursRss, peerRss,
                double(oursRss) / double(peerRss));
    return 0;
}
