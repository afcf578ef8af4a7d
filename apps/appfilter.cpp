#include "appfilter.h"

namespace {

template<typename T, typename Signal>
void assign(AppFilter *filter, T &member, const T &value, Signal changed)
{
    if (member == value)
        return;
    member = value;
    emit(filter->*changed)();
    emit filter->filterChanged();
}

bool containsIgnoringCase(const QStringList &list, const QString &value)
{
    return list.contains(value, Qt::CaseInsensitive);
}

} // namespace

AppFilter::AppFilter(QObject *parent)
    : OmbrixObject(parent)
{
}

void AppFilter::setTags(const QStringList &tags)
{
    assign(this, m_tags, tags, &AppFilter::tagsChanged);
}

void AppFilter::setOwners(const QStringList &owners)
{
    assign(this, m_owners, owners, &AppFilter::ownersChanged);
}

void AppFilter::setAccess(const QStringList &access)
{
    assign(this, m_access, access, &AppFilter::accessChanged);
}

void AppFilter::setHidden(bool hidden)
{
    assign(this, m_hidden, hidden, &AppFilter::hiddenChanged);
}

void AppFilter::_setTypes(int types)
{
    assign(this, m_types, types, &AppFilter::typesChanged);
}

void AppFilter::setTypes(AppInfo::AppTypes types)
{
    _setTypes(static_cast<int>(types));
}

void AppFilter::setText(const QString &text)
{
    assign(this, m_text, text, &AppFilter::textChanged);
}

void AppFilter::setPublished(bool published)
{
    assign(this, m_published, published, &AppFilter::publishedChanged);
}

void AppFilter::setLocal(bool local)
{
    assign(this, m_local, local, &AppFilter::localChanged);
}

void AppFilter::setUpdateAvailable(bool updateAvailable)
{
    assign(this, m_updateAvailable, updateAvailable, &AppFilter::updateAvailableChanged);
}

void AppFilter::setUpdatedLocally(bool updatedLocally)
{
    assign(this, m_updatedLocally, updatedLocally, &AppFilter::updatedLocallyChanged);
}

void AppFilter::setOnlineOnly(bool onlineOnly)
{
    assign(this, m_onlineOnly, onlineOnly, &AppFilter::onlineOnlyChanged);
}

void AppFilter::setOwner(const QString &owner)
{
    assign(this, m_owner, owner, &AppFilter::ownerChanged);
}

void AppFilter::clear()
{
    setTags(QStringList());
    setOwners(QStringList());
    setAccess(QStringList());
    setHidden(true);
    _setTypes(AppInfo::App);
    setText(QString());
    setOwner(QString());
    setPublished(false);
    setUpdateAvailable(false);
    setUpdatedLocally(false);
    setLocal(false);
    setOnlineOnly(false);
}

bool AppFilter::matches(const AppInfo *info) const
{
    if (!info)
        return false;
    if (m_local && !info->isLocal())
        return false;
    if (m_published && !info->isPublished())
        return false;
    if (m_updateAvailable && !info->isUpdateAvailable())
        return false;
    if (m_updatedLocally && !info->isUpdatedLocally())
        return false;
    if (m_onlineOnly && !(info->isPublished() && !info->isLocal()))
        return false;
    if (!matchesTypes(info))
        return false;
    if (!m_owners.isEmpty() && !containsIgnoringCase(m_owners, info->owner()))
        return false;
    if (!m_access.isEmpty() && !containsIgnoringCase(m_access, info->access()))
        return false;
    if (!m_text.isEmpty() && !matchesText(info))
        return false;
    if (!m_tags.isEmpty() && !matchesTags(info))
        return false;
    return true;
}

bool AppFilter::matchesTypes(const AppInfo *info) const
{
    return matchesTypes(info, m_types);
}

bool AppFilter::matchesTypes(const AppInfo *info, int mask)
{
    if (!info)
        return false;
    const int type = info->type();
    if (type == AppInfo::Unknown)
        return mask == 0;
    return (mask & type) == type;
}

bool AppFilter::matchesType(const AppInfo *info, AppInfo::AppType type)
{
    return info && info->type() == type;
}

bool AppFilter::matchesList(const QString &value, const QStringList &list)
{
    return list.isEmpty() || containsIgnoringCase(list, value);
}

bool AppFilter::matchesText(const AppInfo *info) const
{
    if (info->title().indexOf(m_text, 0, Qt::CaseInsensitive) >= 0)
        return true;
    const QStringList appTags = info->tags();
    for (const QString &tag : extractTags(m_text, QStringLiteral("#"))) {
        if (containsIgnoringCase(appTags, tag))
            return true;
    }
    return containsIgnoringCase(extractTags(m_text, QStringLiteral("@")), info->owner());
}

bool AppFilter::matchesTags(const AppInfo *info) const
{
    if (m_tags.isEmpty())
        return true;
    for (const QString &tag : info->tags()) {
        if (containsIgnoringCase(m_tags, tag))
            return true;
    }
    return false;
}

QStringList AppFilter::extractTags(const QString &text, const QString &prefix)
{
    QStringList result;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (word.size() > prefix.size() && word.startsWith(prefix, Qt::CaseInsensitive))
            result.append(word.mid(prefix.size()));
    }
    return result;
}
