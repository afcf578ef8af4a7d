// The geocoding and routing engines of the provider, loaded the way an app loads them, against
// the local service; and the helpers they share.
#include "geoserverpeer.h"
#include "geoservicerequest.h"
#include "velmorageocodereply.h"
#include "velmorageocodingmanagerengine.h"

#include <QGeoAddress>
#include <QGeoCodeReply>
#include <QGeoCodingManager>
#include <QGeoRouteReply>
#include <QGeoRouteRequest>
#include <QGeoRoutingManager>
#include <QGeoServiceProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestGeocoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void number_data();
    void number();
    void addressToQuery_data();
    void addressToQuery();
    void serviceBase_data();
    void serviceBase();
    void requestTimeout_data();
    void requestTimeout();

    void engineCreation();
    void replyLimitAndOffset();
    void emptyUserAgent();
    void routeOfOneWaypoint();
    void abortEmitsNothing();
    void providerDeletedInFlight();
    void debugLinesBounded();
    void providerDeletedInHandler_data();
    void providerDeletedInHandler();

private:
    std::unique_ptr<QGeoServiceProvider> provider(QVariantMap parameters = {});
    QVariantList requestsAfter(QObject *reply);

    GeoServerPeer m_server;
};

void TestGeocoding::initTestCase()
{
    QVERIFY(m_server.start());
}

void TestGeocoding::cleanupTestCase()
{
    m_server.stop();
}

void TestGeocoding::init()
{
    m_server.clearRequests();
}

std::unique_ptr<QGeoServiceProvider> TestGeocoding::provider(QVariantMap parameters)
{
    parameters.insert(QStringLiteral("Velmora.geocoding.serviceBase"), m_server.base());
    parameters.insert(QStringLiteral("Velmora.routing.serviceBase"), m_server.base());
    auto result = std::make_unique<QGeoServiceProvider>(QStringLiteral("Zintara"), parameters);
    result->setLocale(QLocale(QStringLiteral("de_DE")));
    return result;
}

// Waits until the reply reports and returns the logged requests.
QVariantList TestGeocoding::requestsAfter(QObject *reply)
{
    QSignalSpy finished(reply, SIGNAL(finished()));
    if (!finished.count())
        finished.wait(5000);
    return m_server.requests();
}

void TestGeocoding::number_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1e-7") << 1e-7 << "0.0000001";
    QTest::newRow("-1e-9 is zero") << -1e-9 << "0";
    QTest::newRow("-0") << -0.0 << "0";
    QTest::newRow("179.999999999") << 179.999999999 << "180";
    QTest::newRow("whole") << 49.0 << "49";
    QTest::newRow("one decimal") << 2.6 << "2.6";
    QTest::newRow("longitude of 7 decimals") << -0.1277583 << "-0.1277583";
    QTest::newRow("latitude of 7 decimals") << 51.5073509 << "51.5073509";
    QTest::newRow("more than 8 decimals") << 151.209295512 << "151.20929551";
    QTest::newRow("negative") << -33.8688197 << "-33.8688197";
    QTest::newRow("large") << 1234567.0 << "1234567";
}

void TestGeocoding::number()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(GeoServiceRequest::number(value), text);
}

void TestGeocoding::addressToQuery_data()
{
    QTest::addColumn<QVariantMap>("parts");
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << QVariantMap() << ", , , , ";
    QTest::newRow("city only") << QVariantMap{{"city", "Springfield"}} << ", , Springfield, , ";
    QTest::newRow("street and city")
        << QVariantMap{{"street", "Main St 1"}, {"city", "Springfield"}} << "Main St 1, , Springfield, , ";
    QTest::newRow("all five, no postal code or text")
        << QVariantMap{{"street", "S"}, {"district", "D"}, {"city", "C"}, {"state", "St"}, {"country", "Co"},
                       {"postalCode", "12345"}, {"text", "ignored"}}
        << "S, D, C, St, Co";
}

void TestGeocoding::addressToQuery()
{
    QFETCH(QVariantMap, parts);
    QFETCH(QString, query);
    QGeoAddress address;
    address.setStreet(parts.value("street").toString());
    address.setDistrict(parts.value("district").toString());
    address.setCity(parts.value("city").toString());
    address.setState(parts.value("state").toString());
    address.setCountry(parts.value("country").toString());
    address.setPostalCode(parts.value("postalCode").toString());
    address.setText(parts.value("text").toString());
    QCOMPARE(VelmoraGeoCodingManagerEngine::addressToQuery(address), query);
}

