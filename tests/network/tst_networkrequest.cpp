#include "networkformdata.h"
#include "networkredaction.h"
#include "networkrequest.h"
#include "networkrequestheaders.h"
#include "testpeers.h"

#include "../common/messagecapture.h"

#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry under the folder, links shown with what they name and not followed.
QStringList tree(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        entries << path.mid(folder.size() + 1) + (info.isSymLink() ? " -> " + info.symLinkTarget() : QString());
    }
    entries.sort();
    return entries;
}

// The listing once name is in it too.
QStringList withEntry(QStringList entries, const QString &name)
{
    if (!entries.contains(name)) {
        entries << name;
        entries.sort();
    }
    return entries;
}

} // namespace

// Native uses of NetworkRequest: no manager, memory cap, destruction in flight, full disk, PUTs
// to local files that fail or go through links.
class TestNetworkRequest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noManager();
    void memoryCap();
    void destroyedInFlight();
    void fullDisk_data();
    void fullDisk();
    void putUnderSizeLimit_data();
    void putUnderSizeLimit();
    void putThroughLinks_data();
    void putThroughLinks();
    void putFailures_data();
    void putFailures();
    void putInPlace_data();
    void putInPlace();
    void putKeepsOwner_data();
    void putKeepsOwner();
    void encodeRestValue_data();
    void encodeRestValue();
    void defaultContentType();
    void redaction_data();
    void redaction();
    void redactionOfKnownUrl();
    void errorTextWithSpacedSecrets();

private:
    bool waitDone(NetworkRequest &request, int ms = 10000);
    // PUTs "new contents" to a local file: the error code, or -2 when the request never ends.
    int putText(const QString &path);
    void checkFailedPut(const QUrl &url, const QVariant &body, const QString &action, const QString &part, int code,
                        const QString &text, bool inPlace = false);
    TestPeers m_peers;
    QNetworkAccessManager m_manager;
};

void TestNetworkRequest::initTestCase()
{
    QVERIFY(m_peers.start(false));
}

bool TestNetworkRequest::waitDone(NetworkRequest &request, int ms)
{
    return QTest::qWaitFor([&request]() { return request.readyState() == NetworkRequest::ReadyStateComplete; }, ms);
}

int TestNetworkRequest::putText(const QString &path)
{
    NetworkRequest request;
    request.setNetworkAccessManager(&m_manager);
    request.setMethod("PUT");
    request.setUrl(QUrl::fromLocalFile(path));
    request.send(QString("new contents"));
    return waitDone(request) ? request.errorCode() : -2;
}

void TestNetworkRequest::noManager()
{
    MessageCapture capture;
    NetworkRequest request;
    request.setUrl(QUrl(m_peers.http() + "/echo"));
    request.send(QVariant());
    QCOMPARE(int(request.readyState()), 1);
    QCOMPARE(request.errorText(), QStringLiteral("UNEXPECTED"));
    QVERIFY(capture.contains("No network access manager"));
    request.setUser("someone");
    QCOMPARE(request.user(), QStringLiteral("someone"));
}

void TestNetworkRequest::memoryCap()
{
    const qint64 previous = NetworkRequest::responseMemoryLimit();
    NetworkRequest::setResponseMemoryLimit(1024 * 1024);
    NetworkRequest request;
    request.setNetworkAccessManager(&m_manager);
    QSignalSpy errors(&request, &NetworkRequest::error);
    request.setUrl(QUrl(m_peers.http() + "/zeros/4000000"));
    request.send(QVariant());
    QVERIFY(waitDone(request));
    NetworkRequest::setResponseMemoryLimit(previous);
    QCOMPARE(request.errorCode(), -1);
    QCOMPARE(request.errorText(), QStringLiteral("Response too large; set responsePath"));
    QCOMPARE(errors.count(), 1);
    QVERIFY(!request.response().isValid());
}

