// Tile packages written by make_tile_packages.py, as a folder, as archives stored and deflated
// by Python's zipfile, and as an Info-ZIP archive with upper-case names.
#include "messagecapture.h"
#include "tilepackage.h"
#include "utility.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// When TILE_PACKAGES is unset this is empty, packagePath() then yields paths such as
// "/folder/Streets", and initTestCase() ends the run.
QString packages()
{
    return QString::fromLocal8Bit(qgetenv("TILE_PACKAGES"));
}

// The name is appended untouched, so metadata_data() can pass "folder/./Streets//" and leave the
// cleaning to TilePackage.
QString packagePath(const QString &name)
{
    return packages() + QLatin1Char('/') + name;
}

// The masks keep large levels, rows and columns within a byte: level 12, row 2688, column 7938
// gives (234, 131, 31), because 2688 * 7 + 3 = 18819 and 18819 & 0xFF = 131. Neighbouring tiles
// always differ, so a tile taken from the wrong place shows up as a wrong colour. qRgb() sets
// alpha to 255, so the comparison also requires an opaque pixel.
QRgb colour(int level, int row, int column)
{
    return qRgb((level * 40 + 10) & 0xFF, (row * 7 + 3) & 0xFF, (column * 13 + 5) & 0xFF);
}

// A path that cannot be opened gives the same empty array as an empty file.
QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The member order matters: tests write tiles as {level, row, column}, and readTile() takes its
// arguments in that order too.
struct Tile
{
    int level;
    int row;
    int column;
};

// Every tile of the main test package that has its colour: level 0, level 2 without its empty
// and BMP tiles, and the four bundles of level 3.
QList<Tile> colouredTiles()
{
    // The list holds 1 + 14 + 64 = 79 tiles, row by row within a level, which is the "forward"
    // order of tiles().
    QList<Tile> tiles{{0, 0, 0}};
    for (int level : {2, 3}) {
        const int side = level == 2 ? 4 : 8;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                // These two have no colour() to compare with; emptyAndUnknownTiles() reads them
                // instead.
                if (level == 2 && ((row == 1 && column == 2) || (row == 3 && column == 3)))
                    continue;
                tiles.append({level, row, column});
            }
        }
    }
    return tiles;
}

// Returns an empty string for a good tile and otherwise a text naming the tile and its fault, so
// callers compare with QString() and a failure prints which tile it was.
QString checkTile(TilePackage &package, const Tile &tile)
{
    const QByteArray bytes = package.readTile(tile.level, tile.row, tile.column);
    const QImage image = QImage::fromData(bytes, "PNG");
    const QString name = QStringLiteral("L%1 R%2 C%3").arg(tile.level).arg(tile.row).arg(tile.column);
    // This has to come before pixel(): an empty array or undecodable bytes give a null image,
    // which has no pixel at (128, 128).
    if (image.size() != QSize(256, 256))
        return name + QStringLiteral(": no tile image");
    if (image.pixel(128, 128) != colour(tile.level, tile.row, tile.column))
        return name + QStringLiteral(": colour %1").arg(image.pixel(128, 128), 0, 16);
    return QString();
}

} // namespace

// QtTest runs the private slots in the order declared here, initTestCase() first, and calls each
// test once per row of its _data slot. The class has no fields, so the tests share nothing but the
// fixture directory. Tests that remove or rename bundle files therefore work on a copy in a
// QTemporaryDir; changing the fixture itself would break the tests that run later.
class TestTilePackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tiles_data();
    void tiles();
    void bundleNames_data();
    void bundleNames();
    void emptyAndUnknownTiles_data();
    void emptyAndUnknownTiles();
    void metadata_data();
    void metadata();
    void openFailures_data();
    void openFailures();
    void openOnce();
    void bundleErrors();
    void indexReadOncePerBundle();
    void bundlesReplaced();
    void otherPackageSameNames_data();
    void otherPackageSameNames();
    void packetSizes_data();
    void packetSizes();
    void farOffsets_data();
    void farOffsets();
    void hostileMemory();
    void inflatedBundle();
    void sameNameOtherCase();
    void deepConfiguration();
    void fifoBundle();
    void parseXml_data();
    void parseXml();
};

