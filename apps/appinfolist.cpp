/*
 * Builds the list of apps offered to QML by scanning local search-path folders and merging in the
 * results of a paged portal search. refreshApplets() fills m_apps from scratch and
 * appListChanged() adds the change signals, while m_filteredApps is emptied there and rebuilt from
 * m_apps when next read. A search loops through startSearch(), onReadyStateChanged() and
 * processResponse() until no later page is named; its results gather in m_portalItems, which
 * outlives rebuilds. m_isRefreshing guards that loop, so one search runs at a time. Replaced
 * AppInfo objects wait in m_dropped until releaseDropped() schedules their deletion.
 */
#include "appinfolist.h"

#include "appfilter.h"
#include "appinfo.h"
#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"
#include "networkredaction.h"
#include "networkrequest.h"
#include "ombrixerror.h"
#include "portalobject.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QQmlEngine>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A "Code Sample" matches only when it carries both tags, "app" and "qml"; a "Native Application"
// needs no tags.
const QString kDefaultSearchQuery = QStringLiteral(
    "((type:\"Native Application\" AND NOT type:\"Native Application Installer\") OR "
    "(tags:\"app\" AND tags:\"qml\" AND type:\"Code Sample\"))");
const int kPageSize = 50;

// The data pointer must be the address of a QList<AppInfo *>, as apps() and filteredApps() pass
// it; the cast is unchecked.
int appCount(QQmlListProperty<AppInfo> *property)
{
    return static_cast<QList<AppInfo *> *>(property->data)->size();
}

AppInfo *appAt(QQmlListProperty<AppInfo> *property, int index)
{
    // QML may ask for an index that a rebuild has just made too large, so out-of-range requests
    // yield null instead of reaching at().
    const auto *list = static_cast<QList<AppInfo *> *>(property->data);
    return index >= 0 && index < list->size() ? list->at(index) : nullptr;
}

// Appends the value when it is new; the set mirrors the list for quick look-ups.
void appendUnique(QStringList &list, QSet<QString> &seen, const QString &value)
{
    if (seen.contains(value))
        return;
    seen.insert(value);
    list.append(value);
}

} // namespace

// Building the request needs a connection to this object, so it happens in the body; the
// initialiser only gives the pointer a defined value.
AppInfoList::AppInfoList(QObject *parent)
    : OmbrixObject(parent)
    , m_filter(new AppFilter(this))
    , m_portal(new PortalObject(nullptr, this))
    , m_searchRequest(nullptr)
    , m_searchQuery(kDefaultSearchQuery)
{
    m_searchRequest = createSearchRequest();
    m_folders.create();
    connect(m_filter, &AppFilter::filterChanged, this, &AppInfoList::onFilterChanged);
}

AppInfoList::~AppInfoList() = default;

// Shared by the constructor and abortSearch(), so a replacement request gets the same method,
// response type and signal connection as the first. The network access manager is not set here;
// each route supplies it separately.
NetworkRequest *AppInfoList::createSearchRequest()
{
    auto *request = new NetworkRequest(this);
    request->setMethod(QStringLiteral("POST"));
    request->setResponseType(QStringLiteral("json"));
    // The query and the token are text: a leading "@" must not name a file to upload.
    request->setUploadPrefix(QString());
    connect(request, &NetworkRequest::readyStateChanged, this, &AppInfoList::onReadyStateChanged);
    return request;
}

void AppInfoList::classBegin()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
}

// qmlEngine() is null for an object that QML did not create; the request then stays without a
// manager and startSearch() tries once more.
void AppInfoList::componentComplete()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
    if (QQmlEngine *engine = qmlEngine(this))
        m_searchRequest->setNetworkAccessManager(engine->networkAccessManager());
}

// Search paths set from QML stand in for the Apps key.
QString AppInfoList::appsSearchPath(int index) const
{
    // Callers here pass -1 where they go on to split the result at semicolons, and 0 where they
    // want a single folder.
    const QString paths = m_appsSearchPaths.isEmpty() ? AppFolders::appsSearchPath() : m_appsSearchPaths;
    return AppFolders::searchPathEntry(paths, index);
}

QString AppInfoList::templatesSearchPath(int index) const
{
    return AppFolders::searchPathEntry(AppFolders::templatesSearchPath(), index);
}

QString AppInfoList::toolboxSearchPath(int index) const
{
    return AppFolders::searchPathEntry(AppFolders::toolboxSearchPath(), index);
}

