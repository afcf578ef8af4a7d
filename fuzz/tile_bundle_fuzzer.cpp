// A folder tile package made of the input: a little-endian 16-bit length and conf.xml, a 16-bit
// length and the bundle index, then the bundle data. Every tile of the bundle is read (at most
// 16 x 16): never a crash, and never more bytes than the data file holds.
#include "tilepackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <vector>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

static QString g_package;

static void writeFile(const QString &name, const char *data, size_t size)
{
    QFile file(g_package + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, qint64(size)) != qint64(size))
        std::abort();
}

// Splits off a part with a 16-bit length; false when the input ends first.
static bool take(const uint8_t *&data, size_t &size, const uint8_t *&part, size_t &length)
{
    if (size < 2)
        return false;
    length = size_t(data[0]) | size_t(data[1]) << 8;
    data += 2;
    size -= 2;
    if (length > size)
        length = size;
    part = data;
    data += length;
    size -= length;
    return true;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    g_package = QDir::tempPath() + QStringLiteral("/tile_bundle_fuzz-") + QString::number(QCoreApplication::applicationPid());
    QDir(g_package).removeRecursively();
    if (!QDir().mkpath(g_package + QStringLiteral("/norvikinfo"))
        || !QDir().mkpath(g_package + QStringLiteral("/v101/Layers/_alllayers/L00")))
        std::abort();
    const QByteArray itemInfo("<NORVIK_ItemInformation><extent><xmin>-1</xmin><ymin>-1</ymin>"
                              "<xmax>1</xmax><ymax>1</ymax></extent></NORVIK_ItemInformation>");
    writeFile(QStringLiteral("norvikinfo/iteminfo.xml"), itemInfo.constData(), size_t(itemInfo.size()));
    // Stored lengths and packet sizes must not turn into allocations: libFuzzer reads its
    // flags after this call.
    static std::vector<char *> args(*argv, *argv + *argc);
    static char limit[] = "-malloc_limit_mb=64";
    args.insert(args.begin() + 1, limit);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t *conf = nullptr;
    const uint8_t *index = nullptr;
    size_t confSize = 0;
    size_t indexSize = 0;
    if (!take(data, size, conf, confSize) || !take(data, size, index, indexSize))
        return 0;
    writeFile(QStringLiteral("v101/Layers/conf.xml"), reinterpret_cast<const char *>(conf), confSize);
    writeFile(QStringLiteral("v101/Layers/_alllayers/L00/R0000C0000.bundlx"), reinterpret_cast<const char *>(index), indexSize);
    writeFile(QStringLiteral("v101/Layers/_alllayers/L00/R0000C0000.bundle"), reinterpret_cast<const char *>(data), size);

    TilePackage package;
    if (!package.open(g_package))
        return 0;
    const int side = qMin(package.packetSize(), 16);
    for (int column = 0; column < side; ++column) {
        for (int row = 0; row < side; ++row) {
            const QByteArray tile = package.readTile(0, row, column);
            if (tile.size() > int(size) && tile != TilePackage::m_NullTileData)
                std::abort();
        }
    }
    package.readTile(1, 0, 0);
    return 0;
}