void TestTilePackage::initTestCase()
{
    // QtTest runs no test function after a failed initTestCase(), so a missing fixture gives this
    // one message instead of a failure in every test.
    QVERIFY2(QFileInfo(packagePath(QStringLiteral("folder/Streets"))).isDir(), "run the tilepackages fixture first");
}

// Crosses four package forms with four reading orders, 16 rows in all, named like
// "stored/Streets.tpk random".
void TestTilePackage::tiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("order");
    for (const char *form : {"folder/Streets", "stored/Streets.tpk", "deflated/Streets.tpk", "infozip/Streets.tpk"}) {
        for (const char *order : {"forward", "backward", "random", "alternating"})
            QTest::addRow("%s %s", form, order) << packagePath(QString::fromLatin1(form)) << QString::fromLatin1(order);
    }
}

// Reads the same tiles in an order that makes the package seek forwards, backwards or between
// bundles. "forward" has no branch, since colouredTiles() already returns that order.
void TestTilePackage::tiles()
{
    QFETCH(QString, path);
    QFETCH(QString, order);
    QList<Tile> tiles = colouredTiles();
    if (order == QLatin1String("backward")) {
        std::reverse(tiles.begin(), tiles.end());
    } else if (order == QLatin1String("random")) {
        // The fixed seed gives the same shuffle on every run, so a failing order can be repeated.
        QRandomGenerator random(17);
        std::shuffle(tiles.begin(), tiles.end(), random);
    } else if (order == QLatin1String("alternating")) {
        // Two bundles of level 3, one tile of each in turn, each bundle backwards.
        QList<Tile> first;
        QList<Tile> second;
        // With packet size 4 these are the bundles at rows and columns 0 to 3 and at 4 to 7.
        // Prepending reverses each of them, and the merge below then reads (3,3), (7,7), (3,2),
        // (7,6) and so on, changing bundle at every tile. Both lists hold 16 tiles, which the
        // shared index relies on.
        for (const Tile &tile : tiles) {
            if (tile.level == 3 && tile.row < 4 && tile.column < 4)
                first.prepend(tile);
            else if (tile.level == 3 && tile.row >= 4 && tile.column >= 4)
                second.prepend(tile);
        }
        tiles.clear();
        for (int i = 0; i < first.size(); ++i)
            tiles << first.at(i) << second.at(i);
    }
    TilePackage package;
    QVERIFY(package.open(path));
    // The second pass uses the same open package, so it starts from whatever bundle and index the
    // first pass left behind.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Tile &tile : tiles) {
            const QString fault = checkTile(package, tile);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
}

void TestTilePackage::bundleNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << packagePath(QStringLiteral("packet128/Offline"));
    QTest::newRow("archive") << packagePath(QStringLiteral("packet128/Offline.tpk"));
}

// A bundle's name gives its first row and column in hexadecimal, rounded down to a multiple of the
// packet size. Row 200 falls to 128, which is 0x0080, and column 70 to 0; row 2688 is itself 21 *
// 128 = 0x0a80, and column 7938 falls to 7936 = 0x1f00. The names mix upper and lower case digits,
// and both must be found.
void TestTilePackage::bundleNames()
{
    // PacketSize 128: L05/R0080C0000 holds row 200, column 70; L12/R0a80C1f00 row 2688, column 7938.
    QFETCH(QString, path);
    TilePackage package;
    QVERIFY(package.open(path));
    QCOMPARE(package.packetSize(), 128);
    QCOMPARE(checkTile(package, {5, 200, 70}), QString());
    QCOMPARE(checkTile(package, {12, 2688, 7938}), QString());
    // The reads above ended in the level 12 bundle, so this lookup has to go back to level 5 and
    // give the same offset twice.
    QCOMPARE(package.tileOffset(5, 200, 70), package.tileOffset(5, 200, 70));
    QVERIFY(package.tileOffset(5, 200, 70) > 0);
}

