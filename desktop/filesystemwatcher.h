#ifndef FILESYSTEMWATCHER_H
#define FILESYSTEMWATCHER_H

#include "ombrixobject.h"

#include <QFileSystemWatcher>
#include <QStringList>
#include <QUrl>

// Watches files and folders named with path variables and passes their changes on to QML.
class FileSystemWatcher : public OmbrixObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList files READ files NOTIFY filesChanged)
    Q_PROPERTY(QStringList folders READ folders NOTIFY foldersChanged)
    Q_PROPERTY(QStringList paths READ paths WRITE setPaths NOTIFY pathsChanged)

public:
    explicit FileSystemWatcher(QObject *parent = nullptr);
    ~FileSystemWatcher() override;

    QStringList files() const;
    QStringList folders() const;
    QStringList paths() const;
    void setPaths(const QStringList &paths);

    Q_INVOKABLE bool addPath(const QString &path);
    Q_INVOKABLE bool addPath(const QUrl &url);
    Q_INVOKABLE bool removePath(const QString &path);
    Q_INVOKABLE bool removePath(const QUrl &url);
    Q_INVOKABLE void clear();

signals:
    void filesChanged();
    void foldersChanged();
    void pathsChanged();
    void fileChanged(const QString &path);
    void folderChanged(const QString &path);

private:
    void onFileChanged(const QString &path);
    void onFolderChanged(const QString &path);
    void announce(const QStringList &filesBefore, const QStringList &foldersBefore);

    QFileSystemWatcher m_watcher;
    QMetaObject::Connection m_fileConnection;
    QMetaObject::Connection m_folderConnection;
};

#endif
