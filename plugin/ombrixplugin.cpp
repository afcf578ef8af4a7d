/*
 * Publishes the module's C++ classes to QML and prepares each engine that imports it. Qt calls
 * registerTypes() first, which fills the type table, and then initializeEngine() for each engine,
 * which sees to the network proxy and the translation. The Ombrix singleton is built at neither
 * point: QML asks ombrixProvider() for it on first use. The singleton holder and the network flag
 * are function-local statics shared by all engines of the process, while each translator belongs
 * to its engine.
 */
#include "ombrixplugin.h"

#include "app.h"
#include "appdependency.h"
#include "appfilter.h"
#include "appinfo.h"
#include "appinfolist.h"
#include "appletsplayer.h"
#include "appletsplayersettings.h"
#include "apppackage.h"
#include "binarydata.h"
#include "device.h"
#include "enginesingleton.h"
#include "environment.h"
#include "file.h"
#include "filefolder.h"
#include "fileinfo.h"
#include "itempackage.h"
#include "logging.h"
#include "loggingcategories.h"
#include "network.h"
#include "networkproxy.h"
#include "networkrequest.h"
#include "networkrequestheaders.h"
#include "ombrix.h"
#include "ombrixerror.h"
#include "ombrixobject.h"
#include "propertyset.h"
#include "settings.h"
#include "settingsbase.h"
#include "standardpaths.h"
#include "storageinfo.h"
#include "urlinfo.h"
#include "zipfileinfo.h"
#include "zipreader.h"
#include "zipwriter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QQmlEngine>
#include <QTranslator>
#include <QtQml>

namespace {

// Built on the first call, so it does not depend on the order in which globals of different source
// files are constructed.
EngineSingleton &ombrixSingleton()
{
    static EngineSingleton singleton;
    return singleton;
}

} // namespace

// Q_INIT_RESOURCE declares a function in the scope where it stands, so this wrapper must stay
// outside the unnamed namespace; inside it, the declaration would name a different function and
// linking would fail.
static void initOmbrixLibResources()
{
    Q_INIT_RESOURCE(OmbrixLib);
}

OmbrixPlugin::OmbrixPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{
}

