#include "app.h"

#include "appfolders.h"
#include "portalobject.h"
#include "environment.h"
#include "fileutility.h"
#include "loggingcategories.h"
#include "networkredaction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// Variables that decide which code the process loads: an app must not change them.
bool isRefusedVariable(const QString &name)
{
    return name.startsWith(QLatin1String("LD_")) || name.startsWith(QLatin1String("QT_QPA_"))
        || name == QLatin1String("QT_PLUGIN_PATH") || name == QLatin1String("QML2_IMPORT_PATH")
        || name == QLatin1String("QML_IMPORT_PATH");
}

} // namespace

App::App(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
    setFillColor(QColor(QStringLiteral("white")));
    connect(this, &App::openUrl, this, &App::onOpenUrl);
}

App::~App()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
}

void App::classBegin()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    QQuickPaintedItem::classBegin();
}

void App::componentComplete()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    initializeEnvironment();
    QQuickPaintedItem::componentComplete();
}

void App::paint(QPainter *painter)
{
    Q_UNUSED(painter)
}

void App::initializeEnvironment()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    AppInfo *appInfo = info();
    if (!appInfo)
        return;

    const QVariantMap environment = appInfo->appInfoValue(QStringLiteral("environment"), QVariantMap()).toMap();
    QVariantMap allowed;
    for (auto it = environment.constBegin(); it != environment.constEnd(); ++it) {
        if (isRefusedVariable(it.key())) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Refused:" << it.key();
            continue;
        }
        allowed.insert(it.key(), it.value());
    }
    Environment::setValues(allowed, true);
}

AppInfo *App::info()
{
    if (m_info)
        return m_info;

    QQmlContext *context = qmlContext(this);
    if (!context) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "No context";
        return nullptr;
    }
    const QUrl baseUrl = context->baseUrl();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "baseUrl" << NetworkRedaction::url(baseUrl);

    m_info = new AppInfo(baseUrl, this);
    const QVariantList dependencies = m_info->dependencies();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << dependencies;

    for (const QVariant &element : dependencies) {
        const QVariantMap entry = element.toMap();
        if (entry.isEmpty())
            continue;
        auto *dependency = new AppDependency(entry, this);
        if (dependency->isValid())
            m_dependencies.append(dependency);
    }
    return m_info;
}

FileFolder *App::folder()
{
    if (m_folder)
        return m_folder;

    QQmlContext *context = qmlContext(this);
    if (!context) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "No context";
        return nullptr;
    }
    const QUrl baseUrl = context->baseUrl();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "baseUrl" << NetworkRedaction::url(baseUrl);

    const QString folderPath = QFileInfo(FileUtility::resolvedPath(baseUrl, true)).path();
    m_folder = new FileFolder(folderPath, this);
    m_folder->setConstant(true);
    m_folder->setReadOnly(true);
    return m_folder;
}

Settings *App::settings()
{
    if (m_settings)
        return m_settings;

    AppInfo *appInfo = info();
    if (!appInfo) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null info";
        return nullptr;
    }

    QString baseName = appInfo->itemId();
    if (!baseName.isEmpty() && !PortalObject::isValidItemId(baseName)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid item id" << baseName;
        baseName.clear();
    }
    // A folder name holds no "/", so the file stays inside the Settings folder.
    if (baseName.isEmpty())
        baseName = QDir(appInfo->path()).dirName();

    AppFolders folders;
    folders.create();
    const QDir settingsFolder = folders.settingsFolder();
    const QString path = settingsFolder.filePath(baseName + QStringLiteral(".json"));
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << path;

    m_settings = new Settings(path, Settings::jsonFormat(), this);
    return m_settings;
}

QStringList App::arguments() const
{
    QQmlContext *context = qmlContext(this);
    QQmlEngine *engine = qmlEngine(this);
    if (context && engine && context->parentContext() == engine->rootContext())
        return QCoreApplication::arguments();

    qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "App is not the root object";
    return QStringList();
}

App::BackButtonAction App::backButtonAction() const
{
    return m_backButtonAction;
}

void App::setBackButtonAction(BackButtonAction action)
{
    m_backButtonAction = action;
}

AppDependency *App::dependency(const QString &value)
{
    return dependency(QStringLiteral("name"), value);
}

AppDependency *App::dependency(const QString &propertyName, const QString &value)
{
    const QByteArray name = propertyName.toLatin1();
    for (AppDependency *dependency : qAsConst(m_dependencies)) {
        if (dependency->property(name.constData()).toString().compare(value, Qt::CaseInsensitive) == 0)
            return dependency;
    }
    return nullptr;
}

void App::onOpenUrl(const QUrl &url)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << NetworkRedaction::url(url);
}

QQmlListProperty<AppDependency> App::dependencyList()
{
    info();
    return QQmlListProperty<AppDependency>(this, nullptr, &App::dependencyCount, &App::dependencyAt);
}

int App::dependencyCount(QQmlListProperty<AppDependency> *list)
{
    return static_cast<App *>(list->object)->m_dependencies.count();
}

AppDependency *App::dependencyAt(QQmlListProperty<AppDependency> *list, int index)
{
    return static_cast<App *>(list->object)->m_dependencies.value(index);
}
