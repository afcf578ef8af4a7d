#include "appinfo.h"

#include "enumutility.h"
#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"

#include <QFileInfo>
#include <QJSValue>
#include <QMetaEnum>

#include <cmath>
#include <limits>

namespace {

const QString kAppInfoFile = QStringLiteral("appinfo.json");
const QString kItemInfoFile = QStringLiteral("iteminfo.json");
const QString kLocalInfoFile = QStringLiteral(".info.json");
const QString kItemInfoPrefix = QStringLiteral("itemInfo/");

// A value present in a map: JSON null reads as absent.
bool isSet(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

QDateTime fromMSecs(const QVariant &value)
{
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
}

// Portal numbers may lie outside int: converting those unclamped is undefined.
int clampedInt(const QVariant &value)
{
    const double number = value.toDouble();
    if (std::isnan(number))
        return 0;
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

} // namespace

AppInfo::AppInfo(QObject *parent)
    : OmbrixObject(parent)
{
}

AppInfo::AppInfo(const QString &path, QObject *parent)
    : OmbrixObject(parent)
{
    setPath(path);
}

AppInfo::AppInfo(const QUrl &url, QObject *parent)
    : OmbrixObject(parent)
{
    setPath(FileUtility::resolvedPath(url, true));
}

AppInfo::AppInfo(const QVariantMap &item, QObject *parent)
    : OmbrixObject(parent)
    , m_itemInfo(item)
{
}

void AppInfo::setPath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    const QFileInfo fileInfo(resolved);

    m_isLocal = false;
    emit statusChanged();
    m_isUpdateAvailable = false;
    emit statusChanged();
    m_isUpdatedLocally = false;
    emit statusChanged();

    m_hasFolder = !resolved.isEmpty();
    QString mainFileName;
    if (fileInfo.isDir()) {
        m_path = resolved;
        m_folder = QDir(resolved);
        m_thumbnailPath.clear();
        readItemInfo(m_folder.filePath(kItemInfoFile));
    } else {
        m_folder = fileInfo.dir();
        m_path = m_folder.path();
        if (fileInfo.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
            readItemInfo(fileInfo.filePath());
            m_thumbnailPath = m_folder.filePath(fileInfo.baseName() + QStringLiteral(".png"));
        } else {
            m_thumbnailPath.clear();
            readItemInfo(m_folder.filePath(kItemInfoFile));
            mainFileName = fileInfo.fileName();
        }
    }

    readAppInfo();
    if (!mainFileName.isEmpty())
        m_appInfo.insert(QStringLiteral("mainFile"), mainFileName);
    readLocalInfo();
    m_isLocal = exists();
    emit statusChanged();

    emit pathChanged();
    emit itemIdChanged();
    emit titleChanged();
    emit snippetChanged();
    emit descriptionChanged();
    emit tagsChanged();
    emit thumbnailChanged();
    emit createdChanged();
    emit modifiedChanged();
    emit statusChanged();
    emit requirementChanged();
    emit dependenciesChanged();
    emit propertiesChanged();
    emit itemInfoChanged();
    emit licenseInfoChanged();
    emit accessInformationChanged();
    emit versionChanged();
    // Owner and pin come from the files just read as well.
    emit ownerChanged();
    emit pinnedChanged();
}

QUrl AppInfo::pathUrl() const
{
    return FileUtility::pathUrl(m_path);
}

void AppInfo::setPathUrl(const QUrl &url)
{
    setPath(FileUtility::resolvedPath(url, true));
}

void AppInfo::clear()
{
    setPath(QString());
}

QString AppInfo::adjustPath(const QString &path)
{
    if (path.startsWith(QLatin1String("qrc:")))
        return path.mid(3);
    return path;
}

bool AppInfo::exists(const QString &path)
{
    const QString adjusted = adjustPath(path);
    const QFileInfo fileInfo(adjusted);
    if (fileInfo.isDir())
        return QDir(adjusted).exists(kAppInfoFile);
    if (fileInfo.suffix().compare(QLatin1String("qml"), Qt::CaseInsensitive) == 0)
        return true;
    return fileInfo.dir().exists(kAppInfoFile);
}

bool AppInfo::exists() const
{
    return exists(m_path);
}

bool AppInfo::isValid() const
{
    return !m_path.isEmpty() && m_folder.exists() && m_folder.exists(kAppInfoFile)
        && m_folder.exists(kItemInfoFile);
}

bool AppInfo::isEditable() const
{
    return isValid() && QFileInfo(m_path).isNativePath() && QFileInfo(m_folder.path()).isWritable()
        && QFileInfo(m_folder.filePath(kAppInfoFile)).isWritable()
        && QFileInfo(m_folder.filePath(kItemInfoFile)).isWritable();
}

QUrl AppInfo::contentUrl(const QString &name) const
{
    if (name.isEmpty())
        return QUrl();
    const QString joined = m_folder.filePath(name);
    if (QFileInfo(m_path).isNativePath())
        return QUrl::fromLocalFile(joined);
    return QUrl(QStringLiteral("qrc") + joined);
}

QString AppInfo::helpPath() const
{
    return m_folder.filePath(helpFile());
}

QString AppInfo::mainFile() const
{
    return m_appInfo.value(QStringLiteral("mainFile")).toString();
}

QString AppInfo::settingsFile() const
{
    return m_appInfo.value(QStringLiteral("settingsFile")).toString();
}

QString AppInfo::aboutFile() const
{
    return m_appInfo.value(QStringLiteral("aboutFile")).toString();
}

QString AppInfo::helpFile() const
{
    return m_appInfo.value(QStringLiteral("helpFile")).toString();
}

QString AppInfo::projectFile() const
{
    return m_appInfo.value(QStringLiteral("projectFile")).toString();
}

QVariant AppInfo::value(const QString &key, const QVariant &defaultValue) const
{
    if (key.startsWith(kItemInfoPrefix))
        return itemInfoValue(key.mid(kItemInfoPrefix.size()), defaultValue);
    return appInfoValue(key, defaultValue);
}

void AppInfo::setValue(const QString &key, const QVariant &value)
{
    if (key.startsWith(kItemInfoPrefix)) {
        setItemInfoValue(key.mid(kItemInfoPrefix.size()), value, false);
        return;
    }
    setInfoValue(m_appInfo, key, value, false);
    if (key == QLatin1String("properties"))
        emit propertiesChanged();
}

QVariant AppInfo::propertyValue(const QString &name, const QVariant &defaultValue) const
{
    return properties().value(name, defaultValue);
}

QVariant AppInfo::infoValue(const QVariantMap &map, const QString &key, const QVariant &defaultValue)
{
    return map.value(key, defaultValue);
}

bool AppInfo::setInfoValue(QVariantMap &map, const QString &key, const QVariant &value, bool onlyIfAbsent)
{
    QVariant converted = value;
    if (value.userType() == qMetaTypeId<QJSValue>()) {
        const QJSValue jsValue = value.value<QJSValue>();
        if (jsValue.isArray()) {
            converted = jsValue.toVariant().toList();
            qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << key << "=" << converted << value;
        } else if (jsValue.isObject()) {
            converted = jsValue.toVariant().toMap();
        }
    } else if (value.type() == QVariant::DateTime) {
        converted = value.toDateTime().toMSecsSinceEpoch();
    }

    if (onlyIfAbsent && map.contains(key))
        return false;
    map.insert(key, converted);
    return true;
}

QVariant AppInfo::appInfoValue(const QString &key, const QVariant &defaultValue) const
{
    return infoValue(m_appInfo, key, defaultValue);
}

QVariant AppInfo::itemInfoValue(const QString &key, const QVariant &defaultValue) const
{
    return infoValue(m_itemInfo, key, defaultValue);
}

QVariant AppInfo::localInfo(const QString &key, const QVariant &defaultValue) const
{
    return infoValue(m_localInfo, key, defaultValue);
}

bool AppInfo::setAppInfoValue(const QString &key, const QVariant &value, bool onlyIfAbsent)
{
    return setInfoValue(m_appInfo, key, value, onlyIfAbsent);
}

bool AppInfo::setItemInfoValue(const QString &key, const QVariant &value, bool onlyIfAbsent)
{
    if (!setInfoValue(m_itemInfo, key, value, onlyIfAbsent))
        return false;
    if (key == QLatin1String("id")) {
        emit itemIdChanged();
        // isPublished follows the id.
        emit statusChanged();
    } else if (key == QLatin1String("title"))
        emit titleChanged();
    else if (key == QLatin1String("owner"))
        emit ownerChanged();
    else if (key == QLatin1String("snippet"))
        emit snippetChanged();
    else if (key == QLatin1String("description"))
        emit descriptionChanged();
    emit itemInfoChanged();
    return true;
}

bool AppInfo::setLocalInfo(const QString &key, const QVariant &value, bool onlyIfAbsent)
{
    if (onlyIfAbsent && m_localInfo.contains(key))
        return false;
    m_localInfo.insert(key, value);
    return true;
}

void AppInfo::setItemInfo(const QVariantMap &itemInfo)
{
    m_itemInfo = itemInfo;
    emitItemSignals();
}

void AppInfo::itemInfoUpdated()
{
    emitItemSignals();
}

void AppInfo::emitItemSignals()
{
    emit itemIdChanged();
    emit titleChanged();
    emit snippetChanged();
    emit descriptionChanged();
    emit tagsChanged();
    emit thumbnailChanged();
    emit createdChanged();
    emit modifiedChanged();
    emit statusChanged();
    emit dependenciesChanged();
    emit itemInfoChanged();
    emit licenseInfoChanged();
    emit accessInformationChanged();
    emit ownerChanged();
}

void AppInfo::refresh()
{
    readItemInfo(m_folder.filePath(kItemInfoFile));
    readAppInfo();
    readLocalInfo();
    emitItemSignals();
    emit pinnedChanged();
}

void AppInfo::readItemInfo(const QString &path)
{
    m_itemInfo = JsonUtility::readFile(path);
}

void AppInfo::readAppInfo()
{
    m_appInfo = JsonUtility::readFile(m_folder.filePath(kAppInfoFile));
    if (!m_appInfo.contains(QStringLiteral("type")))
        m_appInfo.insert(QStringLiteral("type"), typeString());
    // A null main file reads as absent, as the other nulls do: no app runs from an empty name.
    if (!isSet(m_appInfo.value(QStringLiteral("mainFile"))))
        m_appInfo.insert(QStringLiteral("mainFile"), QStringLiteral("main.qml"));
}

void AppInfo::readLocalInfo()
{
    m_localInfo = JsonUtility::readFile(localInfoPath());
}

QString AppInfo::localInfoPath() const
{
    return m_folder.filePath(kLocalInfoFile);
}

void AppInfo::clearAppInfo()
{
    m_appInfo.clear();
}

bool AppInfo::refuseWithoutFolder(const char *function) const
{
    if (m_hasFolder)
        return false;
    qCWarning(FRAMEWORK_CORE) << function << "No app folder, not writing";
    return true;
}

void AppInfo::write()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    writeAppInfo();
    writeLocalInfo();
    writeItemInfo(QString(), false);
}

