#ifndef APPLETSPLAYER_H
#define APPLETSPLAYER_H

#include "appletscommandlineparser.h"
#include "appletsplayersettings.h"
#include "network.h"
#include "ombrixobject.h"

#include <QString>

class AppView;
class QGuiApplication;
class QWindow;

// Opens one QML app in a window for a host program: processes the command line, resolves the
// start path and shows an AppView on it. One player per process (AppletsRuntime).
class AppletsPlayer : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(AppletsPlayerSettings *settings READ settings NOTIFY settingsChanged)

public:
    explicit AppletsPlayer(OmbrixObject *parent = nullptr);
    ~AppletsPlayer() override;

    Q_INVOKABLE void syncSettings();

    virtual int start(QGuiApplication &application, const QString &path);
    virtual bool startApplet(const QString &path);
    virtual AppView *createAppView(const QString &path, QWindow *parent);
    virtual QWindow *parentWindow() const;
    virtual AppletsCommandLineParser *commandLineParser();
    virtual void showSplashScreen(QGuiApplication &application, const QString &text);
    virtual void closeSplashScreen();
    virtual AppletsPlayerSettings *settings();

signals:
    void settingsChanged();
    void playError(const QString &error);
    void onlineStateChanged(bool online);

protected:
    QString m_defaultAppletPath;

private slots:
    void onSettingsChanged();

private:
    AppletsCommandLineParser m_commandLineParser;
    AppletsPlayerSettings *m_settings = nullptr;
    Network m_network{this};
};

#endif
