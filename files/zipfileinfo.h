#ifndef ZIPFILEINFO_H
#define ZIPFILEINFO_H

#include "ombrixobject.h"

#include <QDateTime>
#include <QFileInfo>

#include <memory>

// minizip's record of one entry; its fields are known only to the sources that read archives.
typedef struct unz_file_info64_s unz_file_info64;

// Description of one zip archive entry: name parts, sizes, CRC and modification time.
class ZipFileInfo : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QString filePath READ filePath NOTIFY filePathChanged)
    Q_PROPERTY(QString path READ path NOTIFY filePathChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY filePathChanged)
    Q_PROPERTY(QString suffix READ suffix NOTIFY filePathChanged)
    Q_PROPERTY(qint64 size READ size NOTIFY filePathChanged)
    Q_PROPERTY(qint64 compressedSize READ compressedSize NOTIFY filePathChanged)
    Q_PROPERTY(uint crc READ crc NOTIFY filePathChanged)
    Q_PROPERTY(QDateTime lastModified READ lastModified NOTIFY filePathChanged)

public:
    explicit ZipFileInfo(QObject *parent = nullptr);
    ZipFileInfo(const QString &filePath, const unz_file_info64 &info, QObject *parent = nullptr);
    ~ZipFileInfo() override;

    void setFilePath(const QString &filePath, const unz_file_info64 &info);

    QString filePath() const;
    QString path() const;
    QString fileName() const;
    QString suffix() const;
    qint64 size() const;
    qint64 compressedSize() const;
    uint crc() const;
    QDateTime lastModified() const;

signals:
    void filePathChanged();

private:
    QFileInfo m_fileInfo;
    // A copy of the entry's record, all zero without an entry.
    std::unique_ptr<unz_file_info64> m_info;
};

#endif