bool AppInfo::writeAppInfo()
{
    if (refuseWithoutFolder(Q_FUNC_INFO))
        return false;
    if (!m_isLocal) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Not a local app";
        return false;
    }
    return JsonUtility::writeFile(m_folder.filePath(kAppInfoFile), m_appInfo);
}

bool AppInfo::writeLocalInfo()
{
    if (refuseWithoutFolder(Q_FUNC_INFO))
        return false;
    const QString path = localInfoPath();
    if (!JsonUtility::writeFile(path, m_localInfo))
        return false;
    FileUtility::setHidden(path, true);
    return true;
}

bool AppInfo::writeItemInfo(const QString &path, bool touchModified)
{
    if (path.isEmpty() && refuseWithoutFolder(Q_FUNC_INFO))
        return false;
    if (touchModified)
        setItemInfoValue(QStringLiteral("modified"), QDateTime::currentDateTime());
    return JsonUtility::writeFile(path.isEmpty() ? m_folder.filePath(kItemInfoFile) : path, m_itemInfo);
}

bool AppInfo::statusUpdate(const QVariantMap &portalEntry)
{
    m_isUpdateAvailable = false;
    m_isUpdatedLocally = false;
    emit statusChanged();

    if (portalEntry.isEmpty()) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Cache entry empty";
        return true;
    }
    const QVariant portalModified = portalEntry.value(QStringLiteral("modified"));
    if (!JsonUtility::isNumber(portalModified))
        return true;

    // Downloads stamp their files in whole seconds: compare at that precision.
    const qint64 portalSeconds = portalModified.toLongLong() / 1000;
    const QDateTime localModified = modified();
    const bool localKnown = localModified.isValid();
    const qint64 localSeconds = localKnown ? localModified.toMSecsSinceEpoch() / 1000 : 0;

    m_isUpdateAvailable = !localKnown || localSeconds < portalSeconds;
    emit statusChanged();
    m_isUpdatedLocally = localKnown && portalSeconds < localSeconds;
    emit statusChanged();
    return true;
}

