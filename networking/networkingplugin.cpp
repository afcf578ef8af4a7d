#include "networkingplugin.h"

#include "abstractsocket.h"
#include "enginesingleton.h"
#include "networkaddress.h"
#include "networkconfiguration.h"
#include "networkhost.h"
#include "networking.h"
#include "networkinterface.h"
#include "tcpsocket.h"
#include "udpsocket.h"

#include <QDebug>
#include <QtQml>

namespace {

// This plug-in's own list of engines, apart from the main plug-in's.
EngineSingleton &networkingSingleton()
{
    static EngineSingleton singleton;
    return singleton;
}

// The provider as a local type: Qt keeps it in a std::function, which would make the plug-in
// export the type information of a plain function pointer's type.
struct Provider
{
    QObject *operator()(QQmlEngine *qmlEngine, QJSEngine *jsEngine) const
    {
        return NetworkingPlugin::networkingProvider(qmlEngine, jsEngine);
    }
};

} // namespace

NetworkingPlugin::NetworkingPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{
}

void NetworkingPlugin::registerTypes(const char *uri)
{
    // The uncreatable "Networking" comes first: a later registration of a name wins, and
    // "Networking.x" must reach the singleton.
    qmlRegisterUncreatableType<Networking>(uri, 1, 0, "Networking",
                                           QStringLiteral("The Velmora type Networking is not creatable"));
    qmlRegisterSingletonType<Networking>(uri, 1, 0, "Networking", Provider());
    qmlRegisterType<NetworkAddress>(uri, 1, 0, "NetworkAddress");
    qmlRegisterType<NetworkHost>(uri, 1, 0, "NetworkHost");
    qmlRegisterUncreatableType<NetworkInterface>(uri, 1, 0, "NetworkInterface",
                                                 QStringLiteral("The Velmora type NetworkInterface is not creatable"));
    qmlRegisterUncreatableType<NetworkConfiguration>(
        uri, 1, 0, "NetworkConfiguration", QStringLiteral("The Velmora type NetworkConfiguration is not creatable"));
    qmlRegisterUncreatableType<AbstractSocket>(uri, 1, 0, "AbstractSocket",
                                               QStringLiteral("The Velmora type AbstractSocket is not creatable"));
    qmlRegisterType<TcpSocket>(uri, 1, 0, "TcpSocket");
    qmlRegisterType<UdpSocket>(uri, 1, 0, "UdpSocket");
}

QObject *NetworkingPlugin::networkingProvider(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
{
    Q_UNUSED(jsEngine)
    EngineSingleton &singleton = networkingSingleton();
    qDebug() << Q_FUNC_INFO << qobject_cast<Networking *>(singleton.object());
    return singleton.instance(qmlEngine, [](QQmlEngine *parent) { return new Networking(parent); });
}
