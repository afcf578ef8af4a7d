// Tile reads from a package of 16 bundles (PacketSize 128, tiles of 10-30 KB) as a folder, a
// stored archive and a deflated archive, against a seek and read of the same tile bytes from
// the unpacked bundle files. Prints times, ratios (ours / peer) and peak memory.
//   tilepackage [random tile count]
#include "tilepackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Drops every Qt log message, warnings included, so that just the printed results and the output
// of child processes show.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Peak resident memory of this process in KB, the unit Linux uses for ru_maxrss. It is a
// high-water mark for the whole life of the process and never falls, so one process cannot give
// separate peaks for several packages.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Tile
{
    int row;
    int column;
};

// The one level read on both sides; Peer writes it with two digits, as in the folder name "L10".
const int Level = 10;

// Has the Python script write the packages into the folder and waits for it without a time limit.
// False when Python does not start or the script exits with another code than 0; its own messages
// go straight to this terminal.
bool generate(const QString &folder, int bundles, int side)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("python3"), {QStringLiteral(OMBRIX_SOURCE_DIR "/tests/geoservices/make_tile_packages.py"),
                                              QStringLiteral("--bench"), folder, QString::number(bundles),
                                              QString::number(side)});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Lists the tiles bundle by bundle, side * side entries for each, taken from the corner of its 128
// x 128 area. The bundles fill a square grid row by row: with 16 of them, bundle 5 starts at row
// 128 and column 128. main cuts the list with mid() and relies on this order.
QList<Tile> allTiles(int bundles, int side)
{
    // The smallest square that holds the bundles: 1 gives 1, 16 gives 4, 64 gives 8.
    int grid = 1;
    while (grid * grid < bundles)
        ++grid;
    QList<Tile> tiles;
    for (int b = 0; b < bundles; ++b) {
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c)
                tiles.append({(b / grid) * 128 + r, (b % grid) * 128 + c});
        }
    }
    return tiles;
}

// The peer: the unpacked bundle files, each open once with its index in memory.
class Peer
{
public:
    explicit Peer(const QString &folder) : m_folder(folder) {}

    // Finds the bundle that covers the tile, loads its index on first use, then does one seek and
    // two reads: the length and the tile's bytes.
    QByteArray read(const Tile &tile)
    {
        // A bundle is named by its first row and column, rounded down to a multiple of 128 and
        // written in hexadecimal: row 300, column 130 is in R0100C0080.
        const QString base = QStringLiteral("%1/v101/Layers/_alllayers/L%2/R%3C%4")
                                 .arg(m_folder)
                                 .arg(Level, 2, 10, QLatin1Char('0'))
                                 .arg(tile.row - tile.row % 128, 4, 16, QLatin1Char('0'))
                                 .arg(tile.column - tile.column % 128, 4, 16, QLatin1Char('0'));
        // operator[] adds an empty Bundle for a new name; its null data pointer tells that the
        // files are not open yet.
        Bundle &bundle = m_bundles[base];
        if (!bundle.data) {
            QFile index(base + QStringLiteral(".bundlx"));
            index.open(QIODevice::ReadOnly);
            bundle.index = index.readAll();
            bundle.data.reset(new QFile(base + QStringLiteral(".bundle")));
            bundle.data->open(QIODevice::ReadOnly);
        }
        // The index runs down the rows of a column before the next column. Row 130, column 3 gives
        // 2 + 3 * 128 = 386, so its entry starts at byte 16 + 5 * 386 = 1946.
        const int i = tile.row % 128 + (tile.column % 128) * 128;
        const uchar *entry = reinterpret_cast<const uchar *>(bundle.index.constData()) + 16 + 5 * i;
        // An entry is a five-byte little-endian offset: four bytes make the low part and the fifth
        // counts in steps of 4 GiB. The cast before the shift is needed, as a 32-bit int cannot be
        // shifted by 32.
        const qint64 offset = qint64(qFromLittleEndian<quint32>(entry)) | (qint64(entry[4]) << 32);
        bundle.data->seek(offset);
        // The offset points at a four-byte length, and the tile follows it directly, so the second
        // read needs no seek.
        char length[4];
        bundle.data->read(length, 4);
        return bundle.data->read(qFromLittleEndian<qint32>(length));
    }

private:
    struct Bundle
    {
        QByteArray index;
        std::unique_ptr<QFile> data;
    };
    QString m_folder;
    // Keyed by the bundle's path without suffix. The entries and their open files stay until the
    // Peer goes.
    std::map<QString, Bundle> m_bundles;
};

