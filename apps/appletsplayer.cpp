/*
 * Takes a host program from its command line to a visible app window. start() calls the other
 * steps in order, and most of them are virtual, so a derived player can replace one without
 * rewriting the sequence. It returns as soon as the view is shown or has failed and does not run
 * the event loop, which is left to the host.
 */
#include "appletsplayer.h"

#include "appletsruntime.h"
#include "appview.h"
#include "fileutility.h"
#include "loggingcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

AppletsPlayer::AppletsPlayer(OmbrixObject *parent)
    : OmbrixObject(parent)
{
    AppletsRuntime::initialize(this);
    connect(this, &AppletsPlayer::settingsChanged, this, &AppletsPlayer::onSettingsChanged);
    // Signal to signal: listeners hear of network changes from the player and need no access to
    // m_network.
    connect(&m_network, &Network::onlineStateChanged, this, &AppletsPlayer::onlineStateChanged);
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Settings:" << AppletsPlayerSettings().fileName();
}

AppletsPlayer::~AppletsPlayer()
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO;
    AppletsRuntime::release(this);
}

int AppletsPlayer::start(QGuiApplication &application, const QString &path)
{
    AppletsCommandLineParser *parser = commandLineParser();
    // process() ends the program itself on an unknown option, so nothing below runs in that case.
    parser->process(application);

    showSplashScreen(application, QString());

    // The singleton reads the home from this property, but only when the app asks for it; the
    // path variable HOME, which every folder derived from the home follows, is set here, before
    // the app's QML runs.
    const QString home = parser->homePath();
    if (!home.isEmpty()) {
        application.setProperty("userHomePath", home);
        FileUtility::setHomePath(home);
    }

    const int exitCode = startApplet(path) ? 0 : -1;

    // Reached after a failed start too, so an overridden splash screen is closed either way.
    closeSplashScreen();

    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "exitCode=" << exitCode;
    return exitCode;
}

bool AppletsPlayer::startApplet(const QString &path)
{
    qDebug() << Q_FUNC_INFO << path;

    QString startPath = path;
    // An existing path wins over the default. If the path is missing and no default is set,
    // startPath keeps the missing path and the next test returns false.
    if (!m_defaultAppletPath.isEmpty() && !QFileInfo::exists(path)) {
        qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "defaultAppletPath" << m_defaultAppletPath;
        startPath = m_defaultAppletPath;
    }

    if (!QFileInfo::exists(startPath)) {
        qCCritical(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Start path not found" << startPath;
        return false;
    }
    return createAppView(startPath, parentWindow()) != nullptr;
}

AppView *AppletsPlayer::createAppView(const QString &path, QWindow *parent)
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << path;

    // The view's parent is the given window, not the player. A view that fails to load is deleted
    // here, so the caller gets either null or a loaded view.
    auto *view = new AppView(this, parent);
    if (!view->loadApplet(path)) {
        qCCritical(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Unable to load applet" << path;
        delete view;
        return nullptr;
    }
    view->showView();
    view->setTitle(QGuiApplication::applicationDisplayName());
    return view;
}

QWindow *AppletsPlayer::parentWindow() const
{
    // Null when the parent is not a window; the view then becomes a top-level window.
    return qobject_cast<QWindow *>(parent());
}

AppletsCommandLineParser *AppletsPlayer::commandLineParser()
{
    return &m_commandLineParser;
}

void AppletsPlayer::showSplashScreen(QGuiApplication &application, const QString &text)
{
    Q_UNUSED(application)
    Q_UNUSED(text)
}

void AppletsPlayer::closeSplashScreen()
{
}

AppletsPlayerSettings *AppletsPlayer::settings()
{
    // Created on first use with the player as parent, so it lives as long as the player does.
    if (!m_settings)
        m_settings = new AppletsPlayerSettings(this);
    return m_settings;
}

void AppletsPlayer::syncSettings()
{
    settings()->sync();
    // Emitted after the sync so that handlers read the synced values, even when nothing changed.
    emit settingsChanged();
}

void AppletsPlayer::onSettingsChanged()
{
}
