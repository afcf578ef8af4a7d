/*
 * Gives QML four bindable settings and C++ the same values through typed methods. dataPath() is
 * neither a property nor invokable, so QML cannot reach it.
 */
#ifndef APPLETSPLAYERSETTINGS_H
#define APPLETSPLAYERSETTINGS_H

#include "settingsbase.h"

// The player's own settings in the application's native store. Every setter emits its change
// signal, changed or not.
class AppletsPlayerSettings : public SettingsBase
{
    Q_OBJECT

    Q_PROPERTY(QString home READ home WRITE setHome NOTIFY homeChanged)
    Q_PROPERTY(double displayScale READ displayScale WRITE setDisplayScale NOTIFY displayScaleChanged)
    Q_PROPERTY(QString portalUrl READ portalUrl WRITE setPortalUrl NOTIFY portalUrlChanged)
    Q_PROPERTY(QString portalUsername READ portalUsername WRITE setPortalUsername NOTIFY portalUsernameChanged)

public:
    // The optional parent allows short-lived instances: the command line parser builds a temporary
    // one for a single value() lookup.
    explicit AppletsPlayerSettings(QObject *parent = nullptr);

    // A read through the QML property passes no argument, so an unset home appears there as an
    // empty string.
    QString home(const QString &defaultValue = QString());
    void setHome(const QString &home);
    double displayScale();
    void setDisplayScale(double scale);
    QString portalUrl();
    void setPortalUrl(const QString &url);
    QString portalUsername();
    void setPortalUsername(const QString &username);
    QString dataPath();

signals:
    // As equal values are not filtered out, a handler that calls the setter of the same property
    // triggers itself again without end.
    void homeChanged();
    void displayScaleChanged();
    void portalUrlChanged();
    void portalUsernameChanged();
};

#endif
