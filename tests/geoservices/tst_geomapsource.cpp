/*
 * Checks how map source records read their input: style names, image signatures, local URLs,
 * spatial references, zoom limits, extents and tile URL templates. A test with a _data partner
 * runs once per row and fetches the row's columns by name, so column names and QFETCH variables
 * have to agree. The other tests build their own records and share no state. File cases use a
 * temporary folder or the config resource compiled into the program.
 */
#include "mapsource.h"
#include "networkmapsource.h"

#include "../common/messagecapture.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The source records: style names, signatures, local URLs, and tile URLs from templates.
class TestGeoMapSource : public QObject
{
    Q_OBJECT

private slots:
    void mapStyle_data();
    void mapStyle();
    void imageFormat_data();
    void imageFormat();
    void localUrls();
    void webMercatorAndOrder();
    void zoomAndExtent();
    void copyrightImage();
    void tileUrl_data();
    void tileUrl();
};

// Names match in any case, a positive number is taken as the style itself, and the rest of the
// rows fall back to 100, the custom map.
void TestGeoMapSource::mapStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::newRow("name") << "StreetMap" << 1;
    QTest::newRow("other case") << "satellitemapDAY" << 2;
    QTest::newRow("last name") << "CustomMap" << 100;
    QTest::newRow("number") << "7" << 7;
    // Zero parses as a number, but it is the value of QGeoMapType::NoMap, so it gets the fallback
    // like an unknown name.
    QTest::newRow("zero") << "0" << 100;
    QTest::newRow("negative") << "-3" << 100;
    QTest::newRow("unknown name") << "Watercolour" << 100;
    QTest::newRow("empty") << "" << 100;
}

void TestGeoMapSource::mapStyle()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    QCOMPARE(int(MapSource::mapStyle(text)), style);
}

void TestGeoMapSource::imageFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    // Eight signature bytes and four of filler make 12. The length is passed so that the array
    // does not depend on a terminator.
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n....", 12) << "png";
    // Seven bytes lack the signature's last newline, so a partial match must not count as a PNG.
    QTest::newRow("png cut short") << QByteArray("\x89PNG\r\n\x1a", 7) << "";
    QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0", 4) << "jpg";
    QTest::newRow("gif89a") << QByteArray("GIF89a") << "gif";
    // A server may answer with a page instead of a tile; no image signature gives an empty format.
    QTest::newRow("html") << QByteArray("<!DOCTYPE html>") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestGeoMapSource::imageFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QCOMPARE(MapSource::imageFormat(bytes), format);
}

void TestGeoMapSource::localUrls()
{
    // The resource path turns into a qrc URL with an empty host, hence the three slashes. The way
    // back keeps them after the colon, and the exists() check shows that QFile still finds the
    // resource under that spelling.
    const QUrl config = MapSource::toLocalUrl(QStringLiteral(":/Velmora/config.json"));
    QCOMPARE(config.toString(), QStringLiteral("qrc:///Velmora/config.json"));
    QCOMPARE(MapSource::toLocalFile(config), QStringLiteral(":///Velmora/config.json"));
    QVERIFY(QFile::exists(MapSource::toLocalFile(config)));
    QCOMPARE(MapSource::toLocalUrl(QStringLiteral("/tmp/a b.tpk")), QUrl::fromLocalFile(QStringLiteral("/tmp/a b.tpk")));
    // A URL holds the space as %20, while the file system needs the plain character.
    QCOMPARE(MapSource::toLocalFile(QUrl(QStringLiteral("file:///tmp/a%20b.tpk"))), QStringLiteral("/tmp/a b.tpk"));
    // A URL without a scheme is taken as a relative file path, not refused as remote.
    QCOMPARE(MapSource::toLocalFile(QUrl(QStringLiteral("maps/a%20b.tpk"))), QStringLiteral("maps/a b.tpk"));

    QVERIFY(MapSource::isLocalSource(QStringLiteral("file:///tmp/x.tpk")));
    QVERIFY(MapSource::isLocalSource(QStringLiteral("QRC:///Velmora/x.tpk")));
    QVERIFY(MapSource::isLocalSource(QStringLiteral("/tmp/x.tpk")));
    QVERIFY(!MapSource::isLocalSource(QStringLiteral("https://maps.velmora.example/services/Streets/MapServer")));

    MessageCapture capture;
    capture.setForward(false);
    // The URL carries a password in its user info and a token in its query. The warning may name
    // the scheme, but neither secret may reach the log.
    QCOMPARE(MapSource::toLocalFile(QUrl(QStringLiteral("https://u:pw@h.velmora.example/a?token=s3cret"))), QString());
    QCOMPARE(capture.messages().size(), 1);
    QCOMPARE(capture.messages().at(0).type, QtWarningMsg);
    const QString line = capture.messages().at(0).text;
    QVERIFY2(line.contains(QLatin1String("Not a local url \"https\"")), qPrintable(line));
    QVERIFY2(!line.contains(QLatin1String("s3cret")) && !line.contains(QLatin1String("pw@")), qPrintable(line));
}