// Each class gets a QML name in version 1.0, which need not be the class name: AppletsPlayer
// becomes AppPlayer. An uncreatable class still gives QML its enums; only declaring an object of
// it fails, with the message given here.
void OmbrixPlugin::registerTypes(const char *uri)
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << uri;

    initOmbrixLibResources();

    // The uncreatable "Ombrix" comes first: a later registration of a name wins, and "Ombrix.x"
    // must reach the singleton.
    qmlRegisterUncreatableType<Ombrix>(uri, 1, 0, "Ombrix", QStringLiteral("The Velmora type Ombrix is not creatable"));
    qmlRegisterSingletonType<Ombrix>(uri, 1, 0, "Ombrix", ombrixProvider);
    qmlRegisterUncreatableType<OmbrixObject>(uri, 1, 0, "OmbrixObject",
                                             QStringLiteral("The Velmora type OmbrixObject is not creatable"));
    qmlRegisterUncreatableType<OmbrixError>(uri, 1, 0, "OmbrixError",
                                            QStringLiteral("The Velmora type OmbrixError is not creatable"));
    qmlRegisterUncreatableType<AppletsPlayer>(uri, 1, 0, "AppPlayer",
                                              QStringLiteral("The Velmora type AppPlayer is not creatable"));
    qmlRegisterUncreatableType<AppletsPlayerSettings>(uri, 1, 0, "AppPlayerSettings",
                                                      QStringLiteral("The Velmora type AppPlayerSettings is not creatable"));
    qmlRegisterUncreatableType<Environment>(uri, 1, 0, "Environment",
                                            QStringLiteral("The Velmora type Environment is not creatable"));
    qmlRegisterUncreatableType<Logging>(uri, 1, 0, "Logging", QStringLiteral("The Velmora type Logging is not creatable"));
    qmlRegisterType<App>(uri, 1, 0, "App");
    qmlRegisterType<AppInfo>(uri, 1, 0, "AppInfo");
    qmlRegisterType<AppInfoList>(uri, 1, 0, "AppInfoList");
    qmlRegisterUncreatableType<AppFilter>(uri, 1, 0, "AppFilter",
                                          QStringLiteral("The Velmora type AppFilter is not creatable"));
    // "Settings" twice: the later, creatable registration is the one QML declarations get.
    qmlRegisterUncreatableType<SettingsBase>(uri, 1, 0, "Settings",
                                             QStringLiteral("The Velmora type Settings is not creatable"));
    qmlRegisterUncreatableType<Network>(uri, 1, 0, "Network",
                                        QStringLiteral("The Velmora type Network is not creatable"));
    qmlRegisterUncreatableType<NetworkProxy>(uri, 1, 0, "NetworkProxy",
                                             QStringLiteral("The Velmora type NetworkProxy is not creatable"));
    qmlRegisterType<NetworkRequest>(uri, 1, 0, "NetworkRequest");
    qmlRegisterType<NetworkRequestHeaders>(uri, 1, 0, "NetworkRequestHeaders");
    qmlRegisterType<AppPackage>(uri, 1, 0, "AppPackage");
    qmlRegisterUncreatableType<AppDependency>(uri, 1, 0, "AppDependency",
                                              QStringLiteral("The Velmora type AppDependency is not creatable"));
    qmlRegisterType<ItemPackage>(uri, 1, 0, "ItemPackage");
    qmlRegisterType<UrlInfo>(uri, 1, 0, "UrlInfo");
    qmlRegisterType<File>(uri, 1, 0, "File");
    qmlRegisterType<FileInfo>(uri, 1, 0, "FileInfo");
    qmlRegisterType<FileFolder>(uri, 1, 0, "FileFolder");
    qmlRegisterType<Settings>(uri, 1, 0, "Settings");
    qmlRegisterType<StorageInfo>(uri, 1, 0, "StorageInfo");
    qmlRegisterType<ZipReader>(uri, 1, 0, "ZipReader");
    qmlRegisterType<ZipWriter>(uri, 1, 0, "ZipWriter");
    qmlRegisterType<ZipFileInfo>(uri, 1, 0, "ZipFileInfo");
    qmlRegisterUncreatableType<StandardPaths>(uri, 1, 0, "StandardPaths",
                                              QStringLiteral("The Velmora type StandardPaths is not creatable"));
    qmlRegisterUncreatableType<Device>(uri, 1, 0, "Device", QStringLiteral("The Velmora type Device is not creatable"));
    qmlRegisterType<PropertySet>(uri, 1, 0, "PropertySet");
    qmlRegisterType<BinaryData>(uri, 1, 0, "BinaryData");
}

void OmbrixPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << uri;
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << "Offline storage path:" << engine->offlineStoragePath();

    // Switching the system configuration on resets the application proxy, so only the first
    // engine of the process does it, and not even that one once the proxy has been taken over;
    // later engines keep whatever proxy the app set.
    static bool networkInitialized = false;
    if (!networkInitialized && !NetworkProxy::systemProxyTakenOver())
        initializeNetwork();
    // Set whether or not the call above was made, so the decision taken for the first engine is
    // final.
    networkInitialized = true;

    // The engine is the parent, so the translator is deleted with it, also when loading fails.
    // QTranslator removes itself from the application on destruction.
    auto *translator = new QTranslator(engine);
    const QStringList languages = QLocale::system().uiLanguages();
    // first() must not be called on an empty list. Going through QLocale turns a tag such as
    // "de-DE" into "de_DE", the form looked up below.
    const QString localeName = languages.isEmpty() ? QString() : QLocale(languages.first()).name();
    // load() falls back to shorter names: after "OmbrixPlugin_de_DE" it tries "OmbrixPlugin_de"
    // and then "OmbrixPlugin". If none exists, the texts stay untranslated and the import still
    // succeeds.
    if (translator->load(QStringLiteral("OmbrixPlugin_") + localeName, QStringLiteral(":/languages"))) {
        if (!QCoreApplication::installTranslator(translator))
            qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << "installTranslator() Failed";
    }

    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

// Does not look at the flag in initializeEngine(), so a direct call takes effect each time, and
// for the whole process rather than one engine.
void OmbrixPlugin::initializeNetwork()
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << "Using system network proxy configuration";
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

QObject *OmbrixPlugin::ombrixProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    EngineSingleton &singleton = ombrixSingleton();
    // Logged before instance() runs, so it shows the object as it was before this request;
    // qobject_cast passes a null through.
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << qobject_cast<Ombrix *>(singleton.object());
    // The lambda makes the engine it is given the parent of the new Ombrix, so the object cannot
    // outlive that engine.
    return singleton.instance(engine, [](QQmlEngine *parent) { return new Ombrix(parent); });
}
