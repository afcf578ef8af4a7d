/*
 * Shows one QStorageInfo to QML, taken from the root volume, a path, a URL or a ready volume. The
 * getters read that object, whose figures stay as they were until refresh() or a change of path. A
 * new path replaces it, drops the folder object made for the old one and then emits pathChanged.
 * Mounted volumes go through a list shared by the class, from which wrappers are made on demand.
 */
#include "storageinfo.h"

#include "fileutility.h"
#include "loggingcategories.h"

#include <QQmlEngine>

// One list serves all instances: each mountedVolumes() call replaces it, also for list properties
// handed out earlier.
QList<QStorageInfo> StorageInfo::m_Volumes;

namespace {

QString textUpToZero(const QByteArray &bytes)
{
    // The text ends at the first zero byte or at the array's end: "ext4" followed by two zero
    // bytes gives four characters.
    return QString::fromUtf8(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));
}

} // namespace

StorageInfo::StorageInfo(QObject *parent)
    : OmbrixObject(parent)
    , m_storage(QStorageInfo::root())
{
}

StorageInfo::StorageInfo(const QString &path, QObject *parent)
    : OmbrixObject(parent)
    , m_storage(FileUtility::resolvedPath(path, true))
{
}

StorageInfo::StorageInfo(const QUrl &url, QObject *parent)
    : OmbrixObject(parent)
    , m_storage(FileUtility::resolvedPath(url, true))
{
}

StorageInfo::StorageInfo(const QStorageInfo &storage, QObject *parent)
    : OmbrixObject(parent)
    , m_storage(storage)
{
}

QString StorageInfo::path() const
{
    return m_storage.rootPath();
}

void StorageInfo::setPath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_storage.rootPath())
        return;
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path << ">>" << resolved;
    // A handler of one of the folder's own signals may land here: the folder goes once its
    // emission is over.
    if (m_folder)
        m_folder->deleteLater();
    m_folder = nullptr;
    // QStorageInfo::setPath to a missing path keeps the old volume's figures; start afresh.
    m_storage = QStorageInfo(resolved);
    // Emitted last, so a handler already sees the new volume, and folder() makes a new object for
    // it.
    emit pathChanged();
}

QUrl StorageInfo::url() const
{
    return FileUtility::pathUrl(m_storage.rootPath());
}

// The folder is made on first use, kept until the path changes and owned by this object as its
// parent.
FileFolder *StorageInfo::folder()
{
    // An empty root path would make a folder object on the working directory.
    if (!m_folder && m_storage.isValid())
        m_folder = new FileFolder(m_storage.rootPath(), this);
    return m_folder;
}

void StorageInfo::setUrl(const QUrl &url)
{
    if (url == this->url())
        return;
    setPath(FileUtility::resolvedPath(url, true));
}

qint64 StorageInfo::bytesAvailable() const
{
    return m_storage.bytesAvailable();
}

qint64 StorageInfo::bytesFree() const
{
    return m_storage.bytesFree();
}

qint64 StorageInfo::bytesTotal() const
{
    return m_storage.bytesTotal();
}

QString StorageInfo::device() const
{
    return textUpToZero(m_storage.device());
}

QString StorageInfo::displayName() const
{
    return m_storage.displayName();
}

QString StorageInfo::fileSystemType() const
{
    return textUpToZero(m_storage.fileSystemType());
}

bool StorageInfo::isReadOnly() const
{
    return m_storage.isReadOnly();
}

bool StorageInfo::isReady() const
{
    return m_storage.isReady();
}

bool StorageInfo::isRoot() const
{
    return m_storage.isRoot();
}

bool StorageInfo::isValid() const
{
    return m_storage.isValid();
}

QString StorageInfo::name() const
{
    return m_storage.name();
}

void StorageInfo::refresh()
{
    // Rereads the figures but emits nothing.
    m_storage.refresh();
}

QQmlListProperty<StorageInfo> StorageInfo::mountedVolumes()
{
    m_Volumes = QStorageInfo::mountedVolumes();
    // Only count and access functions are given, so QML cannot append to the list or clear it.
    return QQmlListProperty<StorageInfo>(this, nullptr, &StorageInfo::volumeCount, &StorageInfo::volumeAt);
}

int StorageInfo::volumeCount(QQmlListProperty<StorageInfo> *)
{
    return m_Volumes.count();
}

StorageInfo *StorageInfo::volumeAt(QQmlListProperty<StorageInfo> *, int index)
{
    if (index < 0 || index >= m_Volumes.count())
        return nullptr;
    // Each access makes a new wrapper without a parent, which the QML engine may collect once it
    // is unused.
    auto *volume = new StorageInfo(m_Volumes.at(index));
    QQmlEngine::setObjectOwnership(volume, QQmlEngine::JavaScriptOwnership);
    return volume;
}