void TestGeoMapSource::webMercatorAndOrder()
{
    // Web Mercator goes by several ids, and a source may state any of these three.
    for (int wkid : {3857, 102100, 102113})
        QVERIFY(MapSource::isWebMercator(wkid));
    for (int wkid : {4326, 0, -1, 3395})
        QVERIFY(!MapSource::isWebMercator(wkid));

    // The types differ in name alone, so the order can come from nothing else.
    const QGeoCameraCapabilities none;
    const auto type = [&none](const QString &name) {
        return QGeoMapType(QGeoMapType::StreetMap, name, QString(), false, false, 1, "Zintara", none);
    };
    QVERIFY(MapSource::compareMapType(type("apple"), type("Banana")));
    QVERIFY(!MapSource::compareMapType(type("Banana"), type("apple")));
    // Names that differ only in case are equal, and a less-than used for sorting has to be false
    // for equal items.
    QVERIFY(!MapSource::compareMapType(type("Same"), type("same")));
    // Character codes of the lower-case forms, not the locale.
    QVERIFY(MapSource::compareMapType(type("_x"), type("a")));
    // z is U+007A and the a with two dots is U+00E4, so Zulu comes first by code, where a locale's
    // order would put the second name near a.
    QVERIFY(MapSource::compareMapType(type("Zulu"), type("\u00e4rger")));
}

void TestGeoMapSource::zoomAndExtent()
{
    // The corners are top left and bottom right, latitude first: 0 to 10 degrees north and 0 to 10
    // degrees east.
    const QGeoRectangle extent(QGeoCoordinate(10, 0), QGeoCoordinate(0, 10));
    // Negative levels mean not set and give the defaults 0 and 19. The -0.5 shows that a fraction
    // below zero counts as unset too.
    MapSource source(QGeoMapType::CustomMap, "n", "d", true, false, 3, "file:///x", QString(), QString(), extent, -2,
                     -0.5);
    QCOMPARE(source.minimumZoomLevel(), 0.0);
    QCOMPARE(source.maximumZoomLevel(), 19.0);
    MapSource kept(QGeoMapType::CustomMap, "n", "d", true, false, 3, "file:///x", QString(), QString(), extent, 2, 7);
    QCOMPARE(kept.minimumZoomLevel(), 2.0);
    QCOMPARE(kept.maximumZoomLevel(), 7.0);

    // This view shares only the corner from 0 to 5 north and 5 to 10 east with the extent; a
    // partial overlap is enough.
    QVERIFY(source.intersects(QGeoRectangle(QGeoCoordinate(5, 5), QGeoCoordinate(-5, 20))));
    QVERIFY(!source.intersects(QGeoRectangle(QGeoCoordinate(50, 50), QGeoCoordinate(40, 60))));
    // An invalid rectangle means the area is unknown, which must not rule a source out. The same
    // holds below for a source without an extent.
    QVERIFY(source.intersects(QGeoRectangle()));
    MapSource noExtent(QGeoMapType::CustomMap, "n", "d", true, false, 3, "file:///x", QString(), QString(),
                       QGeoRectangle(), -1, -1);
    QVERIFY(noExtent.intersects(QGeoRectangle(QGeoCoordinate(50, 50), QGeoCoordinate(40, 60))));

    // This constructor call passes no zoom levels and must end up with the same defaults.
    NetworkMapSource online(QGeoMapType::StreetMap, "n", "d", true, false, 3, "https://h.velmora.example/s",
                            QString(), QString(), QGeoRectangle());
    QCOMPARE(online.minimumZoomLevel(), 0.0);
    QCOMPARE(online.maximumZoomLevel(), 19.0);
}

void TestGeoMapSource::copyrightImage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    MapSource source(QGeoMapType::CustomMap, "n", "d", true, false, 3, "file:///x", QString(),
                     QUrl::fromLocalFile(path).toString(), QGeoRectangle(), -1, -1);
    // Missing at first: null, and tried again later.
    QVERIFY(source.copyrightImage().isNull());
    // Unequal sides make a swapped width and height show up in the size check.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(path, "PNG"));
    QCOMPARE(source.copyrightImage().size(), QSize(8, 4));

    // A FIFO is never opened for reading: it would block the engine's thread.
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    // The FIFO has no writer, so a plain open for reading would wait for one and the test would
    // hang instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    MapSource fromFifo(QGeoMapType::CustomMap, "n", "d", true, false, 3, "file:///x", QString(),
                       QUrl::fromLocalFile(fifo).toString(), QGeoRectangle(), -1, -1);
    MessageCapture capture;
    capture.setForward(false);
    QVERIFY(fromFifo.copyrightImage().isNull());
}