void TestNetworkRequest::destroyedInFlight()
{
    // An upload and a download still running when their request goes.
    QTemporaryDir dir;
    const QString path = dir.filePath("upload.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(8 * 1024 * 1024));
    f.close();
    for (const QString &route : {QStringLiteral("/echo"), QStringLiteral("/silent")}) {
        auto *request = new NetworkRequest;
        request->setNetworkAccessManager(&m_manager);
        request->setUrl(QUrl(m_peers.http() + route));
        request->setMethod("POST");
        request->send(QVariantMap{{"file", "@" + path}}, QVariantMap());
        QCOMPARE(int(request->readyState()), 2);
        QTest::qWait(50);
        delete request;
        QTest::qWait(100);
    }
    QTRY_VERIFY(m_manager.findChildren<QNetworkReply *>().isEmpty());
}

void TestNetworkRequest::fullDisk_data()
{
    // The limit is 1 MiB: a write fails mid-stream, or only the last few bytes do not fit.
    QTest::addColumn<int>("size");
    QTest::newRow("far past the limit") << 4000000;
    QTest::newRow("just past the limit") << 1024 * 1024 + 5;
}

void TestNetworkRequest::fullDisk()
{
    QFETCH(int, size);
    if (qEnvironmentVariableIntValue("OMBRIX_FSIZE_LIMITED") != 1)
        QSKIP("runs under a file-size limit only");
    QTemporaryDir dir;
    const QString target = dir.filePath("target.bin");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    NetworkRequest request;
    request.setNetworkAccessManager(&m_manager);
    QSignalSpy errors(&request, &NetworkRequest::error);
    request.setUrl(QUrl(m_peers.http() + "/zeros/" + QString::number(size)));
    request.setResponsePath(target);
    request.send(QVariant());
    QVERIFY(waitDone(request));
    QCOMPARE(request.errorCode(), -1);
    QCOMPARE(request.errorText(), "Cannot write " + target);
    QCOMPARE(errors.count(), 1);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.bin"});
}

// A PUT over an old file that fails: the error names what was asked for, the old file stays
// whole and nothing else is left in its folder. `text` holds the URL as %1 and its path as %2;
// `part` is the file of a multipart body. A target written in place loses its old content.
void TestNetworkRequest::checkFailedPut(const QUrl &url, const QVariant &body, const QString &action,
                                        const QString &part, int code, const QString &text, bool inPlace)
{
    const QString target = url.toLocalFile();
    const QString folder = QFileInfo(target).path();
    const QStringList before = tree(folder);
    NetworkRequest request;
    request.setNetworkAccessManager(&m_manager);
    QSignalSpy errors(&request, &NetworkRequest::error);
    request.setMethod("PUT");
    request.setUrl(url);
    connect(&request, &NetworkRequest::progressChanged, &request, [&request, &action, &part]() {
        if (request.progress() > 0 && request.progress() < 0.5) {
            if (action == "abort at upload progress")
                request.abort();
            else if (action == "part shrinks midway")
                QFile::resize(part, 1000);
        }
    });
    request.send(body);
    if (action == "abort at once") {
        request.abort();
    } else if (action == "target made a folder") {
        QVERIFY(QFile::remove(target));
        QVERIFY(QDir().mkdir(target));
    }
    QVERIFY(waitDone(request));
    QCOMPARE(request.errorCode(), code);
    QCOMPARE(request.errorText(), QString(text).replace("%1", url.toString()).replace("%2", target));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(tree(folder), before);
    if (QFileInfo(target).isFile() && !inPlace)
        QCOMPARE(contents(target), QByteArray("old contents"));
}

void TestNetworkRequest::putUnderSizeLimit_data()
{
    // The limit is 1 MiB. The test program is a large file that need not be written under it.
    QTest::addColumn<QVariant>("body");
    const QString program = "@" + QCoreApplication::applicationFilePath();
    QTest::newRow("string") << QVariant(QString(2 * 1024 * 1024, 'x'));
    QTest::newRow("multipart with slices")
        << QVariant(QVariantMap{{"title", "Hello"}, {"a", program + ";size=600000"}, {"b", program + ";offset=100;size=600000"}});
}

void TestNetworkRequest::putUnderSizeLimit()
{
    QFETCH(QVariant, body);
    if (qEnvironmentVariableIntValue("OMBRIX_FSIZE_LIMITED") != 1)
        QSKIP("runs under a file-size limit only");
    QVERIFY(QFileInfo(QCoreApplication::applicationFilePath()).size() > 600100);
    QTemporaryDir dir;
    const QString target = dir.filePath("put/target.txt");
    QVERIFY(QDir().mkpath(dir.filePath("put")));
    QVERIFY(writeFile(target, "old contents"));
    checkFailedPut(QUrl::fromLocalFile(target), body, QString(), QString(), 399, "Write error writing to %1: File too large");
}

void TestNetworkRequest::putThroughLinks_data()
{
    // The URL's path and the file that the kernel writes through it.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("written");
    QTest::newRow("absolute link") << "absolute.txt" << "real/sub/target.txt";
    QTest::newRow("relative link") << "relative.txt" << "real/sub/target.txt";
    QTest::newRow("chain of links") << "chain.txt" << "real/sub/target.txt";
    // alias names real/sub: the link's "../top.txt" leaves real/sub, not the folder alias is in.
    QTest::newRow("'..' in a folder reached through a link") << "alias/up.txt" << "real/top.txt";
    QTest::newRow("dangling link") << "dangling.txt" << "real/new.txt";
}

void TestNetworkRequest::putThroughLinks()
{
    QFETCH(QString, path);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(QDir().mkpath(root + "/real/sub"));
    // The mode a new file gets from the umask.
    QVERIFY(writeFile(root + "/probe", QByteArray()));
    const QFileDevice::Permissions newMode = QFileInfo(root + "/probe").permissions();
    QVERIFY(QFile::remove(root + "/probe"));
    for (const QString &file : {QStringLiteral("real/sub/target.txt"), QStringLiteral("real/top.txt")}) {
        QVERIFY(writeFile(root + "/" + file, "old contents"));
        QVERIFY(QFile::setPermissions(root + "/" + file, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ReadGroup));
    }
    const QFileDevice::Permissions oldMode = QFileInfo(root + "/real/top.txt").permissions();
    QVERIFY(oldMode != newMode);
    const QList<QPair<QString, QString>> links = {{"absolute.txt", root + "/real/sub/target.txt"},
                                                  {"relative.txt", "real/sub/target.txt"},
                                                  {"chain.txt", "relative.txt"},
                                                  {"alias", "real/sub"},
                                                  {"real/sub/up.txt", "../top.txt"},
                                                  {"dangling.txt", "real/new.txt"}};
    for (const auto &link : links)
        QCOMPARE(::symlink(QFile::encodeName(link.second).constData(), QFile::encodeName(root + "/" + link.first).constData()), 0);
    const QStringList expectedTree = withEntry(tree(root), written);

    QCOMPARE(putText(root + "/" + path), 0);
    QCOMPARE(contents(root + "/" + written), QByteArray("new contents"));
    QCOMPARE(QFileInfo(root + "/" + written).permissions(), written == "real/new.txt" ? newMode : oldMode);
    QCOMPARE(tree(root), expectedTree);
}

void TestNetworkRequest::putFailures_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("multipart");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const QString canceled = QStringLiteral("Operation canceled");
    QTest::newRow("abort at once") << "abort at once" << "target.txt" << false << 5 << canceled;
    QTest::newRow("abort at once, multipart") << "abort at once" << "target.txt" << true << 5 << canceled;
    QTest::newRow("abort at upload progress") << "abort at upload progress" << "target.txt" << true << 5 << canceled;
    // The new file is written and cannot replace the target.
    QTest::newRow("target made a folder") << "target made a folder" << "target.txt" << false << -1
                                          << "Cannot write %2";
    // Qt ends the upload at the part's new end and reports success.
    QTest::newRow("part shrinks midway") << "part shrinks midway" << "target.txt" << true << -1 << "Cannot write %2";
    // Written in place, the cut file is found at completion.
    QTest::newRow("part shrinks, hard-linked target") << "part shrinks midway" << "linked.txt" << true << -1
                                                      << "Cannot write %2";
    QTest::newRow("part shrinks, no room for the suffix") << "part shrinks midway" << QString(250, 'n') << true << -1
                                                          << "Cannot write %2";
    // What the system cannot open is left to Qt's handler and its error.
    QTest::newRow("missing folder") << QString() << "missing/new.txt" << false << 201
                                    << "Error opening %1: No such file or directory";
    QTest::newRow("link loop") << QString() << "loop.txt" << false << 201
                               << "Error opening %1: Too many levels of symbolic links";
}