// A search path can name several folders; for apps, templates and tools the entry at index 0
// stands for the whole type.
QDir AppInfoList::folderDir(FolderType folderType) const
{
    switch (folderType) {
    case Apps:
        return QDir(appsSearchPath(0));
    case Templates:
        return QDir(templatesSearchPath(0));
    case Tools:
        return QDir(toolboxSearchPath(0));
    case Data:
        return m_folders.dataFolder();
    case Modules:
        return m_folders.modulesFolder();
    case Settings:
        return m_folders.settingsFolder();
    }
    return QDir(QString());
}

QString AppInfoList::folderPath(FolderType folderType) const
{
    return folderDir(folderType).path();
}

QDir AppInfoList::cacheDir(CacheDir cacheDir)
{
    if (cacheDir == PackagesCache)
        return m_folders.packagesFolder();
    return m_folders.cacheFolder();
}

QDir AppInfoList::cacheDir(const QString &sub)
{
    return m_folders.cacheFolder(sub);
}

QQmlListProperty<AppInfo> AppInfoList::apps()
{
    // An empty list counts as not built yet, so the first read does the folder scan. If the scan
    // finds nothing, the next read scans again.
    if (m_apps.isEmpty()) {
        refreshApplets();
        releaseDropped();
    }
    // The property points at the member list itself, not at a copy, so later rebuilds show through
    // it.
    return QQmlListProperty<AppInfo>(this, &m_apps, &appCount, &appAt);
}

QQmlListProperty<AppInfo> AppInfoList::filteredApps()
{
    if (m_filteredApps.isEmpty())
        refreshFilteredApplets();
    return QQmlListProperty<AppInfo>(this, &m_filteredApps, &appCount, &appAt);
}

