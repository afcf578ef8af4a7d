#ifndef APPFOLDERS_H
#define APPFOLDERS_H

#include <QDir>
#include <QString>

// The framework's folder layout: where apps, templates, tools, items, modules, app settings
// and the download cache live, each taken from its settings key or its default under
// "~/Velmora/Zintara". Asking for a folder creates nothing, except the cache folders;
// create() makes what is missing.
class AppFolders
{
public:
    // Reads the Data, Modules and Settings folders; they stay fixed for this object.
    AppFolders();

    // The ";"-separated folders of the Apps, Templates and Toolbox keys, read at every call.
    static QString appsSearchPath();
    static QString templatesSearchPath();
    static QString toolboxSearchPath();
    // Entry `index` of a ";"-separated path (empty entries dropped): the whole text for a
    // negative index, the last entry for an index past the end, empty when there is none.
    static QString searchPathEntry(const QString &paths, int index);

    QDir appsFolder() const;
    QDir templatesFolder() const;
    QDir toolsFolder() const;
    QDir dataFolder() const { return m_dataFolder; }
    QDir modulesFolder() const { return m_modulesFolder; }
    QDir settingsFolder() const { return m_settingsFolder; }

    // The cache folder, read at the first call, created when missing and then marked hidden.
    QDir cacheFolder();
    // A sub-folder of the cache, created when missing.
    QDir cacheFolder(const QString &sub);
    QDir packagesFolder() { return cacheFolder(QStringLiteral("packages")); }

    // Creates the missing folders: the first Apps folder, Data, Modules, Settings and the
    // cache with its packages folder. Templates and Toolbox are never created.
    void create();

private:
    static QString settingsPath(const QString &key, const QString &defaultPath);

    QDir m_dataFolder;
    QDir m_modulesFolder;
    QDir m_settingsFolder;
    QDir m_cacheFolder;
};

#endif
