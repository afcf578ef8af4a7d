/*
 * Sends tile requests to a Python tile server and checks both what the server was asked for and
 * what the reply holds. makeEngine() builds an engine from URL templates, a tile is requested
 * straight from the fetcher or through Qt's own queue, and requests() reads back the server's log.
 * The server is started once and shared, while the cache folder and the request log are fresh for
 * each row, which keeps map ids and request counts predictable. Network results arrive through the
 * event loop, so tests wait on a signal or poll before they check them.
 */
#include "mapsource.h"
#include "networkgeotiledmapreply.h"
#include "velmorageotiledmappingmanagerengine.h"
#include "velmorageotilefetcher.h"

#include "testpeers.h"

#include "../common/messagecapture.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QtLocation/private/qgeotilespec_p.h>

#include <memory>

namespace {

// An engine whose list also holds sources of kinds the fetcher has no tiles for.
class MixedEngine : public VelmoraGeoTiledMappingManagerEngine
{
public:
    using VelmoraGeoTiledMappingManagerEngine::VelmoraGeoTiledMappingManagerEngine;

    // The list takes ownership through the shared pointer, so pass a new object and do not delete
    // it.
    void append(MapSource *source) { m_mapSources.append(QSharedPointer<MapSource>(source)); }
};

using Engine = std::unique_ptr<MixedEngine>;

// Mixes characters that need escaping in a URL with the plain word s3cret. That word reads the
// same after encoding, so one search finds a leak in either form.
const QString tokenSecret = QStringLiteral("tok&en/+#x s3cret");

} // namespace

// Tiles of online sources from the local tile server: the requests, the replies and their errors.
class TestGeoTiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noTileSource();
    void tiles_data();
    void tiles();
    void errorTextMasked();
    void throughTheTileMachinery();
    void abortWaiting();
    void engineDestroyedWithTilePending();
    void hugeTileBody_data();
    void hugeTileBody();

private:
    Engine makeEngine(const QStringList &templates, const QVariantMap &more = QVariantMap());
    QString server(const QString &path) const { return m_peers.http() + path; }
    QList<QJsonObject> requests() const;
    // Gives null if the engine's fetcher is of another class.
    VelmoraGeoTileFetcher *fetcher(const Engine &engine) const
    {
        return qobject_cast<VelmoraGeoTileFetcher *>(engine->tileFetcher());
    }

    TestPeers m_peers;
    QString m_log;
    // Set by init(), and needed by makeEngine() for the cache path.
    std::unique_ptr<QTemporaryDir> m_cache;
};

void TestGeoTiles::initTestCase()
{
    m_peers.captureMessages();
    m_log = m_peers.folder() + QStringLiteral("/requests.log");
    // The token is handed over raw and percent-encoded, since a URL carries it in the second form.
    QVERIFY(m_peers.startScript(QStringLiteral("tests/geoservices/tileserver.py"), {"--log", m_log},
                                {tokenSecret, QString::fromLatin1(QUrl::toPercentEncoding(tokenSecret))}));
}

// Qt Test calls this before each data row as well, so rows share neither cached tiles nor logged
// requests.
void TestGeoTiles::init()
{
    // A cache folder of its own for each test, so that map ids start at 10000.
    m_cache.reset(new QTemporaryDir);
    // Emptied in place: the server keeps the file open for appending.
    QFile::resize(m_log, 0);
    m_peers.clearLog();
}

// Makes an engine from the given templates, numbered in order: in the fresh cache folder the first
// gets map id 10000 and the second 10001. The three parameters set here replace equal keys in
// more, so a test cannot override them.
Engine TestGeoTiles::makeEngine(const QStringList &templates, const QVariantMap &more)
{
    QVariantList sources;
    for (const QString &url : templates)
        sources << QVariantMap{{"url", url}};
    QVariantMap parameters = more;
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.append"), false);
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.mapSources"), sources);
    parameters.insert(QStringLiteral("Velmora.mapping.cache.path"), m_cache->path());
    QGeoServiceProvider::Error error;
    QString errorString;
    return Engine(new MixedEngine(parameters, &error, &errorString));
}