QStringList AppInfoList::searchPaths() const
{
    return appsSearchPath(-1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Stores the paths without scanning them; they take effect at the next rebuild. An empty list
// joins to an empty string, which brings back the default Apps path.
void AppInfoList::setSearchPaths(const QStringList &searchPaths)
{
    m_appsSearchPaths = searchPaths.join(QLatin1Char(';'));
    emit searchPathsChanged();
}

QObject *AppInfoList::portal() const
{
    return m_portal->portal();
}

void AppInfoList::setPortal(QObject *portal)
{
    QObject *old = m_portal->portal();
    if (portal == old)
        return;
    // Must run while m_portal still refers to the old portal: a late reply would otherwise be
    // processed with the new portal's URL and token.
    abortSearch();
    if (old) {
        // The portal is known only as a QObject, so the signal is matched by name at run time.
        disconnect(old, SIGNAL(signedInChanged()), this, SLOT(onSignedInChanged()));
        disconnect(old, &QObject::destroyed, this, &AppInfoList::onPortalDestroyed);
    }
    m_portal->setPortal(portal);
    // isPortal() is asked about the new object, hence after setPortal(). The destroyed()
    // connection below is made for any object, portal or not.
    if (portal && m_portal->isPortal())
        connect(portal, SIGNAL(signedInChanged()), this, SLOT(onSignedInChanged()));
    if (portal)
        connect(portal, &QObject::destroyed, this, &AppInfoList::onPortalDestroyed);
    emit portalChanged();
}

void AppInfoList::onPortalDestroyed()
{
    // A portal that goes away sends no sign-out: end its search, whose next page would go to
    // the default portal.
    abortSearch();
    emit portalChanged();
}

void AppInfoList::setSearchQuery(const QString &searchQuery)
{
    if (searchQuery != m_searchQuery)
        m_searchQuery = searchQuery;
}

// Starts no search and rebuilds nothing; portalSearchAllowed() picks up the value at the next
// refresh.
void AppInfoList::setSigninRequired(bool signinRequired)
{
    if (signinRequired == m_signinRequired)
        return;
    m_signinRequired = signinRequired;
    emit signinRequiredChanged();
}

void AppInfoList::setNullTitle(const QString &nullTitle)
{
    if (nullTitle != m_nullTitle)
        m_nullTitle = nullTitle;
}

void AppInfoList::setNullThumbnail(const QUrl &nullThumbnail)
{
    if (nullThumbnail != m_nullThumbnail)
        m_nullThumbnail = nullThumbnail;
}

// onSignedInChanged() reads this flag at sign-in, so switching it on here starts no search by
// itself.
void AppInfoList::setAutoRefresh(bool autoRefresh)
{
    if (autoRefresh == m_autoRefresh)
        return;
    m_autoRefresh = autoRefresh;
    emit autoRefreshChanged();
}

// Only records the choice; the order changes when sortApplets() next runs. Field 0 means name and
// 1 means date, as sortList() tests it.
void AppInfoList::sortByName(SortOrder sortOrder)
{
    m_sortOrder = sortOrder;
    m_sortField = 0;
}

void AppInfoList::sortByDate(SortOrder sortOrder)
{
    m_sortOrder = sortOrder;
    m_sortField = 1;
}

// Goes back to ascending by name, the same state as sortByName(Ascending); there is no unsorted
// mode.
void AppInfoList::clearSort()
{
    m_sortOrder = Ascending;
    m_sortField = 0;
}

// Copies the first entry with this id into item. When none matches, item keeps its old value, so
// callers must check the result.
bool AppInfoList::findPortalItem(const QString &id, QVariantMap &item) const
{
    for (const QVariantMap &entry : m_portalItems) {
        if (entry.value(QStringLiteral("id")).toString() == id) {
            item = entry;
            return true;
        }
    }
    return false;
}

AppInfo *AppInfoList::findById(const QString &id) const
{
    for (AppInfo *info : m_apps) {
        if (info->itemId() == id)
            return info;
    }
    return nullptr;
}

void AppInfoList::itemDownloaded(const QString &id)
{
    AppInfo *info = findById(id);
    QVariantMap entry;
    if (!info || !findPortalItem(id, entry))
        return;
    // The rebuild on the next line drops this object and may schedule its deletion, so info must
    // not be used after it.
    info->statusUpdate(entry);
    appListChanged();
}

void AppInfoList::refresh(bool search)
{
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << (search ? "true" : "false");
    emit refreshStart();
    // Rebuilds from the local folders and the portal items already known, so QML has a list to
    // show before any reply arrives.
    appListChanged();
    // With a search under way, refreshComplete() comes later, from processResponse() or
    // abortSearch(). A failed search ends with error() instead.
    if (search && portalSearchAllowed())
        searchPortal();
    else
        emit refreshComplete();
}

bool AppInfoList::portalSearchAllowed() const
{
    // When sign-in is not required the search is allowed in any portal state; otherwise a real
    // portal that is signed in is needed.
    return (m_portal->isPortal() && m_portal->isSignedIn()) || !m_signinRequired;
}

// The order matters: appsChanged() goes out once the new list stands, onFilterChanged() then
// empties m_filteredApps of pointers to the old objects, and only after that can releaseDropped()
// see those objects as unlisted.
void AppInfoList::appListChanged()
{
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO;
    clearApplets();
    refreshApplets();
    emit appsChanged();
    onFilterChanged();
    releaseDropped();
}

void AppInfoList::clearApplets()
{
    m_tags.clear();
    m_owners.clear();
    m_access.clear();
    // The sets must be emptied together with their lists; a leftover value would make
    // appendUnique() skip it in the next build.
    m_tagSet.clear();
    m_ownerSet.clear();
    m_accessSet.clear();
    // Objects are parked, not deleted, because m_filteredApps may still point to them. A second
    // call in the same rebuild finds m_apps empty and parks nothing.
    for (AppInfo *info : qAsConst(m_apps))
        m_dropped.append(info);
    m_apps.clear();
    m_onlineUpdatesCount = 0;
    m_localUpdatesCount = 0;
}

void AppInfoList::releaseDropped()
{
    // Objects of an earlier build go once nothing lists them; QML references read null then.
    QSet<AppInfo *> live(m_apps.cbegin(), m_apps.cend());
    live.unite(QSet<AppInfo *>(m_filteredApps.cbegin(), m_filteredApps.cend()));
    QSet<AppInfo *> released;
    for (AppInfo *info : qAsConst(m_dropped)) {
        if (!live.contains(info) && !released.contains(info)) {
            released.insert(info);
            // Deletion waits for the event loop, so code now on the call stack can still finish
            // with the object.
            info->deleteLater();
        }
    }
    m_dropped.clear();
}

void AppInfoList::appendFiltered(AppInfo *info)
{
    if (m_filter->matches(info))
        m_filteredApps.append(info);
}

void AppInfoList::refreshApplets()
{
    QString folders;
    const int types = m_filter->types();
    // Each part ends in a semicolon so that parts can simply be joined. Apps "A;B" and templates
    // "T" give "A;B;T;", which the split below turns into A, B and T, dropping the empty tail.
    if (types & AppInfo::App)
        folders += appsSearchPath(-1) + QLatin1Char(';');
    if (types & AppInfo::Template)
        folders += templatesSearchPath(-1) + QLatin1Char(';');
    if (types & AppInfo::Tool)
        folders += toolboxSearchPath(-1) + QLatin1Char(';');

    clearApplets();
    // The placeholder skips collect(), so it adds no tag, owner or access value. It is sorted with
    // the rest, so being appended first does not fix its place.
    if (!m_nullTitle.isEmpty()) {
        auto *placeholder = new AppInfo(this);
        placeholder->setTitle(m_nullTitle);
        placeholder->setThumbnailPath(m_nullThumbnail);
        // The field is written directly, so the change signal has to be sent by hand.
        placeholder->m_isLocal = false;
        emit placeholder->statusChanged();
        placeholder->m_localThumbnail = true;
        m_apps.append(placeholder);
        appendFiltered(placeholder);
    }

    const QStringList folderList = folders.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &folder : folderList)
        addApplets(folder);

    // Must follow the folder scan: portal entries are matched by id against the local apps already
    // in m_apps, and one without a match becomes an app of its own.
    if (portalSearchAllowed())
        refreshPortalItems();

    sortApplets();
    updateLists();

    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "AppInfos #" << m_apps.size() << "Online updates"
                               << m_onlineUpdatesCount << "Local updates" << m_localUpdatesCount;
    emit countsChanged();
}

void AppInfoList::addApplets(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const bool skipHidden = m_filter->hidden();
    const QString owner = m_filter->owner();
    for (const QString &name : names) {
        // A true hidden() means that such folders are left out, not that they are shown.
        if (skipHidden && (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('_'))))
            continue;
        const QString path = dir.filePath(name);
        if (!AppInfo::exists(path))
            continue;
        auto *info = new AppInfo(path, this);
        // Type and owner decide whether an app enters m_apps at all, while matches() governs only
        // m_filteredApps. An empty owner accepts everyone. Nothing lists the object yet, so it can
        // be deleted at once.
        if (!m_filter->matchesTypes(info) || (!owner.isEmpty() && info->owner() != owner)) {
            delete info;
            continue;
        }
        collect(info);
        m_apps.append(info);
        appendFiltered(info);
    }
}

