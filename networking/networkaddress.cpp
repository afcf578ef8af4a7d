#include "networkaddress.h"

#include "ombrixobject.h"

NetworkAddress::NetworkAddress(QObject *parent)
    : QObject(parent)
{
}

NetworkAddress *NetworkAddress::fromHostAddress(const QHostAddress &address, QObject *parent)
{
    auto *object = new NetworkAddress(parent);
    object->m_address = address;
    if (!parent)
        OmbrixObject::setJavaScriptOwnership(object);
    return object;
}

QString NetworkAddress::address() const
{
    return m_address.toString();
}

void NetworkAddress::setAddress(const QString &address)
{
    if (address == m_address.toString())
        return;
    // Text that is no address leaves the null address; host names are not resolved.
    m_address = QHostAddress(address);
    emit addressChanged();
}

NetworkAddress::Protocol NetworkAddress::protocol() const
{
    return Protocol(m_address.protocol());
}

bool NetworkAddress::isNull() const
{
    return m_address.isNull();
}

bool NetworkAddress::isLoopback() const
{
    return m_address.isLoopback();
}

bool NetworkAddress::isMulticast() const
{
    return m_address.isMulticast();
}

QString NetworkAddress::scopeId() const
{
    return m_address.scopeId();
}

void NetworkAddress::setScopeId(const QString &scopeId)
{
    if (scopeId == m_address.scopeId())
        return;
    m_address.setScopeId(scopeId);
    emit addressChanged();
}

void NetworkAddress::clear()
{
    m_address.clear();
    emit addressChanged();
}

bool NetworkAddress::isInSubnet(NetworkAddress *subnet, int netmask) const
{
    if (!subnet || subnet->m_address.isNull())
        return false;
    return m_address.isInSubnet(subnet->m_address, netmask);
}