void TestNetworkRequest::putFailures()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(bool, multipart);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString folder = dir.filePath("put");
    QVERIFY(QDir().mkpath(folder));
    for (const QString &file : {QStringLiteral("target.txt"), QStringLiteral("linked.txt"), QString(250, 'n')})
        QVERIFY(writeFile(folder + "/" + file, "old contents"));
    QCOMPARE(::link(QFile::encodeName(folder + "/linked.txt").constData(), QFile::encodeName(folder + "/other.txt").constData()), 0);
    QCOMPARE(::symlink("loop.txt", QFile::encodeName(folder + "/loop.txt").constData()), 0);
    const QString part = dir.filePath("part.bin");
    QVERIFY(writeFile(part, QByteArray(200000, 'p')));
    const QVariant body = multipart ? QVariant(QVariantMap{{"title", "Hello"}, {"file", "@" + part}})
                                    : QVariant(QString(100000, 'x'));
    const bool inPlace = name == "linked.txt" || name.size() >= 250;
    checkFailedPut(QUrl::fromLocalFile(folder + "/" + name), body, action, part, code, text, inPlace);
}

void TestNetworkRequest::putInPlace_data()
{
    QTest::addColumn<QString>("name");
    // other.txt is a second name of linked.txt: both see the new body.
    QTest::newRow("file with a second hard link") << "linked.txt";
    QTest::newRow("no room in the name for a new file's suffix") << QString(250, 'n');
    QTest::newRow("new file with no room in the name for the suffix") << QString(251, 'm');
    QTest::newRow("writable file in a read-only folder") << "ro/target.txt";
}

