#include "appview.h"

#include "app.h"
#include "appinfo.h"
#include "appletsplayer.h"
#include "fileutility.h"
#include "loggingcategories.h"
#include "networkredaction.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

const QString appVersion = QStringLiteral("1.2.15");

// A missing or non-numeric member gives 0, which loadApplet() treats as no minimum: "640" gives
// 640, "wide" gives 0.
int minimumSizeMember(const QVariantMap &desktop, const char *key)
{
    bool ok = false;
    const int value = desktop.value(QLatin1String(key)).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

AppView::AppView(AppletsPlayer *player, QWindow *parent)
    : QQuickView(parent)
    , m_player(player)
{
    setFlags(flags() | Qt::WindowFullscreenButtonHint);

    // Queued: a quit from Component.onCompleted would otherwise close the view before it is
    // shown, and showView would open it again for good.
    // A modal window of the app (a dialog's own window) blocks the view, and Qt drops the close
    // event of a blocked window: the quit then ends the event loop itself.
    connect(engine(), &QQmlEngine::quit, this, [this] {
        close();
        if (isVisible() && QGuiApplication::modalWindow())
            QCoreApplication::quit();
    }, Qt::QueuedConnection);
    // Qt.exit(code) ends the event loop with that code; queued for the same reason.
    connect(engine(), &QQmlEngine::exit, this, [](int code) { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    connect(engine(), &QQmlEngine::warnings, this, &AppView::onWarnings);

    setResizeMode(QQuickView::SizeRootObjectToView);

    addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qml")), true);
    addImportPath(QStringLiteral(":/imports"), false);
    addAppletImports();
}

AppView::~AppView()
{
    // The app is unloaded while the view is whole: what it logs on its way out still reaches
    // onWarnings, and no engine signal reaches the view once its own part is gone.
    setSource(QUrl());
    disconnect(engine(), nullptr, this, nullptr);
}

bool AppView::loadApplet(const QString &path)
{
    qDebug() << Q_FUNC_INFO << path;

    rootContext()->setContextProperty(QStringLiteral("productVersion"), appVersion);
    rootContext()->setContextProperty(QStringLiteral("buildNum"), appVersion);

    setSource(QUrl());
    engine()->clearComponentCache();

    if (!AppInfo::exists(path))
        return false;

    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Instantiate applet:" << path;

    AppInfo info(path);
    const QUrl url = info.url();
    // An empty source loads nothing: the window would stay open empty for good.
    if (url.isEmpty()) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "No main file:" << path;
        return false;
    }

    const QVariantMap display = info.value(QStringLiteral("display"), QVariantMap()).toMap();
    const QVariantMap desktop = display.value(QStringLiteral("desktop")).toMap();
    const int minimumWidth = minimumSizeMember(desktop, "minimumWidth");
    const int minimumHeight = minimumSizeMember(desktop, "minimumHeight");
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "minimum size" << minimumWidth << "x" << minimumHeight;
    if (minimumWidth >= 1)
        setMinimumWidth(minimumWidth);
    if (minimumHeight >= 1)
        setMinimumHeight(minimumHeight);

    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Applet source:" << NetworkRedaction::url(url);
    setSource(url);

    // Compile errors never reach QQmlEngine::warnings; record them the same way.
    if (status() == QQuickView::Error) {
        onWarnings(errors());
        return false;
    }
    return true;
}

void AppView::addImportPath(const QString &path, bool mustExist)
{
    if (mustExist && !QFileInfo::exists(path)) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Path doesn't exist" << path;
        return;
    }
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << path;
    engine()->addImportPath(adjustPath(path));
}

// Resource paths and absolute paths pass unchanged. A relative one is placed in the Resources
// folder beside the program's: with the program in "/opt/x/bin", "extra" becomes
// "/opt/x/bin/../Resources/extra".
QString AppView::adjustPath(const QString &path)
{
    if (path.startsWith(QLatin1Char(':')) || !QDir::isRelativePath(path))
        return path;
    return QStringLiteral("%1/../Resources/%2").arg(QCoreApplication::applicationDirPath(), path);
}

void AppView::showExpanded()
{
    showMaximized();
}

void AppView::addAppletImports()
{
    if (!m_player)
        return;
    const QStringList paths = m_player->commandLineParser()->importPaths();
    // Made absolute against the working directory first; otherwise adjustPath() would look for a
    // relative path under Resources.
    for (const QString &path : paths)
        addImportPath(QFileInfo(path).absoluteFilePath(), true);
}

// Null when nothing is loaded or when the app's root object is not an App.
App *AppView::appComponent() const
{
    return qobject_cast<App *>(rootObject());
}

QVariantList AppView::warnings() const
{
    return m_warnings;
}

void AppView::showView()
{
    if (!m_player) {
        show();
        return;
    }
    AppletsCommandLineParser *parser = m_player->commandLineParser();
    if (parser->frameless())
        setFlags(Qt::FramelessWindowHint);

    const int state = parser->showState();
    // ShowPlain is tested first because it stands for a plain show() and is not passed on as a
    // window state.
    if (state == AppletsCommandLineParser::ShowPlain) {
        show();
        return;
    }
    // The state is set while the window is still hidden, so it opens in that state rather than
    // changing after it appears.
    setWindowState(static_cast<Qt::WindowState>(state));
    setVisible(true);
}

// Runs for the engine's warnings signal and is called directly by loadApplet() for compile errors.
// Each call replaces the stored batch; without a player, nothing is logged or stored.
void AppView::onWarnings(const QList<QQmlError> &warnings)
{
    if (!m_player)
        return;

    QUrl baseUrl;
    if (QQmlContext *context = qmlContext(this))
        baseUrl = context->baseUrl();
    else if (QQmlEngine *ownEngine = qmlEngine(this))
        baseUrl = ownEngine->baseUrl();
    // Stays empty when the view has neither a QML context nor an engine of its own to give a base
    // URL.
    const QString contextName = baseUrl.isEmpty()
        ? QString()
        : QFileInfo(FileUtility::resolvedPath(baseUrl, true)).baseName();

    m_warnings.clear();
    for (const QQmlError &warning : warnings) {
        qCWarning(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Object:" << warning.object() << "Text:" << warning.toString();
        QVariantMap map;
        map.insert(QStringLiteral("url"), warning.url());
        map.insert(QStringLiteral("line"), warning.line());
        map.insert(QStringLiteral("column"), warning.column());
        map.insert(QStringLiteral("description"), warning.description());
        map.insert(QStringLiteral("text"), warning.toString());
        map.insert(QStringLiteral("context"), contextName);
        m_warnings.append(map);
    }
}
