/*
 * Declares a QML object that keeps the whole catalogue and its filtered view as two separate
 * lists, each with its own change signal. The inline getters only hand out stored members, so
 * reading those properties scans no folder and sends no request. Search entries are held apart
 * from the app objects, as plain maps, and the search position and current request are members
 * because a search spans several responses. QML reaches the object through the properties and
 * invokables, while C++ callers also have the list, folder and lookup functions.
 */
#ifndef APPINFOLIST_H
#define APPINFOLIST_H

#include "appfolders.h"
#include "ombrixerror.h"
#include "ombrixobject.h"

#include <QDir>
#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// Pointers and list properties need no full type here, so a source that uses members of these
// classes includes their headers itself. AppFolders is held by value and therefore has to be
// included whole.
class AppFilter;
class AppInfo;
class NetworkRequest;
class PortalObject;

// The app catalogue: local app folders and portal search results, merged, filtered and sorted.
// It creates the framework's folders at construction and gives their paths to QML.
class AppInfoList : public OmbrixObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QQmlListProperty<AppInfo> apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(QQmlListProperty<AppInfo> filteredApps READ filteredApps NOTIFY filteredAppsChanged)
    Q_PROPERTY(AppFilter *filter READ filter CONSTANT)
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(QStringList owners READ owners NOTIFY ownersChanged)
    Q_PROPERTY(QStringList access READ access NOTIFY accessChanged)
    Q_PROPERTY(QStringList searchPaths READ searchPaths WRITE setSearchPaths NOTIFY searchPathsChanged)
    Q_PROPERTY(QString dataPath READ dataPath CONSTANT)
    Q_PROPERTY(int onlineUpdatesCount READ onlineUpdatesCount NOTIFY countsChanged)
    Q_PROPERTY(int localUpdatesCount READ localUpdatesCount NOTIFY countsChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(QObject *portal READ portal WRITE setPortal NOTIFY portalChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery)
    Q_PROPERTY(bool signinRequired READ signinRequired WRITE setSigninRequired NOTIFY signinRequiredChanged)
    Q_PROPERTY(QString nullTitle READ nullTitle WRITE setNullTitle)
    Q_PROPERTY(QUrl nullThumbnail READ nullThumbnail WRITE setNullThumbnail)
    Q_PROPERTY(bool autoRefresh READ autoRefresh WRITE setAutoRefresh NOTIFY autoRefreshChanged)

public:
    // The numbers are written out so that an entry keeps its value when another is inserted before
    // it. The same type selects the folder in folderPath() and folderDir().
    enum FolderType {
        Apps = 0,
        Templates = 1,
        Tools = 2,
        Data = 3,
        Modules = 4,
        Settings = 5
    };
    // Registration makes the names known to the meta-object system. CacheDir below has none, so it
    // serves C++ callers only.
    Q_ENUM(FolderType)

    enum SortOrder {
        Ascending = 0,
        Descending = 1
    };
    Q_ENUM(SortOrder)

    enum CacheDir {
        PackagesCache = 0
    };

    // The parent may be null: AppPackage::setItemId() builds a temporary list on the stack for one
    // lookup, so construction has to work without a QML engine or a portal.
    explicit AppInfoList(QObject *parent = nullptr);
    ~AppInfoList() override;

    // The QML engine calls classBegin() before it assigns the declared properties and
    // componentComplete() after them. A list created directly in C++ gets neither call unless its
    // creator makes it.
    void classBegin() override;
    void componentComplete() override;

    Q_INVOKABLE QString folderPath(FolderType folderType) const;
    Q_INVOKABLE void refresh(bool search);
    // A call without an argument takes the same route as refresh(false).
    Q_INVOKABLE void refresh() { refresh(false); }
    Q_INVOKABLE void sortByName(SortOrder sortOrder);
    Q_INVOKABLE void sortByDate(SortOrder sortOrder);
    Q_INVOKABLE void clearSort();

    QQmlListProperty<AppInfo> apps();
    QQmlListProperty<AppInfo> filteredApps();
    // These two return references to the live lists, not copies. A caller must not keep an
    // iterator across a call that may change them, such as refresh().
    const QList<AppInfo *> &appList() const { return m_apps; }
    const QList<AppInfo *> &filteredAppList() const { return m_filteredApps; }
    // The property is CONSTANT, so QML does not watch it for changes: the pointer has to stay the
    // same for the life of the list.
    AppFilter *filter() const { return m_filter; }
    QStringList tags() const { return m_tags; }
    QStringList owners() const { return m_owners; }
    QStringList access() const { return m_access; }
    QStringList searchPaths() const;
    void setSearchPaths(const QStringList &searchPaths);
    QString dataPath() const { return m_folders.dataFolder().path(); }
    // Both counts share countsChanged(), so one emission makes QML read both again.
    int onlineUpdatesCount() const { return m_onlineUpdatesCount; }
    int localUpdatesCount() const { return m_localUpdatesCount; }
    bool isRefreshing() const { return m_isRefreshing; }
    QObject *portal() const;
    void setPortal(QObject *portal);
    // The property has no notify signal, so a QML binding that reads it does not follow later
    // changes. The same holds for nullTitle and nullThumbnail.
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &searchQuery);
    bool signinRequired() const { return m_signinRequired; }
    void setSigninRequired(bool signinRequired);
    QString nullTitle() const { return m_nullTitle; }
    void setNullTitle(const QString &nullTitle);
    QUrl nullThumbnail() const { return m_nullThumbnail; }
    void setNullThumbnail(const QUrl &nullThumbnail);
    bool autoRefresh() const { return m_autoRefresh; }
    void setAutoRefresh(bool autoRefresh);

    QDir folderDir(FolderType folderType) const;
    QDir cacheDir(CacheDir cacheDir);
    QDir cacheDir(const QString &sub);
    // The result tells whether item was filled, so it has to be checked before item is used.
    // AppPackage merges the entry into its description only on true.
    bool findPortalItem(const QString &id, QVariantMap &item) const;
    AppInfo *findById(const QString &id) const;
    void itemDownloaded(const QString &id);
    QString appsSearchPath(int index) const;
    QString templatesSearchPath(int index) const;
    QString toolboxSearchPath(int index) const;

    // One page of search results: collects them and asks for the next page or ends the search.
    void processResponse(const QVariantMap &response);

