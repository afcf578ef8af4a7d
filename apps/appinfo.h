/*
 * Holds the record of one app for QML, kept as three key-value maps: app info, item info and local
 * info, each with its own getter, setter, read and write methods. A record starts from a path, a
 * URL or a ready map. Change signals are shared by groups of properties: what depends on the path
 * notifies through pathChanged, the status flags through statusChanged and the version numbers
 * through versionChanged, so one emission makes QML read a whole group again. AppInfoList is a
 * friend and works on some of the private state directly.
 */
#ifndef APPINFO_H
#define APPINFO_H

#include "ombrixobject.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

// The description of one app folder ("appinfo.json", "iteminfo.json", ".info.json") or of one
// portal item.
class AppInfo : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(bool isValid READ isValid NOTIFY pathChanged)
    Q_PROPERTY(bool isEditable READ isEditable NOTIFY pathChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl pathUrl READ pathUrl WRITE setPathUrl NOTIFY pathChanged)
    Q_PROPERTY(QUrl source READ url NOTIFY pathChanged)
    Q_PROPERTY(QUrl settingsSource READ settingsUrl NOTIFY pathChanged)
    Q_PROPERTY(QUrl aboutSource READ aboutUrl NOTIFY pathChanged)
    Q_PROPERTY(QString helpFile READ helpFile NOTIFY pathChanged)
    Q_PROPERTY(QString helpPath READ helpPath NOTIFY pathChanged)
    Q_PROPERTY(QString projectFile READ projectFile NOTIFY pathChanged)
    Q_PROPERTY(QVariantMap json READ json)
    Q_PROPERTY(QVariantMap properties READ properties NOTIFY propertiesChanged)
    Q_PROPERTY(QVariantMap itemInfo READ itemInfo NOTIFY itemInfoChanged)
    Q_PROPERTY(int majorVersion READ majorVersion WRITE setMajorVersion NOTIFY versionChanged)
    Q_PROPERTY(int minorVersion READ minorVersion WRITE setMinorVersion NOTIFY versionChanged)
    Q_PROPERTY(int microVersion READ microVersion WRITE setMicroVersion NOTIFY versionChanged)
    Q_PROPERTY(QString version READ versionString NOTIFY versionChanged)
    Q_PROPERTY(AppType type READ type CONSTANT)
    Q_PROPERTY(QString typeString READ typeString CONSTANT)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString snippet READ snippet WRITE setSnippet NOTIFY snippetChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QUrl thumbnail READ thumbnail NOTIFY thumbnailChanged)
    Q_PROPERTY(QDateTime created READ created NOTIFY createdChanged)
    Q_PROPERTY(QDateTime modified READ modified NOTIFY modifiedChanged)
    Q_PROPERTY(QString owner READ owner NOTIFY ownerChanged)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(int avgRating READ avgRating CONSTANT)
    Q_PROPERTY(int numRatings READ numRatings CONSTANT)
    Q_PROPERTY(QString licenseInfo READ licenseInfo WRITE setLicenseInfo NOTIFY licenseInfoChanged)
    Q_PROPERTY(QString accessInformation READ accessInformation WRITE setAccessInformation
                   NOTIFY accessInformationChanged)
    Q_PROPERTY(bool isOnlineRequired READ isOnlineRequired NOTIFY requirementChanged)
    Q_PROPERTY(bool isSignInRequired READ isSignInRequired NOTIFY requirementChanged)
    Q_PROPERTY(QVariantList dependencies READ dependencies WRITE setDependencies NOTIFY dependenciesChanged)
    Q_PROPERTY(bool isLocal READ isLocal NOTIFY statusChanged)
    Q_PROPERTY(bool isPublished READ isPublished NOTIFY statusChanged)
    Q_PROPERTY(bool isUpdateAvailable READ isUpdateAvailable NOTIFY statusChanged)
    Q_PROPERTY(bool isUpdatedLocally READ isUpdatedLocally NOTIFY statusChanged)
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)

