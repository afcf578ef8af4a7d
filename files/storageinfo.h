/*
 * Declares a QML view of one storage volume plus a list of the mounted ones. Properties of the
 * volume share pathChanged, so bindings reread them together when the path moves to another
 * volume. The volume's figures live in a QStorageInfo member, and the list is served by static
 * callbacks over a static snapshot.
 */
#ifndef STORAGEINFO_H
#define STORAGEINFO_H

#include "filefolder.h"
#include "ombrixobject.h"

#include <QList>
#include <QQmlListProperty>
#include <QStorageInfo>
#include <QUrl>

// Describes the volume that holds a path and lists the mounted volumes.
class StorageInfo : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY pathChanged)
    Q_PROPERTY(FileFolder *folder READ folder NOTIFY pathChanged)
    Q_PROPERTY(qint64 bytesAvailable READ bytesAvailable NOTIFY pathChanged)
    Q_PROPERTY(qint64 bytesFree READ bytesFree NOTIFY pathChanged)
    Q_PROPERTY(qint64 bytesTotal READ bytesTotal NOTIFY pathChanged)
    Q_PROPERTY(QString device READ device NOTIFY pathChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY pathChanged)
    Q_PROPERTY(QString fileSystemType READ fileSystemType NOTIFY pathChanged)
    Q_PROPERTY(bool isReadOnly READ isReadOnly NOTIFY pathChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY pathChanged)
    Q_PROPERTY(bool isRoot READ isRoot NOTIFY pathChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY pathChanged)
    Q_PROPERTY(QString name READ name NOTIFY pathChanged)
    Q_PROPERTY(QQmlListProperty<StorageInfo> mountedVolumes READ mountedVolumes NOTIFY mountedVolumesChanged)

public:
    // Without a path the object describes the root volume.
    explicit StorageInfo(QObject *parent = nullptr);
    explicit StorageInfo(const QString &path, QObject *parent = nullptr);
    explicit StorageInfo(const QUrl &url, QObject *parent = nullptr);
    // Wraps a volume that is already known, with no path lookup; the volume list builds its
    // entries this way.
    explicit StorageInfo(const QStorageInfo &storage, QObject *parent = nullptr);

    // Returns the mount point, not the path that was set: "/home/a/b" on a volume mounted at
    // "/home" reads back as "/home".
    QString path() const;
    void setPath(const QString &path);
    QUrl url() const;
    void setUrl(const QUrl &url);
    // The folder of the mount point, a child made on first read; null for an invalid volume.
    FileFolder *folder();
    qint64 bytesAvailable() const;
    qint64 bytesFree() const;
    qint64 bytesTotal() const;
    QString device() const;
    QString displayName() const;
    QString fileSystemType() const;
    bool isReadOnly() const;
    bool isReady() const;
    bool isRoot() const;
    bool isValid() const;
    QString name() const;
    // Not a plain getter: it queries the system again and replaces the snapshot shared by all
    // objects.
    QQmlListProperty<StorageInfo> mountedVolumes();

    Q_INVOKABLE void refresh();

signals:
    void pathChanged();
    void mountedVolumesChanged();

private:
    // Count and access are the only callbacks given to the list property, so QML can read the list
    // but not append to or clear it.
    static int volumeCount(QQmlListProperty<StorageInfo> *list);
    static StorageInfo *volumeAt(QQmlListProperty<StorageInfo> *list, int index);

    QStorageInfo m_storage;
    // Deleted when setPath() switches to another path, so C++ code must not keep the pointer
    // across such a change and should call folder() again.
    FileFolder *m_folder = nullptr;

    // Shared by all objects, refilled on every read of mountedVolumes.
    static QList<QStorageInfo> m_Volumes;
};

#endif
