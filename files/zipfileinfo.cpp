#include "zipfileinfo.h"

#include "zipsupport_p.h"

ZipFileInfo::ZipFileInfo(QObject *parent)
    : OmbrixObject(parent)
    , m_info(std::make_unique<unz_file_info64>())
{
}

ZipFileInfo::ZipFileInfo(const QString &filePath, const unz_file_info64 &info, QObject *parent)
    : OmbrixObject(parent)
    , m_fileInfo(filePath)
    , m_info(std::make_unique<unz_file_info64>(info))
{
}

ZipFileInfo::~ZipFileInfo() = default;

void ZipFileInfo::setFilePath(const QString &filePath, const unz_file_info64 &info)
{
    if (filePath == m_fileInfo.filePath())
        return;
    m_fileInfo.setFile(filePath);
    *m_info = info;
    emit filePathChanged();
}

QString ZipFileInfo::filePath() const
{
    return m_fileInfo.filePath();
}

QString ZipFileInfo::path() const
{
    return m_fileInfo.path();
}

QString ZipFileInfo::fileName() const
{
    return m_fileInfo.fileName();
}

QString ZipFileInfo::suffix() const
{
    return m_fileInfo.suffix();
}

qint64 ZipFileInfo::size() const
{
    return qint64(m_info->uncompressed_size);
}

qint64 ZipFileInfo::compressedSize() const
{
    return qint64(m_info->compressed_size);
}

uint ZipFileInfo::crc() const
{
    return uint(m_info->crc);
}

QDateTime ZipFileInfo::lastModified() const
{
    if (m_fileInfo.filePath().isEmpty())
        return QDateTime();
    return ZipSupport::entryDateTime(m_info->tmu_date);
}