void TestTilePackage::emptyAndUnknownTiles_data()
{
    tiles_data();
}

// Keeps two outcomes apart: a tile the index marks as empty yields the null tile image silently,
// while a tile that cannot be looked up yields an empty array.
void TestTilePackage::emptyAndUnknownTiles()
{
    QFETCH(QString, path);
    MessageCapture capture;
    capture.setForward(false);
    TilePackage package;
    QVERIFY(package.open(path));
    // A stored length of 0 is exactly the null tile, without a line.
    capture.clear();
    QCOMPARE(package.readTile(2, 1, 2), resourceBytes(QStringLiteral(":/Velmora/NullTile.png")));
    QCOMPARE(capture.texts(), QStringList());
    QCOMPARE(TilePackage::m_NullTileFormat, QStringLiteral("png"));
    QCOMPARE(TilePackage::m_ErrorTileData, resourceBytes(QStringLiteral(":/Velmora/ErrorTile.png")));
    // "BM" opens a BMP file. The bytes come back as stored, although the package declares PNG32.
    QVERIFY(package.readTile(2, 3, 3).startsWith("BM"));
    // Level 1 is listed but has no bundle; negative rows and columns name no tile.
    QCOMPARE(package.readTile(1, 0, 0), QByteArray());
    QVERIFY(capture.contains(QStringLiteral("Error reading index data:")));
    QVERIFY(capture.contains(QStringLiteral("Error getting length: Level 1 Row 0 Col 0 Length -1")));
    // In C++ -1 / 4 is 0 and -5 / 4 is -1, so plain division by the packet size 4 would lead row
    // -1 to the first bundle and column -5 to a negative one. Both must come back empty.
    QCOMPARE(package.readTile(3, -1, 0), QByteArray());
    QCOMPARE(package.readTile(3, 0, -5), QByteArray());
    // The bundle read before stays usable.
    QCOMPARE(checkTile(package, {2, 0, 0}), QString());
}

// The expected texts name their source, sidecar or service, so a mismatch shows which one was
// used. An empty author marks a package without item information, and metadata() derives the
// expected comments and thumbnail from that.
void TestTilePackage::metadata_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QString>("author");
    QTest::addColumn<int>("minLevel");
    QTest::addColumn<int>("maxLevel");
    const QString sidecar = QStringLiteral("Sidecar description");
    const QString sidecarCopyright = QStringLiteral("Sidecar copyright");
    const QString service = QStringLiteral("Service description");
    const QString serviceCopyright = QStringLiteral("Service copyright");
    const QString author = QStringLiteral("Service author");
    QTest::newRow("folder") << packagePath("folder/Streets") << "Streets folder" << sidecar << sidecarCopyright << author << 0 << 3;
    // This spelling and the next must lead to the same folder and the same sidecar as the plain
    // path.
    QTest::newRow("folder with /") << packagePath("folder/Streets/") << "Streets folder" << sidecar << sidecarCopyright << author << 0 << 3;
    QTest::newRow("folder with /./") << packagePath("folder/./Streets//") << "Streets folder" << sidecar << sidecarCopyright << author << 0 << 3;
    QTest::newRow("stored") << packagePath("stored/Streets.tpk") << "Streets stored" << sidecar << sidecarCopyright << author << 0 << 3;
    QTest::newRow("infozip") << packagePath("infozip/Streets.tpk") << "Streets infozip" << sidecar << sidecarCopyright << author << 0 << 3;
    QTest::newRow("sidecar of the base name") << packagePath("meta/Streets.night.tpk") << "Sidecar title" << service << serviceCopyright << author << 0 << 3;
    QTest::newRow("service description") << packagePath("meta/Service.tpk") << "Service title" << service << serviceCopyright << author << 0 << 3;
    // With neither source present the title falls back to the file name and the other texts stay
    // empty.
    QTest::newRow("file name") << packagePath("meta/Bare.tpk") << "Bare.tpk" << "" << "" << "" << 0 << 15;
    QTest::newRow("item info in other case") << packagePath("meta/Mixed.tpk") << "Service title" << service << serviceCopyright << author << 0 << 3;
    QTest::newRow("17 levels") << packagePath("meta/Levels") << "Service title" << service << serviceCopyright << author << 0 << 16;
}