void TestGeocoding::serviceBase_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("base");
    const QString fallback = QStringLiteral("https://fallback.velmora.example");
    QTest::newRow("missing") << QVariant() << fallback;
    QTest::newRow("http with port") << QVariant("http://127.0.0.1:8080") << "http://127.0.0.1:8080";
    QTest::newRow("https") << QVariant("https://geo.velmora.example") << "https://geo.velmora.example";
    QTest::newRow("one trailing slash") << QVariant("http://host.velmora.example/") << "http://host.velmora.example";
    QTest::newRow("url value") << QVariant(QUrl("http://[::1]:81")) << "http://[::1]:81";
    QTest::newRow("two slashes") << QVariant("http://host.velmora.example//") << fallback;
    QTest::newRow("path") << QVariant("http://host.velmora.example/api") << fallback;
    QTest::newRow("query") << QVariant("http://host.velmora.example?a=1") << fallback;
    QTest::newRow("fragment") << QVariant("http://host.velmora.example#x") << fallback;
    QTest::newRow("user info") << QVariant("http://user:urlPW@host.velmora.example") << fallback;
    QTest::newRow("file") << QVariant("file:///etc") << fallback;
    QTest::newRow("ftp") << QVariant("ftp://host.velmora.example") << fallback;
    QTest::newRow("no host") << QVariant("http://") << fallback;
    QTest::newRow("relative") << QVariant("host.velmora.example") << fallback;
    QTest::newRow("empty") << QVariant("") << fallback;
    QTest::newRow("not text") << QVariant(QVariantMap{{"a", 1}}) << fallback;
}

void TestGeocoding::serviceBase()
{
    QFETCH(QVariant, value);
    QFETCH(QString, base);
    const QString fallback = QStringLiteral("https://fallback.velmora.example");
    QVariantMap parameters;
    if (value.isValid())
        parameters.insert(QStringLiteral("Velmora.geocoding.serviceBase"), value);
    if (value.isValid() && base == fallback)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
            "^(static )?QUrl GeoServiceRequest::serviceBase\\(.*\\) Invalid service base: \"Velmora.geocoding.serviceBase\" "
            "\"[^\"]*\" using \"https://fallback.velmora.example\"$")));
    const QUrl url = GeoServiceRequest::serviceBase(parameters, QStringLiteral("Velmora.geocoding.serviceBase"), fallback);
    QCOMPARE(url.toString(), base);
}

void TestGeocoding::requestTimeout_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("timeout");
    QTest::newRow("missing") << QVariant() << 30000;
    QTest::newRow("set") << QVariant(300) << 300;
    QTest::newRow("text") << QVariant("1500") << 1500;
    QTest::newRow("zero") << QVariant(0) << 30000;
    QTest::newRow("negative") << QVariant(-5) << 30000;
    QTest::newRow("not a number") << QVariant("soon") << 30000;
}

void TestGeocoding::requestTimeout()
{
    QFETCH(QVariant, value);
    QFETCH(int, timeout);
    QVariantMap parameters;
    if (value.isValid())
        parameters.insert(QStringLiteral("Velmora.requestTimeout"), value);
    QCOMPARE(GeoServiceRequest::requestTimeout(parameters), timeout);
}

void TestGeocoding::engineCreation()
{
    auto geo = provider({{QStringLiteral("Velmora.geocoding.serviceBase"), QStringLiteral("not a url")}});
    QVERIFY(geo->geocodingManager());
    QVERIFY(geo->routingManager());
    QCOMPARE(geo->error(), QGeoServiceProvider::NoError);
    QCOMPARE(geo->errorString(), QString());
    QVERIFY(!geo->placeManager());
}

