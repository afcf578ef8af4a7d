#include "tilepackage.h"

#include "fileutility.h"
#include "utility.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QtEndian>

namespace {

const char ItemInfoName[] = "norvikinfo/iteminfo.xml";
const char ConfigurationName[] = "v101/Layers/conf.xml";
const char ServiceName[] = "servicedescriptions/mapserver/mapserver.json";
const char ThumbnailName[] = "norvikinfo/thumbnail/thumbnail.png";

// The largest bundle side read: its index is then at most 5 MiB.
constexpr int MaxPacketSize = 1024;
constexpr qint64 ReserveAhead = 1024 * 1024;
// Indexes of bundles used lately, most recent first: bounded by count and by bytes.
constexpr int MaxKnownIndexes = 32;
constexpr qint64 MaxKnownIndexBytes = 4 * 1024 * 1024;
// The largest archive entry read whole. Descriptions and thumbnails are small; a deflated entry of
// a few kilobytes may declare and really inflate to gigabytes.
constexpr int MaxWholeEntrySize = 4 * 1024 * 1024;

QDomElement childPath(const QDomNode &node, const QStringList &names)
{
    QDomNode step = node;
    for (const QString &name : names)
        step = step.firstChildElement(name);
    return step.toElement();
}

int elementInt(const QDomElement &element)
{
    return element.text().toInt();
}

QString bundleName(int level, int row0, int column0)
{
    return QStringLiteral("v101/Layers/_alllayers/L%1/R%2C%3")
        .arg(level, 2, 10, QLatin1Char('0'))
        .arg(row0, 4, 16, QLatin1Char('0'))
        .arg(column0, 4, 16, QLatin1Char('0'));
}

} // namespace

QByteArray TilePackage::m_NullTileData;
QString TilePackage::m_NullTileFormat;
QByteArray TilePackage::m_ErrorTileData;
QString TilePackage::m_ErrorTileFormat;

TilePackage::TilePackage(QObject *parent)
    : QObject(parent)
    , m_bundleRow(0)
    , m_bundleColumn(0)
    , m_zipped(false)
    , m_packetSize(0)
    , m_wkid(0)
    , m_tileCols(-1)
    , m_tileRows(-1)
    , m_minLevel(9999)
    , m_maxLevel(-1)
{
}

TilePackage::~TilePackage()
{
    close();
}

bool TilePackage::open(const QString &packagePath)
{
    // "Streets/" would otherwise have an empty file name, and so no sidecar and no title.
    const QString path = QDir::cleanPath(packagePath);
    if (!m_path.isEmpty() && path == m_path)
        return true;
    close();
    // The thumbnail is read on first use: another package's must not stay.
    m_thumbnailData.clear();
    m_thumbnailImage = QImage();
    m_fileInfo.setFile(path);
    if (m_fileInfo.isDir()) {
        m_zipped = false;
        m_dir.setPath(path);
    } else if (m_fileInfo.isFile()) {
        if (!m_zipPackage.open(path))
            qWarning() << Q_FUNC_INFO << "Unable to open package:" << path;
        m_zipped = true;
        // Joined with the empty path, a relative name stays the entry name itself.
        m_dir.setPath(QString());
    } else {
        qWarning() << Q_FUNC_INFO << "Not a file:" << path;
        return false;
    }
    if (!readItemInfo()) {
        qWarning() << Q_FUNC_INFO << "Unable to read iteminfo" << path;
        return false;
    }
    if (!readConfiguration()) {
        qWarning() << Q_FUNC_INFO << "Unable to read configuration" << path;
        return false;
    }
    readMetaData();
    m_path = path;
    qDebug() << Q_FUNC_INFO << "storageFormat:" << m_storageFormat << "tileFormat:" << m_tileFormat
             << "packetSize:" << m_packetSize;
    return true;
}

void TilePackage::close()
{
    m_path.clear();
    closeBundle();
    m_zipPackage.close();
    m_knownIndexes.clear();
}

void TilePackage::closeBundle()
{
    if (m_zipped)
        m_zipPackage.closeCurrentFile();
    else
        m_bundleFile.close();
    m_bundlePath.clear();
}