void TestTilePackage::metadata()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, copyright);
    QFETCH(QString, author);
    QFETCH(int, minLevel);
    QFETCH(int, maxLevel);
    TilePackage package;
    QVERIFY(package.open(path));
    // cleanPath() drops "/./" and trailing slashes, so all three folder rows expect the path
    // ending in "folder/Streets".
    QCOMPARE(package.path(), QDir::cleanPath(path));
    QCOMPARE(package.title(), title);
    QCOMPARE(package.description(), description);
    QCOMPARE(package.copyrightText(), copyright);
    QCOMPARE(package.author(), author);
    QCOMPARE(package.comments(), author.isEmpty() ? QString() : QStringLiteral("Service comments"));
    QCOMPARE(package.minLevel(), minLevel);
    QCOMPARE(package.maxLevel(), maxLevel);
    QCOMPARE(package.wkid(), 102100);
    QCOMPARE(package.wkt(), QStringLiteral("PROJCS[\"Web Mercator\"]"));
    QCOMPARE(package.tileCols(), 256);
    QCOMPARE(package.tileRows(), 256);
    QCOMPARE(package.packetSize(), 4);
    QCOMPARE(package.tileFormat(), QStringLiteral("PNG32"));
    QCOMPARE(package.storageFormat(), QStringLiteral("CompactCache"));
    // Comparing the formatted text ignores differences smaller than toString() prints.
    // QGeoCoordinate takes latitude first.
    QCOMPARE(package.extent().topLeft().toString(), QGeoCoordinate(60, -10).toString());
    QCOMPARE(package.extent().bottomRight().toString(), QGeoCoordinate(40, 20).toString());
    if (author.isEmpty()) {
        QVERIFY(package.thumbnailImage().isNull());
    } else {
        QCOMPARE(package.thumbnailImage().size(), QSize(8, 8));
        QCOMPARE(package.thumbnailImage().pixel(4, 4), qRgb(1, 2, 3));
    }
}

// Each list holds fragments of the expected warnings in the order they are logged. The number
// counts as well: openFailures() accepts no additional warning.
void TestTilePackage::openFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("empty path") << QString() << QStringList{"Not a file: \"\""};
    QTest::newRow("missing") << packagePath("meta/Missing.tpk") << QStringList{"Not a file:"};
    QTest::newRow("not an archive") << packagePath("meta/NotZip.tpk")
                                    << QStringList{"Unable to open package:", "Unable to read iteminfo"};
    QTest::newRow("no configuration") << packagePath("meta/NoConf.tpk") << QStringList{"Unable to read configuration"};
    QTest::newRow("nested too deep") << packagePath("hostile/DeepConf") << QStringList{"Unable to read configuration"};
}

void TestTilePackage::openFailures()
{
    QFETCH(QString, path);
    QFETCH(QStringList, warnings);
    MessageCapture capture;
    capture.setForward(false);
    TilePackage package;
    QVERIFY(!package.open(path));
    QVERIFY(!package.isOpen());
    const QStringList logged = capture.texts(QString(), QtWarningMsg);
    // QCOMPARE leaves the test on a mismatch, which keeps logged.at(i) below within range.
    QCOMPARE(logged.size(), warnings.size());
    for (int i = 0; i < warnings.size(); ++i)
        QVERIFY2(logged.at(i).contains(warnings.at(i)), qPrintable(logged.at(i)));
    // Reading after a failed open must give an empty array.
    QCOMPARE(package.readTile(0, 0, 0), QByteArray());
}