signals:
    void appsChanged();
    void filteredAppsChanged();
    void portalChanged();
    void tagsChanged();
    void ownersChanged();
    void accessChanged();
    void refreshStart();
    void refreshComplete();
    void error(OmbrixError *error);
    void countsChanged();
    void isRefreshingChanged();
    void signinRequiredChanged();
    void autoRefreshChanged();
    void searchPathsChanged();

private slots:
    void onOnlineStateChanged(bool online);
    void onSignedInChanged();
    void onFilterChanged();
    void onReadyStateChanged();
    void onPortalDestroyed();

private:
    void appListChanged();
    void clearApplets();
    void refreshApplets();
    void refreshFilteredApplets();
    void addApplets(const QString &folder);
    void refreshPortalItems();
    void collect(const AppInfo *info);
    void updateLists();
    void sortApplets();
    // Const, so it can read the sort field and order but not change them; it reorders the list
    // passed by reference, which lets one function serve both lists.
    void sortList(QList<AppInfo *> &list) const;
    void appendFiltered(AppInfo *info);
    void releaseDropped();

    bool portalSearchAllowed() const;
    void searchPortal();
    void startSearch(int start);
    void searchFailed(int code, const QString &message);
    void abortSearch();
    void processSearchResult(QVariantMap &entry, const QString &restUrl, const QString &token);
    void setRefreshing(bool refreshing);
    NetworkRequest *createSearchRequest();

    // These three pointers have no initializer here, so the constructor must set them before any
    // other member function reads them.
    AppFilter *m_filter;
    PortalObject *m_portal;
    NetworkRequest *m_searchRequest;
    QList<QVariantMap> m_portalItems;
    QList<AppInfo *> m_apps;
    QList<AppInfo *> m_filteredApps;
    QList<AppInfo *> m_dropped;
    QStringList m_tags;
    QStringList m_owners;
    QStringList m_access;
    // Each set has a string list of the same kind above. A set drops duplicates but has no defined
    // order, while the list is what the getter returns.
    QSet<QString> m_tagSet;
    QSet<QString> m_ownerSet;
    QSet<QString> m_accessSet;
    int m_onlineUpdatesCount = 0;
    int m_localUpdatesCount = 0;
    bool m_isRefreshing = false;
    QString m_appsSearchPaths;
    QString m_searchQuery;
    // Both switches start as true, so QML that wants the other behaviour has to set them to false.
    bool m_signinRequired = true;
    bool m_autoRefresh = true;
    QString m_nullTitle;
    QUrl m_nullThumbnail;
    AppFolders m_folders;
    int m_sortField = 0;
    SortOrder m_sortOrder = Ascending;
    int m_searchStart = 0;
    // A QPointer turns null by itself when the error object is destroyed elsewhere, so it needs a
    // null test before use.
    QPointer<OmbrixError> m_error;
};

#endif
