/*
 * Checks UrlInfo, which wraps a QUrl in properties, by comparing what its setters and builders
 * leave behind with expected text. Where signals matter, a QSignalSpy counts urlChanged over the
 * whole test, so a call added in the middle shifts each later count. The functions ending in _data
 * fill a table, and QtTest runs the function of the same stem once for each row.
 */
#include "urlinfo.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestUrlInfo : public QObject
{
    Q_OBJECT

private slots:
    void setters_data();
    void setters();
    void port();
    void pathWithSpace();
    void queryParameters();
    void delimiters();
    void refusedDelimiters_data();
    void refusedDelimiters();
    void building();
    void localFile();
};

void TestUrlInfo::setters_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("encoded");

    // Host, user name, password and path take their text literally; user info, authority,
    // fragment and query read percent escapes as escapes.
    QTest::newRow("path keeps %41") << "path" << "/x%41" << "/x%41" << "http://example.org/x%2541?q=1#f";
    // Here %41 is read as the escape for A and stored as a plain A, while the path row above
    // stores its percent sign as %25, giving %2541.
    QTest::newRow("fragment decodes %41") << "fragment" << "x%41" << "xA" << "http://example.org/a?q=1#xA";
    QTest::newRow("query decodes %41") << "query" << "q=%41" << "q=A" << "http://example.org/a?q=A#f";
    QTest::newRow("user name literal") << "userName" << "u%40" << "u%40" << "http://u%2540@example.org/a?q=1#f";
    QTest::newRow("password literal") << "password" << "p:%" << "p:%" << "http://:p:%25@example.org/a?q=1#f";
    // The %40 keeps the at sign from ending the user info: it reads back as @ but stays encoded in
    // the URL.
    QTest::newRow("user info escapes") << "userInfo" << "u%40x:pw" << "u@x:pw" << "http://u%40x:pw@example.org/a?q=1#f";
    QTest::newRow("authority") << "authority" << "h.example:81" << "h.example:81" << "http://h.example:81/a?q=1#f";
    QTest::newRow("host") << "host" << "other.example" << "other.example" << "http://other.example/a?q=1#f";
    QTest::newRow("scheme") << "scheme" << "https" << "https" << "https://example.org/a?q=1#f";
}

