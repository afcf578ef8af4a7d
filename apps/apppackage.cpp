/*
 * Installs one portal item, then the items it depends on, and reports the whole run to QML as a
 * single status, message, progress and error. download() hands the item id to the package request;
 * the rest of the run happens in slots. Once the package is ready, its description is read from
 * the installed folder and checkDependencies() walks the dependency list, starting one download
 * and resuming when that one completes. An error from the package or from a dependency ends the
 * walk. The portal and the network manager are shared with the nested item package, so both are
 * passed on whenever they are set.
 */
#include "apppackage.h"

#include "appinfo.h"
#include "appinfolist.h"
#include "loggingcategories.h"
#include "ombrixerror.h"
#include "portalobject.h"
#include "portalpackagerequest.h"

#include <QFileInfo>
#include <QQmlEngine>

AppPackage::AppPackage(QObject *parent)
    : OmbrixObject(parent)
    , m_appInfo(new AppInfo(this))
    , m_portal(new PortalObject(nullptr, this))
    , m_request(new PortalPackageRequest(this))
    , m_error(new OmbrixError(this))
    , m_itemPackage(new ItemPackage(this))
{
    connect(m_request, &PortalPackageRequest::itemInfoReady, this, &AppPackage::onPackageItemInfoReady);
    connect(m_request, &PortalPackageRequest::dataReady, this, &AppPackage::onPackageDataReady);
    connect(m_request, &PortalPackageRequest::ready, this, &AppPackage::onPackageReady);
    connect(m_request, &PortalPackageRequest::progress, this, &AppPackage::onPackageProgress);
    connect(m_request, &PortalPackageRequest::error, this, &AppPackage::onPackageError);
    connect(m_itemPackage, &ItemPackage::downloadStarted, this, &AppPackage::onItemDownloadStarted);
    connect(m_itemPackage, &ItemPackage::downloadProgress, this, &AppPackage::onItemDownloadProgress);
    connect(m_itemPackage, &ItemPackage::downloadComplete, this, &AppPackage::onItemDownloadComplete);
    connect(m_itemPackage, &ItemPackage::downloadError, this, &AppPackage::onItemDownloadError);
}

AppPackage::~AppPackage() = default;

void AppPackage::classBegin()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
}

// The nested item package is created in C++, so the QML engine does not call its
// componentComplete(); it gets the engine's network manager from here instead. Without an engine,
// neither object is given one.
void AppPackage::componentComplete()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
    if (QQmlEngine *engine = qmlEngine(this)) {
        m_request->setNetworkAccessManager(engine->networkAccessManager());
        m_itemPackage->setNetworkAccessManager(engine->networkAccessManager());
    }
}

QObject *AppPackage::portal() const
{
    return m_portal->portal();
}

void AppPackage::_setPortal(QObject *portal)
{
    if (portal == m_portal->portal())
        return;
    // The request reads m_portal while the item package keeps a wrapper of its own, so a new
    // portal goes to both. Otherwise dependencies would still be fetched through the previous one.
    m_portal->setPortal(portal);
    m_itemPackage->setPortal(portal);
    emit portalChanged();
}

// Rebuilds the description held here rather than adopting the given object: a local one from its
// path, any other from its item info. setItemId() follows setItemInfo() because it may update the
// fresh description from a listed entry.
void AppPackage::_setAppInfo(AppInfo *appInfo)
{
    // QML may hand back our own description; take what is needed before clearing it.
    const bool given = appInfo != nullptr;
    const bool local = given && appInfo->isLocal();
    const QVariantMap itemInfo = given ? appInfo->itemInfo() : QVariantMap();
    const QString itemId = given ? appInfo->itemId() : QString();
    const QString path = given ? appInfo->path() : QString();

    m_appInfo->clear();
    if (!given) {
        qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Null app info";
    } else if (!local) {
        m_appInfo->clearAppInfo();
        m_appInfo->setItemInfo(itemInfo);
        setItemId(itemId);
    } else {
        setPath(path);
    }
    emit appInfoChanged();
    setStatus(ItemPackage::Null);
    m_error->clear();
}

// The id comes from the description at the path, else from the folder name: "/Apps/abc123" whose
// description has no id gives "abc123". baseName() stops at the first dot of the name.
void AppPackage::setPath(const QString &path)
{
    const QString baseName = QFileInfo(path).baseName();
    m_appInfo->clear();
    m_appInfo->setPath(path);
    const QString itemId = m_appInfo->itemId();
    setItemId(itemId.isEmpty() ? baseName : itemId);
}

void AppPackage::setItemId(const QString &itemId)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << itemId;
    m_itemId = itemId;
    QVariantMap entry;
    // An id that the list does not know leaves the description as it is.
    if (AppInfoList().findPortalItem(itemId, entry)) {
        qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Updating appInfo status" << itemId;
        m_appInfo->statusUpdate(entry);
    }
}

