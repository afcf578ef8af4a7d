/*
 * Puts one QDir behind an object that QML can bind to and call. Properties describe the folder it
 * points at, and invokable methods take names or paths and answer with a bool, data or an object.
 * Bindings follow the folder through three signals. Two flags, both off at first, are set from C++
 * after construction. The static helpers work on what is passed in and see none of the object's
 * state.
 */
#ifndef FILEFOLDER_H
#define FILEFOLDER_H

#include "ombrixobject.h"

#include <QDir>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class File;
class FileInfo;
class Settings;

// A folder for QML: listings, whole-file reads and writes, copies, renames and removals.
class FileFolder : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY pathChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY existsChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY pathChanged)
    Q_PROPERTY(qint64 size READ size NOTIFY sizeChanged)

public:
    explicit FileFolder(QObject *parent = nullptr);
    explicit FileFolder(const QString &path, QObject *parent = nullptr);
    explicit FileFolder(const QUrl &url, QObject *parent = nullptr);
    explicit FileFolder(const QDir &dir, QObject *parent = nullptr);

    QString path() const;
    void setPath(const QString &path);
    QUrl url() const;
    void setUrl(const QUrl &url);
    bool exists() const;
    QString folderName() const;
    qint64 size();

    Q_INVOKABLE bool cdUp();
    Q_INVOKABLE bool cd(const QString &path);
    // The filter is a QVariant so that QML can pass one string or an array of them.
    Q_INVOKABLE QStringList fileNames(const QVariant &nameFilter = QStringLiteral("*"), bool subFolders = false) const;
    Q_INVOKABLE QStringList folderNames(const QVariant &nameFilter = QStringLiteral("*"), bool subFolders = false) const;
    Q_INVOKABLE bool makeFolder();
    Q_INVOKABLE bool removeFolder();
    Q_INVOKABLE bool removeFolder(const QString &folderName, bool recursive = false);
    // The const here covers the members of this object, not the disk.
    Q_INVOKABLE bool makePath(const QString &path) const;
    Q_INVOKABLE bool removePath(const QString &path) const;
    Q_INVOKABLE QString filePath(const QString &fileName) const;
    Q_INVOKABLE QString relativeFilePath(const QString &fileName) const;
    Q_INVOKABLE QUrl fileUrl(const QString &fileName) const;
    Q_INVOKABLE bool fileExists(const QString &fileName) const;
    Q_INVOKABLE bool removeFile(const QString &fileName);
    Q_INVOKABLE bool renameFile(const QString &oldFileName, const QString &newFileName);
    Q_INVOKABLE bool copyFile(const QString &fileName, const QString &filePath);
    // When QML calls a method that returns a QObject with no parent and no explicit ownership, the
    // engine takes ownership and may collect it.
    Q_INVOKABLE File *file(const QString &fileName) const;
    Q_INVOKABLE FileInfo *fileInfo(const QString &fileName) const;
    Q_INVOKABLE FileFolder *folder(const QString &folderName) const;
    Q_INVOKABLE QVariant readFile(const QString &fileName, const QVariantMap &options = QVariantMap()) const;
    Q_INVOKABLE bool writeFile(const QString &fileName, const QVariant &content,
                               const QVariantMap &options = QVariantMap());
    Q_INVOKABLE QVariantMap readJsonFile(const QString &fileName) const;
    Q_INVOKABLE bool writeJsonFile(const QString &fileName, const QVariantMap &json);
    Q_INVOKABLE QString readTextFile(const QString &fileName) const;
    Q_INVOKABLE bool writeTextFile(const QString &fileName, const QString &text);
    Q_INVOKABLE Settings *settingsFile(const QString &fileName) const;
    Q_INVOKABLE void refresh();

    // Not invokable, so it can be called from C++ but not from QML.
    bool copyFolder(const QString &sourcePath, const QString &targetPath);

    static void names(QStringList &list, const QDir &dir, const QStringList &nameFilters, const QString &prefix,
                      bool subFolders, bool files);
    static QStringList nameFilters(const QVariant &nameFilter);
    static qint64 calculateSize(const QDir &dir);

    // Set by the owner right after construction: a constant folder keeps its path, a read-only
    // folder changes nothing on disk.
    void setConstant(bool constant) { m_Constant = constant; }
    // Neither setter is invokable or backed by a property, so QML cannot change the flags.
    void setReadOnly(bool readOnly) { m_ReadOnly = readOnly; }

signals:
    // One emission updates the bindings on path, url and folderName together.
    void pathChanged();
    void existsChanged();
    void sizeChanged();

private slots:
    void onPathChanged();

private:
    bool isConstant(const char *function) const;
    bool isReadOnly(const char *function) const;
    bool copyEntry(const QString &source, const QString &target, QStringList &descent);

    // A QDir may name a folder that is not on disk, so a path being set says nothing about
    // exists().
    QDir m_Dir;
    bool m_Constant = false;
    bool m_ReadOnly = false;
    // No folder can measure -1, so the start value stays distinct from the 0 of an empty one.
    qint64 m_Size = -1;
};

#endif