// Where the new file is not wanted or cannot be made, the target is written in place.
void TestNetworkRequest::putInPlace()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(QDir().mkpath(root + "/ro"));
    for (const QString &file : {QStringLiteral("linked.txt"), QString(250, 'n'), QStringLiteral("ro/target.txt")})
        QVERIFY(writeFile(root + "/" + file, "old contents"));
    QCOMPARE(::link(QFile::encodeName(root + "/linked.txt").constData(), QFile::encodeName(root + "/other.txt").constData()), 0);
    QVERIFY(QFile::setPermissions(root + "/ro", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto restore = qScopeGuard([&root]() { QFile::setPermissions(root + "/ro", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });

    // A process that may override permissions (root) writes in the read-only folder anyway: the
    // case runs again in a child without that power.
    const bool privileged = writeFile(root + "/ro/probe", QByteArray());
    if (privileged && name.startsWith("ro/")) {
        QVERIFY2(!qEnvironmentVariableIsSet("OMBRIX_UNPRIVILEGED"), "the child may still override permissions");
        const QStringList drop = {"--bounding-set=-dac_override,-dac_read_search", "--"};
        if (QProcess::execute("setpriv", drop + QStringList{"true"}) != 0)
            QSKIP("runs as root and setpriv cannot drop the power to override permissions");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("OMBRIX_UNPRIVILEGED", "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start("setpriv", drop + QStringList{QCoreApplication::applicationFilePath(),
                                                  QStringLiteral("putInPlace:") + QTest::currentDataTag()});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestNetworkRequest::putInPlace(" + QByteArray(QTest::currentDataTag()) + ")"), output.constData());
        return;
    }
    QFile::remove(root + "/ro/probe");
    const QStringList before = withEntry(tree(root), name);

    QCOMPARE(putText(root + "/" + name), 0);
    QCOMPARE(contents(root + "/" + name), QByteArray("new contents"));
    QCOMPARE(contents(root + "/other.txt"), contents(root + "/linked.txt"));
    QCOMPARE(tree(root), before);
}

void TestNetworkRequest::putKeepsOwner_data()
{
    QTest::addColumn<bool>("otherUser");
    QTest::newRow("another user's file") << true;
    QTest::newRow("own file of another group") << false;
}

// A replaced file would belong to whoever sent the PUT: another user's file is written in place,
// and an own file keeps its group.
void TestNetworkRequest::putKeepsOwner()
{
    QFETCH(bool, otherUser);
    if (::geteuid() != 0)
        QSKIP("making a file of another user or group needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath("owned.txt");
    QVERIFY(writeFile(path, "old contents"));
    const uid_t uid = otherUser ? 65534 : ::geteuid();
    QCOMPARE(::chown(QFile::encodeName(path).constData(), uid, 65534), 0);

    QCOMPARE(putText(path), 0);
    QCOMPARE(contents(path), QByteArray("new contents"));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_uid, uid);
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(tree(dir.path()), QStringList{"owned.txt"});
}

void TestNetworkRequest::encodeRestValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("int") << QVariant(42) << "42";
    QTest::newRow("sum") << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("two thirds") << QVariant(2.0 / 3.0) << "0.666667";
    QTest::newRow("list") << QVariant(QVariantList{1, "a", true}) << "1,a,true";
    QTest::newRow("string list") << QVariant(QStringList{"x", "y"}) << "x,y";
    QTest::newRow("text") << QVariant("t") << "t";
    QTest::newRow("bool") << QVariant(false) << "false";
    QTest::newRow("empty map") << QVariant(QVariantMap()) << "{\n}\n";
}