// Each row is resolved for zoom 3, x 5, y 2; three different numbers reveal any swap. hasToken
// follows the marker in the template, not whether a token was given.
void TestGeoMapSource::tileUrl_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("hasToken");

    // A URL without markers gets /tile/ followed by zoom, row and column, so y comes before x:
    // 3/2/5. The token is not added.
    QTest::newRow("service url gets the tile path")
        << "https://maps.velmora.example/services/Streets/MapServer" << "t0k"
        << "https://maps.velmora.example/services/Streets/MapServer/tile/3/2/5" << false;
    QTest::newRow("template")
        << "https://tiles.velmora.example/base/${z}/${x}/${y}.png" << ""
        << "https://tiles.velmora.example/base/3/5/2.png" << false;
    QTest::newRow("markers repeated")
        << "https://tiles.velmora.example/${z}/${x}/${y}/${z}-${x}-${y}.png" << ""
        << "https://tiles.velmora.example/3/5/2/3-5-2.png" << false;
    QTest::newRow("token set")
        << "https://tiles.velmora.example/${z}/${x}/${y}.png?token=${token}" << "abc123"
        << "https://tiles.velmora.example/3/5/2.png?token=abc123" << true;
    // The marker is replaced by nothing, yet the source still reports that it takes a token.
    QTest::newRow("token missing")
        << "https://tiles.velmora.example/${z}/${x}/${y}.png?token=${token}" << ""
        << "https://tiles.velmora.example/3/5/2.png?token=" << true;
    QTest::newRow("token unused without its marker")
        << "https://tiles.velmora.example/${z}/${x}/${y}.png" << "abc123"
        << "https://tiles.velmora.example/3/5/2.png" << false;
    // Left as they are, the & would start a new parameter and the # would cut off the query.
    QTest::newRow("token percent-encoded")
        << "https://tiles.velmora.example/${z}/${x}/${y}.png?token=${token}&v=1" << "a&b#c+d=e f"
        << "https://tiles.velmora.example/3/5/2.png?token=a%26b%23c%2Bd%3De%20f&v=1" << true;
    // An encoded slash keeps the token one path segment; otherwise its two dots could be read as a
    // parent folder.
    QTest::newRow("token in the path")
        << "https://tiles.velmora.example/${token}/${z}/${x}/${y}.png" << "k/../x"
        << "https://tiles.velmora.example/k%2F..%2Fx/3/5/2.png" << true;
    // Text that came in with the token must not be expanded again: ${z} stays an encoded literal
    // instead of becoming 3, and %1 becomes %251.
    QTest::newRow("token that looks like a marker")
        << "https://tiles.velmora.example/${z}/${x}/${y}.png?k=${token}" << "${z}%1"
        << "https://tiles.velmora.example/3/5/2.png?k=%24%7Bz%7D%251" << true;
    QTest::newRow("marker in another case stays")
        << "https://tiles.velmora.example/${Z}/${x}/${y}.png" << ""
        << "https://tiles.velmora.example/$%7BZ%7D/5/2.png" << false;
    QTest::newRow("unknown marker stays")
        << "https://tiles.velmora.example/${q}/${z}/${x}/${y}.png" << ""
        << "https://tiles.velmora.example/$%7Bq%7D/3/5/2.png" << false;
    // Values go in by marker name. Filling places by position would put the zoom 3 where x
    // belongs.
    QTest::newRow("no zoom marker: x and y keep their places")
        << "https://tiles.velmora.example/${x}/${y}.png" << ""
        << "https://tiles.velmora.example/5/2.png" << false;
    // Decoding %2F would split one path segment into two and ask for another resource.
    QTest::newRow("percent escapes stay")
        << "https://tiles.velmora.example/a%2Fb%20c%3D/${z}/${x}/${y}.png" << ""
        << "https://tiles.velmora.example/a%2Fb%20c%3D/3/5/2.png" << false;
    QTest::newRow("percent escape in a service url")
        << "https://maps.velmora.example/services/A%20B/MapServer" << ""
        << "https://maps.velmora.example/services/A%20B/MapServer/tile/3/2/5" << false;
    // An unclosed ${ must not swallow the complete marker that follows it. The dollar stays, and
    // the brace is written as %7B.
    QTest::newRow("lone dollar and brace")
        << "https://tiles.velmora.example/$/${/${z}/${x}/${y}.png" << ""
        << "https://tiles.velmora.example/$/$%7B/3/5/2.png" << false;
}

void TestGeoMapSource::tileUrl()
{
    QFETCH(QString, source);
    QFETCH(QString, token);
    QFETCH(QString, url);
    QFETCH(bool, hasToken);
    const NetworkMapSource mapSource(QGeoMapType::StreetMap, "n", "d", true, false, 10000, source, QString(),
                                     QString(), QGeoRectangle());
    QCOMPARE(mapSource.hasToken(), hasToken);
    const QGeoTileSpec spec(QStringLiteral("Zintara"), 10000, 3, 5, 2);
    // The fully encoded form is compared because the default one decodes escapes such as %20 and
    // would hide a difference.
    QCOMPARE(mapSource.url(spec, token).toString(QUrl::FullyEncoded), url);
}

QTEST_MAIN(TestGeoMapSource)
#include "tst_geomapsource.moc"
