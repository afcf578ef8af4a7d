/*
 * Presents one QNetworkInterface value to QML. fromInterface stores the value in a new wrapper and
 * the getters read it from there, without asking the system again. The address list comes from the
 * same value, through the static functions addressCount and addressAt.
 */
#include "networkinterface.h"

#include "networkaddress.h"
#include "ombrixobject.h"

NetworkInterface::NetworkInterface(QObject *parent)
    : QObject(parent)
{
}

NetworkInterface *NetworkInterface::fromInterface(const QNetworkInterface &networkInterface, QObject *parent)
{
    auto *object = new NetworkInterface(parent);
    object->m_interface = networkInterface;
    // A parent would delete the wrapper itself; only one without a parent is left to the garbage
    // collector.
    if (!parent)
        OmbrixObject::setJavaScriptOwnership(object);
    return object;
}

bool NetworkInterface::isValid() const
{
    return m_interface.isValid();
}

QString NetworkInterface::name() const
{
    return m_interface.name();
}

QString NetworkInterface::displayName() const
{
    return m_interface.humanReadableName();
}

QString NetworkInterface::hardwareAddress() const
{
    return m_interface.hardwareAddress();
}

bool NetworkInterface::isLoopback() const
{
    return m_interface.flags().testFlag(QNetworkInterface::IsLoopBack);
}

bool NetworkInterface::canMulticast() const
{
    return m_interface.flags().testFlag(QNetworkInterface::CanMulticast);
}

QQmlListProperty<NetworkAddress> NetworkInterface::addresses()
{
    return QQmlListProperty<NetworkAddress>(this, nullptr, &NetworkInterface::addressCount, &NetworkInterface::addressAt);
}

int NetworkInterface::addressCount(QQmlListProperty<NetworkAddress> *list)
{
    // Counts address entries: an interface with one IPv4 and two IPv6 addresses gives 3.
    return static_cast<NetworkInterface *>(list->object)->m_interface.addressEntries().size();
}

NetworkAddress *NetworkInterface::addressAt(QQmlListProperty<NetworkAddress> *list, int index)
{
    const auto entries = static_cast<NetworkInterface *>(list->object)->m_interface.addressEntries();
    if (index < 0 || index >= entries.size())
        return nullptr;
    // Only the IP address of the entry is passed on; its netmask and broadcast address are left
    // out.
    return NetworkAddress::fromHostAddress(entries.at(index).ip());
}