// Reads the whole log anew on each call, one JSON object per line in the order written, so it can
// be polled. A log that cannot be opened gives an empty list.
QList<QJsonObject> TestGeoTiles::requests() const
{
    QList<QJsonObject> result;
    QFile file(m_log);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                result << QJsonDocument::fromJson(line).object();
        }
    }
    return result;
}

void TestGeoTiles::noTileSource()
{
    const Engine engine = makeEngine({server("/a/${z}/${x}/${y}.png")});
    // A plain MapSource with id 7 is known to the engine but is no network source, which leads to
    // the third error text below. Its key is there to be masked.
    engine->append(new MapSource(QGeoMapType::CustomMap, "plain", QString(), true, false, 7,
                                 "file:///plain?key=k3y", QString(), QString(), QGeoRectangle(), -1, -1));

    const struct {
        int mapId;
        QString text;
    } cases[] = {
        {999, QStringLiteral("Zintara: Unknown mapId 999")},
        {-1, QStringLiteral("Zintara: Unknown mapId -1")},
        {7, QStringLiteral("Zintara: Unsupported source: file:///plain?key=***")},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QGeoTiledMapReply> reply(
            fetcher(engine)->getTileImage(QGeoTileSpec(QStringLiteral("Zintara"), c.mapId, 3, 5, 2)));
        // These replies are complete on return, with no turn of the event loop, and the check
        // after the loop shows that no request was sent.
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QGeoTiledMapReply::UnknownError);
        QCOMPARE(reply->errorString(), c.text);
        QVERIFY(reply->mapImageData().isEmpty());
    }
    QVERIFY(requests().isEmpty());
}

// url is the template and target the path and query the server must see. An empty format means no
// usable image, and error holds the reply's error as an int, 0 being NoError.
void TestGeoTiles::tiles_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("error");
    QTest::newRow("template") << "/base/${z}/${x}/${y}.png" << "/base/3/5/2.png" << "png" << 0;
    QTest::newRow("service url") << "/svc/MapServer" << "/svc/MapServer/tile/3/2/5" << "png" << 0;
    QTest::newRow("token in the query") << "/t/${z}/${x}/${y}.png?token=${token}"
                                        << "/t/3/5/2.png?token=tok%26en%2F%2B%23x%20s3cret" << "png" << 0;
    QTest::newRow("percent escapes kept") << "/a%2Fb%20c%3D/${z}/${x}/${y}.png" << "/a%2Fb%20c%3D/3/5/2.png"
                                          << "png" << 0;
    // The server answers this one normally, so it ends without an error but also without data or a
    // format.
    QTest::newRow("html page") << "/html/${z}/${x}/${y}" << "/html/3/5/2" << "" << 0;
    QTest::newRow("server error") << "/err/${z}/${x}/${y}.png" << "/err/3/5/2.png" << ""
                                  << int(QGeoTiledMapReply::CommunicationError);
    QTest::newRow("no such tile") << "/${z}/${x}/${y}.png" << "/3/5/2.png" << ""
                                  << int(QGeoTiledMapReply::CommunicationError);
}