void AppInfoList::refreshPortalItems()
{
    // First app per id, in list order, including apps appended while merging.
    QHash<QString, AppInfo *> byId;
    byId.reserve(m_apps.size() + m_portalItems.size());
    for (AppInfo *info : qAsConst(m_apps)) {
        const QString id = info->itemId();
        if (!byId.contains(id))
            byId.insert(id, info);
    }
    // Mirrors m_filteredApps for quick look-ups, so both must be extended together below.
    QSet<AppInfo *> filtered(m_filteredApps.cbegin(), m_filteredApps.cend());
    QSet<AppInfo *> updated;

    for (const QVariantMap &entry : qAsConst(m_portalItems)) {
        const QString id = entry.value(QStringLiteral("id")).toString();
        AppInfo *local = byId.value(id);
        if (!local) {
            auto *info = new AppInfo(entry, this);
            if (!m_filter->matchesTypes(info)) {
                delete info;
                continue;
            }
            collect(info);
            m_apps.append(info);
            // Registering the new app makes a repeated id update it: with X listed twice and not
            // installed, the first entry creates the app and the second lands in statusUpdate().
            byId.insert(id, info);
            if (m_filter->matches(info)) {
                m_filteredApps.append(info);
                filtered.insert(info);
            }
            continue;
        }
        local->statusUpdate(entry);
        updated.insert(local);
        // The status update can make an app match that the filter turned down during the folder
        // scan, so it is tested again; the set stops one already listed from being added twice.
        if (m_filter->matches(local) && !filtered.contains(local)) {
            m_filteredApps.append(local);
            filtered.insert(local);
        }
    }
    // An item the portal lists twice is still one app: count apps, not results.
    for (const AppInfo *info : qAsConst(updated)) {
        if (info->isUpdateAvailable())
            ++m_onlineUpdatesCount;
        if (info->isUpdatedLocally())
            ++m_localUpdatesCount;
    }
}