void TestGeocoding::replyLimitAndOffset()
{
    auto geo = provider();
    std::unique_ptr<QGeoCodeReply> reply(geo->geocodingManager()->geocode(QStringLiteral("Paris"), 5, 3));
    QCOMPARE(reply->limit(), 1);
    QCOMPARE(reply->offset(), 0);
    const QVariantList requests = requestsAfter(reply.get());
    QCOMPARE(reply->error(), QGeoCodeReply::NoError);
    QCOMPARE(reply->locations().size(), 2);
    QCOMPARE(reply->limit(), 1);
    QCOMPARE(reply->offset(), 0);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).toMap().value("query").toList().last(), QVariant(QVariantList{"maxLocations", "5"}));
}

// A QML PluginParameter with an empty value never reaches the engine; C++ callers can pass one.
// Qt's HTTP layer puts its own value in place of an empty "User-Agent".
void TestGeocoding::emptyUserAgent()
{
    auto geo = provider({{QStringLiteral("useragent"), QStringLiteral("")}});
    std::unique_ptr<QGeoCodeReply> reply(geo->geocodingManager()->geocode(QStringLiteral("Paris")));
    const QVariantList requests = requestsAfter(reply.get());
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).toMap().value("headers").toMap().value("User-Agent").toString(), "Mozilla/5.0");
}

// Qt's route model never asks for fewer than two waypoints; the engine sends what it gets.
void TestGeocoding::routeOfOneWaypoint()
{
    auto geo = provider();
    QGeoRouteRequest request(QList<QGeoCoordinate>{QGeoCoordinate(48.8566, 2.3522)});
    std::unique_ptr<QGeoRouteReply> reply(geo->routingManager()->calculateRoute(request));
    const QVariantList requests = requestsAfter(reply.get());
    QVERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QGeoRouteReply::NoError);
    QCOMPARE(reply->routes().size(), 0);
    QCOMPARE(requests.size(), 1);
    const QVariantList expected{QVariantList{"stops", "48.8566,2.3522"}, QVariantList{"token", ""},
                                QVariantList{"f", "json"}};
    QCOMPARE(requests.at(0).toMap().value("query").toList(), expected);
}

void TestGeocoding::abortEmitsNothing()
{
    auto geo = provider({{QStringLiteral("Velmora.requestTimeout"), 200}});
    // Every signal of the managers and the replies is counted.
    int emitted = 0;
    const auto count = [&emitted] { ++emitted; };
    connect(geo->geocodingManager(), &QGeoCodingManager::finished, this, count);
    connect(geo->geocodingManager(), &QGeoCodingManager::error, this, count);
    connect(geo->routingManager(), &QGeoRoutingManager::finished, this, count);
    connect(geo->routingManager(), &QGeoRoutingManager::error, this, count);
    QVERIFY(m_server.next({{"silent", true}}));
    QVERIFY(m_server.next({{"silent", true}}));
    std::unique_ptr<QGeoCodeReply> geocode(geo->geocodingManager()->geocode(QStringLiteral("Paris")));
    std::unique_ptr<QGeoRouteReply> route(geo->routingManager()->calculateRoute(
        QGeoRouteRequest(QGeoCoordinate(1, 2), QGeoCoordinate(3, 4))));
    QTRY_COMPARE(m_server.requests().size(), 2);
    connect(geocode.get(), &QGeoCodeReply::finished, this, count);
    connect(geocode.get(), &QGeoCodeReply::aborted, this, count);
    connect(geocode.get(), qOverload<QGeoCodeReply::Error, const QString &>(&QGeoCodeReply::error), this, count);
    connect(route.get(), &QGeoRouteReply::finished, this, count);
    connect(route.get(), &QGeoRouteReply::aborted, this, count);
    connect(route.get(), qOverload<QGeoRouteReply::Error, const QString &>(&QGeoRouteReply::error), this, count);
    geocode->abort();
    route->abort();
    geocode->abort();
    // Past the timeout: nothing reports late either.
    QTest::qWait(500);
    QCOMPARE(emitted, 0);
    QVERIFY(!geocode->isFinished());
    QCOMPARE(geocode->error(), QGeoCodeReply::NoError);
}