QDateTime AppInfo::modified() const
{
    if (!m_isLocal)
        return fromMSecs(m_itemInfo.value(QStringLiteral("modified")));

    QDateTime newest;
    const QFileInfoList entries = m_folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const QStringList userFilter{QStringLiteral("*.user")};
    bool first = true;
    for (const QFileInfo &entry : entries) {
        // On Qt 5.15 a "*" does not match "/": test the name, not the path.
        if (QDir::match(userFilter, entry.fileName()))
            continue;
        const QDateTime time = entry.lastModified();
        if (first || time > newest)
            newest = time;
        first = false;
    }
    return newest;
}

QString AppInfo::sortKey() const
{
    if (!m_isLocal && itemId().isEmpty())
        return QString();
    return title().toLower();
}

AppInfo::AppType AppInfo::type(const QStringList &typeKeywords, const QString &text)
{
    Q_UNUSED(text)
    if (typeKeywords.contains(QLatin1String("template"), Qt::CaseInsensitive))
        return Template;
    if (typeKeywords.contains(QLatin1String("tool"), Qt::CaseInsensitive))
        return Tool;
    return App;
}

AppInfo::AppType AppInfo::type() const
{
    const QStringList keywords = m_itemInfo.value(QStringLiteral("typeKeywords")).toStringList();
    QVariant value = m_appInfo.value(QStringLiteral("type"));
    if (!isSet(value)) {
        if (keywords.contains(QLatin1String("template"), Qt::CaseInsensitive))
            value = QStringLiteral("template");
        else if (keywords.contains(QLatin1String("tool"), Qt::CaseInsensitive))
            value = QStringLiteral("tool");
        else
            value = QStringLiteral("app");
    }

    return static_cast<AppType>(EnumUtility::enumValue(this, "AppType", value, Unknown));
}