// The "storageFormat:" line is logged once per load of a package, so counting it tells a real load
// from an open() that found the package already open.
void TestTilePackage::openOnce()
{
    MessageCapture capture;
    capture.setForward(false);
    TilePackage package;
    const QString path = packagePath(QStringLiteral("folder/Streets"));
    QVERIFY(package.open(path));
    QCOMPARE(capture.texts().filter(QStringLiteral("storageFormat:")).size(), 1);
    // The trailing slash must not make this a different package; the count stays at 1.
    QVERIFY(package.open(path + QLatin1Char('/')));
    QCOMPARE(capture.texts().filter(QStringLiteral("storageFormat:")).size(), 1);
    package.close();
    QVERIFY(!package.isOpen());
    QVERIFY(package.open(path));
    QCOMPARE(capture.texts().filter(QStringLiteral("storageFormat:")).size(), 2);
    // Another package replaces it, its thumbnail included.
    QVERIFY(!package.thumbnailImage().isNull());
    // This package has no thumbnail and is opened without close(), so one left over from the
    // previous package would be seen.
    QVERIFY(package.open(packagePath(QStringLiteral("meta/Bare.tpk"))));
    QVERIFY(package.thumbnailImage().isNull());
    QCOMPARE(package.title(), QStringLiteral("Bare.tpk"));
}

// An index file that is too short makes the bundle unusable, while one longer than needed is
// accepted and its tile still reads.
void TestTilePackage::bundleErrors()
{
    MessageCapture capture;
    capture.setForward(false);
    TilePackage shortIndex;
    QVERIFY(shortIndex.open(packagePath(QStringLiteral("index/ShortIndex"))));
    QCOMPARE(shortIndex.readTile(0, 0, 0), QByteArray());
    QVERIFY(capture.contains(QStringLiteral("Error reading index data:")));
    QVERIFY(capture.contains(QStringLiteral("Error opening bundle: Level 0 Row 0 Col 0")));
    TilePackage longIndex;
    QVERIFY(longIndex.open(packagePath(QStringLiteral("index/LongIndex"))));
    QCOMPARE(checkTile(longIndex, {0, 0, 0}), QString());
}

void TestTilePackage::indexReadOncePerBundle()
{
    // The index of the current bundle stays in memory: its file may go; another bundle's may not.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Streets"));
    // The target does not exist yet, so cp -R creates it as the copy itself and not as a folder
    // inside it.
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), packagePath(QStringLiteral("folder/Streets")), copy}) == 0);
    TilePackage package;
    QVERIFY(package.open(copy));
    QCOMPARE(checkTile(package, {3, 0, 0}), QString());
    const QString layers = copy + QStringLiteral("/v101/Layers/_alllayers/L03/");
    QVERIFY(QFile::remove(layers + QStringLiteral("R0000C0000.bundlx")));
    QVERIFY(QFile::remove(layers + QStringLiteral("R0004C0000.bundlx")));
    // Row 3 and column 3 belong to the bundle at 0, 0, whose index was loaded by the read of (0,
    // 0) above, so its removed file is not needed.
    QCOMPARE(checkTile(package, {3, 3, 3}), QString());
    // Row 4 needs R0004C0000, whose index file is gone. Trying it gives up the current bundle, so
    // the next read, which worked before, needs the removed R0000C0000.bundlx and fails too.
    QCOMPARE(package.readTile(3, 4, 0), QByteArray());
    QCOMPARE(package.readTile(3, 0, 0), QByteArray());
}

namespace {

// Swaps the files of the first bundles of levels 2 and 3 by renaming them, so that a tile of one
// level gets the bytes of the other. Their tiles stand at other offsets: level 2 has an empty
// and a BMP tile.
bool swapBundles(const QString &package)
{
    const QString layers = package + QStringLiteral("/v101/Layers/_alllayers/");
    // Index and data must move together, since offsets from one bundle do not fit the data of the
    // other.
    for (const char *suffix : {".bundlx", ".bundle"}) {
        const QString a = layers + QStringLiteral("L03/R0000C0000") + QLatin1String(suffix);
        const QString b = layers + QStringLiteral("L02/R0000C0000") + QLatin1String(suffix);
        // QFile::rename() does not overwrite an existing file, so the level 3 file steps aside as
        // ".old" before the level 2 file takes its name.
        if (!QFile::rename(a, a + QStringLiteral(".old")) || !QFile::rename(b, a)
            || !QFile::rename(a + QStringLiteral(".old"), b))
            return false;
    }
    return true;
}

} // namespace

