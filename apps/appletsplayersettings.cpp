/*
 * Maps typed accessors onto named keys in the store provided by SettingsBase. This class keeps no
 * copy of a value: getters ask the base and supply a default, setters write and then signal. The
 * portal URL and user name sit in a group of their own, the other keys at top level.
 */
#include "appletsplayersettings.h"

#include "portalobject.h"

namespace {

// These strings are the stored format. Renaming one leaves values saved under the old key unread,
// and the default comes back instead.
const QString homeKey = QStringLiteral("home");
const QString displayScaleKey = QStringLiteral("displayScale");
const QString portalGroup = QStringLiteral("portal");
const QString urlKey = QStringLiteral("url");
const QString usernameKey = QStringLiteral("username");
const QString dataPathKey = QStringLiteral("dataPath");

} // namespace

AppletsPlayerSettings::AppletsPlayerSettings(QObject *parent)
    : SettingsBase(parent)
{
}

QString AppletsPlayerSettings::home(const QString &defaultValue)
{
    return value(homeKey, defaultValue).toString();
}

void AppletsPlayerSettings::setHome(const QString &home)
{
    setValue(homeKey, home, QVariant());
    emit homeChanged();
}

double AppletsPlayerSettings::displayScale()
{
    return value(displayScaleKey, 0.0).toDouble();
}

void AppletsPlayerSettings::setDisplayScale(double scale)
{
    setValue(displayScaleKey, scale, QVariant());
    emit displayScaleChanged();
}

QString AppletsPlayerSettings::portalUrl()
{
    // Trimming happens on reading only: the setter stores " host " with its spaces, and this
    // returns "host".
    return groupValue(portalGroup, urlKey, PortalObject::defaultPortalUrl()).toString().trimmed();
}

void AppletsPlayerSettings::setPortalUrl(const QString &url)
{
    setGroupValue(portalGroup, urlKey, url);
    emit portalUrlChanged();
}

QString AppletsPlayerSettings::portalUsername()
{
    return groupValue(portalGroup, usernameKey, QString()).toString().trimmed();
}

void AppletsPlayerSettings::setPortalUsername(const QString &username)
{
    setGroupValue(portalGroup, usernameKey, username);
    emit portalUsernameChanged();
}

QString AppletsPlayerSettings::dataPath()
{
    // The "~" is returned literally, so the caller has to expand it before using the path.
    return value(dataPathKey, QStringLiteral("~/Velmora/Zintara/Data")).toString();
}
