// Package map sources made by the real mapping engine, and package tiles asked from its fetcher.
#include "messagecapture.h"
#include "tilepackage.h"
#include "tilepackagemapsource.h"
#include "velmorageotiledmappingmanagerengine.h"
#include "velmorageotilefetcher.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QtLocation/private/qgeotiledmapreply_p.h>
#include <QtLocation/private/qgeotilespec_p.h>

#include <memory>

namespace {

using Engine = std::unique_ptr<VelmoraGeoTiledMappingManagerEngine>;
using Reply = std::unique_ptr<QGeoTiledMapReply>;

// Joins the name to the directory held in the TILE_PACKAGES environment variable. If the variable
// is unset, qgetenv() gives an empty array and the path starts at the file system root, so the
// fixtures are not found.
QString packagePath(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("TILE_PACKAGES")) + QLatin1Char('/') + name;
}

QString packageUrl(const QString &name)
{
    return QUrl::fromLocalFile(packagePath(name)).toString();
}

// Builds the engine on the given sources alone, with appending of map types switched off. The
// error and its text are not handed back, so a test learns of a refused source from mapSources()
// and the captured messages.
Engine makeEngine(const QVariantList &sources)
{
    QVariantMap parameters;
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.append"), false);
    parameters.insert(QStringLiteral("Velmora.mapping.mapTypes.mapSources"), sources);
    QGeoServiceProvider::Error error = QGeoServiceProvider::UnknownParameterError;
    QString errorString;
    return Engine(new VelmoraGeoTiledMappingManagerEngine(parameters, &error, &errorString));
}

QVariantMap source(const QString &url, const QVariantMap &more = QVariantMap())
{
    // The url goes in after the copy of the extra values, so it replaces any "url" that the caller
    // passed in them.
    QVariantMap map = more;
    map.insert(QStringLiteral("url"), url);
    return map;
}

// Works out the pixel colour expected for a tile. Level 3, row 6, column 7 gives red 130, green
// 45, blue 96. Row and column have different factors, so swapping them gives 52 and 83 instead and
// the comparison fails.
QRgb colour(int level, int row, int column)
{
    return qRgb((level * 40 + 10) & 0xFF, (row * 7 + 3) & 0xFF, (column * 13 + 5) & 0xFF);
}

// Returns an empty array when the file does not open, so callers must check for that before
// comparing with the result.
QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tile of the engine's first source, read to its end.
Reply fetchTile(VelmoraGeoTiledMappingManagerEngine &engine, int zoom, int x, int y)
{
    auto *fetcher = qobject_cast<VelmoraGeoTileFetcher *>(engine.tileFetcher());
    // The map id is taken from the engine's first source, so the engine must have accepted at
    // least one before this is called.
    const QGeoTileSpec spec(QStringLiteral("Zintara"), engine.mapSources().first()->mapId(), zoom, x, y);
    Reply reply(fetcher->getTileImage(spec));
    // This has to come before the spy: a finished signal sent earlier would not be recorded, and
    // the wait below would run its full five seconds for nothing.
    if (reply->isFinished())
        qFatal("a package reply finished before the event loop ran");
    QSignalSpy finished(reply.get(), &QGeoTiledMapReply::finished);
    if (!finished.wait(5000))
        qFatal("a package reply never finished");
    return reply;
}

} // namespace

// QtTest runs each private slot as a test, calling the slot with the same name plus "_data" first
// to fill its table. The class has no fields, so no test depends on what another left in the
// object.
class TestTilePackageSource : public QObject
{
    Q_OBJECT

private slots:
    void isTilePackage_data();
    void isTilePackage();
    void sources_data();
    void sources();
    void folderOfPackages();
    void precedence();
    void refused();
    void tiles_data();
    void tiles();
    void emptyAndUnknownTiles();
    void destroyedBeforeRead();
    void packageGoneAtTileTime();
    void replyOutlivesEngine();
};