void TestTilePackage::bundlesReplaced()
{
    // Bundle files replaced while the package is open are read anew, remembered indexes or not.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Streets"));
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), packagePath(QStringLiteral("folder/Streets")), copy}) == 0);
    TilePackage package;
    QVERIFY(package.open(copy));
    // Both tiles have the same row and column, so after the swap each level returns exactly the
    // other's bytes. Row 2, column 1 avoids the empty and BMP tiles of level 2.
    const QByteArray first = package.readTile(3, 2, 1);
    const QByteArray second = package.readTile(2, 2, 1);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    // Makes level 3 the current bundle again, which the first read after the swap depends on.
    QCOMPARE(package.readTile(3, 2, 1), first);
    // The current bundle keeps its index and open file; the next switch sees the new files.
    QVERIFY(swapBundles(copy));
    QCOMPARE(package.readTile(3, 2, 1), first);
    // Level 2 now opens the files that were level 3 and gives first; the next line switches to
    // level 3, which holds the old level 2 files, and gives second.
    QCOMPARE(package.readTile(2, 2, 1), first);
    QCOMPARE(package.readTile(3, 2, 1), second);
    QCOMPARE(package.readTile(2, 2, 1), first);
}

// Empty zipOptions leave the swapped package a folder; "-0" stores the entries and "-6" deflates
// them, matching the form of the first package.
void TestTilePackage::otherPackageSameNames_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("zipOptions");
    QTest::newRow("folder") << packagePath(QStringLiteral("folder/Streets")) << QStringList();
    QTest::newRow("stored") << packagePath(QStringLiteral("stored/Streets.tpk")) << QStringList{QStringLiteral("-0")};
    QTest::newRow("deflated") << packagePath(QStringLiteral("deflated/Streets.tpk")) << QStringList{QStringLiteral("-6")};
}

void TestTilePackage::otherPackageSameNames()
{
    // Nothing kept of one package's bundles serves another whose bundles have the same names.
    QFETCH(QString, first);
    QFETCH(QStringList, zipOptions);
    QTemporaryDir dir;
    QString other = dir.filePath(QStringLiteral("Swapped"));
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), packagePath(QStringLiteral("folder/Streets")), other}) == 0);
    QVERIFY(swapBundles(other));
    if (!zipOptions.isEmpty()) {
        QProcess zip;
        // Zipping "." from inside the folder makes entry names start at v101 rather than at the
        // temporary path.
        zip.setWorkingDirectory(other);
        zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r")} + zipOptions
                                             + QStringList{dir.filePath(QStringLiteral("Swapped.tpk")), QStringLiteral(".")});
        QVERIFY(zip.waitForFinished() && zip.exitCode() == 0);
        other = dir.filePath(QStringLiteral("Swapped.tpk"));
    }
    // The tiles of both bundles in turn, each bundle backwards: their indexes are remembered and
    // a deflated bundle gets its copy.
    const auto readBoth = [](TilePackage &package, bool swapped) {
        QList<QByteArray> tiles;
        // Row i % 4 and column i / 4 give (3,3), (2,3), (1,3), (0,3), (3,2) and so on down to
        // (0,0), alternating between the two levels.
        for (int i = 15; i >= 0; --i) {
            const QByteArray a = package.readTile(3, i % 4, i / 4);
            const QByteArray b = package.readTile(2, i % 4, i / 4);
            // In the swapped package level 2 returns the former level 3 bytes, so b goes first
            // there. Both packages thus give the same list, and any difference means data was
            // carried over.
            tiles << (swapped ? b : a) << (swapped ? a : b);
        }
        return tiles;
    };
    TilePackage package;
    QVERIFY(package.open(first));
    const QList<QByteArray> tiles = readBoth(package, false);
    QCOMPARE(checkTile(package, {3, 0, 0}), QString());
    QCOMPARE(checkTile(package, {2, 0, 0}), QString());
    // Without differing bytes at the same position a mix-up of the two bundles could go unnoticed.
    QVERIFY(tiles.at(0) != tiles.at(1));
    // Here the package is replaced without close(), further down after it; neither way may leave
    // anything behind.
    QVERIFY(package.open(other));
    QCOMPARE(readBoth(package, true), tiles);
    package.close();
    QVERIFY(package.open(first));
    QCOMPARE(readBoth(package, false), tiles);
}