bool TilePackage::readItemInfo()
{
    const QString name = m_dir.filePath(QLatin1String(ItemInfoName));
    const QDomDocument document = Utility::parseXml(readFile(name, -1));
    if (document.isNull()) {
        qDebug() << Q_FUNC_INFO << "Null XML content:" << name;
        return false;
    }
    const QDomElement extent = childPath(document, {QStringLiteral("NORVIK_ItemInformation"), QStringLiteral("extent")});
    const auto value = [&extent](const char *name) {
        return extent.firstChildElement(QLatin1String(name)).text().toDouble();
    };
    m_extent = QGeoRectangle(QGeoCoordinate(value("ymax"), value("xmin")), QGeoCoordinate(value("ymin"), value("xmax")));
    return true;
}

bool TilePackage::readConfiguration()
{
    const QString name = m_dir.filePath(QLatin1String(ConfigurationName));
    const QDomDocument document = Utility::parseXml(readFile(name, -1));
    if (document.isNull()) {
        qDebug() << Q_FUNC_INFO << "Null XML content:" << name;
        return false;
    }
    m_minLevel = 9999;
    m_maxLevel = -1;
    const QDomElement cacheInfo = document.firstChildElement(QStringLiteral("CacheInfo"));
    const QDomElement tileCacheInfo = cacheInfo.firstChildElement(QStringLiteral("TileCacheInfo"));
    const QDomElement reference = tileCacheInfo.firstChildElement(QStringLiteral("SpatialReference"));
    m_wkid = elementInt(reference.firstChildElement(QStringLiteral("WKID")));
    m_wkt = reference.firstChildElement(QStringLiteral("WKT")).text();
    m_tileCols = elementInt(tileCacheInfo.firstChildElement(QStringLiteral("TileCols")));
    m_tileRows = elementInt(tileCacheInfo.firstChildElement(QStringLiteral("TileRows")));
    const QDomElement lods = tileCacheInfo.firstChildElement(QStringLiteral("LODInfos"));
    for (QDomElement lod = lods.firstChildElement(QStringLiteral("LODInfo")); !lod.isNull();
         lod = lod.nextSiblingElement(QStringLiteral("LODInfo"))) {
        const int level = elementInt(lod.firstChildElement(QStringLiteral("LevelID")));
        m_minLevel = qMin(m_minLevel, level);
        m_maxLevel = qMax(m_maxLevel, level);
    }
    m_tileFormat = childPath(cacheInfo, {QStringLiteral("TileImageInfo"), QStringLiteral("CacheTileFormat")}).text();
    const QDomElement storage = cacheInfo.firstChildElement(QStringLiteral("CacheStorageInfo"));
    m_storageFormat = storage.firstChildElement(QStringLiteral("StorageFormat")).text();
    m_packetSize = elementInt(storage.firstChildElement(QStringLiteral("PacketSize")));
    // A bundle side past the limit would ask for an index of gigabytes; no tile reads then.
    if (m_packetSize != 0 && (m_packetSize < 1 || m_packetSize > MaxPacketSize)) {
        qWarning() << Q_FUNC_INFO << "Unsupported packet size:" << m_packetSize;
        m_packetSize = 0;
    }
    return true;
}

bool TilePackage::readMetaData()
{
    const QVariantMap itemInfo = packagelItemInfo();
    m_title = itemInfo.value(QStringLiteral("title")).toString();
    m_description = itemInfo.value(QStringLiteral("description")).toString();
    m_copyrightText = itemInfo.value(QStringLiteral("accessInformation")).toString();

    const QVariantMap contents = mapServiceInfo().value(QStringLiteral("contents")).toMap();
    const QVariantMap documentInfo = contents.value(QStringLiteral("documentInfo")).toMap();
    if (m_title.isEmpty())
        m_title = documentInfo.value(QStringLiteral("Title")).toString();
    if (m_description.isEmpty())
        m_description = contents.value(QStringLiteral("description")).toString();
    if (m_copyrightText.isEmpty())
        m_copyrightText = contents.value(QStringLiteral("copyrightText")).toString();
    m_author = documentInfo.value(QStringLiteral("Author")).toString();
    m_comments = documentInfo.value(QStringLiteral("Comments")).toString();
    if (m_title.isEmpty())
        m_title = m_fileInfo.fileName();
    qDebug().nospace() << Q_FUNC_INFO << "\ntitle: " << m_title << "\ndescription: " << m_description
                       << "\ncopyrightText: " << m_copyrightText;
    return true;
}