// Called once for each app that stays in m_apps, not for rejected ones, so the tag, owner and
// access lists offer no value that belongs only to an app left out.
void AppInfoList::collect(const AppInfo *info)
{
    for (const QString &tag : info->tags())
        appendUnique(m_tags, m_tagSet, tag);
    const QString owner = info->owner();
    if (!owner.isEmpty())
        appendUnique(m_owners, m_ownerSet, owner);
    const QString access = info->access();
    if (!access.isEmpty())
        appendUnique(m_access, m_accessSet, access);
}

void AppInfoList::updateLists()
{
    // removeAll() compares case-sensitively, so each spelling is named; a tag such as "qMl" would
    // stay.
    for (const char *name : {"Qml", "qml", "QML", "app", "App"})
        m_tags.removeAll(QLatin1String(name));
    const auto caseInsensitive = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    std::sort(m_tags.begin(), m_tags.end(), caseInsensitive);
    std::sort(m_owners.begin(), m_owners.end(), caseInsensitive);
    std::sort(m_access.begin(), m_access.end(), caseInsensitive);
    emit tagsChanged();
    emit ownersChanged();
    emit accessChanged();
}

namespace {

// Keys are taken once: modified() lists the folder, and keys changing mid-sort break the sort.
template<typename Key>
void sortByKey(QList<AppInfo *> &list, bool descending, Key (*key)(const AppInfo *))
{
    std::vector<std::pair<Key, AppInfo *>> keyed;
    keyed.reserve(list.size());
    for (AppInfo *info : qAsConst(list))
        keyed.emplace_back(key(info), info);
    // Descending swaps the operands instead of negating the result: equal keys then compare false
    // both ways, as std::sort requires. The sort is not stable, so apps with equal keys have no
    // guaranteed order.
    std::sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    // The list keeps its size and address; only the pointers in it are put in a new order.
    for (int i = 0; i < list.size(); ++i)
        list[i] = keyed[i].second;
}

QDateTime modifiedKey(const AppInfo *info)
{
    return info->modified();
}

QString nameKey(const AppInfo *info)
{
    return info->sortKey();
}

} // namespace

void AppInfoList::sortList(QList<AppInfo *> &list) const
{
    const bool descending = m_sortOrder == Descending;
    if (m_sortField == 1)
        sortByKey(list, descending, &modifiedKey);
    else
        sortByKey(list, descending, &nameKey);
}

void AppInfoList::sortApplets()
{
    sortList(m_apps);
    sortList(m_filteredApps);
}

// Works from m_apps as it stands and scans no folder, so the result is empty while m_apps has not
// been built. The sort covers both lists, which lets a changed sort order reach m_apps here too.
void AppInfoList::refreshFilteredApplets()
{
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_apps.size();
    m_filteredApps.clear();
    for (AppInfo *info : qAsConst(m_apps))
        appendFiltered(info);
    sortApplets();
}

// Only empties the filtered list; the next read of filteredApps() refills it. m_apps is left as it
// was built.
void AppInfoList::onFilterChanged()
{
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO;
    m_filteredApps.clear();
    emit filteredAppsChanged();
    emit countsChanged();
}

// Going online and going offline both lead to the same rebuild, so the new state itself is not
// used.
void AppInfoList::onOnlineStateChanged(bool online)
{
    Q_UNUSED(online)
    appListChanged();
}

void AppInfoList::onSignedInChanged()
{
    const bool signedIn = m_portal->isSignedIn();
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << (signedIn ? "true" : "false");
    // Signing out ends a running search first, so no late page can refill the results cleared
    // next. Signing in searches only with auto refresh on; the rebuild below happens in both
    // cases.
    if (!signedIn) {
        abortSearch();
        m_portalItems.clear();
    } else if (m_autoRefresh) {
        searchPortal();
    }
    appListChanged();
}

// Besides informing QML, the flag steers the search: searchPortal() refuses to start while it is
// set, and abortSearch() and onReadyStateChanged() do nothing while it is clear.
void AppInfoList::setRefreshing(bool refreshing)
{
    if (refreshing == m_isRefreshing)
        return;
    m_isRefreshing = refreshing;
    emit isRefreshingChanged();
}

void AppInfoList::searchPortal()
{
    if (m_isRefreshing) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Refresh already in progress";
        return;
    }
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
    if (m_error)
        m_error->deleteLater();
    setRefreshing(true);
    // Cleared here and not in startSearch(), which also runs for later pages and must keep the
    // earlier ones. Positions count from 1.
    m_portalItems.clear();
    startSearch(1);
}

