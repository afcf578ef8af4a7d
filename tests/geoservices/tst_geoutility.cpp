// The geo provider's file and JSON helpers on the real file system.
#include "utility.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace {

// A message handler is a plain function without a context argument, so the lines are gathered in a
// global, each as "type: text".
QStringList g_messages;

void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Indexed by QtMsgType, where info has the value 4 and so comes after fatal.
    static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
    // Signatures as clang writes them; GCC leaves out the space before "&".
    QString line = text;
    // Turns "readFile(const QString&, int)" into "readFile(const QString &, int)" and leaves a
    // line alone that has the space already. The pattern is anchored at the start, so it changes
    // one "&" per line, which is enough for signatures with a single reference.
    line.replace(QRegularExpression(QStringLiteral("^(.*?\\(.*?)(?<! )&([,)])")), QStringLiteral("\\1 &\\2"));
    g_messages << QString::fromLatin1(names[type]) + QLatin1String(": ") + line;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give empty bytes, so a caller that must tell them apart has
// to check more.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestGeoUtility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readFile_data();
    void readFile();
    void readNotRegular_data();
    void readNotRegular();
    void readLargeFile();
    void boundedRead();
    void parseJson_data();
    void parseJson();
    void jsonRoundTrip();
    void writeFile();
    void fullDisk();

private:
    // The one message logged since init(), or a failure text naming what was logged.
    QString onlyMessage() const;
    // One folder serves the whole run. Files made by one test are still there for the next, so
    // names must not clash by accident.
    QTemporaryDir m_dir;
    QtMessageHandler m_previous = nullptr;
};

// Runs before each data row, but after the _data function has built the table, so what that
// function logs is not recorded.
void TestGeoUtility::init()
{
    g_messages.clear();
    m_previous = qInstallMessageHandler(recordMessage);
}

// Qt Test calls this after a failed test too, so the recording handler does not stay installed.
void TestGeoUtility::cleanup()
{
    qInstallMessageHandler(m_previous);
}

// With any other count the result holds all recorded lines, so a failed comparison prints them.
QString TestGeoUtility::onlyMessage() const
{
    return g_messages.size() == 1 ? g_messages.first()
                                  : QStringLiteral("%1 messages: %2").arg(g_messages.size()).arg(g_messages.join('|'));
}

void TestGeoUtility::readFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("message");

    const QString ten = m_dir.filePath("ten.bin");
    QVERIFY(writeBytes(ten, "0123456789"));
    const QString link = m_dir.filePath("ten-link.bin");
    QFile::link(ten, link);
    QVERIFY(writeBytes(m_dir.filePath("empty.bin"), QByteArray()));
    const QString config = QStringLiteral(":/Velmora/config.json");
    QFile resource(config);
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray resourceBytes = resource.readAll();

    // The number at the end is the count that was asked for, not the size of the file.
    const QString shortRead = QStringLiteral("critical: static QByteArray Utility::readFile(const QString &, int) "
                                             "Error reading: \"%1\" 20");
    QTest::newRow("first bytes") << ten << 4 << QByteArray("0123") << QString();
    QTest::newRow("exact count") << ten << 10 << QByteArray("0123456789") << QString();
    // A negative count asks for the whole file.
    QTest::newRow("whole file") << ten << -1 << QByteArray("0123456789") << QString();
    QTest::newRow("nothing asked") << ten << 0 << QByteArray() << QString();
    // Asking for 20 bytes of a 10-byte file is an error: the result is empty, not the 10 bytes
    // there are.
    QTest::newRow("short file") << ten << 20 << QByteArray() << shortRead.arg(ten);
    QTest::newRow("link followed") << link << -1 << QByteArray("0123456789") << QString();
    QTest::newRow("empty file") << m_dir.filePath("empty.bin") << -1 << QByteArray() << QString();
    // A missing file is an ordinary case and stays silent, unlike a path that exists but is no
    // regular file.
    QTest::newRow("missing file: no line") << m_dir.filePath("missing.json") << -1 << QByteArray() << QString();
    QTest::newRow("resource") << config << -1 << resourceBytes << QString();
    // Compared with the resource's own bytes, so the row holds whatever the config contains.
    QTest::newRow("resource, first bytes") << config << 1 << resourceBytes.left(1) << QString();
}

void TestGeoUtility::readFile()
{
    QFETCH(QString, path);
    QFETCH(int, maxSize);
    QFETCH(QByteArray, expected);
    QFETCH(QString, message);

    const QByteArray bytes = Utility::readFile(path, maxSize);
    QCOMPARE(bytes, expected);
    if (message.isEmpty())
        QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('|')));
    else
        QCOMPARE(onlyMessage(), message);
}