public:
    // The values are separate bits, so they can be joined in one AppTypes mask: App and Tool
    // together give 1 + 4 = 5. Unknown is 0 and therefore matches no test with a bitwise and. A
    // new type needs the next free bit, 8.
    enum AppType {
        Unknown = 0,
        App = 1,
        Template = 2,
        Tool = 4
    };
    Q_ENUM(AppType)
    Q_DECLARE_FLAGS(AppTypes, AppType)

    explicit AppInfo(QObject *parent = nullptr);
    explicit AppInfo(const QString &path, QObject *parent = nullptr);
    explicit AppInfo(const QUrl &url, QObject *parent = nullptr);
    // AppInfoList uses this form for portal entries whose id matches no app already listed.
    explicit AppInfo(const QVariantMap &item, QObject *parent = nullptr);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void write();
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE QVariant propertyValue(const QString &name, const QVariant &defaultValue = QVariant()) const;

    // Path and folder
    QString path() const { return m_path; }
    void setPath(const QString &path);
    QUrl pathUrl() const;
    void setPathUrl(const QUrl &url);
    void clear();
    QDir folder() const { return m_folder; }
    bool hasFolder() const { return m_hasFolder; }

    // Lets a caller test a folder before it builds an object; AppInfoList::addApplets skips a
    // subfolder when this returns false.
    static bool exists(const QString &path);
    bool exists() const;
    static QString adjustPath(const QString &path);

    bool isValid() const;
    bool isEditable() const;

    QUrl contentUrl(const QString &name) const;
    // The URL is put together on each call from the current main file name and is not stored, so
    // it cannot go stale. The settings and about URLs work the same way.
    QUrl url() const { return contentUrl(mainFile()); }
    QUrl settingsUrl() const { return contentUrl(settingsFile()); }
    QUrl aboutUrl() const { return contentUrl(aboutFile()); }
    QString helpPath() const;
    QString mainFile() const;
    QString settingsFile() const;
    QString aboutFile() const;
    QString helpFile() const;
    QString projectFile() const;

    // Maps
    QVariantMap json() const { return m_appInfo; }
    // The maps are handed out by value. A caller that edits the result changes its own copy, not
    // the record; changes have to go through the setters.
    QVariantMap itemInfo() const { return m_itemInfo; }
    QVariantMap localInfoMap() const { return m_localInfo; }
    QVariant appInfoValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    QVariant itemInfoValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    QVariant localInfo(const QString &key, const QVariant &defaultValue = QVariant()) const;
    bool setAppInfoValue(const QString &key, const QVariant &value, bool onlyIfAbsent = false);
    bool setItemInfoValue(const QString &key, const QVariant &value, bool onlyIfAbsent = false);
    bool setLocalInfo(const QString &key, const QVariant &value, bool onlyIfAbsent = false);
    static QVariant infoValue(const QVariantMap &map, const QString &key, const QVariant &defaultValue = QVariant());
    // Takes the map by non-const reference and so edits the caller's map in place, while infoValue
    // only reads. Both are static and work on whichever map they are given.
    static bool setInfoValue(QVariantMap &map, const QString &key, const QVariant &value, bool onlyIfAbsent = false);
    void setItemInfo(const QVariantMap &itemInfo);
    void itemInfoUpdated();

    // Files
    void readItemInfo(const QString &path);
    void readAppInfo();
    void readLocalInfo();
    bool writeItemInfo(const QString &path = QString(), bool touchModified = false);
    bool writeAppInfo();
    bool writeLocalInfo();
    QString localInfoPath() const;
    void clearAppInfo();

    // Status
    bool statusUpdate(const QVariantMap &portalEntry);
    // AppInfoList reads this once per app for each sort by date, because the call lists the folder
    // and its result could differ from one comparison to the next.
    QDateTime modified() const;
    // The key for sorting by name. AppInfoList compares these strings with a plain less-than, so
    // any folding of case has to be in the key itself.
    QString sortKey() const;
    AppType type() const;
    static AppType type(const QStringList &typeKeywords, const QString &text);
    QString typeString() const;

    QUrl thumbnail() const;
    QString thumbnailPath() const;
    void setThumbnailPath(const QString &path);
    void setThumbnailPath(const QUrl &url);

    int version(const QString &member, int defaultValue) const;
    void setVersion(const QString &member, int value);
    // The fallbacks passed here are 1 for major, 0 for minor and 1 for micro. Code that calls
    // version() itself must pass the same number to agree with these getters.
    int majorVersion() const { return version(QStringLiteral("major"), 1); }
    int minorVersion() const { return version(QStringLiteral("minor"), 0); }
    int microVersion() const { return version(QStringLiteral("micro"), 1); }
    // Each setter has to use the same member name as its getter above; with two spellings one key
    // would be written and another read.
    void setMajorVersion(int value) { setVersion(QStringLiteral("major"), value); }
    void setMinorVersion(int value) { setVersion(QStringLiteral("minor"), value); }
    void setMicroVersion(int value) { setVersion(QStringLiteral("micro"), value); }
    QString versionString() const;

    QVariantMap properties() const;

    QString itemId() const;
    void setItemId(const QString &itemId);
    QString title() const;
    void setTitle(const QString &title);
    QString snippet() const;
    void setSnippet(const QString &snippet);
    QString description() const;
    void setDescription(const QString &description);
    QStringList tags() const;
    void setTags(const QStringList &tags);
    QDateTime created() const;
    QString owner() const;
    QString access() const;
    int avgRating() const;
    int numRatings() const;
    QString licenseInfo() const;
    void setLicenseInfo(const QString &licenseInfo);
    QString accessInformation() const;
    void setAccessInformation(const QString &accessInformation);
    bool isOnlineRequired() const;
    bool isSignInRequired() const;
    QVariantList dependencies() const;
    void setDependencies(const QVariantList &dependencies);

    // A plain stored flag. Code that changes m_isLocal must also emit statusChanged, as
    // AppInfoList does for its placeholder, or QML keeps the old value.
    bool isLocal() const { return m_isLocal; }
    // Worked out from the item id on each call, with no flag of its own. The property notifies
    // through statusChanged, so a change of the id concerns that signal as well as itemIdChanged.
    bool isPublished() const { return !itemId().isEmpty(); }
    // AppInfoList reads this flag and the next one after it has passed the portal entries to
    // statusUpdate(), and derives its online and local update counts from them.
    bool isUpdateAvailable() const { return m_isUpdateAvailable; }
    bool isUpdatedLocally() const { return m_isUpdatedLocally; }
    bool pinned() const;
    void setPinned(bool pinned);