void TestUrlInfo::setters()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    QFETCH(QString, encoded);

    UrlInfo info(QUrl(QStringLiteral("http://example.org/a?q=1#f")));
    QSignalSpy spy(&info, &UrlInfo::urlChanged);
    // setProperty() returns true only for a declared property, so a misspelt name in the table
    // fails here.
    QVERIFY(info.setProperty(property.toLatin1(), value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(info.property(property.toLatin1()).toString(), readBack);
    QCOMPARE(info.url().toString(QUrl::FullyEncoded), encoded);

    // The same value again changes nothing.
    info.setProperty(property.toLatin1(), readBack);
    // The text written back is the decoded one, such as xA after x%41, and it must still count as
    // no change.
    QCOMPARE(spy.count(), 1);
}

void TestUrlInfo::port()
{
    UrlInfo info(QUrl(QStringLiteral("http://example.org/")));
    QSignalSpy spy(&info, &UrlInfo::urlChanged);
    // -1 is QUrl's value for no port, so setting it here changes nothing.
    QCOMPARE(info.port(), -1);
    info.setPort(-1);
    QCOMPARE(spy.count(), 0);
    info.setPort(8080);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(info.url().toString(), QStringLiteral("http://example.org:8080/"));
    QCOMPARE(info.authority(), QStringLiteral("example.org:8080"));
}

void TestUrlInfo::pathWithSpace()
{
    UrlInfo info(QUrl(QStringLiteral("http://example.org")));
    info.setPath(QStringLiteral("/a b/c.txt"));
    QCOMPARE(info.url().toEncoded(), QByteArray("http://example.org/a%20b/c.txt"));
    QCOMPARE(info.path(), QStringLiteral("/a b/c.txt"));
    QCOMPARE(info.fileName(), QStringLiteral("c.txt"));
}

void TestUrlInfo::queryParameters()
{
    UrlInfo info(QUrl(QStringLiteral("http://example.org/?a=1&b=2&a=3")));
    // The map has one value for each key: of a=1 and a=3 the later wins.
    QVariantMap expected{{QStringLiteral("a"), QStringLiteral("3")}, {QStringLiteral("b"), QStringLiteral("2")}};
    QCOMPARE(info.queryParameters(), expected);

    // Values read pretty decoded: a literal percent sign stays encoded.
    info.setQuery(QStringLiteral("p=100%25"));
    QCOMPARE(info.queryParameters().value(QStringLiteral("p")).toString(), QStringLiteral("100%25"));

    QSignalSpy spy(&info, &UrlInfo::urlChanged);
    info.setQueryParameters(QVariantMap());
    QCOMPARE(spy.count(), 1);
    QVERIFY(!info.hasQuery());
    QCOMPARE(info.queryParameters(), QVariantMap());
    // Unlike the setters in setters(), this one emits even when the URL has no query left to
    // remove.
    info.setQueryParameters(QVariantMap());
    QCOMPARE(spy.count(), 2);
}

void TestUrlInfo::delimiters()
{
    UrlInfo info(QUrl(QStringLiteral("http://example.org/?a=1;b=2")));
    QSignalSpy spy(&info, &UrlInfo::urlChanged);
    // Only the first character counts, so ";x" sets ";". The URL's text stays as it was; what
    // changes is how it splits, from one pair under "&" to two.
    info.setQueryPairDelimiter(QStringLiteral(";x"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(info.queryPairDelimiter(), QStringLiteral(";"));
    QCOMPARE(info.url(), QUrl(QStringLiteral("http://example.org/?a=1;b=2")));
    QVariantMap expected{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}};
    QCOMPARE(info.queryParameters(), expected);

    info.setQueryParameters(QVariantMap{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}});
    QCOMPARE(info.query(), QStringLiteral("a=1;b=2"));
    info.setQueryPairDelimiter(QStringLiteral(";"));
    // Writing back an equal query and setting the current delimiter again add one signal between
    // them.
    QCOMPARE(spy.count(), 2);

    // Empty text and a leading zero character restore the default and emit, every time.
    info.setQueryPairDelimiter(QString());
    QCOMPARE(info.queryPairDelimiter(), QStringLiteral("&"));
    QCOMPARE(spy.count(), 3);
    info.setQueryPairDelimiter(QString());
    QCOMPARE(spy.count(), 4);
    // This text has two characters, so a check for empty text alone would not catch it.
    info.setQueryValueDelimiter(QString(QChar(0)) + QStringLiteral(":"));
    QCOMPARE(info.queryValueDelimiter(), QStringLiteral("="));
    QCOMPARE(spy.count(), 5);
}

void TestUrlInfo::refusedDelimiters_data()
{
    QTest::addColumn<bool>("pair");
    QTest::addColumn<QString>("text");
    QTest::newRow("pair equal to value") << true << "=";
    QTest::newRow("value equal to pair") << false << "&";
    QTest::newRow("pair percent") << true << "%";
    QTest::newRow("value percent") << false << "%x";
}

void TestUrlInfo::refusedDelimiters()
{
    QFETCH(bool, pair);
    QFETCH(QString, text);
    UrlInfo info(QUrl(QStringLiteral("http://example.org/?a=1&b=2")));
    QSignalSpy spy(&info, &UrlInfo::urlChanged);
    const char *signature = pair ? "void UrlInfo::setQueryPairDelimiter(const QString &)"
                                 : "void UrlInfo::setQueryValueDelimiter(const QString &)";
    // QtTest compares the whole message, and an expected one that never comes fails the test. The
    // two-argument arg() fills both places in one pass, so a percent sign in the text cannot be
    // taken for a place marker.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("%1 Invalid delimiter: \"%2\"")
                                                      .arg(QLatin1String(signature), text)));
    if (pair)
        info.setQueryPairDelimiter(text);
    else
        info.setQueryValueDelimiter(text);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(info.queryPairDelimiter(), QStringLiteral("&"));
    QCOMPARE(info.queryValueDelimiter(), QStringLiteral("="));
}

void TestUrlInfo::building()
{
    UrlInfo info;
    QSignalSpy spy(&info, &UrlInfo::urlChanged);
    QVERIFY(!info.fromString(QString()));
    QCOMPARE(spy.count(), 1);
    QVERIFY(info.isEmpty());

    QVERIFY(info.fromString(QStringLiteral("http://a.example.co.uk/x y")));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(info.topLevelDomain(), QStringLiteral(".co.uk"));
    QVERIFY(info.isParentOf(QUrl(QStringLiteral("http://a.example.co.uk/x y/z"))));

    QVERIFY(info.fromUserInput(QStringLiteral("example.org")));
    QCOMPARE(info.url(), QUrl(QStringLiteral("http://example.org")));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("here.txt")));
    // The file has to exist before fromUserInput() runs: the name is looked up in the given
    // directory, and without a match here.txt would read as a host name.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(info.fromUserInput(QStringLiteral("here.txt"), dir.path()));
    QVERIFY(info.isLocalFile());
    QCOMPARE(info.localFile(), file.fileName());
    QCOMPARE(spy.count(), 4);
}

void TestUrlInfo::localFile()
{
    UrlInfo info(QUrl(QStringLiteral("https://u@example.org/a?q=1#f")));
    // This replaces the whole URL, not just its path, so user, host, query and fragment go too.
    info.setLocalFile(QStringLiteral("/tmp/x y"));
    QCOMPARE(info.url(), QUrl(QStringLiteral("file:///tmp/x y")));
    QVERIFY(!info.hasQuery());
    QVERIFY(!info.hasFragment());
    QCOMPARE(info.host(), QString());
    QCOMPARE(info.scheme(), QStringLiteral("file"));
}

QTEST_GUILESS_MAIN(TestUrlInfo)
#include "tst_urlinfo.moc"