// The network access manager and its replies go first; replies still held stay usable, the
// unfinished geocode reply is its holder's to delete, as Qt's model does, and the unfinished route
// reply goes once the event loop runs.
void TestGeocoding::providerDeletedInFlight()
{
    auto geo = provider();
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_server.next({{"silent", true}}));
    std::unique_ptr<QGeoCodeReply> geocode(geo->geocodingManager()->geocode(QStringLiteral("Paris")));
    QPointer<QGeoCodeReply> reverse(geo->geocodingManager()->reverseGeocode(QGeoCoordinate(51.5, -0.1)));
    QPointer<QGeoRouteReply> route(geo->routingManager()->calculateRoute(
        QGeoRouteRequest(QGeoCoordinate(1, 2), QGeoCoordinate(3, 4))));
    QTRY_COMPARE(m_server.requests().size(), 3);
    QSignalSpy finished(geocode.get(), &QGeoCodeReply::finished);
    geo.reset();
    QTRY_VERIFY(route.isNull());
    QVERIFY(!reverse.isNull());
    delete reverse;
    QTest::qWait(100);
    geocode->abort();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(geocode->error(), QGeoCodeReply::NoError);
}

// A hostile answer turns into no megabytes of log: the lines show the start of what they dump.
void TestGeocoding::debugLinesBounded()
{
    m_server.peers()->captureMessages();
    m_server.peers()->clearLog();
    const QByteArray huge(1024 * 1024, 'a');
    VelmoraGeoCodeReply reply(nullptr, VelmoraGeoCodeReply::Geocode);
    reply.readAnswer("{\"candidates\": [{\"location\": {\"x\": 1, \"y\": 2}, \"address\": \"" + huge + "\"}]}");
    QCOMPARE(reply.locations().size(), 1);
    QCOMPARE(reply.locations().at(0).address().text().size(), huge.size());
    const QStringList lines = m_server.peers()->logLines(QStringLiteral("VelmoraGeoCodeReply::"));
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines)
        QVERIFY2(line.size() < 5000, qPrintable(line.left(200)));
}

void TestGeocoding::providerDeletedInHandler_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("answer");
    const QList<QPair<QString, QVariantMap>> answers{
        {"answer", {}},
        {"404", {{"status", 404}, {"body", "gone"}}},
        {"html", {{"fixture", "page.html"}, {"contentType", "text/html"}}},
        {"302", {{"status", 302}, {"headers", QVariantMap{{"Location", "/velmora/elsewhere"}}}, {"body", ""}}},
        {"timeout", {{"silent", true}}},
        {"65 MiB chunked", {{"size", 65 * 1024 * 1024}, {"chunked", true}}},
    };
    for (const char *kind : {"geocode", "reverse", "route"}) {
        for (const auto &answer : answers)
            QTest::addRow("%s %s", kind, qPrintable(answer.first)) << QString(kind) << answer.second;
    }
}

// A handler that deletes the provider on the reply's report, as a QML Plugin does when its name
// changes. The network reply (timeout, too large) or the route reply itself (every failure) were
// still inside their own signals; freed memory is filled by the test's environment, so that Qt's
// code, which no sanitizer sees, crashes on it.
void TestGeocoding::providerDeletedInHandler()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, answer);
    auto geo = provider({{QStringLiteral("Velmora.requestTimeout"), 300}});
    QVERIFY(m_server.next(answer));
    int reports = 0;
    const auto drop = [&] {
        ++reports;
        geo.reset();
    };
    QPointer<QObject> reply;
    if (kind == "route") {
        connect(geo->routingManager(), &QGeoRoutingManager::finished, this, drop);
        connect(geo->routingManager(), &QGeoRoutingManager::error, this, drop);
        reply = geo->routingManager()->calculateRoute(QGeoRouteRequest(QGeoCoordinate(1, 2), QGeoCoordinate(3, 4)));
    } else {
        connect(geo->geocodingManager(), &QGeoCodingManager::finished, this, drop);
        connect(geo->geocodingManager(), &QGeoCodingManager::error, this, drop);
        reply = kind == "reverse" ? geo->geocodingManager()->reverseGeocode(QGeoCoordinate(51.5, -0.1))
                                  : geo->geocodingManager()->geocode(QStringLiteral("Paris"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!geo, 10000);
    QTest::qWait(100);
    QCOMPARE(reports, 1);
    // An unfinished geocode reply is its holder's; every other reply has gone with the engine.
    delete reply.data();
}

QTEST_MAIN(TestGeocoding)
#include "tst_geocoding.moc"