void TestGeoTiles::tiles()
{
    QFETCH(QString, url);
    QFETCH(QString, target);
    QFETCH(QString, format);
    QFETCH(int, error);
    const Engine engine = makeEngine({server(url)}, {{"useragent", "Probe Agent/2"}, {"Velmora.token", tokenSecret}});
    MessageCapture capture;
    capture.setForward(false);
    std::unique_ptr<QGeoTiledMapReply> reply(
        fetcher(engine)->getTileImage(QGeoTileSpec(QStringLiteral("Zintara"), 10000, 3, 5, 2)));
    // Proves the class that the static_cast further down relies on.
    QVERIFY(qobject_cast<NetworkGeoTiledMapReply *>(reply.get()));
    // The spy is in place before the event loop runs again, so the end of the request cannot be
    // missed.
    QSignalSpy finished(reply.get(), &QGeoTiledMapReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(reply->isFinished());
    QVERIFY(!reply->isCached());
    // Once finished, the reply no longer refers to the network reply it was reading from.
    QVERIFY(!static_cast<NetworkGeoTiledMapReply *>(reply.get())->networkReply());
    QCOMPARE(int(reply->error()), error);
    QCOMPARE(reply->mapImageFormat(), format);
    if (format == QLatin1String("png")) {
        // Decoding the data to a full 256 by 256 image shows that the body arrived whole.
        QCOMPARE(QImage::fromData(reply->mapImageData()).size(), QSize(256, 256));
        QCOMPARE(capture.messages().size(), 0);
    } else {
        QVERIFY(reply->mapImageData().isEmpty());
    }
    if (target.startsWith(QLatin1String("/html"))) {
        // The warning quotes just the first four characters of the page, enough to recognise it
        // without filling the log.
        QCOMPARE(capture.texts(), QStringList{"void NetworkGeoTiledMapReply::networkReplyFinished() "
                                              "Unrecognized tile format \"<!DO\""});
        QCOMPARE(capture.messages().at(0).type, QtWarningMsg);
        QVERIFY(reply->errorString().isEmpty());
    }

    const QList<QJsonObject> sent = requests();
    // One tile makes exactly one request, with no retry after an error.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value("target").toString(), target);
    QCOMPARE(sent.at(0).value("userAgent").toString(), QStringLiteral("Probe Agent/2"));
}

void TestGeoTiles::errorTextMasked()
{
    // The token in the path and in the query, where the URL redaction alone misses the path.
    const Engine engine = makeEngine({server("/err/${token}/${z}/${x}/${y}.png?token=${token}&v=${token}")},
                                     {{"Velmora.token", tokenSecret}});
    std::unique_ptr<QGeoTiledMapReply> reply(
        fetcher(engine)->getTileImage(QGeoTileSpec(QStringLiteral("Zintara"), 10000, 3, 5, 2)));
    QSignalSpy finished(reply.get(), &QGeoTiledMapReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QGeoTiledMapReply::CommunicationError);
    const QString text = reply->errorString();
    // The reason given by the server has to survive the masking, or the text would not help in
    // finding the cause.
    QVERIFY2(text.contains(QLatin1String("server replied: Internal Server Error")), qPrintable(text));
    QVERIFY2(text.contains(m_peers.http() + QStringLiteral("/err/***/3/5/2.png?token=***&v=***")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("s3cret")), qPrintable(text));
    // Only the error text is masked; the server itself must have received the real token in all
    // three places.
    QCOMPARE(requests().at(0).value("target").toString(),
             QStringLiteral("/err/tok%26en%2F%2B%23x%20s3cret/3/5/2.png?token=tok%26en%2F%2B%23x%20s3cret"
                            "&v=tok%26en%2F%2B%23x%20s3cret"));
}

void TestGeoTiles::throughTheTileMachinery()
{
    // Qt's own fetch queue and tile cache; the trace lines never show the token.
    const Engine engine = makeEngine({server("/m/${z}/${x}/${y}.png?token=${token}"),
                                      server("/html/${token}/${z}/${x}/${y}")},
                                     {{"Velmora.token", tokenSecret}, {"Velmora.debug", true}});
    QSignalSpy finished(fetcher(engine), &QGeoTileFetcher::tileFinished);
    QSignalSpy failed(fetcher(engine), &QGeoTileFetcher::tileError);
    const QGeoTileSpec tile(QStringLiteral("Zintara"), 10000, 4, 3, 2);
    const QGeoTileSpec page(QStringLiteral("Zintara"), 10001, 4, 3, 2);
    const QGeoTileSpec unknown(QStringLiteral("Zintara"), 4242, 4, 3, 2);
    // The first set holds tiles to add and the second tiles to drop. Of the three, the image and
    // the page finish, and the unknown id fails.
    fetcher(engine)->updateTileRequests({tile, page, unknown}, {});
    // Waits for the sum, as the order in which the three end is not fixed.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 3, 10000);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("Zintara: Unknown mapId 4242"));

    // Only the image reached the disk cache: an empty body writes nothing.
    QTRY_COMPARE(QDir(engine->cachePath()).entryList({"Zintara-*"}, QDir::Files),
                 QStringList{"Zintara-10000-4-3-2.png"});

    // Debug output is on in this engine, so its trace lines are covered by the search for the
    // token.
    const QStringList leaked = m_peers.leakedLines();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

void TestGeoTiles::abortWaiting()
{
    const Engine engine = makeEngine({server("/slow/s/${z}/${x}/${y}.png")});
    std::unique_ptr<QGeoTiledMapReply> reply(
        fetcher(engine)->getTileImage(QGeoTileSpec(QStringLiteral("Zintara"), 10000, 1, 1, 1)));
    QSignalSpy finished(reply.get(), &QGeoTiledMapReply::finished);
    int errors = 0;
    // error is both a getter and a signal in this class, so the overload has to be picked by its
    // arguments.
    connect(reply.get(), qOverload<QGeoTiledMapReply::Error, const QString &>(&QGeoTiledMapReply::error), this,
            [&errors] { ++errors; });
    // Waits until the server has logged the request, so that the abort meets one that is under
    // way.
    QTRY_COMPARE(requests().size(), 1);
    QVERIFY(!reply->isFinished());
    reply->abort();
    // There is no wait here: abort() itself must emit finished, and an abort is not reported as an
    // error.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(errors, 0);
    QCOMPARE(reply->error(), QGeoTiledMapReply::NoError);
    QVERIFY(reply->errorString().isEmpty());
    QVERIFY(reply->mapImageData().isEmpty());
    // A second abort, and the late end of the request, change nothing.
    reply->abort();
    // Runs the event loop for a moment so that a late end of the request could still show up as a
    // second signal.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
}

void TestGeoTiles::engineDestroyedWithTilePending()
{
    Engine engine = makeEngine({server("/slow/s/${z}/${x}/${y}.png")});
    QSignalSpy finished(fetcher(engine), &QGeoTileFetcher::tileFinished);
    fetcher(engine)->updateTileRequests({QGeoTileSpec(QStringLiteral("Zintara"), 10000, 1, 0, 1)}, {});
    QTRY_COMPARE(requests().size(), 1);
    // A weak pointer watches the source without keeping it alive; a shared one would make the last
    // check fail.
    const QWeakPointer<MapSource> source = engine->mapSource(10000);
    QVERIFY(source);
    engine.reset();
    // Objects handed to deleteLater() wait for an event loop, and none runs here, so their
    // deletion is forced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pending reply held the source: both are gone with the engine.
    QVERIFY(!source);
}

void TestGeoTiles::hugeTileBody_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("tile") << QStringLiteral("/huge");
    // The limit has to hold for the body of an error answer too, not just for a tile.
    QTest::newRow("error page") << QStringLiteral("/hugeerr");
}

void TestGeoTiles::hugeTileBody()
{
    // A body that never ends is cut off at the limit, not buffered until memory runs out.
    QFETCH(QString, route);
    const Engine engine = makeEngine({server(route + "/${token}/${z}/${x}/${y}.png")}, {{"Velmora.token", tokenSecret}});
    std::unique_ptr<QGeoTiledMapReply> reply(
        fetcher(engine)->getTileImage(QGeoTileSpec(QStringLiteral("Zintara"), 10000, 1, 1, 1)));
    // Counts the bytes that arrived. The network reply is available only while the request runs,
    // so the connection is made before waiting.
    qint64 received = 0;
    connect(static_cast<NetworkGeoTiledMapReply *>(reply.get())->networkReply(), &QNetworkReply::downloadProgress,
            this, [&received](qint64 n, qint64) { received = n; });
    QSignalSpy finished(reply.get(), &QGeoTiledMapReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(reply->error(), QGeoTiledMapReply::CommunicationError);
    QVERIFY(reply->mapImageData().isEmpty());
    const QString text = reply->errorString();
    // The token is part of the path here, so this text needs the same masking as other errors.
    QVERIFY2(text.startsWith(QStringLiteral("Tile too large: ") + m_peers.http() + route + QStringLiteral("/***/1/1/1.png")),
             qPrintable(text));
    // The limit must be passed before the reply can tell, and data already on its way may add some
    // more; twice the limit bounds that overrun.
    QVERIFY2(received > NetworkGeoTiledMapReply::maxTileSize && received < 2 * NetworkGeoTiledMapReply::maxTileSize,
             qPrintable(QString::number(received)));
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
}

QTEST_MAIN(TestGeoTiles)
#include "tst_geotiles.moc"
