#include "portalobject.h"

#include "loggingcategories.h"
#include "networkredaction.h"

#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

PortalObject::PortalObject(QObject *portal, QObject *parent)
    : QObject(parent)
{
    setPortal(portal);
}

void PortalObject::setPortal(QObject *portal)
{
    m_portal = portal;
    m_isPortal = false;
    m_isVantorel = false;
    if (!portal)
        return;

    // Matches by class name, including classes derived from it, without linking to the type.
    if (portal->qt_metacast("Vantorel")) {
        m_isPortal = true;
        m_isVantorel = true;
        return;
    }
    const char *className = portal->metaObject()->className();
    // QML gives a type defined in Portal.qml a generated class name such as "Portal_QMLTYPE_12",
    // so only the first 7 characters are compared.
    if (qstrncmp(className, "Portal_", 7) == 0) {
        m_isPortal = true;
        return;
    }
    qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Not a portal object" << className << "instance" << portal;
}

QString PortalObject::defaultPortalUrl()
{
    const QString stored = QSettings().value(QStringLiteral("defaultPortalUrl")).toString();
    return stored.isEmpty() ? QStringLiteral(OMBRIX_DEFAULT_PORTAL_URL) : stored;
}

QString PortalObject::url() const
{
    if (!m_isPortal || !m_portal) {
        const QString address = defaultPortalUrl();
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Using default url:" << NetworkRedaction::url(QUrl(address));
        return address;
    }
    const char *property = m_isVantorel ? "url" : "portalUrl";
    return m_portal->property(property).toString();
}

QString PortalObject::restUrl() const
{
    return url() + QStringLiteral("/sharing/rest");
}

QString PortalObject::token() const
{
    // Only a recognised portal hands out its token: anything else would send an object's
    // "token" property to the default portal.
    if (!m_isPortal || !m_portal)
        return QString();
    if (m_isVantorel) {
        QObject *credentials = m_portal->property("credentials").value<QObject *>();
        return credentials ? credentials->property("token").toString() : QString();
    }
    return m_portal->property("token").toString();
}

bool PortalObject::isSignedIn() const
{
    return m_portal && m_portal->property("signedIn").toBool();
}

QVariantMap PortalObject::defaultParams(const QString &f) const
{
    return formFields(token(), f);
}

QVariantMap PortalObject::formFields(const QString &token, const QString &f)
{
    QVariantMap fields;
    fields.insert(QStringLiteral("token"), token);
    if (!f.isEmpty())
        fields.insert(QStringLiteral("f"), f);
    return fields;
}

bool PortalObject::isValidItemId(const QString &id)
{
    // \A and \z bind the whole text; a closing $ would also accept "abc" followed by a line break.
    // The + refuses an empty id.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]+\\z"));
    return pattern.match(id).hasMatch();
}

bool PortalObject::isValidThumbnailName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    // In a request address "?" and "#" would end the path early.
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('#')))
        return false;
    // Compares whole path segments: "a/../b.png" is refused, while "a..b.png" is accepted.
    return !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}