signals:
    void pathChanged();
    void itemIdChanged();
    void titleChanged();
    void snippetChanged();
    void descriptionChanged();
    void tagsChanged();
    // AppInfoList also emits this from outside, after it has rewritten the thumbnail address of
    // the portal entry with the same id.
    void thumbnailChanged();
    void createdChanged();
    void modifiedChanged();
    void statusChanged();
    // Shared by isOnlineRequired and isSignInRequired, so a change of either makes QML read both
    // again.
    void requirementChanged();
    void dependenciesChanged();
    void propertiesChanged();
    void itemInfoChanged();
    void licenseInfoChanged();
    void accessInformationChanged();
    void ownerChanged();
    void pinnedChanged();
    void versionChanged();

private:
    // AppInfoList::refreshApplets writes m_isLocal and m_localThumbnail on its placeholder without
    // a setter, so a change to these fields must be carried over there.
    friend class AppInfoList;

    void emitItemSignals();
    void setItemText(const QString &key, const QString &value);
    bool refuseWithoutFolder(const char *function) const;

    QString m_path;
    QDir m_folder;
    // QML sees this map as the json property, which has no change signal. A binding to it is not
    // evaluated again when the map changes, so read it afresh after a change.
    QVariantMap m_appInfo;
    QVariantMap m_itemInfo;
    QVariantMap m_localInfo;
    QString m_thumbnailPath;
    // The flags start as false, so a new record counts as neither local nor updated until some
    // code sets them.
    bool m_isLocal = false;
    bool m_isUpdateAvailable = false;
    bool m_isUpdatedLocally = false;
    bool m_localThumbnail = false;
    // False while the object has no folder of its own (made from a map or with an empty path): the
    // folder is then the working folder, which must not receive description files.
    bool m_hasFolder = false;
};

// Makes App | Tool yield an AppTypes value instead of a plain int. It stands outside the class
// because the operators are free functions that need the complete type.
Q_DECLARE_OPERATORS_FOR_FLAGS(AppInfo::AppTypes)

#endif
