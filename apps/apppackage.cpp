/*
 * Installs an app and its dependencies as a chain of signals. download() requests the app item,
 * onPackageReady() reads the dependency list of what was installed, and checkDependencies() starts
 * one item download whose completion calls it again, until the list is used up. m_request fetches
 * the app itself and m_itemPackage its dependencies; errors from both end in takeError().
 * m_running marks a run in progress, and m_dependencyIndex counts the entries already taken,
 * whether they were downloaded or skipped.
 */
#include "apppackage.h"

#include "appfolders.h"
#include "appinfo.h"
#include "appinfolist.h"
#include "loggingcategories.h"
#include "ombrixerror.h"
#include "portalobject.h"
#include "portalpackagerequest.h"

#include <QFileInfo>
#include <QQmlEngine>

// The helpers are created once with this object as parent, so the destructor has nothing to
// delete. QML can hold on to the appInfo and error pointers, since only their contents change.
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

void AppPackage::componentComplete()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
    // Both helpers get the engine's network manager, so their requests share its settings. Without
    // an engine they keep what they have.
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
    // Both holders of the portal must be told. A run in progress still passes on the address and
    // token it copied at its start; the next download() reads the new ones.
    m_portal->setPortal(portal);
    m_itemPackage->setPortal(portal);
    emit portalChanged();
}

void AppPackage::_setAppInfo(AppInfo *appInfo)
{
    // QML may hand back our own description; take what is needed before clearing it.
    QVariantMap description;
    if (appInfo && appInfo->isLocal()) {
        description.insert(QStringLiteral("path"), appInfo->path());
    } else if (appInfo) {
        description.insert(QStringLiteral("itemInfo"), appInfo->itemInfo());
        description.insert(QStringLiteral("itemId"), appInfo->itemId());
    }
    if (m_running) {
        qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Kept for the next download"
                                   << description.value(QStringLiteral("itemId")).toString();
        // A later description replaces an earlier one that is still waiting. The flag is separate
        // from the map because a null appInfo gives an empty map, which must also be taken up.
        m_hasNextAppInfo = true;
        m_nextAppInfo = description;
        return;
    }
    // Drops a description left waiting from the last run. Otherwise, with A given during that run
    // and B set now, the next download() would put A back over B.
    m_hasNextAppInfo = false;
    m_nextAppInfo.clear();
    applyAppInfo(description);
}

// A description as _setAppInfo takes it: empty for none, a "path" for a local one, else the
// portal entry's "itemInfo" and "itemId".
void AppPackage::applyAppInfo(const QVariantMap &description)
{
    m_appInfo->clear();
    if (description.isEmpty()) {
        qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Null app info";
    } else if (!description.contains(QStringLiteral("path"))) {
        m_appInfo->clearAppInfo();
        m_appInfo->setItemInfo(description.value(QStringLiteral("itemInfo")).toMap());
        setItemId(description.value(QStringLiteral("itemId")).toString());
    } else {
        setPath(description.value(QStringLiteral("path")).toString());
    }
    emit appInfoChanged();
    setStatus(ItemPackage::Null);
    m_error->clear();
}