// All three sizes end as 0, but a declared 0 passes silently while -1 and 100000 are reported.
void TestTilePackage::packetSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("warned");
    QTest::newRow("0") << "Packet0" << false;
    QTest::newRow("-1") << "PacketNegative" << true;
    QTest::newRow("100000") << "Packet100000" << true;
}

void TestTilePackage::packetSizes()
{
    QFETCH(QString, name);
    QFETCH(bool, warned);
    MessageCapture capture;
    capture.setForward(false);
    TilePackage package;
    QVERIFY(package.open(packagePath(QStringLiteral("hostile/") + name)));
    QCOMPARE(package.packetSize(), 0);
    QCOMPARE(capture.contains(QStringLiteral("Unsupported packet size:")), warned);
    // The package is open with packet size 0, which must not be used as a divisor; the read ends
    // with an empty array.
    QCOMPARE(package.readTile(0, 0, 0), QByteArray());
}

void TestTilePackage::farOffsets_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("deflated") << "Far.tpk";
    QTest::newRow("stored") << "FarStored.tpk";
}

void TestTilePackage::farOffsets()
{
    // Twenty offsets of 2^40 - 1: each fails at once with the length read, and the good tile of
    // the same bundle still reads after them.
    QFETCH(QString, name);
    MessageCapture capture;
    capture.setForward(false);
    TilePackage package;
    QVERIFY(package.open(packagePath(QStringLiteral("hostile/") + name)));
    QElapsedTimer timer;
    timer.start();
    // Starting at 1 skips row 0, column 0, which is the good tile. The bad ones run from (1,0)
    // through (0,1) at i = 8 to (4,2) at i = 20.
    for (int i = 1; i <= 20; ++i) {
        QCOMPARE(package.readTile(0, i % 8, i / 8), QByteArray());
        QCOMPARE(checkTile(package, {0, 0, 0}), QString());
    }
    // Forty reads in three seconds rule out working through the data towards an offset of 2^40 -
    // 1.
    QVERIFY(timer.elapsed() < 3000);
    // Exactly one line per bad tile shows that each of them was really looked up and refused.
    QCOMPARE(capture.texts().filter(QStringLiteral("Tile length read error 0@1099511627775")).size(), 20);
}

void TestTilePackage::hostileMemory()
{
    // Run alone under an address-space limit, too: nothing here may allocate what the data
    // only declares.
    for (const char *name : {"hostile/LengthMax", "hostile/LengthMax.tpk"}) {
        TilePackage package;
        QVERIFY(package.open(packagePath(QString::fromLatin1(name))));
        // The failing read comes first, so the good tile after it also shows that the bundle is
        // still usable.
        QCOMPARE(package.readTile(0, 1, 0), QByteArray());
        QCOMPARE(checkTile(package, {0, 0, 0}), QString());
    }
    TilePackage huge;
    QVERIFY(huge.open(packagePath(QStringLiteral("hostile/HugeConf.tpk"))));
    QCOMPARE(huge.packetSize(), 4);
    TilePackage packet;
    QVERIFY(packet.open(packagePath(QStringLiteral("hostile/Packet100000"))));
    QCOMPARE(packet.readTile(0, 0, 0), QByteArray());
    // A small archive whose conf.xml inflates to more than the limit allows.
    MessageCapture capture;
    capture.setForward(false);
    TilePackage inflated;
    QVERIFY(!inflated.open(packagePath(QStringLiteral("hostile/InflatedConf.tpk"))));
    QVERIFY(capture.contains(QStringLiteral("Entry too large: \"v101/Layers/conf.xml\"")));
}