void AppPackage::setStatus(ItemPackage::Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void AppPackage::setStatusMessage(const QString &statusMessage)
{
    if (statusMessage == m_statusMessage)
        return;
    m_statusMessage = statusMessage;
    emit statusMessageChanged();
}

// Announces what error() holds at this moment without changing it, so the error has to be filled
// in before the call.
void AppPackage::updateError()
{
    emit errorChanged();
    setStatus(ItemPackage::Error);
}

bool AppPackage::downloadCompleted()
{
    if (m_dependencyIndex < m_appInfo->dependencies().size())
        return false;
    setStatus(ItemPackage::Ready);
    return true;
}

void AppPackage::download()
{
    // A new description resets the status, not the run still on.
    if (m_status == ItemPackage::Downloading || m_request->isRunning()
        || m_itemPackage->status() == ItemPackage::Downloading) {
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Download in progress" << m_itemId;
        return;
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_itemId;

    AppInfoList folders;
    const QDir packages = folders.cacheDir(AppInfoList::PackagesCache);
    switch (m_appInfo->type()) {
    case AppInfo::Template:
        m_outputFolder = folders.folderDir(AppInfoList::Templates);
        break;
    case AppInfo::Tool:
        m_outputFolder = folders.folderDir(AppInfoList::Tools);
        break;
    // Any type other than Template or Tool is installed as an app.
    default:
        m_outputFolder = folders.folderDir(AppInfoList::Apps);
        break;
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "packages" << packages.path() << "output" << m_outputFolder.path();

    m_error->clear();
    // Set before request(), so that a failure reported from within that call leaves Error as the
    // final status.
    setStatus(ItemPackage::Downloading);
    m_request->setPortal(m_portal);
    m_request->setDownloadFolder(packages);
    m_request->setDataFileName(QString());
    m_request->setOutputFolder(m_outputFolder);
    m_request->request(m_itemId, false);
}

void AppPackage::onPackageItemInfoReady()
{
}

void AppPackage::onPackageDataReady()
{
}

void AppPackage::onPackageReady()
{
    // The description may have been replaced during the run: it now tells what was installed.
    m_itemId = m_request->itemId();
    m_outputFolder = m_request->outputFolder();
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_outputFolder.path();
    m_appInfo->setPath(m_outputFolder.filePath(m_itemId));
    m_appInfo->readAppInfo();
    emit appInfoChanged();
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_appInfo->title() << "dependencies:" << m_appInfo->dependencies();
    // Restarted only after the new description is read, because checkDependencies() takes its list
    // from m_appInfo.
    m_dependencyIndex = 0;
    checkDependencies();
}

// Resumable loop over the dependencies; m_dependencyIndex carries the position from one call to
// the next. With three entries, the first installed, the second without an id and the third
// missing, the index goes 1, 2, 3, the third download starts and the method returns. Its
// completion calls the method again, the index equals the size, and the status becomes Ready. An
// empty list is Ready at once.
void AppPackage::checkDependencies()
{
    const QVariantList dependencies = m_appInfo->dependencies();
    while (m_dependencyIndex < dependencies.size()) {
        const QVariantMap entry = dependencies.at(m_dependencyIndex).toMap();
        // Advanced before the checks below, since a skipped entry would otherwise be examined
        // forever.
        ++m_dependencyIndex;
        const QString itemId = entry.value(QStringLiteral("itemId")).toString();
        if (itemId.isEmpty()) {
            qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "No itemId property" << m_dependencyIndex << entry;
            continue;
        }
        if (m_itemPackage->exists(itemId))
            continue;
        // This also runs inside the downloadComplete signal of the previous item. The item package
        // has left Downloading by then, so it accepts the next id.
        m_itemPackage->download(itemId);
        return;
    }
    setStatus(ItemPackage::Ready);
}

void AppPackage::onPackageProgress(double progress)
{
    // The fraction is cut to a whole percent, so 0.255 is reported as 25. No time estimate is
    // known here, hence the 0.
    emit this->progress(static_cast<int>(progress * 100), 0);
}

// Fills the object that QML already holds instead of exposing the sender's. The error is announced
// before the status, so a handler of statusChanged finds the details in place.
void AppPackage::takeError(const OmbrixError *error)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << error->code() << error->message() << error->details();
    m_error->setError(*error);
    emit errorChanged();
    setStatus(ItemPackage::Error);
}

void AppPackage::onPackageError(OmbrixError *error)
{
    takeError(error);
}

void AppPackage::onItemDownloadStarted()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO;
    // The index was already advanced past this entry, which makes it the 1-based number to show.
    // The title is inserted last, so a "%1" inside it is not taken for a placeholder.
    setStatusMessage(tr("Downloading dependency %1 of %2\r\n%3")
                         .arg(m_dependencyIndex)
                         .arg(m_appInfo->dependencies().size())
                         .arg(m_itemPackage->title()));
    setStatus(ItemPackage::Downloading);
}

void AppPackage::onItemDownloadProgress(int percentage, int secondsRemainingEstimate)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << percentage << "%" << secondsRemainingEstimate;
    emit progress(percentage, secondsRemainingEstimate);
}

void AppPackage::onItemDownloadComplete()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO;
    checkDependencies();
}

void AppPackage::onItemDownloadError(OmbrixError *error)
{
    takeError(error);
}
