#include "networkredaction.h"
#include "networkrequest.h"
#include "networkrequestheaders.h"

#include "../common/messagecapture.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

// What the network classes log of headers and URLs: credentials never in the clear.
class TestNetworkRedaction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerValue_data();
    void headerValue();
    void url_data();
    void url();
    void sendLogsNoCredentials();

private:
    QTemporaryDir m_dir;
};

void TestNetworkRedaction::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("Velmora.*.debug=true"));
}

void TestNetworkRedaction::headerValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("masked");
    QTest::newRow("authorization") << "Authorization" << true;
    QTest::newRow("proxy authorization") << "proxy-authorization" << true;
    QTest::newRow("cookie") << "Cookie" << true;
    QTest::newRow("set-cookie, spaced") << " Set-Cookie " << true;
    QTest::newRow("api key") << "X-Api-Key" << true;
    QTest::newRow("private token") << "Private-Token" << true;
    QTest::newRow("auth token") << "X-Auth-Token" << true;
    QTest::newRow("secret") << "X-Client-Secret" << true;
    QTest::newRow("password") << "X-Password" << true;
    QTest::newRow("content type") << "Content-Type" << false;
    QTest::newRow("keep-alive") << "Keep-Alive" << false;
    QTest::newRow("accept") << "Accept" << false;
}

void TestNetworkRedaction::headerValue()
{
    QFETCH(QString, name);
    QFETCH(bool, masked);
    QCOMPARE(NetworkRedaction::headerValue(name, "v4lue"), masked ? NetworkRedaction::mask() : QStringLiteral("v4lue"));
}

void TestNetworkRedaction::url_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sig") << "https://h.test/f?sv=1&sig=abc%2Bd&se=2" << "https://h.test/f?sv=1&sig=***&se=2";
    QTest::newRow("signature, any case") << "https://h.test/f?SIGNATURE=abc&Sig=d"
                                         << "https://h.test/f?SIGNATURE=***&Sig=***";
    QTest::newRow("prefixed signature") << "https://h.test/o?X-Amz-Credential=c&X-Amz-Signature=0f1e&x=1"
                                        << "https://h.test/o?X-Amz-Credential=c&X-Amz-Signature=***&x=1";
    QTest::newRow("names that only look alike") << "https://h.test/o?signatureVersion=2&sigma=1&design=3"
                                                << "https://h.test/o?signatureVersion=2&sigma=1&design=3";
    QTest::newRow("access token fragment") << "https://app.test/cb#state=s&access_token=at1&token_type=bearer"
                                           << "https://app.test/cb#***";
    QTest::newRow("id token fragment") << "https://app.test/cb?x=1#id_token=it1" << "https://app.test/cb?x=1#***";
    QTest::newRow("plain fragment") << "https://app.test/doc#section-2" << "https://app.test/doc#section-2";
    QTest::newRow("in a text") << "Error transferring https://h.test/o?X-Amz-Signature=0f1e - Not Found"
                               << "Error transferring https://h.test/o?X-Amz-Signature=*** - Not Found";
}

void TestNetworkRedaction::url()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(NetworkRedaction::text(input), expected);
}

void TestNetworkRedaction::sendLogsNoCredentials()
{
    // A GET of a local file: the debug line of the send is written whatever the answer.
    QNetworkAccessManager manager;
    NetworkRequest request;
    request.setNetworkAccessManager(&manager);
    request.headers()->insert("X-Api-Key", "keyVAL");
    request.headers()->insert("Private-Token", "tok-XYZ");
    request.headers()->insert("X-Auth-Token", "authVAL");
    request.headers()->insert("Authorization", "Bearer bearerVAL");
    request.headers()->insert("Accept", "text/plain");
    QUrl url = QUrl::fromLocalFile(m_dir.filePath("missing.txt"));
    url.setQuery("X-Amz-Signature=sigVAL&page=2");
    url.setFragment("access_token=fragVAL");
    request.setUrl(url);
    MessageCapture capture;
    request.send(QVariant());
    QVERIFY(QTest::qWaitFor([&request]() { return request.readyState() == NetworkRequest::ReadyStateComplete; }));
    QVERIFY(capture.contains("Accept: text/plain"));
    QVERIFY(capture.contains("page=2"));
    for (const QString &secret : {"keyVAL", "tok-XYZ", "authVAL", "bearerVAL", "sigVAL", "fragVAL"}) {
        for (const QString &line : capture.texts())
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestNetworkRedaction)
#include "tst_networkredaction.moc"