// Seconds for reading the tiles in the given order. The sizes are added to *bytes, which is not
// reset here: callers zero it between the runs they compare.
double timePackage(TilePackage &package, const QList<Tile> &tiles, qint64 *bytes)
{
    QElapsedTimer timer;
    timer.start();
    for (const Tile &tile : tiles)
        *bytes += package.readTile(Level, tile.row, tile.column).size();
    return timer.nsecsElapsed() / 1e9;
}

double timePeer(Peer &peer, const QList<Tile> &tiles, qint64 *bytes)
{
    QElapsedTimer timer;
    timer.start();
    for (const Tile &tile : tiles)
        *bytes += peer.read(tile).size();
    return timer.nsecsElapsed() / 1e9;
}

// A ratio above 1 means the package is slower: 0.5 s against 0.25 s prints 2.00. Unequal byte
// totals are flagged, as the two times then cover different work.
void report(const char *what, double ours, double peer, qint64 ourBytes, qint64 peerBytes)
{
    std::printf("%-44s ours %8.3f s  peer %8.3f s  ratio %6.2f%s\n", what, ours, peer, ours / peer,
                ourBytes == peerBytes ? "" : "  BYTES DIFFER");
}

// One child run: every tile of a deflated package in random order, then its peak memory.
int rssChild(const QString &path, int bundles, int side)
{
    QList<Tile> tiles = allTiles(bundles, side);
    // The fixed seed gives the same order on every run.
    QRandomGenerator random(7);
    std::shuffle(tiles.begin(), tiles.end(), random);
    TilePackage package;
    if (!package.open(path))
        return 1;
    qint64 bytes = 0;
    timePackage(package, tiles, &bytes);
    std::printf("%ld\n", peakRssKb());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const QStringList args = app.arguments();
    // Child mode, started by the loop at the end of main: package path, bundle count and side. It
    // is handled before any benchmark package is made.
    if (args.size() == 5 && args.at(1) == QLatin1String("--rss"))
        return rssChild(args.at(2), args.at(3).toInt(), args.at(4).toInt());
    const int count = args.size() > 1 ? args.at(1).toInt() : 10000;

    QTemporaryDir dir;
    const int bundles = 16;
    const int side = 16;
    if (!generate(dir.path(), bundles, side)) {
        std::fprintf(stderr, "cannot make the packages\n");
        return 1;
    }
    std::printf("%d bundles of %d tiles (PacketSize 128), %.1f MB\n", bundles, side * side,
                QFileInfo(dir.filePath(QStringLiteral("BenchStored.tpk"))).size() / 1e6);
    const QList<Tile> tiles = allTiles(bundles, side);
    // Seeded, so runs with the same count read the same tiles. They are drawn with replacement,
    // and one tile may come up several times.
    QRandomGenerator random(1);
    QList<Tile> randomTiles;
    for (int i = 0; i < count; ++i)
        randomTiles.append(tiles.at(int(random.bounded(tiles.size()))));
    Peer peer(dir.filePath(QStringLiteral("Bench")));
    qint64 peerBytes = 0;
    // Not timed on purpose: this pass opens the peer's files and loads their indexes, so that the
    // measured passes hold reads alone.
    timePeer(peer, tiles, &peerBytes);

    for (const char *form : {"Bench", "BenchStored.tpk", "BenchDeflated.tpk"}) {
        // A new object for each form, so nothing one form has opened or cached helps the next.
        TilePackage package;
        package.open(dir.filePath(QString::fromLatin1(form)));
        qint64 ours = 0;
        qint64 theirs = 0;
        const QByteArray label = QByteArray(form) + " " + QByteArray::number(count) + " random";
        if (QByteArray(form) == "BenchDeflated.tpk") {
            // The first pass makes the copies, bundle by bundle, each read in random order.
            double first = 0;
            double unzip = 0;
            for (int b = 0; b < bundles; ++b) {
                // The slice of one bundle in allTiles order: with side 16, bundle 3 is entries 768
                // to 1023.
                QList<Tile> bundleTiles = tiles.mid(b * side * side, side * side);
                std::shuffle(bundleTiles.begin(), bundleTiles.end(), random);
                first += timePackage(package, bundleTiles, &ours);
                QElapsedTimer timer;
                timer.start();
                QProcess process;
                process.setStandardOutputFile(QProcess::nullDevice());
                // Any tile of the slice would do, since rounding down to 128 gives the same bundle
                // name for all of them.
                const Tile &t = bundleTiles.first();
                process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dir.filePath(QString::fromLatin1(form)),
                                                        QStringLiteral("v101/Layers/_alllayers/L%1/R%2C%3.bundle")
                                                            .arg(Level)
                                                            .arg(t.row - t.row % 128, 4, 16, QLatin1Char('0'))
                                                            .arg(t.column - t.column % 128, 4, 16, QLatin1Char('0'))});
                process.waitForFinished(-1);
                unzip += timer.nsecsElapsed() / 1e9;
            }
            std::printf("%-44s ours %8.3f s  unzip -p %8.3f s  ratio %6.2f\n", "BenchDeflated.tpk first pass", first,
                        unzip, first / unzip);
            // Random tiles of the four bundles whose copies are kept.
            QList<Tile> kept;
            for (const Tile &tile : randomTiles) {
                // The reverse of the numbering in allTiles for a grid 4 wide: row 384, column 130
                // is bundle 3 * 4 + 1 = 13. The 4 holds for 16 bundles and must change with that
                // count.
                const int b = (tile.row / 128) * 4 + tile.column / 128;
                // Bundles 12 to 15, the last ones the first pass went through.
                if (b >= bundles - 4)
                    kept.append(tile);
            }
            // ours still holds the bytes of the first pass, which would make report() see a
            // difference.
            ours = theirs = 0;
            const double o = timePackage(package, kept, &ours);
            const double p = timePeer(peer, kept, &theirs);
            report(QByteArray("BenchDeflated.tpk " + QByteArray::number(kept.size()) + " random, copies kept").constData(),
                   o, p, ours, theirs);
            ours = theirs = 0;
        }
        const double o = timePackage(package, randomTiles, &ours);
        const double p = timePeer(peer, randomTiles, &theirs);
        report(label.constData(), o, p, ours, theirs);
        ours = theirs = 0;
        const double io = timePackage(package, tiles, &ours);
        const double ip = timePeer(peer, tiles, &theirs);
        report((QByteArray(form) + " in order").constData(), io, ip, ours, theirs);
    }
    std::printf("peak RSS %ld KB\n", peakRssKb());

    // Peak memory of whole random passes over deflated packages of 1, 16 and 64 bundles.
    for (int n : {1, 16, 64}) {
        // Each size gets its own folder and its own process, with 4 x 4 tiles in a bundle.
        QTemporaryDir rssDir;
        generate(rssDir.path(), n, 4);
        QProcess child;
        // Runs this same program in child mode; its standard output is just the number that
        // rssChild prints.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--rss"), rssDir.filePath(QStringLiteral("BenchDeflated.tpk")), QString::number(n),
                     QStringLiteral("4")});
        child.waitForFinished(-1);
        std::printf("deflated, %2d bundles: peak RSS %s KB\n", n, child.readAllStandardOutput().trimmed().constData());
    }
    return 0;
}