void TestGeoUtility::readNotRegular_data()
{
    QTest::addColumn<QString>("path");

    const QString fifo = m_dir.filePath("queue.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoLink = m_dir.filePath("fifo-link");
    QFile::link(fifo, fifoLink);
    QDir(m_dir.path()).mkdir("folder");

    QTest::newRow("FIFO without a writer") << fifo;
    QTest::newRow("link to a FIFO") << fifoLink;
    // Reading this device to its end would never finish, so it must be refused by its kind and not
    // by its size.
    QTest::newRow("device without an end") << QStringLiteral("/dev/zero");
    QTest::newRow("folder") << m_dir.filePath("folder");
}

void TestGeoUtility::readNotRegular()
{
    QFETCH(QString, path);

    QElapsedTimer timer;
    timer.start();
    // Both ways of reading are tried, as even a small count must not open such a path and wait on
    // it.
    QCOMPARE(Utility::readFile(path, -1), QByteArray());
    QCOMPARE(Utility::readFile(path, 4), QByteArray());
    // The bound is generous; it tells a refusal from an open that waits for some time.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(g_messages.size(), 2);
    for (const QString &line : qAsConst(g_messages))
        QCOMPARE(line, "critical: static QByteArray Utility::readFile(const QString &, int) Error opening: \"" + path + '"');
    g_messages.clear();
    QCOMPARE(Utility::readJson(path), QVariantMap());
    // One line comes from the failed read. Parsing the empty bytes that result adds none.
    QCOMPARE(g_messages.size(), 1);
}

void TestGeoUtility::readLargeFile()
{
    // A sparse file one byte past what a 32-bit count holds: its first bytes are readable, the
    // whole file is refused instead of being read with a wrapped count.
    const QString path = m_dir.filePath("large.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("head") == 4);
    // Sets the size to 2147483648 without writing data, so the file takes hardly any disk space.
    // The cast comes before the addition because adding 1 to the largest int would overflow.
    QVERIFY(file.resize(qint64(std::numeric_limits<int>::max()) + 1));
    file.close();

    QCOMPARE(Utility::readFile(path, 4), QByteArray("head"));
    QVERIFY(g_messages.isEmpty());
    QCOMPARE(Utility::readFile(path, -1), QByteArray());
    // For a whole-file read the number in the message is the file's size.
    QCOMPARE(onlyMessage(), "critical: static QByteArray Utility::readFile(const QString &, int) Error reading: \""
                                + path + "\" 2147483648");
}

// The test sets no limit itself. The environment variable says that the caller has, and without it
// the test is skipped.
void TestGeoUtility::boundedRead()
{
    // Under a 1 GiB address-space limit a buffer of the asked count (2 GiB) cannot be reserved:
    // the read must size it by the file.
    if (qEnvironmentVariableIntValue("OMBRIX_VMEM_LIMITED") != 1)
        QSKIP("runs under an address-space limit only");
    const QString path = m_dir.filePath("small.bin");
    QVERIFY(writeBytes(path, "0123456789"));

    // The file has 10 bytes, so this ends as a short read, with the asked count 2147483647 in the
    // message.
    QCOMPARE(Utility::readFile(path, std::numeric_limits<int>::max()), QByteArray());
    QVERIFY2(onlyMessage().endsWith("Error reading: \"" + path + "\" 2147483647"), qPrintable(onlyMessage()));
    QCOMPARE(Utility::readFile(path, 10), QByteArray("0123456789"));
}

void TestGeoUtility::parseJson_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QString>("message");

    // JSON numbers arrive as doubles, hence 1.0 for the 1 in the text.
    QTest::newRow("nested object") << QByteArray(R"({"a": {"b": 1}})")
                                   << QVariantMap{{"a", QVariantMap{{"b", 1.0}}}} << QString();
    QTest::newRow("empty object") << QByteArray("{}") << QVariantMap() << QString();
    QTest::newRow("empty bytes: no line") << QByteArray() << QVariantMap() << QString();
    // A valid document that is no object: error code 0.
    QTest::newRow("array") << QByteArray("[1, 2]") << QVariantMap() << QStringLiteral("Error 0 Offset 0 \"no error occurred\"");
    // The text is 10 bytes long, so the error is placed at its very end.
    QTest::newRow("truncated object") << QByteArray(R"({"a": [1, )") << QVariantMap()
                                      << QStringLiteral("Error 3 Offset 10 \"unterminated array\"");
    // Counted from 0, the unexpected 1 is byte 5, and the reported offset 6 lies just after it.
    QTest::newRow("syntax error") << QByteArray(R"({"a" 1})") << QVariantMap()
                                  << QStringLiteral("Error 2 Offset 6 \"missing name separator\"");
}

void TestGeoUtility::parseJson()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariantMap, expected);
    QFETCH(QString, message);

    QCOMPARE(Utility::parseJson(bytes), expected);
    // The expected map is converted, so one column serves both parsers, and an empty map stands
    // for an empty object.
    QCOMPARE(Utility::parseJsonObject(bytes), QJsonObject::fromVariantMap(expected));
    if (message.isEmpty()) {
        QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('|')));
        return;
    }
    // Each of the two parsers logs one line under its own signature, in the order they were
    // called.
    QCOMPARE(g_messages.size(), 2);
    QCOMPARE(g_messages.at(0), "debug: static QVariantMap Utility::parseJson(const QByteArray &) " + message);
    QCOMPARE(g_messages.at(1), "debug: static QJsonObject Utility::parseJsonObject(const QByteArray &) " + message);
}