void TestTilePackage::inflatedBundle()
{
    // A bundle that inflates to a thousand times its compressed size gets no copy on disk: the
    // backward seek reads the entry again from its start.
    const auto temporaryBytes = [] {
        qint64 bytes = 0;
        const QString prefix = QDir::tempPath() + QLatin1Char('/');
        const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files);
        for (const QFileInfo &fd : fds) {
            if (fd.symLinkTarget().startsWith(prefix))
                bytes += QFileInfo(fd.filePath()).size();
        }
        return bytes;
    };
    TilePackage package;
    QVERIFY(package.open(packagePath(QStringLiteral("hostile/InflatedBundle.tpk"))));
    // Taken after open(), so only what the three reads add is measured.
    const qint64 before = temporaryBytes();
    QCOMPARE(checkTile(package, {0, 1, 0}), QString());
    QCOMPARE(checkTile(package, {0, 0, 0}), QString());
    QCOMPARE(checkTile(package, {0, 1, 0}), QString());
    QVERIFY2(temporaryBytes() - before < 1024 * 1024, QByteArray::number(temporaryBytes() - before).constData());
}

void TestTilePackage::sameNameOtherCase()
{
    // "R0000C0000.BUNDLE" stands after the real data file: every read, backward seeks and
    // reopened entries included, stays on the entry first found.
    TilePackage package;
    QVERIFY(package.open(packagePath(QStringLiteral("hostile/Case.tpk"))));
    for (int pass = 0; pass < 2; ++pass) {
        // Going backwards through the 4 by 4 tiles forces the seeks; the second pass jumps from
        // the first tile to the last again.
        for (int i = 15; i >= 0; --i)
            QCOMPARE(checkTile(package, {0, i % 4, i / 4}), QString());
    }
}

// Elements may nest 1024 deep, and 1025 is refused. All three inputs are well formed, so the depth
// alone causes the refusal, which is logged with a line position like a syntax error.
void TestTilePackage::deepConfiguration()
{
    MessageCapture capture;
    capture.setForward(false);
    QByteArray deep = QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000);
    QVERIFY(Utility::parseXml(deep).isNull());
    QVERIFY(capture.contains(QStringLiteral("Line:")));
    deep = QByteArray("<a>").repeated(1024) + QByteArray("</a>").repeated(1024);
    QVERIFY(!Utility::parseXml(deep).isNull());
    deep = QByteArray("<a>").repeated(1025) + QByteArray("</a>").repeated(1025);
    QVERIFY(Utility::parseXml(deep).isNull());
}

// Opening a FIFO for reading normally blocks until a writer appears, and here there is none. The
// read must therefore fail promptly with a message instead of hanging the run.
void TestTilePackage::fifoBundle()
{
    MessageCapture capture;
    capture.setForward(false);
    TilePackage package;
    QVERIFY(package.open(packagePath(QStringLiteral("hostile/Fifo"))));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(package.readTile(0, 0, 0), QByteArray());
    QVERIFY(timer.elapsed() < 2000);
    QVERIFY(capture.contains(QStringLiteral("Error opening bundle: \"")));
}

// An empty root stands for input that must be rejected; parseXml() takes all its expectations from
// that.
void TestTilePackage::parseXml_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("root");
    QTest::newRow("root a") << QByteArray("<?xml version=\"1.0\"?><a><b/></a>") << "a";
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("unclosed") << QByteArray("<a><b></a>") << QString();
    QTest::newRow("two roots") << QByteArray("<a/><b/>") << QString();
}

void TestTilePackage::parseXml()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, root);
    MessageCapture capture;
    capture.setForward(false);
    const QDomDocument document = Utility::parseXml(bytes);
    QCOMPARE(document.isNull(), root.isEmpty());
    // A null document has a null root element with an empty tag name, so this line serves the
    // rejected rows too.
    QCOMPARE(document.documentElement().tagName(), root);
    // The position is logged exactly when parsing fails; the good row must not log one.
    QCOMPARE(capture.contains(QStringLiteral(" Line: ")), root.isEmpty());
    QCOMPARE(capture.contains(QStringLiteral(" Column: ")), root.isEmpty());
}

// QImage needs no GUI application, so the tests run without a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTilePackage)
#include "tst_tilepackage.moc"