QVariantMap TilePackage::packagelItemInfo() const
{
    const QString path = m_fileInfo.dir().filePath(m_fileInfo.baseName() + QStringLiteral(".iteminfo"));
    qDebug() << Q_FUNC_INFO << path;
    return Utility::readJson(path);
}

QVariantMap TilePackage::mapServiceInfo()
{
    return readJson(m_dir.filePath(QLatin1String(ServiceName)));
}

QVariantMap TilePackage::readJson(const QString &name)
{
    return Utility::parseJson(readFile(name, -1));
}

QByteArray TilePackage::readFile(const QString &name, int maxSize)
{
    return m_zipped ? readPackageFile(name, maxSize) : Utility::readFile(name, maxSize);
}

QByteArray TilePackage::readPackageFile(const QString &name, int maxSize)
{
    if (maxSize >= 0)
        return m_zipPackage.readFile(name, maxSize);
    const QByteArray bytes = m_zipPackage.readFile(name, MaxWholeEntrySize + 1);
    if (bytes.size() > MaxWholeEntrySize) {
        qCritical() << Q_FUNC_INFO << "Entry too large:" << name;
        return QByteArray();
    }
    return bytes;
}

QByteArray TilePackage::thumbnailData()
{
    if (m_thumbnailData.isEmpty())
        m_thumbnailData = readFile(m_dir.filePath(QLatin1String(ThumbnailName)), -1);
    return m_thumbnailData;
}

QImage TilePackage::thumbnailImage()
{
    if (m_thumbnailImage.isNull()) {
        const QByteArray data = thumbnailData();
        if (data.startsWith("\x89PNG\r\n\x1a\n"))
            m_thumbnailImage.loadFromData(data, "PNG");
    }
    return m_thumbnailImage;
}

bool TilePackage::openBundle(int level, int row, int column)
{
    if (m_packetSize <= 0 || level < 0 || row < 0 || column < 0)
        return false;
    const int row0 = row - row % m_packetSize;
    const int column0 = column - column % m_packetSize;
    const QString base = m_dir.filePath(bundleName(level, row0, column0));
    const QString dataName = base + QStringLiteral(".bundle");
    if (dataName == m_bundlePath)
        return true;
    closeBundle();

    const QString indexName = base + QStringLiteral(".bundlx");
    const int indexSize = m_packetSize * m_packetSize * 5 + 32;
    const Utility::FileStamp stamp = m_zipped ? Utility::FileStamp() : Utility::fileStamp(indexName);
    const quint64 generation = m_zipped ? m_zipPackage.generation() : 0;
    const int known = findIndex(indexName, stamp, generation);
    if (known >= 0 && m_knownIndexes.at(known).index.size() == indexSize) {
        m_bundleIndex = m_knownIndexes.at(known).index;
    } else {
        m_bundleIndex = readFile(indexName, indexSize);
        if (m_bundleIndex.size() != indexSize) {
            qCritical() << Q_FUNC_INFO << "Error reading index data:" << indexName;
            return false;
        }
    }
    if (m_zipped) {
        if (!m_zipPackage.openFile(dataName)) {
            qCritical() << Q_FUNC_INFO << "Error opening zip bundle:" << dataName;
            return false;
        }
    } else if (!FileUtility::openRegularFile(dataName, m_bundleFile)) {
        // A FIFO or device would block the engine's thread.
        qCritical() << Q_FUNC_INFO << "Error opening bundle:" << dataName;
        return false;
    }
    m_bundlePath = dataName;
    m_bundleRow = row0;
    m_bundleColumn = column0;
    // Only a bundle that opened is remembered: a failing one reads and logs again each time.
    rememberIndex(indexName, stamp, generation);
    return true;
}

int TilePackage::findIndex(const QString &name, const Utility::FileStamp &stamp, quint64 generation) const
{
    // A folder's index file that cannot be looked at is read again, and fails as it would.
    if (!m_zipped && !stamp.isValid())
        return -1;
    for (int i = 0; i < m_knownIndexes.size(); ++i) {
        const KnownIndex &known = m_knownIndexes.at(i);
        if (known.name == name)
            return known.stamp == stamp && known.generation == generation ? i : -1;
    }
    return -1;
}