// The sources are relative to the temporary folder that isTilePackage() fills. The suffix is
// matched without regard to case, yet is not enough alone: "missing.tpk" has it and is still
// expected to fail.
void TestTilePackageSource::isTilePackage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("expected");
    QTest::newRow("TPK in capitals") << "CAPS.TPK" << true;
    QTest::newRow("zip") << "package.zip" << false;
    QTest::newRow("folder with v101") << "folder/Streets" << true;
    QTest::newRow("folder without v101") << "folder" << false;
    QTest::newRow("nothing there") << "missing.tpk" << false;
}

void TestTilePackageSource::isTilePackage()
{
    QFETCH(QString, source);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    // The target folder exists already, so cp puts the copy inside it as "folder". An exit code of
    // 0 also rules out a cp that did not start, for which execute() gives a negative value.
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), packagePath(QStringLiteral("folder")), dir.path()}) == 0);
    for (const char *name : {"CAPS.TPK", "package.zip"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        // Opening for writing is enough to create the file, which stays empty. The "CAPS.TPK" row
        // therefore shows that the name decides and that the content is not looked at.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString path = dir.filePath(source);
    // The same file is asked for as a file URL and as a plain path, and both forms must give the
    // same answer.
    QCOMPARE(TilePackageMapSource::isTilePackage(QUrl::fromLocalFile(path).toString()), expected);
    QCOMPARE(TilePackageMapSource::isTilePackage(path), expected);

    MessageCapture capture;
    capture.setForward(false);
    // Even a name that passes as a local file must be refused behind an http address, with a
    // message that says why.
    QVERIFY(!TilePackageMapSource::isTilePackage(QStringLiteral("http://127.0.0.1/") + source));
    QVERIFY(capture.contains(QStringLiteral("Non local source")));
}

// The first three rows reach one folder through different spellings, the others reach archives.
// The name column holds the title stored in the package, not the name of the map source.
void TestTilePackageSource::sources_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("folder") << packageUrl("folder/Streets") << "Streets folder";
    QTest::newRow("folder with /") << packageUrl("folder/Streets") + "/" << "Streets folder";
    QTest::newRow("plain path") << packagePath("folder/Streets") << "Streets folder";
    QTest::newRow("stored") << packageUrl("stored/Streets.tpk") << "Streets stored";
    QTest::newRow("deflated") << packageUrl("deflated/Streets.tpk") << "Streets deflated";
    QTest::newRow("infozip") << packageUrl("infozip/Streets.tpk") << "Streets infozip";
}

void TestTilePackageSource::sources()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    const Engine engine = makeEngine({source(url, {{"name", ""}, {"style", "StreetMap"}})});
    QCOMPARE(engine->mapSources().size(), 1);
    const auto package = engine->mapSources().first().dynamicCast<TilePackageMapSource>();
    QVERIFY(package);
    // The engine gives the url as name to an unnamed source.
    QCOMPARE(package->name(), url);
    QCOMPARE(package->description(), QStringLiteral("Sidecar description"));
    QCOMPARE(package->copyrightText(), QStringLiteral("Sidecar copyright"));
    QCOMPARE(package->minimumZoomLevel(), 0.0);
    QCOMPARE(package->maximumZoomLevel(), 3.0);
    // The corners are compared as text, so differences smaller than the printed digits do not fail
    // the test.
    QCOMPARE(package->extent().topLeft().toString(), QGeoCoordinate(60, -10).toString());
    QCOMPARE(package->extent().bottomRight().toString(), QGeoCoordinate(40, 20).toString());
    // The source's name is only its url here, so the title is what proves that the right package
    // was opened.
    QCOMPARE(package->package().title(), name);
    QCOMPARE(engine->supportedMapTypes().size(), 1);
    QCOMPARE(engine->supportedMapTypes().first().style(), QGeoMapType::StreetMap);
}

