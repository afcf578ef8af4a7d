#include "appfolders.h"

#include "fileutility.h"
#include "loggingcategories.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace {

// Log lines keep the names they had when the app list held the layout, so that log filters
// and readers still find them.
const char kCacheDirFunction[] = "QDir &AppInfoList::cacheDir()";
const char kCacheSubDirFunction[] = "QDir AppInfoList::cacheDir(const QString &)";

} // namespace

AppFolders::AppFolders()
    : m_dataFolder(settingsPath(QStringLiteral("dataPath"), QStringLiteral("~/Velmora/Zintara/Data")))
    , m_modulesFolder(settingsPath(QStringLiteral("modulesPath"), QStringLiteral("~/Velmora/Zintara/Modules")))
    , m_settingsFolder(settingsPath(QStringLiteral("settingsPath"), QStringLiteral("~/Velmora/Zintara/Settings")))
{
}

// A stored value is used as stored; only the default has its path variables resolved.
QString AppFolders::settingsPath(const QString &key, const QString &defaultPath)
{
    return QSettings().value(key, FileUtility::resolvedPath(defaultPath, true)).toString();
}

QString AppFolders::appsSearchPath()
{
    return settingsPath(QStringLiteral("appletsPath"), QStringLiteral("~/Velmora/Zintara/Apps"));
}

QString AppFolders::templatesSearchPath()
{
    return settingsPath(QStringLiteral("templatesPath"), QStringLiteral("~/Velmora/Zintara/Templates"));
}

QString AppFolders::toolboxSearchPath()
{
    return settingsPath(QStringLiteral("toolboxPath"), QStringLiteral("~/Velmora/Zintara/Toolbox"));
}

QString AppFolders::searchPathEntry(const QString &paths, int index)
{
    if (index < 0)
        return paths;
    const QStringList parts = paths.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    return parts.at(std::min(index, static_cast<int>(parts.size()) - 1));
}

QDir AppFolders::appsFolder() const
{
    return QDir(searchPathEntry(appsSearchPath(), 0));
}

QDir AppFolders::templatesFolder() const
{
    return QDir(searchPathEntry(templatesSearchPath(), 0));
}

QDir AppFolders::toolsFolder() const
{
    return QDir(searchPathEntry(toolboxSearchPath(), 0));
}

QDir AppFolders::cacheFolder()
{
    if (m_cacheFolder.path().isEmpty() || m_cacheFolder.path() == QLatin1String("."))
        m_cacheFolder = QDir(settingsPath(QStringLiteral("cachePath"), QStringLiteral("~/Velmora/Zintara/.cache")));
    if (m_cacheFolder.exists())
        return m_cacheFolder;
    if (!FileUtility::mkpath(m_cacheFolder))
        qCCritical(FRAMEWORK_MANAGER) << kCacheDirFunction << "Error creating" << m_cacheFolder;
    FileUtility::setHidden(m_cacheFolder.path(), true);
    return m_cacheFolder;
}

QDir AppFolders::cacheFolder(const QString &sub)
{
    const QDir folder(cacheFolder().filePath(sub));
    if (!folder.exists() && !FileUtility::mkpath(folder))
        qCCritical(FRAMEWORK_MANAGER) << kCacheSubDirFunction << "Error creating subdir:" << folder;
    return folder;
}

void AppFolders::create()
{
    FileUtility::mkpath(searchPathEntry(appsSearchPath(), 0));
    FileUtility::mkpath(m_dataFolder);
    FileUtility::mkpath(m_modulesFolder);
    FileUtility::mkpath(m_settingsFolder);
    packagesFolder();
}
