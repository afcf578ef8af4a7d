#include "networkformdata.h"
#include "networkredaction.h"
#include "networkrequest.h"
#include "networkrequestheaders.h"
#include "testpeers.h"

#include "../common/messagecapture.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

// Native uses of NetworkRequest: no manager, memory cap, destruction in flight, full disk.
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
    void encodeRestValue_data();
    void encodeRestValue();
    void defaultContentType();
    void redaction_data();
    void redaction();
    void redactionOfKnownUrl();
    void errorTextWithSpacedSecrets();

private:
    bool waitDone(NetworkRequest &request, int ms = 10000);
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