void TestTilePackageSource::folderOfPackages()
{
    // Packages found in a folder take their names from the package; those that do not open
    // are refused for their spatial reference id.
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine({source(packageUrl("meta"), {{"name", "ignored"}, {"mobile", false}})});
    QStringList names;
    // One entry in the parameters can yield many sources, here one for each package in the folder
    // that was accepted. The loop variable hides the helper function source() inside the loop.
    for (const auto &source : engine->mapSources())
        names << source->name();
    // The order counts as well as the names. "Service title" appears twice, so two packages may
    // share a name without being taken for duplicates, and the caller's "ignored" is not used.
    QCOMPARE(names, QStringList({"Bare.tpk", "Service title", "Service title", "Sidecar title"}));
    // The caller asked for mobile false, but a source found in a folder does not take that value
    // over.
    QVERIFY(engine->mapSources().first()->mobile());
    QCOMPARE(capture.texts().filter(QStringLiteral("Wkid not supported: 0")).size(), 2);
}

void TestTilePackageSource::precedence()
{
    // Caller, then the ".maptype" sidecar, then the package, then the file name or path.
    const QString path = packagePath(QStringLiteral("meta/BareFolder"));
    // The sources are built directly, without the engine, which would have put the url in place of
    // an empty name. The url ends in a slash that localPath() must drop.
    TilePackageMapSource bare(QGeoMapType::CustomMap, QString(), QString(), true, false, 1,
                              QUrl::fromLocalFile(path + QLatin1Char('/')).toString(), QString(), QString(),
                              QGeoRectangle());
    QCOMPARE(bare.localPath(), path);
    QCOMPARE(bare.name(), QStringLiteral("Maptype name"));
    QCOMPARE(bare.description(), path);
    QCOMPARE(bare.minimumZoomLevel(), 0.0);
    QCOMPARE(bare.maximumZoomLevel(), 15.0);

    // A valid rectangle from the caller wins over the package's extent. The other two sources pass
    // a default QGeoRectangle, which is invalid and so counts as not given.
    const QGeoRectangle extent(QGeoCoordinate(10, 10), QGeoCoordinate(5, 15));
    TilePackageMapSource given(QGeoMapType::CustomMap, QStringLiteral("Given"), QStringLiteral("Given text"), true,
                               false, 2, packageUrl(QStringLiteral("meta/Levels")), QStringLiteral("Given copyright"),
                               QString(), extent);
    QCOMPARE(given.name(), QStringLiteral("Given"));
    QCOMPARE(given.description(), QStringLiteral("Given text"));
    QCOMPARE(given.copyrightText(), QStringLiteral("Given copyright"));
    QCOMPARE(given.extent(), extent);
    QCOMPARE(given.maximumZoomLevel(), 16.0);

    TilePackageMapSource service(QGeoMapType::CustomMap, QString(), QString(), true, false, 3,
                                 packageUrl(QStringLiteral("meta/Service.tpk")), QString(), QString(), QGeoRectangle());
    QCOMPARE(service.name(), QStringLiteral("Service title"));
    QCOMPARE(service.description(), QStringLiteral("Service description"));
    QCOMPARE(service.copyrightText(), QStringLiteral("Service copyright"));
}

void TestTilePackageSource::refused()
{
    MessageCapture capture;
    capture.setForward(false);
    // Of four sources one survives: the first has an unsupported reference id, the second does not
    // open and so reports id 0, and the fourth repeats the third.
    const Engine engine = makeEngine({source(packageUrl("meta/Geographic")), source(packageUrl("meta/NotZip.tpk")),
                                      source(packageUrl("folder/Streets")), source(packageUrl("folder/Streets"))});
    QCOMPARE(engine->mapSources().size(), 1);
    QVERIFY(capture.contains(QStringLiteral("Wkid not supported: 4326")));
    QVERIFY(capture.contains(QStringLiteral("Wkid not supported: 0")));
    QVERIFY(capture.contains(QStringLiteral("Duplicate source:")));
}