void TilePackage::rememberIndex(const QString &name, const Utility::FileStamp &stamp, quint64 generation)
{
    for (int i = 0; i < m_knownIndexes.size(); ++i) {
        if (m_knownIndexes.at(i).name == name) {
            m_knownIndexes.removeAt(i);
            break;
        }
    }
    if ((!m_zipped && !stamp.isValid()) || m_bundleIndex.size() > MaxKnownIndexBytes)
        return;
    m_knownIndexes.prepend(KnownIndex{name, m_bundleIndex, stamp, generation});
    qint64 bytes = 0;
    for (int i = 0; i < m_knownIndexes.size(); ++i) {
        bytes += m_knownIndexes.at(i).index.size();
        if (i >= MaxKnownIndexes || bytes > MaxKnownIndexBytes) {
            m_knownIndexes.erase(m_knownIndexes.begin() + i, m_knownIndexes.end());
            break;
        }
    }
}

qint64 TilePackage::tileOffset(int level, int row, int column)
{
    if (!openBundle(level, row, column)) {
        qCritical() << Q_FUNC_INFO << "Error opening bundle: Level" << level << "Row" << row << "Col" << column;
        return -1;
    }
    const int i = (row - m_bundleRow) + (column - m_bundleColumn) * m_packetSize;
    const uchar *entry = reinterpret_cast<const uchar *>(m_bundleIndex.constData()) + 16 + 5 * i;
    return qint64(qFromLittleEndian<quint32>(entry)) | (qint64(entry[4]) << 32);
}

qint64 TilePackage::tileLength(int level, int row, int column)
{
    const qint64 offset = tileOffset(level, row, column);
    if (offset < 0) {
        qCritical() << Q_FUNC_INFO << "Error getting offset:" << level << "Row" << row << "Col" << column << "Offset" << offset;
        return -1;
    }
    uchar bytes[4];
    qint64 count = 0;
    if (m_zipped) {
        if (!m_zipPackage.seekCurrentFile(quint64(offset))) {
            qCritical() << Q_FUNC_INFO << "Package seek error:" << offset;
            return -1;
        }
        count = m_zipPackage.readCurrentFile(bytes, 4);
    } else {
        if (!m_bundleFile.seek(offset)) {
            qCritical() << Q_FUNC_INFO << "Local seek error:" << offset;
            return -1;
        }
        count = m_bundleFile.read(reinterpret_cast<char *>(bytes), 4);
    }
    if (count != 4) {
        qCritical().nospace() << Q_FUNC_INFO << " Tile length read error " << count << "@" << offset;
        return -1;
    }
    return qint64(qFromLittleEndian<qint32>(bytes));
}

QByteArray TilePackage::readTile(int level, int row, int column)
{
    const qint64 length = tileLength(level, row, column);
    if (length < 0) {
        qCritical() << Q_FUNC_INFO << "Error getting length: Level" << level << "Row" << row << "Col" << column
                    << "Length" << length;
        return QByteArray();
    }
    if (length == 0) {
        initializeStaticTiles();
        return m_NullTileData;
    }
    // Never more than the data file still holds: the stored length is outside input.
    if (m_zipped) {
        const qint64 left = m_zipPackage.currentFileSize() - m_zipPackage.currentFilePosition();
        return m_zipPackage.readCurrentFile(int(qBound<qint64>(0, left, length)));
    }
    const qint64 count = qBound<qint64>(0, m_bundleFile.size() - m_bundleFile.pos(), length);
    QByteArray bytes;
    while (bytes.size() < count) {
        const int old = bytes.size();
        const int chunk = int(qMin<qint64>(count - old, ReserveAhead));
        bytes.reserve(old + chunk);
        bytes.resize(old + chunk);
        const qint64 n = m_bundleFile.read(bytes.data() + old, chunk);
        if (n < 0)
            return QByteArray();
        bytes.resize(old + int(n));
        if (n == 0)
            break;
    }
    return bytes;
}

void TilePackage::initializeStaticTiles()
{
    initializeStaticTile(QStringLiteral(":/Velmora/NullTile.png"), m_NullTileData, m_NullTileFormat);
    initializeStaticTile(QStringLiteral(":/Velmora/ErrorTile.png"), m_ErrorTileData, m_ErrorTileFormat);
}

void TilePackage::initializeStaticTile(const QString &path, QByteArray &bytes, QString &format)
{
    if (!bytes.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    bytes = file.readAll();
    format = QFileInfo(path).suffix();
}
