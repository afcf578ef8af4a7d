/*
 * Answers QML's questions about the machine's network by asking Qt at each read. Signals of one
 * QNetworkConfigurationManager reach the private handlers, which emit the change signals that make
 * bindings read again. The list properties store no elements: each is a pair of static count and
 * element functions that fetch the current list and wrap one entry in a new object. The active
 * configuration takes another path, through the network access manager of the QML engine.
 */
#include "networking.h"

#include "abstractsocket.h"
#include "networkaddress.h"
#include "networkconfiguration.h"
#include "networkinterface.h"

#include <QDebug>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QQmlEngine>

// Bearer management is deprecated in Qt 5.15 but still the only source of the online state and
// the configurations; this file and networkconfiguration.cpp are the places that use it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfigurationManager>

Networking::Networking(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkConfigurationManager)
{
    // The signals for added and removed configurations carry the configuration, but their handlers
    // take no argument: Qt lets a receiver leave out trailing ones.
    connect(m_manager.get(), &QNetworkConfigurationManager::onlineStateChanged, this, &Networking::onOnlineStateChanged);
    connect(m_manager.get(), &QNetworkConfigurationManager::configurationAdded, this, &Networking::onConfigurationAdded);
    connect(m_manager.get(), &QNetworkConfigurationManager::configurationChanged, this,
            &Networking::onConfigurationChanged);
    connect(m_manager.get(), &QNetworkConfigurationManager::configurationRemoved, this,
            &Networking::onConfigurationRemoved);
}

// Needs the complete QNetworkConfigurationManager, which the header only forward-declares, for
// unique_ptr to delete it.
Networking::~Networking() = default;

bool Networking::isOnline() const
{
    return m_manager->isOnline();
}

QString Networking::hostName() const
{
    return QHostInfo::localHostName();
}

QString Networking::domainName() const
{
    return QHostInfo::localDomainName();
}

QQmlListProperty<NetworkAddress> Networking::addresses()
{
    // The list carries this object and no data pointer. With only a count and an element function
    // given, QML can read the list but not append to it or clear it.
    return QQmlListProperty<NetworkAddress>(this, nullptr, &Networking::addressCount, &Networking::addressAt);
}

QQmlListProperty<NetworkInterface> Networking::interfaces()
{
    return QQmlListProperty<NetworkInterface>(this, nullptr, &Networking::interfaceCount, &Networking::interfaceAt);
}

QQmlListProperty<NetworkConfiguration> Networking::configurations()
{
    return QQmlListProperty<NetworkConfiguration>(this, nullptr, &Networking::configurationCount,
                                                  &Networking::configurationAt);
}

NetworkConfiguration *Networking::activeConfiguration() const
{
    QNetworkAccessManager *manager = networkAccessManager();
    // Without an engine there is no manager to ask; the result is then a wrapper of a default,
    // invalid configuration, not null, so QML can still read its properties.
    return NetworkConfiguration::fromConfiguration(manager ? manager->activeConfiguration() : QNetworkConfiguration());
}

QString Networking::nullAddress() const
{
    // The null address has no textual form, so this is an empty string.
    return QHostAddress(QHostAddress::Null).toString();
}

QString Networking::broadcastAddress() const
{
    return QHostAddress(QHostAddress::Broadcast).toString();
}

QString Networking::localHostAddress() const
{
    return QHostAddress(QHostAddress::LocalHost).toString();
}

QString Networking::localHostIPv6Address() const
{
    return QHostAddress(QHostAddress::LocalHostIPv6).toString();
}

QString Networking::anyAddress() const
{
    return QHostAddress(QHostAddress::Any).toString();
}

QString Networking::anyIPv4Address() const
{
    return QHostAddress(QHostAddress::AnyIPv4).toString();
}

QString Networking::anyIPv6Address() const
{
    return QHostAddress(QHostAddress::AnyIPv6).toString();
}

bool Networking::isSpecialAddress(const QJSValue &address) const
{
    static const QHostAddress::SpecialAddress specials[] = {
        QHostAddress::Null, QHostAddress::Broadcast, QHostAddress::LocalHost, QHostAddress::LocalHostIPv6,
        QHostAddress::Any,  QHostAddress::AnyIPv6,   QHostAddress::AnyIPv4,
    };
    const QHostAddress hostAddress = AbstractSocket::toHostAddress(address);
    for (QHostAddress::SpecialAddress special : specials) {
        if (hostAddress == QHostAddress(special))
            return true;
    }
    return false;
}

QNetworkAccessManager *Networking::networkAccessManager() const
{
    // The parent first: it is always a live engine that holds the object, while the engine that
    // made it may be gone.
    QQmlEngine *engine = qobject_cast<QQmlEngine *>(parent());
    // Reached when the parent is missing or is no QML engine; qmlEngine then finds the engine
    // through the object's QML context, if it has one.
    if (!engine)
        engine = qmlEngine(this);
    if (!engine) {
        qCritical("Null engine");
        return nullptr;
    }
    return engine->networkAccessManager();
}

void Networking::onOnlineStateChanged(bool online)
{
    qDebug() << Q_FUNC_INFO << online;
    // Names, addresses, interfaces and the active configuration share networkChanged, so a change
    // of the online state makes bindings on them read again too; isOnline has its own signal.
    emit networkChanged();
    emit isOnlineChanged();
}

void Networking::onConfigurationAdded()
{
    emit configurationsChanged();
}

void Networking::onConfigurationChanged(const QNetworkConfiguration &configuration)
{
    qDebug() << Q_FUNC_INFO << configuration.identifier() << configuration.name();
    emit configurationsChanged();
    // The changed configuration may be the active one, and activeConfiguration is announced by
    // networkChanged. Adding or removing a configuration announces the list alone.
    emit networkChanged();
}

void Networking::onConfigurationRemoved()
{
    emit configurationsChanged();
}

int Networking::addressCount(QQmlListProperty<NetworkAddress> *)
{
    return QNetworkInterface::allAddresses().size();
}

NetworkAddress *Networking::addressAt(QQmlListProperty<NetworkAddress> *, int index)
{
    // The list may have shrunk since it was counted.
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    if (index < 0 || index >= all.size())
        return nullptr;
    return NetworkAddress::fromHostAddress(all.at(index));
}

int Networking::interfaceCount(QQmlListProperty<NetworkInterface> *)
{
    return QNetworkInterface::allInterfaces().size();
}

NetworkInterface *Networking::interfaceAt(QQmlListProperty<NetworkInterface> *, int index)
{
    // Fetched anew for each element: walking 4 interfaces by index queries the system 4 times,
    // besides the count.
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    if (index < 0 || index >= all.size())
        return nullptr;
    return NetworkInterface::fromInterface(all.at(index));
}

int Networking::configurationCount(QQmlListProperty<NetworkConfiguration> *list)
{
    // A static function has no this; list->object is the Networking that configurations() passed
    // in, and the manager belongs to it.
    return static_cast<Networking *>(list->object)->m_manager->allConfigurations().size();
}

NetworkConfiguration *Networking::configurationAt(QQmlListProperty<NetworkConfiguration> *list, int index)
{
    const QList<QNetworkConfiguration> all = static_cast<Networking *>(list->object)->m_manager->allConfigurations();
    if (index < 0 || index >= all.size())
        return nullptr;
    // Made without a parent, so the wrapper goes to the JavaScript garbage collector and does not
    // pile up under the singleton.
    return NetworkConfiguration::fromConfiguration(all.at(index));
}

QT_WARNING_POP