void AppInfoList::startSearch(int start)
{
    // Kept so that processResponse() can tell whether the next page really lies further on.
    m_searchStart = start;
    QVariantMap fields;
    fields.insert(QStringLiteral("f"), QStringLiteral("pjson"));
    fields.insert(QStringLiteral("start"), start);
    fields.insert(QStringLiteral("num"), kPageSize);
    fields.insert(QStringLiteral("q"), m_searchQuery);
    const QUrl url(m_portal->restUrl() + QStringLiteral("/search"));
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << NetworkRedaction::url(url) << fields;
    // Added after the log line above, so the token is not written to the log with the other
    // fields.
    fields.insert(QStringLiteral("token"), m_portal->token());

    // A portal can sign in while QML still builds the list, before componentComplete hands over
    // the engine's manager.
    if (!m_searchRequest->networkAccessManager()) {
        if (QQmlEngine *engine = qmlEngine(this))
            m_searchRequest->setNetworkAccessManager(engine->networkAccessManager());
    }
    if (!m_searchRequest->networkAccessManager()) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "No network access manager";
        searchFailed(-1, QStringLiteral("No network access manager"));
        return;
    }
    m_searchRequest->setUrl(url);
    m_searchRequest->send(fields, QVariantMap());
    const int state = m_searchRequest->readyState();
    // Other states mean the request never got under way, and no completion would end the search. A
    // state of Complete counts as sent; its outcome is left to onReadyStateChanged().
    if (state != NetworkRequest::ReadyStateSending && state != NetworkRequest::ReadyStateProcessing
        && state != NetworkRequest::ReadyStateComplete) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Search not sent" << m_searchRequest->errorText();
        searchFailed(-1, m_searchRequest->errorText());
    }
}

void AppInfoList::abortSearch()
{
    if (!m_isRefreshing)
        return;
    // A fresh request takes over: the old one may still hold a reply that is being aborted.
    NetworkRequest *old = m_searchRequest;
    QNetworkAccessManager *manager = old->networkAccessManager();
    // Disconnecting before abort() keeps the state changes it may cause from being taken for the
    // end of a search.
    disconnect(old, nullptr, this, nullptr);
    old->abort();
    old->deleteLater();
    m_searchRequest = createSearchRequest();
    m_searchRequest->setNetworkAccessManager(manager);
    // Signals go out only when the new request is in place, so a handler that starts another
    // search finds one ready.
    setRefreshing(false);
    emit refreshComplete();
}

// Refreshing ends before error() is sent, so a handler may search again at once. This object owns
// the error and schedules its deletion at the next search or failure, so receivers should not keep
// it. Pages already gathered stay in m_portalItems.
void AppInfoList::searchFailed(int code, const QString &message)
{
    setRefreshing(false);
    if (m_error)
        m_error->deleteLater();
    m_error = new OmbrixError(code, message, QString(), this);
    emit error(m_error);
}

void AppInfoList::onReadyStateChanged()
{
    // sender() is null outside a signal call, so calling this method directly does nothing.
    if (sender() != m_searchRequest)
        return;
    const int state = m_searchRequest->readyState();
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << state;
    if (state != NetworkRequest::ReadyStateComplete || !m_isRefreshing)
        return;

    const int status = m_searchRequest->status();
    if (status != 200) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "statusCode" << status << m_searchRequest->statusText();
        // Without an HTTP status the request's own error code is reported, or -1 if that is 0, so
        // a failure here never carries code 0.
        if (status != 0)
            searchFailed(status, m_searchRequest->statusText());
        else
            searchFailed(m_searchRequest->errorCode() != 0 ? m_searchRequest->errorCode() : -1,
                         m_searchRequest->errorText());
        return;
    }
    if (m_searchRequest->errorCode() != 0) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "errorCode" << m_searchRequest->errorCode()
                                      << m_searchRequest->errorText();
        searchFailed(m_searchRequest->errorCode(), m_searchRequest->errorText());
        return;
    }

    QJsonParseError parseError;
    // Parsed only to check the syntax; the data itself comes from response() below. A broken reply
    // that converted to an empty map would otherwise pass for a finished search with no results.
    QJsonDocument::fromJson(m_searchRequest->responseText().toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Invalid JSON reply" << parseError.errorString();
        searchFailed(-1, QStringLiteral("Invalid JSON reply"));
        return;
    }

    const QVariantMap response = m_searchRequest->response().toMap();
    // A reply with status 200 can still carry an error in its body. If that error is not an
    // object, the code becomes -1 and the message is empty.
    if (response.contains(QStringLiteral("error"))) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "error" << response;
        const QVariant errorValue = response.value(QStringLiteral("error"));
        const QVariant code = errorValue.toMap().value(QStringLiteral("code"));
        searchFailed(JsonUtility::isNumber(code) ? code.toInt() : -1,
                     errorValue.toMap().value(QStringLiteral("message")).toString());
        return;
    }
    processResponse(response);
}

