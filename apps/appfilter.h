#ifndef APPFILTER_H
#define APPFILTER_H

#include "appinfo.h"
#include "ombrixobject.h"

#include <QStringList>

// The criteria by which an app list shows apps.
class AppFilter : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QStringList owners READ owners WRITE setOwners NOTIFY ownersChanged)
    Q_PROPERTY(QStringList access READ access WRITE setAccess NOTIFY accessChanged)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
    Q_PROPERTY(int types READ types WRITE _setTypes NOTIFY typesChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool published READ published WRITE setPublished NOTIFY publishedChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable WRITE setUpdateAvailable NOTIFY updateAvailableChanged)
    Q_PROPERTY(bool updatedLocally READ updatedLocally WRITE setUpdatedLocally NOTIFY updatedLocallyChanged)
    Q_PROPERTY(bool local READ local WRITE setLocal NOTIFY localChanged)
    Q_PROPERTY(bool onlineOnly READ onlineOnly WRITE setOnlineOnly NOTIFY onlineOnlyChanged)
    Q_PROPERTY(QString owner READ owner WRITE setOwner NOTIFY ownerChanged)

public:
    explicit AppFilter(QObject *parent = nullptr);

    Q_INVOKABLE void clear();

    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &tags);
    QStringList owners() const { return m_owners; }
    void setOwners(const QStringList &owners);
    QStringList access() const { return m_access; }
    void setAccess(const QStringList &access);
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);
    int types() const { return m_types; }
    void _setTypes(int types);
    void setTypes(AppInfo::AppTypes types);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool published() const { return m_published; }
    void setPublished(bool published);
    bool local() const { return m_local; }
    void setLocal(bool local);
    bool updateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(bool updateAvailable);
    bool updatedLocally() const { return m_updatedLocally; }
    void setUpdatedLocally(bool updatedLocally);
    bool onlineOnly() const { return m_onlineOnly; }
    void setOnlineOnly(bool onlineOnly);
    QString owner() const { return m_owner; }
    void setOwner(const QString &owner);

    bool matches(const AppInfo *info) const;
    bool matchesTypes(const AppInfo *info) const;
    static bool matchesTypes(const AppInfo *info, int mask);
    static bool matchesType(const AppInfo *info, AppInfo::AppType type);
    static bool matchesList(const QString &value, const QStringList &list);
    bool matchesText(const AppInfo *info) const;
    bool matchesTags(const AppInfo *info) const;
    static QStringList extractTags(const QString &text, const QString &prefix);

signals:
    void filterChanged();
    void tagsChanged();
    void ownersChanged();
    void accessChanged();
    void hiddenChanged();
    void typesChanged();
    void textChanged();
    void publishedChanged();
    void updateAvailableChanged();
    void updatedLocallyChanged();
    void localChanged();
    void onlineOnlyChanged();
    void ownerChanged();

private:
    QStringList m_tags;
    QStringList m_owners;
    QStringList m_access;
    bool m_hidden = true;
    int m_types = AppInfo::App;
    QString m_text;
    bool m_published = false;
    bool m_local = false;
    bool m_updateAvailable = false;
    bool m_updatedLocally = false;
    bool m_onlineOnly = false;
    QString m_owner;
};

#endif