void TestNetworkRequest::encodeRestValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(NetworkRequest::encodeRestValue(value), expected);
}

void TestNetworkRequest::defaultContentType()
{
    const QList<QPair<QString, QString>> cases = {
        {"PNG", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"jfif", "image/jpeg"},
        {"gif", "image/gif"}, {"tif", "image/tiff"}, {"tiff", "image/tiff"}, {"txt", "text/plain"},
        {"csv", "text/plain"}, {"zip", "application/zip"}, {"mp3", "audio/basic"}, {"mpeg", "audio/basic"},
        {"xml", "text/xml"}, {"gz", "application/octet-stream"}, {"", "application/octet-stream"}};
    for (const auto &c : cases)
        QCOMPARE(NetworkRequest::defaultContentType(c.first), c.second);
}

void TestNetworkRequest::redaction_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user info") << "see http://bob:pw1@h.test/p" << "see http://***@h.test/p";
    QTest::newRow("user only") << "http://bob@h.test/" << "http://***@h.test/";
    QTest::newRow("secret names") << "http://h.test/p?Token=a&PASSWORD=b&user_pwd=c&mySecret=d&api_KEY=e"
                                  << "http://h.test/p?Token=***&PASSWORD=***&user_pwd=***&mySecret=***&api_KEY=***";
    QTest::newRow("plain names") << "http://h.test/p?keyboard=a&monkeys=b&x=1&flag"
                                 << "http://h.test/p?keyboard=a&monkeys=b&x=1&flag";
    // QUrl prints unreserved characters decoded.
    QTest::newRow("encoded name") << "http://h.test/p?pass%77ord=z&a=%41" << "http://h.test/p?password=***&a=A";
    QTest::newRow("two urls") << "a http://u:p@x.test/ b https://y.test/?key=k end"
                              << "a http://***@x.test/ b https://y.test/?key=*** end";
    QTest::newRow("no url") << "Connection refused" << "Connection refused";
}

void TestNetworkRequest::redaction()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(NetworkRedaction::text(input), expected);
}

void TestNetworkRequest::redactionOfKnownUrl()
{
    // Qt prints spaces and quotes of a password or query value as they are.
    QUrl url("http://h.test/p?token=tok%20tail&q=a%20b");
    url.setUserName("bob");
    url.setPassword("pw part'x");
    const QString printed = "Error transferring " + url.toString() + " - server replied: Not Found";
    QVERIFY(printed.contains("pw part'x"));
    QCOMPARE(NetworkRedaction::text(printed, {url}),
             QStringLiteral("Error transferring http://***@h.test/p?token=***&q=a b - server replied: Not Found"));
    // An invalid URL prints as nothing and finds nothing.
    const QUrl invalid("http://[bad");
    QVERIFY(!invalid.isValid());
    QCOMPARE(NetworkRedaction::text("text", {invalid}), QStringLiteral("text"));
}

void TestNetworkRequest::errorTextWithSpacedSecrets()
{
    MessageCapture capture;
    NetworkRequest request;
    request.setNetworkAccessManager(&m_manager);
    QUrl url(m_peers.http() + "/status/404?password=open%20sesame&x='1");
    url.setUserName("bob");
    url.setPassword("pw part'x");
    request.setUrl(url);
    request.send(QVariant());
    QVERIFY(waitDone(request));
    QCOMPARE(request.status(), 404);
    QVERIFY(request.errorCode() != 0);
    QVERIFY2(request.errorText().contains("password=***"), qPrintable(request.errorText()));
    for (const QString &fragment : {QStringLiteral("sesame"), QStringLiteral("part'x"), QStringLiteral("pw part")}) {
        QVERIFY2(!request.errorText().contains(fragment), qPrintable(request.errorText()));
        QVERIFY2(!capture.contains(fragment), qPrintable(fragment));
    }
}

QTEST_GUILESS_MAIN(TestNetworkRequest)
#include "tst_networkrequest.moc"