void AppInfoList::processResponse(const QVariantMap &response)
{
    const QVariant nextValue = response.value(QStringLiteral("nextStart"));
    const double nextRaw = JsonUtility::isNumber(nextValue) ? nextValue.toDouble() : 0;
    // The range is checked as a double because casting an oversized double to int is undefined. So
    // 51 stays 51, 1e12 becomes the largest int, and -1, 0.5 or a missing value becomes 0, meaning
    // no further page.
    const int nextStart = nextRaw >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                          : nextRaw >= 1                             ? static_cast<int>(nextRaw)
                                                                     : 0;
    const QVariantList results = response.value(QStringLiteral("results")).toList();
    for (const QVariant &result : results) {
        const QVariantMap entry = result.toMap();
        const QString id = entry.value(QStringLiteral("id")).toString();
        // The id becomes part of the thumbnail URL's path in processSearchResult(), so an invalid
        // one is dropped before it is stored.
        if (!PortalObject::isValidItemId(id)) {
            qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Dropping item with invalid id" << id;
            continue;
        }
        m_portalItems.append(entry);
    }
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Count" << m_portalItems.size();

    const QString restUrl = m_portal->restUrl();
    const QString token = m_portal->token();
    QHash<QString, AppInfo *> byId;
    for (AppInfo *info : qAsConst(m_apps)) {
        const QString id = info->itemId();
        if (!byId.contains(id))
            byId.insert(id, info);
    }
    // Covers the earlier pages too, which gives their thumbnail URLs the current token. Repeating
    // it does no harm, since the URL is built from "thumbnail" and not from its own earlier value.
    for (QVariantMap &entry : m_portalItems) {
        processSearchResult(entry, restUrl, token);
        if (AppInfo *info = byId.value(entry.value(QStringLiteral("id")).toString()))
            emit info->thumbnailChanged();
    }

    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "nextStart" << nextStart;
    bool last = nextStart < 1;
    // Each page must start after the last one. From start 1 a nextStart of 51 goes on; if the
    // reply for 51 names 51 or 1 again, the search would never end, so it stops there.
    if (!last && nextStart <= m_searchStart) {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "nextStart not after start, ending search" << nextStart
                                     << m_searchStart;
        last = true;
    }
    if (last) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Search completed";
        setRefreshing(false);
        emit refreshComplete();
    } else {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Search for next page of items" << nextStart;
        startSearch(nextStart);
    }
    // Runs for every page, so the list grows while later pages are still loading.
    appListChanged();
}

// Sets "thumbnailUrl" in place. For id "abc", thumbnail "t.png" and token "a+b", the URL is
// restUrl followed by "/content/items/abc/info/t.png?token=a%2Bb"; a bare plus could be read as a
// space. The thumbnail name goes in unencoded, which is why it is checked first and replaced by
// the built-in image if invalid.
void AppInfoList::processSearchResult(QVariantMap &entry, const QString &restUrl, const QString &token)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    const QString thumbnail = entry.value(QStringLiteral("thumbnail")).toString();
    if (!PortalObject::isValidThumbnailName(thumbnail)) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Using default thumbnail" << id;
        entry.insert(QStringLiteral("thumbnailUrl"),
                     FileUtility::resolvedPathUrl(QStringLiteral(":/images/defaultThumbnail.png")).toString());
    } else {
        // Images cannot be POSTed, so the token rides in the query, encoded.
        entry.insert(QStringLiteral("thumbnailUrl"),
                     restUrl + QStringLiteral("/content/items/") + id + QStringLiteral("/info/") + thumbnail
                         + QStringLiteral("?token=") + QString::fromLatin1(QUrl::toPercentEncoding(token)));
    }
}