void AppPackage::setPath(const QString &path)
{
    // Stands in when the app's own information has no item id. baseName() stops at the first dot,
    // so "/apps/abc.def" gives "abc".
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
    // Looks the id up in a new app list, which holds no search results, so nothing is found;
    // building the list creates the framework folders that are missing.
    QVariantMap entry;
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

void AppPackage::updateError()
{
    emit errorChanged();
    setStatus(ItemPackage::Error);
}

bool AppPackage::downloadCompleted()
{
    // Nothing changes while entries are still to be taken: with three dependencies and an index of
    // 2 the result is false.
    if (m_dependencyIndex < m_dependencies.size())
        return false;
    endRun();
    setStatus(ItemPackage::Ready);
    return true;
}

void AppPackage::download()
{
    if (m_running) {
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Download in progress" << m_itemId;
        return;
    }
    // Set first: a handler of the signals below that calls download() again is refused, and a
    // description it gives waits for the next download().
    m_running = true;
    if (m_hasNextAppInfo) {
        // Copied and cleared before applyAppInfo(), whose signals can make a handler set yet
        // another description. Clearing afterwards would lose that one.
        const QVariantMap next = m_nextAppInfo;
        m_hasNextAppInfo = false;
        m_nextAppInfo.clear();
        applyAppInfo(next);
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_itemId;

    AppFolders folders;
    // The folders have to exist before the request is told to write into them.
    folders.create();
    const QDir packages = folders.packagesFolder();
    switch (m_appInfo->type()) {
    case AppInfo::Template:
        m_outputFolder = folders.templatesFolder();
        break;
    case AppInfo::Tool:
        m_outputFolder = folders.toolsFolder();
        break;
    // Every type other than a template or a tool goes to the Apps folder.
    default:
        m_outputFolder = folders.appsFolder();
        break;
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "packages" << packages.path() << "output" << m_outputFolder.path();

    // The portal's address and token serve the app item and every dependency of this run.
    m_restUrl = m_portal->restUrl();
    m_token = m_portal->token();
    // Emptied so that nothing from the previous run is counted before this app's own list has been
    // read.
    m_dependencies.clear();
    m_dependencyIndex = 0;
    m_error->clear();
    setStatus(ItemPackage::Downloading);
    m_request->setDownloadFolder(packages);
    m_request->setDataFileName(QString());
    m_request->setOutputFolder(m_outputFolder);
    // Comes last because the download and output folders must be set before the request starts.
    m_request->request(m_itemId, false, m_restUrl, m_token);
}

void AppPackage::endRun()
{
    // Callers end the run before they emit the final signals, so a handler of Ready or Error can
    // call download() at once without being refused. The token is not kept between runs.
    m_running = false;
    m_restUrl.clear();
    m_token.clear();
}

void AppPackage::onPackageItemInfoReady()
{
}

void AppPackage::onPackageDataReady()
{
}

void AppPackage::onPackageReady()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_outputFolder.path();
    // The app is expected in a subfolder named after its item id: output folder "/Apps" and id
    // "abc" give "/Apps/abc". The path is set first because readAppInfo() and dependencies() work
    // on it.
    m_appInfo->setPath(m_outputFolder.filePath(m_itemId));
    m_appInfo->readAppInfo();
    // Taken before any signal: the walk goes through the installed app's list whatever QML does
    // with the description meanwhile.
    m_dependencies = m_appInfo->dependencies();
    m_dependencyIndex = 0;
    emit appInfoChanged();
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_appInfo->title() << "dependencies:" << m_dependencies;
    checkDependencies();
}

void AppPackage::checkDependencies()
{
    // Starts at most one download per call. With three entries, the first without an id, the
    // second already present and the third missing, the index goes to 3, the third is downloaded
    // and the function returns. Its completion calls in again, finds 3 < 3 false and ends the run
    // with Ready. An app without dependencies gets there on the first call.
    while (m_dependencyIndex < m_dependencies.size()) {
        const QVariantMap entry = m_dependencies.at(m_dependencyIndex).toMap();
        // Advanced before the entry is examined, so a skipped entry is not met again, and the log
        // and status texts count from 1.
        ++m_dependencyIndex;
        const QString itemId = entry.value(QStringLiteral("itemId")).toString();
        if (itemId.isEmpty()) {
            qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "No itemId property" << m_dependencyIndex << entry;
            continue;
        }
        if (m_itemPackage->exists(itemId))
            continue;
        m_itemPackage->download(itemId, m_restUrl, m_token);
        return;
    }
    endRun();
    setStatus(ItemPackage::Ready);
}

void AppPackage::onPackageProgress(double progress)
{
    // Turns a fraction into a whole percentage by cutting off the rest: 0.5 gives 50 and 0.999
    // gives 99. The parameter hides the signal of the same name, hence this->. No time estimate is
    // available here, so 0 is passed.
    emit this->progress(static_cast<int>(progress * 100), 0);
}

void AppPackage::takeError(const OmbrixError *error)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << error->code() << error->message() << error->details();
    // Dependencies not yet taken are not tried after an error.
    endRun();
    // The contents are copied into the object that QML already holds, so nothing here depends on
    // how long the sender's error lives. It is filled before errorChanged() so that handlers read
    // the new values.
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
    // The index has already moved past the current entry, so the second of three dependencies
    // reads "2 of 3".
    setStatusMessage(tr("Downloading dependency %1 of %2\r\n%3")
                         .arg(m_dependencyIndex)
                         .arg(m_dependencies.size())
                         .arg(m_itemPackage->title()));
    setStatus(ItemPackage::Downloading);
}

void AppPackage::onItemDownloadProgress(int percentage, int secondsRemainingEstimate)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << percentage << "%" << secondsRemainingEstimate;
    // Passed on unscaled: the percentage is not a total over the run, and a listener can see it
    // start again after the app's own download.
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
