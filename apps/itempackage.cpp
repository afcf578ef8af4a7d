#include "itempackage.h"

#include "appfolders.h"
#include "fileutility.h"
#include "loggingcategories.h"
#include "ombrixerror.h"
#include "portalpackagerequest.h"

#include <QFileInfo>
#include <QQmlEngine>

namespace {

// Ignores case but compares whole entries: "data" matches "Data", while "Database" does not.
bool containsText(const QStringList &list, const QString &text)
{
    return list.contains(text, Qt::CaseInsensitive);
}

// The portal's name of a tile package becomes a file name in the item folder.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Files the item folder keeps beside a tile package; a package of that name would be overwritten.
bool isItemFileName(const QString &name, const QString &thumbnail)
{
    if (name == QLatin1String("iteminfo.json") || name == QLatin1String(".thumbnail.download"))
        return true;
    if (thumbnail.isEmpty())
        return false;
    // The names reserved depend on the thumbnail's suffix: "thumbnail/a.jpg" reserves both
    // "thumbnail.jpg" and "thumbnail.png", while "thumbnail/a.gif" reserves only "thumbnail.gif".
    const QString suffix = QFileInfo(thumbnail).suffix();
    return name == QStringLiteral("thumbnail.") + suffix
        || (suffix == QLatin1String("jpg") && name == QLatin1String("thumbnail.png"));
}

} // namespace

ItemPackage::ItemPackage(QObject *parent)
    : OmbrixObject(parent)
    , m_portal(new PortalObject(nullptr, this))
    , m_request(new PortalPackageRequest(this))
{
    AppFolders folders;
    folders.create();
    m_path = folders.dataFolder().path();
    connect(m_request, &PortalPackageRequest::itemInfoReady, this, &ItemPackage::onPackageItemInfoReady);
    connect(m_request, &PortalPackageRequest::dataReady, this, &ItemPackage::onPackageDataReady);
    connect(m_request, &PortalPackageRequest::ready, this, &ItemPackage::onPackageReady);
    connect(m_request, &PortalPackageRequest::progress, this, &ItemPackage::onPackageProgress);
    connect(m_request, &PortalPackageRequest::error, this, &ItemPackage::onPackageError);
}

ItemPackage::~ItemPackage() = default;

void ItemPackage::classBegin()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
}

void ItemPackage::componentComplete()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
    if (QQmlEngine *engine = qmlEngine(this))
        setNetworkAccessManager(engine->networkAccessManager());
}

void ItemPackage::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_request->setNetworkAccessManager(manager);
}

void ItemPackage::setItemId(const QString &itemId)
{
    if (itemId == m_itemId)
        return;
    m_itemId = itemId;
    emit itemIdChanged();
}

void ItemPackage::setPortal(QObject *portal)
{
    if (portal == m_portal->portal())
        return;
    m_portal->setPortal(portal);
    emit portalChanged();
}

void ItemPackage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

bool ItemPackage::exists(const QString &itemId) const
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << itemId;
    if (!PortalObject::isValidItemId(itemId)) {
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Invalid item id:" << itemId;
        return false;
    }
    // A module may sit in either folder, whichever object installed it.
    AppFolders folders;
    folders.create();
    for (const QDir &folder : {folders.dataFolder(), folders.modulesFolder()}) {
        if (QFileInfo(folder.filePath(itemId)).isDir())
            return true;
    }
    return false;
}

void ItemPackage::download(const QString &itemId)
{
    if (!prepareDownload(itemId))
        return;
    m_request->setPortal(m_portal);
    m_request->request(itemId, true);
}

void ItemPackage::download(const QString &itemId, const QString &restUrl, const QString &token)
{
    if (prepareDownload(itemId))
        m_request->request(itemId, true, restUrl, token);
}

