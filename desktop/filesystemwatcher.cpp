#include "filesystemwatcher.h"

#include "fileutility.h"
#include "loggingcategories.h"

#include <QPointer>

FileSystemWatcher::FileSystemWatcher(QObject *parent)
    : OmbrixObject(parent)
{
    m_fileConnection = QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged,
                                        this, &FileSystemWatcher::onFileChanged);
    m_folderConnection = QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                                          this, &FileSystemWatcher::onFolderChanged);
}

FileSystemWatcher::~FileSystemWatcher()
{
    QObject::disconnect(m_fileConnection);
    QObject::disconnect(m_folderConnection);
}

QStringList FileSystemWatcher::files() const
{
    return m_watcher.files();
}

QStringList FileSystemWatcher::folders() const
{
    return m_watcher.directories();
}

QStringList FileSystemWatcher::paths() const
{
    QStringList all = m_watcher.files() + m_watcher.directories();
    all.sort(Qt::CaseSensitive);
    return all;
}

void FileSystemWatcher::setPaths(const QStringList &paths)
{
    const QStringList old = this->paths();
    if (!old.isEmpty())
        m_watcher.removePaths(old);
    for (const QString &entry : paths) {
        // The watcher takes an empty path as added; it is skipped like any other refused path.
        const QString resolved = FileUtility::resolvedPath(entry, true);
        if (!resolved.isEmpty())
            m_watcher.addPath(resolved);
    }
    emit filesChanged();
    emit foldersChanged();
    emit pathsChanged();
}

bool FileSystemWatcher::addPath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    const QStringList filesBefore = m_watcher.files();
    const QStringList foldersBefore = m_watcher.directories();
    if (resolved.isEmpty() || !m_watcher.addPath(resolved)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Path not added" << resolved;
        return false;
    }
    announce(filesBefore, foldersBefore);
    return true;
}

bool FileSystemWatcher::addPath(const QUrl &url)
{
    return addPath(FileUtility::resolvedPath(url, true));
}

bool FileSystemWatcher::removePath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    const QStringList filesBefore = m_watcher.files();
    const QStringList foldersBefore = m_watcher.directories();
    if (resolved.isEmpty() || !m_watcher.removePath(resolved)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Path not removed" << resolved;
        return false;
    }
    announce(filesBefore, foldersBefore);
    return true;
}

bool FileSystemWatcher::removePath(const QUrl &url)
{
    return removePath(FileUtility::resolvedPath(url, true));
}

void FileSystemWatcher::clear()
{
    const QStringList files = m_watcher.files();
    if (!files.isEmpty())
        m_watcher.removePaths(files);
    const QStringList folders = m_watcher.directories();
    if (!folders.isEmpty())
        m_watcher.removePaths(folders);
    if (!files.isEmpty())
        emit filesChanged();
    if (!folders.isEmpty())
        emit foldersChanged();
    if (!files.isEmpty() || !folders.isEmpty())
        emit pathsChanged();
}

// A path announces the list it entered or left, whatever the disk holds now.
void FileSystemWatcher::announce(const QStringList &filesBefore, const QStringList &foldersBefore)
{
    const bool filesMoved = m_watcher.files() != filesBefore;
    const bool foldersMoved = m_watcher.directories() != foldersBefore;
    if (filesMoved)
        emit filesChanged();
    if (foldersMoved)
        emit foldersChanged();
    if (filesMoved || foldersMoved)
        emit pathsChanged();
}

// A file that was renamed or removed has already left the watcher's list when this runs; the
// list is checked after the handlers, which may have added it again or deleted this object.
void FileSystemWatcher::onFileChanged(const QString &path)
{
    QPointer<FileSystemWatcher> self(this);
    emit fileChanged(path);
    if (self && !m_watcher.files().contains(path)) {
        emit filesChanged();
        if (self)
            emit pathsChanged();
    }
}

void FileSystemWatcher::onFolderChanged(const QString &path)
{
    QPointer<FileSystemWatcher> self(this);
    emit folderChanged(path);
    if (self && !m_watcher.directories().contains(path)) {
        emit foldersChanged();
        if (self)
            emit pathsChanged();
    }
}
