#ifndef PORTALOBJECT_H
#define PORTALOBJECT_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

// Reads the portal object that QML hands to an app list or package by property name: its address,
// access token and sign-in state.
class PortalObject : public QObject
{
    Q_OBJECT

public:
    explicit PortalObject(QObject *portal = nullptr, QObject *parent = nullptr);

    void setPortal(QObject *portal);
    QObject *portal() const { return m_portal; }
    bool isPortal() const { return m_isPortal; }

    QString url() const;
    QString restUrl() const;
    QString token() const;
    bool isSignedIn() const;
    QVariantMap defaultParams(const QString &f = QString()) const;
    // The form of a portal request: "token" (even when empty) and, when given, "f".
    static QVariantMap formFields(const QString &token, const QString &f = QString());

    // The settings key "defaultPortalUrl", else the build's default portal address.
    static QString defaultPortalUrl();

    // Portal item ids and thumbnail names go into request paths and file names.
    static bool isValidItemId(const QString &id);
    static bool isValidThumbnailName(const QString &name);

private:
    QPointer<QObject> m_portal;
    bool m_isPortal = false;
    bool m_isVantorel = false;
};

#endif