// The same tiles are expected from each form, so a difference between rows points at the way the
// package is stored.
void TestTilePackageSource::tiles_data()
{
    QTest::addColumn<QString>("url");
    for (const char *form : {"folder/Streets", "stored/Streets.tpk", "deflated/Streets.tpk", "infozip/Streets.tpk"})
        QTest::newRow(form) << packageUrl(QString::fromLatin1(form));
}

void TestTilePackageSource::tiles()
{
    QFETCH(QString, url);
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine({source(url)});
    // The numbers are zoom, x and y. Level 3 has columns and rows 0 to 7, so {3, 7, 6} lies in the
    // last column and {3, 0, 0} in the first corner.
    for (const auto &t : QList<QVector<int>>{{3, 7, 6}, {3, 0, 0}, {2, 3, 1}, {3, 2, 5}, {0, 0, 0}}) {
        // x is the column, y the row.
        const Reply reply = fetchTile(*engine, t[0], t[1], t[2]);
        QCOMPARE(reply->error(), QGeoTiledMapReply::NoError);
        QVERIFY(reply->isCached());
        QCOMPARE(reply->mapImageFormat(), QStringLiteral("png"));
        const QImage image = QImage::fromData(reply->mapImageData(), "PNG");
        // The order turns from x, y to row, column here: {3, 7, 6} asks for colour(3, 6, 7), which
        // is 130, 45, 96.
        QCOMPARE(image.pixel(100, 200), colour(t[0], t[2], t[1]));
    }
    QCOMPARE(capture.texts(QString(), QtWarningMsg), QStringList());
}

void TestTilePackageSource::emptyAndUnknownTiles()
{
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine({source(packageUrl("deflated/Streets.tpk"))});
    const QByteArray nullTile = resourceBytes(QStringLiteral(":/Velmora/NullTile.png"));
    const QByteArray errorTile = resourceBytes(QStringLiteral(":/Velmora/ErrorTile.png"));
    // Without this check a missing resource would make both sides of the later comparisons empty,
    // and they would pass without proving anything.
    QVERIFY(!nullTile.isEmpty() && !errorTile.isEmpty());

    // A stored length of 0: the null tile, without a line.
    Reply reply = fetchTile(*engine, 2, 2, 1);
    QCOMPARE(reply->mapImageData(), nullTile);
    QCOMPARE(capture.texts(QString(), QtWarningMsg), QStringList());

    // A level the package does not have: the null tile with the bundle's lines.
    reply = fetchTile(*engine, 1, 0, 0);
    QCOMPARE(reply->error(), QGeoTiledMapReply::NoError);
    QVERIFY(reply->isCached());
    QCOMPARE(reply->mapImageFormat(), QStringLiteral("png"));
    QCOMPARE(reply->mapImageData(), nullTile);
    QVERIFY(capture.contains(QStringLiteral("Empty tile:")));
    QVERIFY(capture.contains(QStringLiteral("Error reading index data:")));

    // BMP bytes: the error tile, with their first four bytes up to a zero, and their count.
    capture.clear();
    reply = fetchTile(*engine, 2, 3, 3);
    QCOMPARE(reply->error(), QGeoTiledMapReply::NoError);
    QCOMPARE(reply->mapImageData(), errorTile);
    QCOMPARE(reply->mapImageFormat(), QStringLiteral("png"));
    QVERIFY2(capture.contains(QStringLiteral("Unrecognized tile format: \"BM\" 62")), qPrintable(capture.texts().join('\n')));

    // The replies above were only shown to equal the two resources. These lines check the pictures
    // themselves: a half transparent grey edge, and full transparency at the points tested inside.
    const QImage image = QImage::fromData(errorTile, "PNG");
    QCOMPARE(image.size(), QSize(256, 256));
    QCOMPARE(image.pixelColor(0, 100), QColor(99, 99, 99, 128));
    QCOMPARE(image.pixelColor(20, 20).alpha(), 0);
    QCOMPARE(QImage::fromData(nullTile, "PNG").pixelColor(128, 128).alpha(), 0);
    QCOMPARE(QImage::fromData(nullTile, "PNG").pixelColor(255, 3), QColor(99, 99, 99, 128));
}