QString AppInfo::typeString() const
{
    return QLatin1String(QMetaEnum::fromType<AppType>().valueToKey(type()));
}

QUrl AppInfo::thumbnail() const
{
    if (m_localThumbnail || (m_isLocal && QFileInfo::exists(thumbnailPath())))
        return FileUtility::pathUrl(thumbnailPath());
    return QUrl(m_itemInfo.value(QStringLiteral("thumbnailUrl")).toString(), QUrl::TolerantMode);
}

QString AppInfo::thumbnailPath() const
{
    if (m_thumbnailPath.isEmpty())
        return m_folder.filePath(QStringLiteral("thumbnail.png"));
    return m_thumbnailPath;
}

void AppInfo::setThumbnailPath(const QString &path)
{
    m_thumbnailPath = path;
}

void AppInfo::setThumbnailPath(const QUrl &url)
{
    m_thumbnailPath = FileUtility::resolvedPath(url, true);
}

int AppInfo::version(const QString &member, int defaultValue) const
{
    const QVariant value = m_appInfo.value(QStringLiteral("version")).toMap().value(member);
    return isSet(value) ? value.toInt() : defaultValue;
}

void AppInfo::setVersion(const QString &member, int value)
{
    const int defaultValue = member == QLatin1String("minor") ? 0 : 1;
    if (value == version(member, defaultValue))
        return;
    QVariantMap versionMap = m_appInfo.value(QStringLiteral("version")).toMap();
    versionMap.insert(member, value);
    setInfoValue(m_appInfo, QStringLiteral("version"), versionMap);
    emit versionChanged();
}

QString AppInfo::versionString() const
{
    return QStringLiteral("%1.%2.%3").arg(majorVersion()).arg(minorVersion()).arg(microVersion());
}

QVariantMap AppInfo::properties() const
{
    return m_appInfo.value(QStringLiteral("properties")).toMap();
}

