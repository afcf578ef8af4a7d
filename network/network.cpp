/*
 * Turns what Qt knows about the network, from bearer configurations to host addresses and
 * interfaces, into variant maps and lists. Queries convert the current state on each call and keep
 * no copy of the result. Changes arrive as signals from the configuration manager and are passed
 * on by Network, using the same conversion as the queries, so both deliver the same keys. Enum
 * values leave as plain integers with Qt's own numbering.
 */
#include "network.h"

#include "networkproxy.h"

#include <QHostAddress>
#include <QNetworkInterface>

// Bearer management is deprecated in Qt 5.15 but still the only source of these facts;
// this file is the one place that uses it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfigurationManager>

namespace {

// Calls itself for the children, ending at configurations that have none. An invalid configuration
// still gives a map with all keys, so callers must look at isValid and not test for an empty map.
QVariantMap configurationToJson(const QNetworkConfiguration &configuration)
{
    QVariantList children;
    // A const local keeps the range-for from detaching the shared list.
    const auto childConfigurations = configuration.children();
    for (const auto &child : childConfigurations)
        children.append(configurationToJson(child));

    QVariantMap map;
    map.insert(QStringLiteral("bearerType"), static_cast<int>(configuration.bearerType()));
    map.insert(QStringLiteral("bearerTypeFamily"), static_cast<int>(configuration.bearerTypeFamily()));
    map.insert(QStringLiteral("bearerTypeName"), configuration.bearerTypeName());
    map.insert(QStringLiteral("children"), children);
    map.insert(QStringLiteral("identifier"), configuration.identifier());
    map.insert(QStringLiteral("isRoamingAvailable"), configuration.isRoamingAvailable());
    map.insert(QStringLiteral("isValid"), configuration.isValid());
    map.insert(QStringLiteral("name"), configuration.name());
    map.insert(QStringLiteral("purpose"), static_cast<int>(configuration.purpose()));
    map.insert(QStringLiteral("state"), static_cast<int>(configuration.state()));
    map.insert(QStringLiteral("type"), static_cast<int>(configuration.type()));
    return map;
}

QVariantList configurationsToJson(const QList<QNetworkConfiguration> &configurations)
{
    QVariantList list;
    for (const auto &configuration : configurations)
        list.append(configurationToJson(configuration));
    return list;
}

} // namespace

// The manager gets no QObject parent because the smart pointer member already owns it; a parent
// would be a second owner.
Network::Network(QObject *parent)
    : OmbrixObject(parent)
    , m_manager(new QNetworkConfigurationManager)
{
    connect(m_manager.get(), &QNetworkConfigurationManager::onlineStateChanged, this, &Network::onlineStateChanged);
    connect(m_manager.get(), &QNetworkConfigurationManager::updateCompleted, this, &Network::updateCompleted);
    // The signals carry maps, so the configuration is converted before it is emitted. Passing this
    // as context ends the connection when the object is destroyed.
    connect(m_manager.get(), &QNetworkConfigurationManager::configurationAdded, this,
            [this](const QNetworkConfiguration &configuration) { emit configurationAdded(configurationToJson(configuration)); });
    connect(m_manager.get(), &QNetworkConfigurationManager::configurationChanged, this,
            [this](const QNetworkConfiguration &configuration) { emit configurationChanged(configurationToJson(configuration)); });
    connect(m_manager.get(), &QNetworkConfigurationManager::configurationRemoved, this,
            [this](const QNetworkConfiguration &configuration) { emit configurationRemoved(configurationToJson(configuration)); });
}

// Defaulted here, where the manager's type is complete, as deleting it requires.
Network::~Network() = default;

bool Network::isOnline() const
{
    return m_manager->isOnline();
}

QVariantMap Network::defaultConfiguration() const
{
    return configurationToJson(m_manager->defaultConfiguration());
}

// The filter is a mask of Qt's state flags, and a configuration matches when it has all the bits.
// Filter 6 (discovered) also returns active ones, whose state is 14, but not those merely defined,
// with state 2.
QVariantList Network::getConfigurations(int filter) const
{
    return configurationsToJson(m_manager->allConfigurations(QNetworkConfiguration::StateFlags(filter)));
}

QVariantList Network::getConfigurations() const
{
    // An empty mask excludes nothing, so this returns all known configurations.
    return getConfigurations(0);
}

// Returns at once; the scan runs in the background and its end is reported by updateCompleted.
void Network::updateConfigurations()
{
    m_manager->updateConfigurations();
}

QT_WARNING_POP

NetworkProxy *Network::proxy()
{
    // Created on first use and kept, so later calls return the same object. Being a child of this
    // Network, it is deleted with it, and callers must not delete it.
    if (!m_proxy)
        m_proxy = new NetworkProxy(this);
    return m_proxy;
}

// A null address becomes an invalid variant, so a caller can tell "no address" from a map with
// empty fields.
QVariant Network::addressToJson(const QHostAddress &address)
{
    if (address.isNull())
        return QVariant();
    QVariantMap map;
    map.insert(QStringLiteral("address"), address.toString());
    map.insert(QStringLiteral("isLoopback"), address.isLoopback());
    map.insert(QStringLiteral("scopeId"), address.scopeId());
    map.insert(QStringLiteral("protocol"), static_cast<int>(address.protocol()));
    return map;
}

// Loopback addresses are in the list too; callers can sort them out by isLoopback.
QVariantList Network::addresses() const
{
    QVariantList list;
    const auto all = QNetworkInterface::allAddresses();
    for (const auto &address : all)
        list.append(addressToJson(address));
    return list;
}

QVariantList Network::interfaces() const
{
    QVariantList list;
    const auto all = QNetworkInterface::allInterfaces();
    for (const auto &networkInterface : all) {
        QVariantList entries;
        const auto addressEntries = networkInterface.addressEntries();
        for (const auto &entry : addressEntries) {
            QVariantMap entryMap;
            // IPv6 has no broadcast address, so this value is invalid for such entries.
            entryMap.insert(QStringLiteral("broadcast"), addressToJson(entry.broadcast()));
            entryMap.insert(QStringLiteral("ip"), addressToJson(entry.ip()));
            entryMap.insert(QStringLiteral("netmask"), addressToJson(entry.netmask()));
            entryMap.insert(QStringLiteral("prefixLength"), entry.prefixLength());
            entries.append(entryMap);
        }
        QVariantMap map;
        map.insert(QStringLiteral("hardwareAddress"), networkInterface.hardwareAddress());
        map.insert(QStringLiteral("humanReadableName"), networkInterface.humanReadableName());
        map.insert(QStringLiteral("isValid"), networkInterface.isValid());
        map.insert(QStringLiteral("name"), networkInterface.name());
        // Added even when empty, so an interface without addresses still appears, with an empty
        // list.
        map.insert(QStringLiteral("addressEntries"), entries);
        list.append(map);
    }
    return list;
}