void TestGeoUtility::jsonRoundTrip()
{
    const QString path = m_dir.filePath("cacheinfo.json");
    // Template URLs serve as keys here, so their markers must come back unchanged. The list adds a
    // number, a string and a null.
    const QJsonObject object{{"version", 1},
                             {"mapIds", QJsonObject{{"http://127.0.0.1/a/${z}/${x}/${y}.png", 10000}, {"b", 5}}},
                             {"list", QJsonArray{1, "two", QJsonValue::Null}}};
    QVERIFY(Utility::writeJsonObject(path, object));
    QCOMPARE(Utility::readJsonObject(path), object);
    const QByteArray text = fileBytes(path);
    // The text is written indented by four spaces per level, which keeps the file readable by
    // people.
    QVERIFY2(text.contains("\n    \"mapIds\": {\n        \""), text.constData());

    const QVariantMap map{{"name", "Streets"}, {"zoom", 3.5}, {"nested", QVariantMap{{"on", true}}}};
    QVERIFY(Utility::writeJson(path, map));
    QCOMPARE(Utility::readJson(path), map);
    QVERIFY(fileBytes(path).contains("\n    \"nested\": {\n        \"on\": true\n    }"));
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('|')));
}

void TestGeoUtility::writeFile()
{
    const QString path = m_dir.filePath("data.bin");
    QVERIFY(Utility::writeFile(path, "first and longer"));
    // The second text is shorter on purpose: without truncation the file would read "secondand
    // longer".
    QVERIFY(Utility::writeFile(path, "second"));
    QCOMPARE(fileBytes(path), QByteArray("second"));
    // Writing no bytes is a success and leaves an empty file.
    QVERIFY(Utility::writeFile(path, QByteArray()));
    QCOMPARE(QFileInfo(path).size(), 0);

    // Written through a link: the link stays and its target gets the bytes.
    const QString link = m_dir.filePath("data-link.bin");
    QVERIFY(QFile::link(path, link));
    QVERIFY(Utility::writeFile(link, "through"));
    // Replacing the file at the given path would turn the link into a regular file and leave the
    // target with its old bytes.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(path), QByteArray("through"));

    // No folder to write in: false without a line.
    QVERIFY(!Utility::writeFile(m_dir.filePath("missing/data.bin"), "x"));
    QVERIFY(!Utility::writeJson(m_dir.filePath("missing/data.json"), {{"a", 1}}));
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('|')));
}

void TestGeoUtility::fullDisk()
{
    // Under a 1 MiB file-size limit: a registry that does not fit fails and keeps the old one.
    if (qEnvironmentVariableIntValue("OMBRIX_FSIZE_LIMITED") != 1)
        QSKIP("runs under a file-size limit only");
    const QString path = m_dir.filePath("cacheinfo.json");
    const QJsonObject old{{"version", 1}, {"mapIds", QJsonObject{{"http://127.0.0.1/a", 10000}}}};
    QVERIFY(Utility::writeJsonObject(path, old));
    const QByteArray oldBytes = fileBytes(path);

    // Each key has at least 44 characters, so 40000 of them come to over 1.7 million bytes, well
    // past the limit of 1048576.
    QJsonObject ids;
    for (int i = 0; i < 40000; ++i)
        ids.insert(QStringLiteral("http://127.0.0.1/source/%1/${z}/${x}/${y}.png").arg(i), 10000 + i);
    QVERIFY(!Utility::writeJsonObject(path, {{"version", 1}, {"mapIds", ids}}));
    // Compared byte by byte first, then parsed, so neither a cut-off file nor a changed one
    // passes.
    QCOMPARE(fileBytes(path), oldBytes);
    QCOMPARE(Utility::readJsonObject(path), old);
    // No partly written helper file may stay behind. The folder must hold no files of other tests
    // either, so this function has to be run by itself.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"cacheinfo.json"});
    // The failure is logged once, as a warning that names the final path.
    QVERIFY2(g_messages.size() == 1 && g_messages.first().startsWith("warning: ")
                 && g_messages.first().contains("Write failed: \"" + path + '"'),
             qPrintable(g_messages.join('|')));
}

QTEST_GUILESS_MAIN(TestGeoUtility)
#include "tst_geoutility.moc"