void AppInfo::setItemText(const QString &key, const QString &value)
{
    if (m_itemInfo.value(key).toString() != value)
        setItemInfoValue(key, value);
}

QString AppInfo::itemId() const
{
    return m_itemInfo.value(QStringLiteral("id")).toString();
}

void AppInfo::setItemId(const QString &itemId)
{
    setItemText(QStringLiteral("id"), itemId);
}

QString AppInfo::title() const
{
    return m_itemInfo.value(QStringLiteral("title")).toString();
}

void AppInfo::setTitle(const QString &title)
{
    setItemText(QStringLiteral("title"), title);
}

QString AppInfo::snippet() const
{
    return m_itemInfo.value(QStringLiteral("snippet")).toString();
}

void AppInfo::setSnippet(const QString &snippet)
{
    setItemText(QStringLiteral("snippet"), snippet);
}

QString AppInfo::description() const
{
    return m_itemInfo.value(QStringLiteral("description")).toString();
}

void AppInfo::setDescription(const QString &description)
{
    setItemText(QStringLiteral("description"), description);
}

QStringList AppInfo::tags() const
{
    return m_itemInfo.value(QStringLiteral("tags")).toStringList();
}

void AppInfo::setTags(const QStringList &tags)
{
    QStringList cleaned;
    for (const QString &tag : tags) {
        const QString trimmed = tag.trimmed();
        if (!trimmed.isEmpty())
            cleaned.append(trimmed);
    }
    setItemInfoValue(QStringLiteral("tags"), cleaned);
    emit tagsChanged();
}

QDateTime AppInfo::created() const
{
    return fromMSecs(m_itemInfo.value(QStringLiteral("created")));
}

QString AppInfo::owner() const
{
    return m_itemInfo.value(QStringLiteral("owner")).toString();
}

QString AppInfo::access() const
{
    return m_itemInfo.value(QStringLiteral("access")).toString();
}

int AppInfo::avgRating() const
{
    return clampedInt(m_itemInfo.value(QStringLiteral("avgRating")));
}

int AppInfo::numRatings() const
{
    return clampedInt(m_itemInfo.value(QStringLiteral("numRatings")));
}

QString AppInfo::licenseInfo() const
{
    return m_itemInfo.value(QStringLiteral("licenseInfo")).toString();
}

void AppInfo::setLicenseInfo(const QString &licenseInfo)
{
    if (licenseInfo == this->licenseInfo())
        return;
    setItemInfoValue(QStringLiteral("licenseInfo"), licenseInfo);
    emit licenseInfoChanged();
}

QString AppInfo::accessInformation() const
{
    return m_itemInfo.value(QStringLiteral("accessInformation")).toString();
}

void AppInfo::setAccessInformation(const QString &accessInformation)
{
    if (accessInformation == this->accessInformation())
        return;
    setItemInfoValue(QStringLiteral("accessInformation"), accessInformation);
    emit accessInformationChanged();
}

bool AppInfo::isOnlineRequired() const
{
    return m_appInfo.value(QStringLiteral("onlineRequired")).toBool();
}

bool AppInfo::isSignInRequired() const
{
    return m_appInfo.value(QStringLiteral("signInRequired")).toBool();
}

QVariantList AppInfo::dependencies() const
{
    QVariantList result;
    const QVariantList stored = m_appInfo.value(QStringLiteral("dependencies")).toList();
    for (const QVariant &element : stored) {
        if (element.type() == QVariant::String) {
            const QString id = element.toString();
            result.append(QVariantMap{{QStringLiteral("itemId"), id}, {QStringLiteral("name"), id}});
        } else if (element.type() == QVariant::Map) {
            result.append(element);
        }
    }
    return result;
}

void AppInfo::setDependencies(const QVariantList &dependencies)
{
    setInfoValue(m_appInfo, QStringLiteral("dependencies"), dependencies);
    emit dependenciesChanged();
}

bool AppInfo::pinned() const
{
    return m_localInfo.value(QStringLiteral("pinned")).toBool();
}

void AppInfo::setPinned(bool pinned)
{
    if (pinned == this->pinned())
        return;
    m_localInfo.insert(QStringLiteral("pinned"), pinned);
    writeLocalInfo();
    emit pinnedChanged();
}
