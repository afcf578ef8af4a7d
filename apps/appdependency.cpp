#include "appdependency.h"

#include "appfolders.h"
#include "portalobject.h"
#include "jsonutility.h"
#include "loggingcategories.h"

#include <QDebug>
#include <QMetaEnum>

namespace {

// A name that stays inside the folder it is joined to.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

AppDependency::AppDependency(const QVariantMap &entry, QObject *parent)
    : OmbrixObject(parent)
    , m_entry(entry)
{
    qDebug() << Q_FUNC_INFO << entry;

    m_itemId = entry.value(QStringLiteral("itemId")).toString();
    m_name = entry.value(QStringLiteral("name")).toString();
    if (m_name.isEmpty())
        m_name = m_itemId;

    m_valid = !m_itemId.isEmpty();
    if (m_valid && !PortalObject::isValidItemId(m_itemId)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid item id" << entry;
        m_valid = false;
    }
}

AppDependency::AppDependency(const QString &folderPath, QObject *parent)
    : OmbrixObject(parent)
    , m_folder(folderPath)
{
    qDebug() << Q_FUNC_INFO << folderPath;
    readItemInfo();
}

bool AppDependency::isValid() const
{
    return m_valid;
}

AppDependency::DependencyType AppDependency::type() const
{
    return m_type;
}

QString AppDependency::typeString() const
{
    return QString::fromLatin1(QMetaEnum::fromType<DependencyType>().valueToKey(m_type));
}

QString AppDependency::folderPath()
{
    if (m_folder.path() == QLatin1String(".")) {
        if (!m_valid) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid item id" << m_itemId;
            return QString();
        }
        // Items land in Data, modules in Modules: take Modules only when it alone has the item.
        AppFolders folders;
        folders.create();
        const QDir data = folders.dataFolder();
        const QDir modules = folders.modulesFolder();
        m_folder.setPath(data.filePath(m_itemId));
        if (!m_folder.exists() && modules.exists(m_itemId))
            m_folder.setPath(modules.filePath(m_itemId));
        readItemInfo();
    }
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << m_folder;
    return m_folder.path();
}

QString AppDependency::dataPath()
{
    const QString folder = folderPath();
    const QString name = m_itemInfo.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        return folder;
    if (!isPlainFileName(name)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid file name:" << name;
        return folder;
    }
    return m_folder.filePath(name);
}

QString AppDependency::itemId() const
{
    return m_itemId;
}

QString AppDependency::name() const
{
    return m_name;
}

QVariantMap AppDependency::itemInfo() const
{
    return m_itemInfo;
}

QVariantMap AppDependency::entry() const
{
    return m_entry;
}

void AppDependency::readItemInfo()
{
    m_itemInfo = JsonUtility::readFile(m_folder.filePath(QStringLiteral("iteminfo.json")));
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_itemInfo.value(QStringLiteral("title"));
}
