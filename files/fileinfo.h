/*
 * Gives QML bindable properties for one path, backed by a single QFileInfo that subclasses can
 * reach too. All properties except permissions share one change signal, so one emission makes
 * bindings reread the path, size, times and flags together. Permissions have their own signal,
 * which lets them change while the path stays the same. The path can be set as text or as a URL,
 * and both setters are virtual so that a subclass can step in.
 */
#ifndef FILEINFO_H
#define FILEINFO_H

#include "ombrixobject.h"

#include <QDateTime>
#include <QFileDevice>
#include <QFileInfo>
#include <QJSValue>
#include <QUrl>

class FileFolder;

// Describes one file or folder path for QML.
class FileInfo : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY filePathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY filePathChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY filePathChanged)
    Q_PROPERTY(qint64 size READ size NOTIFY filePathChanged)
    Q_PROPERTY(QString path READ path NOTIFY filePathChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY filePathChanged)
    Q_PROPERTY(QString baseName READ baseName NOTIFY filePathChanged)
    Q_PROPERTY(QString suffix READ suffix NOTIFY filePathChanged)
    Q_PROPERTY(QDateTime created READ created NOTIFY filePathChanged)
    Q_PROPERTY(QDateTime lastModified READ lastModified NOTIFY filePathChanged)
    Q_PROPERTY(bool isFile READ isFile NOTIFY filePathChanged)
    Q_PROPERTY(bool isFolder READ isFolder NOTIFY filePathChanged)
    Q_PROPERTY(bool isReadable READ isReadable NOTIFY filePathChanged)
    Q_PROPERTY(bool isWritable READ isWritable NOTIFY filePathChanged)
    Q_PROPERTY(bool isNativePath READ isNativePath NOTIFY filePathChanged)
    Q_PROPERTY(bool isSymLink READ isSymLink NOTIFY filePathChanged)
    Q_PROPERTY(QString symLinkTarget READ symLinkTarget NOTIFY filePathChanged)
    Q_PROPERTY(FileFolder *folder READ folder NOTIFY filePathChanged)
    Q_PROPERTY(Permission permissions READ permissions WRITE setPermissions NOTIFY permissionsChanged)

public:
    // The values equal those of QFileDevice, so a cast between the two keeps its meaning. The
    // fixed int type lets the enum also hold combinations that have no name here, such as
    // ReadOwner | WriteOwner.
    enum Permission : int {
        ReadOwner = QFileDevice::ReadOwner,
        WriteOwner = QFileDevice::WriteOwner,
        ExeOwner = QFileDevice::ExeOwner,
        ReadUser = QFileDevice::ReadUser,
        WriteUser = QFileDevice::WriteUser,
        ExeUser = QFileDevice::ExeUser,
        ReadGroup = QFileDevice::ReadGroup,
        WriteGroup = QFileDevice::WriteGroup,
        ExeGroup = QFileDevice::ExeGroup,
        ReadOther = QFileDevice::ReadOther,
        WriteOther = QFileDevice::WriteOther,
        ExeOther = QFileDevice::ExeOther
    };
    Q_ENUM(Permission)

    explicit FileInfo(QObject *parent = nullptr);
    explicit FileInfo(const QString &path, QObject *parent = nullptr);
    explicit FileInfo(const QUrl &url, QObject *parent = nullptr);

    QString filePath() const;
    virtual void setFilePath(const QString &path);
    QUrl url() const;
    virtual void setUrl(const QUrl &url);
    void setFile(const QString &path);

    bool exists() const;
    qint64 size() const;
    QString path() const;
    QString fileName() const;
    QString baseName() const;
    QString suffix() const;
    QDateTime created() const;
    QDateTime lastModified() const;
    bool isFile() const;
    bool isFolder() const;
    bool isReadable() const;
    bool isWritable() const;
    bool isNativePath() const;
    bool isSymLink() const;
    QString symLinkTarget() const;
    FileFolder *folder();
    Permission permissions() const;

    Q_INVOKABLE void refresh();
    // Doubles as the writer of the permissions property. An assignment in QML drops the returned
    // bool, so a caller that needs the result must call the method.
    Q_INVOKABLE bool setPermissions(FileInfo::Permission permission);
    Q_INVOKABLE bool hasExtendedProperty(const QString &name) const;
    Q_INVOKABLE QJSValue getExtendedProperty(const QString &name) const;
    Q_INVOKABLE bool setExtendedProperty(const QString &name, const QJSValue &value);

signals:
    void filePathChanged();
    void permissionsChanged();

protected:
    // QFileInfo caches what it reads from the file system by default, so a change made to the file
    // elsewhere may stay unseen until the cache is refreshed.
    QFileInfo m_FileInfo;

private:
    FileFolder *m_Folder = nullptr;
};

#endif
