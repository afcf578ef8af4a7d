/*
 * Offers the details of one path to QML, mostly by passing questions on to a QFileInfo. That
 * object caches what it reads, so answers can lag behind the disk until refresh() or a new path.
 * Both setters lead to setFile(), which keeps the folder object in step before it emits.
 * Permissions and extended properties work on the path directly.
 */
#include "fileinfo.h"

#include "filefolder.h"
#include "fileutility.h"
#include "loggingcategories.h"
#include "resourcevaluehelper.h"

#include <QDebug>
#include <QFile>

FileInfo::FileInfo(QObject *parent)
    : OmbrixObject(parent)
{
}

FileInfo::FileInfo(const QString &path, QObject *parent)
    : OmbrixObject(parent)
    , m_FileInfo(FileUtility::resolvedPath(path, true))
{
}

FileInfo::FileInfo(const QUrl &url, QObject *parent)
    : OmbrixObject(parent)
    , m_FileInfo(FileUtility::resolvedPath(url, true))
{
}

QString FileInfo::filePath() const
{
    return m_FileInfo.filePath();
}

// The resolved form is compared, so setting the same path again sends no signals.
void FileInfo::setFilePath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved != m_FileInfo.filePath())
        setFile(resolved);
}

QUrl FileInfo::url() const
{
    return FileUtility::pathUrl(m_FileInfo.filePath());
}

void FileInfo::setUrl(const QUrl &url)
{
    if (url != this->url())
        setFile(FileUtility::resolvedPath(url, true));
}

void FileInfo::setFile(const QString &path)
{
    m_FileInfo.setFile(path);
    // A folder object handed out earlier is moved, not replaced, so references to it stay valid.
    // This comes before the signals so that handlers find both in agreement.
    if (m_Folder)
        m_Folder->setPath(m_FileInfo.absolutePath());
    emit filePathChanged();
    emit permissionsChanged();
}

bool FileInfo::exists() const
{
    return m_FileInfo.exists();
}

qint64 FileInfo::size() const
{
    return m_FileInfo.size();
}

QString FileInfo::path() const
{
    return m_FileInfo.path();
}

QString FileInfo::fileName() const
{
    return m_FileInfo.fileName();
}

QString FileInfo::baseName() const
{
    return m_FileInfo.baseName();
}

QString FileInfo::suffix() const
{
    return m_FileInfo.suffix();
}

QDateTime FileInfo::created() const
{
    // Not every file system keeps a birth time; the status change time stands in then.
    const QDateTime birth = m_FileInfo.birthTime();
    return birth.isValid() ? birth : m_FileInfo.metadataChangeTime();
}

QDateTime FileInfo::lastModified() const
{
    return m_FileInfo.lastModified();
}

bool FileInfo::isFile() const
{
    return m_FileInfo.isFile();
}

bool FileInfo::isFolder() const
{
    return m_FileInfo.isDir();
}

bool FileInfo::isReadable() const
{
    return m_FileInfo.isReadable();
}

bool FileInfo::isWritable() const
{
    return m_FileInfo.isWritable();
}

bool FileInfo::isNativePath() const
{
    return m_FileInfo.isNativePath();
}

bool FileInfo::isSymLink() const
{
    return m_FileInfo.isSymLink();
}

QString FileInfo::symLinkTarget() const
{
    return m_FileInfo.symLinkTarget();
}

// Created on first use and owned by this object as its parent; later calls return the same one.
FileFolder *FileInfo::folder()
{
    if (!m_Folder)
        m_Folder = new FileFolder(m_FileInfo.absolutePath(), this);
    return m_Folder;
}

// Asks the file system each time instead of m_FileInfo, so a change shows without refresh(). The
// permission bits are carried over unchanged.
FileInfo::Permission FileInfo::permissions() const
{
    return static_cast<Permission>(static_cast<int>(QFile::permissions(m_FileInfo.filePath())));
}

void FileInfo::refresh()
{
    m_FileInfo.refresh();
    // The path is still the same; the signal tells observers to read again.
    emit filePathChanged();
}

bool FileInfo::setPermissions(FileInfo::Permission permission)
{
    if (!QFile::setPermissions(m_FileInfo.filePath(), QFileDevice::Permissions(static_cast<int>(permission)))) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to set permissions to" << static_cast<int>(permission)
                                  << "on" << m_FileInfo.filePath();
        return false;
    }
    emit permissionsChanged();
    return true;
}

bool FileInfo::hasExtendedProperty(const QString &name) const
{
    // Judges the name alone: true does not mean that the file has a value for it.
    return ResourceValueHelper::isResourceKey(name);
}

QJSValue FileInfo::getExtendedProperty(const QString &name) const
{
    return ResourceValueHelper::getResourceValue(m_FileInfo.filePath(), name);
}

bool FileInfo::setExtendedProperty(const QString &name, const QJSValue &value)
{
    return ResourceValueHelper::setResourceValue(m_FileInfo.filePath(), name, value);
}