// A reply deleted straight after the request must cancel its pending read. Messages from building
// the engine are cleared first, so whatever is captured afterwards comes from the request.
void TestTilePackageSource::destroyedBeforeRead()
{
    MessageCapture capture;
    capture.setForward(false);
    const Engine engine = makeEngine({source(packageUrl("stored/Streets.tpk"))});
    auto *fetcher = qobject_cast<VelmoraGeoTileFetcher *>(engine->tileFetcher());
    capture.clear();
    delete fetcher->getTileImage(QGeoTileSpec(QStringLiteral("Zintara"), engine->mapSources().first()->mapId(), 1, 0, 0));
    // Runs the event loop for 50 ms, so that a read still queued for the deleted reply would get
    // its turn and show itself.
    QTest::qWait(50);
    QCOMPARE(capture.texts(), QStringList());
}

void TestTilePackageSource::packageGoneAtTileTime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Gone.tpk"));
    // The test removes the package later, so it works on a copy and leaves the shared fixture for
    // the other tests.
    QVERIFY(QFile::copy(packagePath(QStringLiteral("stored/Streets.tpk")), path));
    const Engine engine = makeEngine({source(QUrl::fromLocalFile(path).toString())});
    auto package = engine->mapSources().first().dynamicCast<TilePackageMapSource>();
    QVERIFY(package);
    package->package().close();
    // The package was closed just before. On Unix a removed file stays readable through a handle
    // that is still open, and the tile would then be read as if nothing had happened.
    QVERIFY(QFile::remove(path));
    const Reply reply = fetchTile(*engine, 3, 0, 0);
    // tiles() reads this same tile without trouble, so the failure comes from the missing file. It
    // is reported as an error with no image data, unlike an unrecognized format, which yields the
    // error tile.
    QCOMPARE(reply->error(), QGeoTiledMapReply::UnknownError);
    QCOMPARE(reply->errorString(), QStringLiteral("Error opening: ") + path);
    QVERIFY(reply->mapImageData().isEmpty());
}

void TestTilePackageSource::replyOutlivesEngine()
{
    // A reply keeps its source while the engine lives on; one still waiting when the engine goes
    // is destroyed with it and never reads (clean and without leaks under ASan).
    MessageCapture capture;
    capture.setForward(false);
    Engine engine = makeEngine({source(packageUrl("deflated/Streets.tpk"))});
    auto *fetcher = qobject_cast<VelmoraGeoTileFetcher *>(engine->tileFetcher());
    // A QPointer only watches the reply and turns null when it is destroyed. An owning pointer
    // would delete it a second time after the engine has done so.
    QPointer<QGeoTiledMapReply> reply(
        fetcher->getTileImage(QGeoTileSpec(QStringLiteral("Zintara"), engine->mapSources().first()->mapId(), 1, 0, 0)));
    // The weak pointer does not keep the source alive, so it turns null only if the engine and the
    // reply have both let go of it.
    QWeakPointer<MapSource> source = engine->mapSources().first();
    engine.reset();
    QVERIFY(reply.isNull());
    QVERIFY(source.isNull());
    QTest::qWait(20);
    // Level 1 is missing from this package, and a read of it logs "Empty tile:", as
    // emptyAndUnknownTiles() shows. The absence of that line is the sign that no read ran.
    QVERIFY(!capture.contains(QStringLiteral("Empty tile:")));
}

// The replies need an event loop but no window, and QImage works without a GUI application, so a
// core application is enough.
QTEST_GUILESS_MAIN(TestTilePackageSource)
#include "tst_tilepackagesource.moc"
