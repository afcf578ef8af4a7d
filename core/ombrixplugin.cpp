#include "ombrixplugin.h"

#include "loggingcategories.h"
#include "ombrixerror.h"
#include "ombrixobject.h"
#include "network.h"
#include "networkproxy.h"
#include "storageinfo.h"
#include "urlinfo.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QQmlEngine>
#include <QTranslator>
#include <QtQml>

// Q_INIT_RESOURCE declares an external function where it is expanded and therefore can't be used
// inside a namespace, so this helper stands outside the unnamed one.
static void initOmbrixLibResources()
{
    Q_INIT_RESOURCE(OmbrixLib);
}

OmbrixPlugin::OmbrixPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{
}

void OmbrixPlugin::registerTypes(const char *uri)
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << uri;

    initOmbrixLibResources();

    qmlRegisterUncreatableType<OmbrixObject>(uri, 1, 0, "OmbrixObject",
                                             QStringLiteral("The Velmora type OmbrixObject is not creatable"));
    qmlRegisterUncreatableType<OmbrixError>(uri, 1, 0, "OmbrixError",
                                            QStringLiteral("The Velmora type OmbrixError is not creatable"));
    qmlRegisterUncreatableType<Network>(uri, 1, 0, "Network",
                                        QStringLiteral("The Velmora type Network is not creatable"));
    qmlRegisterUncreatableType<NetworkProxy>(uri, 1, 0, "NetworkProxy",
                                             QStringLiteral("The Velmora type NetworkProxy is not creatable"));
    qmlRegisterType<UrlInfo>(uri, 1, 0, "UrlInfo");
    qmlRegisterType<StorageInfo>(uri, 1, 0, "StorageInfo");
}

void OmbrixPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << uri;
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << "Offline storage path:" << engine->offlineStoragePath();

    // Switching the system configuration on resets the application proxy, so only the first
    // engine of the process does it; later engines keep whatever proxy the app set.
    static bool networkInitialized = false;
    if (!networkInitialized) {
        networkInitialized = true;
        initializeNetwork();
    }

    auto *translator = new QTranslator(engine);
    const QStringList languages = QLocale::system().uiLanguages();
    const QString localeName = languages.isEmpty() ? QString() : QLocale(languages.first()).name();
    if (translator->load(QStringLiteral("OmbrixPlugin_") + localeName, QStringLiteral(":/languages"))) {
        if (!QCoreApplication::installTranslator(translator))
            qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << "installTranslator() Failed";
    }

    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

// Has no guard of its own: a direct call resets the application proxy each time, as the once-only
// condition lives in initializeEngine().
void OmbrixPlugin::initializeNetwork()
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << "Using system network proxy configuration";
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}