bool ItemPackage::prepareDownload(const QString &itemId)
{
    if (m_status == Downloading) {
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Download in progress" << m_itemId;
        return false;
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << itemId;
    setItemId(itemId);
    AppFolders folders;
    folders.create();
    m_path = folders.dataFolder().path();
    m_request->setDownloadFolder(folders.packagesFolder());
    m_request->setDataFileName(QString());
    m_request->setOutputFolder(QDir(m_path));
    setStatus(Downloading);
    return true;
}

void ItemPackage::onPackageItemInfoReady()
{
    const QVariantMap info = m_request->itemInfo();
    m_title = info.value(QStringLiteral("title")).toString();
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_title << info;

    const QString type = info.value(QStringLiteral("type")).toString();
    const QStringList typeKeywords = info.value(QStringLiteral("typeKeywords")).toStringList();
    const QStringList tags = info.value(QStringLiteral("tags")).toStringList();
    m_isData = containsText(typeKeywords, QStringLiteral("Data")) || containsText(tags, QStringLiteral("Data"));
    m_isTilePackage = type.compare(QLatin1String("Tile Package"), Qt::CaseInsensitive) == 0;
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "isData=" << m_isData << "isTilePackage" << m_isTilePackage;

    AppFolders folders;
    folders.create();
    QDir target;
    QString dataFileName;
    if (m_isTilePackage) {
        dataFileName = info.value(QStringLiteral("name")).toString();
        if (!isPlainFileName(dataFileName)
            || isItemFileName(dataFileName, info.value(QStringLiteral("thumbnail")).toString())) {
            qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Invalid file name:" << dataFileName;
            m_request->fail(0, QStringLiteral("Invalid file name:"), dataFileName);
            return;
        }
        // The request builds the item folder aside and moves it into place at the end.
        if (!FileUtility::mkpath(m_path)) {
            qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Unable to create:" << m_path;
            m_request->fail(0, QStringLiteral("Error creating:"), m_path);
            return;
        }
        target = QDir(QDir(m_path).filePath(m_itemId));
    } else {
        target = folders.packagesFolder();
        if (containsText(tags, QStringLiteral("Module"))) {
            m_path = folders.modulesFolder().path();
            qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Module:" << m_path;
        }
    }

    setStatus(Downloading);
    m_request->setDownloadFolder(target);
    m_request->setDataFileName(dataFileName);
    m_request->setOutputFolder(QDir(m_path));
    m_request->requestData(!m_isTilePackage);
    if (m_request->isRunning())
        emit downloadStarted();
}

void ItemPackage::onPackageDataReady()
{
}

void ItemPackage::onPackageReady()
{
    // The status changes before the signal, because AppPackage starts the next dependency from
    // within downloadComplete and download() refuses while the status is Downloading.
    setStatus(Ready);
    emit downloadComplete();
}

void ItemPackage::onPackageProgress(double progress)
{
    emit downloadProgress(static_cast<int>(progress * 100), 0);
}

void ItemPackage::onPackageError(OmbrixError *error)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << error->code() << error->message() << error->details();
    // Also set before the signal, so a listener may start another download from its handler.
    setStatus(Error);
    emit downloadError(error);
}

// Tests the request's current item info. The type must match and every given keyword and tag must
// be present, ignoring case; empty lists ask for nothing, so then the type alone decides.
bool ItemPackage::isItemTypeOf(const QString &type, const QStringList &typeKeywords, const QStringList &tags) const
{
    const QVariantMap info = m_request->itemInfo();
    if (info.value(QStringLiteral("type")).toString().compare(type, Qt::CaseInsensitive) != 0)
        return false;
    const QStringList itemKeywords = info.value(QStringLiteral("typeKeywords")).toStringList();
    const QStringList itemTags = info.value(QStringLiteral("tags")).toStringList();
    for (const QString &keyword : typeKeywords) {
        if (!containsText(itemKeywords, keyword))
            return false;
    }
    for (const QString &tag : tags) {
        if (!containsText(itemTags, tag))
            return false;
    }
    return true;
}

// Whole seconds until the given time, never negative: 90.5 seconds ahead gives 90, while a past or
// invalid time gives 0. A distance too large for int is capped at its maximum instead of wrapping.
int ItemPackage::differenceToCurrentTimeSeconds(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const qint64 seconds = QDateTime::currentDateTimeUtc().msecsTo(dateTime) / 1000;
    return seconds > 0 ? static_cast<int>(qMin<qint64>(seconds, std::numeric_limits<int>::max())) : 0;
}
