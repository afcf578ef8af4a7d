#ifndef TILEPACKAGE_H
#define TILEPACKAGE_H

#include "utility.h"
#include "zippackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoRectangle>
#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantMap>

// One offline tile package, a zip archive or an unpacked folder: its description, and the bytes
// of single tiles from its compact-cache bundles by level, row and column.
class TilePackage : public QObject
{
    Q_OBJECT

public:
    explicit TilePackage(QObject *parent = nullptr);
    ~TilePackage() override;

    bool open(const QString &path);
    void close();

    // The tile's bytes, the null tile's for a tile without data, empty on failure.
    QByteArray readTile(int level, int row, int column);
    qint64 tileOffset(int level, int row, int column);
    qint64 tileLength(int level, int row, int column);
    bool openBundle(int level, int row, int column);
    void closeBundle();

    bool readItemInfo();
    bool readConfiguration();
    bool readMetaData();
    QVariantMap packagelItemInfo() const;
    QVariantMap mapServiceInfo();
    QVariantMap readJson(const QString &name);
    QByteArray readFile(const QString &name, int maxSize = -1);
    QByteArray readPackageFile(const QString &name, int maxSize = -1);
    QByteArray thumbnailData();
    QImage thumbnailImage();

    QString path() const { return m_path; }
    bool isOpen() const { return !m_path.isEmpty(); }
    bool isZipped() const { return m_zipped; }
    QString tileFormat() const { return m_tileFormat; }
    QString storageFormat() const { return m_storageFormat; }
    int packetSize() const { return m_packetSize; }
    QString title() const { return m_title; }
    QString author() const { return m_author; }
    QString comments() const { return m_comments; }
    QString description() const { return m_description; }
    QString copyrightText() const { return m_copyrightText; }
    QGeoRectangle extent() const { return m_extent; }
    int wkid() const { return m_wkid; }
    QString wkt() const { return m_wkt; }
    int tileCols() const { return m_tileCols; }
    int tileRows() const { return m_tileRows; }
    int minLevel() const { return m_minLevel; }
    int maxLevel() const { return m_maxLevel; }

    static void initializeStaticTiles();
    static void initializeStaticTile(const QString &path, QByteArray &bytes, QString &format);

    static QByteArray m_NullTileData;
    static QString m_NullTileFormat;
    static QByteArray m_ErrorTileData;
    static QString m_ErrorTileFormat;

private:
    // The index of a bundle used lately, and what tells whether its file is still the same:
    // the index file's stamp in a folder, the archive's generation in an archive.
    struct KnownIndex
    {
        QString name;
        QByteArray index;
        Utility::FileStamp stamp;
        quint64 generation;
    };

    int findIndex(const QString &name, const Utility::FileStamp &stamp, quint64 generation) const;
    void rememberIndex(const QString &name, const Utility::FileStamp &stamp, quint64 generation);

    QString m_path;
    QFileInfo m_fileInfo;
    QString m_bundlePath;
    QByteArray m_bundleIndex;
    QFile m_bundleFile;
    int m_bundleRow;
    int m_bundleColumn;
    bool m_zipped;
    ZipPackage m_zipPackage;
    QDir m_dir;
    QImage m_thumbnailImage;
    QByteArray m_thumbnailData;
    QString m_tileFormat;
    QString m_storageFormat;
    int m_packetSize;
    QString m_title;
    QString m_author;
    QString m_comments;
    QString m_description;
    QString m_copyrightText;
    QGeoRectangle m_extent;
    int m_wkid;
    QString m_wkt;
    int m_tileCols;
    int m_tileRows;
    int m_minLevel;
    int m_maxLevel;
    QList<KnownIndex> m_knownIndexes;
};

#endif
