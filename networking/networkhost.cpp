/*
 * Resolves a host name asynchronously and holds the last result, from which QML reads the name and
 * the addresses. Setting a name or calling lookup ends the pending look-up and may start another;
 * the answer arrives in onLookedUp and replaces the held result. m_pendingLookupId ties request
 * and answer together and is -1 while none is awaited, so abortLookup has to run before
 * startLookup overwrites the id.
 */
#include "networkhost.h"

#include "networkaddress.h"

NetworkHost::NetworkHost(QObject *parent)
    : QObject(parent)
{
}

NetworkHost::~NetworkHost()
{
    abortLookup();
}

QString NetworkHost::hostName() const
{
    return m_hostInfo.hostName();
}

void NetworkHost::setHostName(const QString &hostName)
{
    if (hostName == m_hostInfo.hostName())
        return;
    abortLookup();
    // Starting from an empty result drops the addresses of the old name, so the list stays empty
    // until an answer comes.
    m_hostInfo = QHostInfo();
    m_hostInfo.setHostName(hostName);
    // Started before the signals, so that a handler that sets another name replaces this look-up.
    if (m_autoLookup && !hostName.isEmpty())
        startLookup(hostName);
    emit hostNameChanged();
    emit addressesChanged();
}

bool NetworkHost::autoLookup() const
{
    return m_autoLookup;
}

void NetworkHost::setAutoLookup(bool autoLookup)
{
    // Read only by setHostName: switching it on starts no look-up for the name already held.
    m_autoLookup = autoLookup;
}

QQmlListProperty<NetworkAddress> NetworkHost::addresses()
{
    return QQmlListProperty<NetworkAddress>(this, nullptr, &NetworkHost::addressCount, &NetworkHost::addressAt);
}

void NetworkHost::lookup(const QString &hostName)
{
    const QString name = hostName.isEmpty() ? m_hostInfo.hostName() : hostName;
    if (name.isEmpty())
        return;
    abortLookup();
    startLookup(name);
}

void NetworkHost::onLookedUp(const QHostInfo &hostInfo)
{
    // With look-up 8 pending, an answer that carries id 7 ends here.
    if (hostInfo.lookupId() != m_pendingLookupId)
        return;
    m_pendingLookupId = -1;
    // lookup may have asked for another name than the held one; hostName follows only now,
    // together with its addresses.
    const QString previousName = m_hostInfo.hostName();
    m_hostInfo = hostInfo;
    if (hostInfo.hostName() != previousName)
        emit hostNameChanged();
    emit addressesChanged();
}

void NetworkHost::startLookup(const QString &hostName)
{
    m_pendingLookupId = QHostInfo::lookupHost(hostName, this, SLOT(onLookedUp(QHostInfo)));
}

void NetworkHost::abortLookup()
{
    if (m_pendingLookupId != -1)
        QHostInfo::abortHostLookup(m_pendingLookupId);
    m_pendingLookupId = -1;
}

int NetworkHost::addressCount(QQmlListProperty<NetworkAddress> *list)
{
    return static_cast<NetworkHost *>(list->object)->m_hostInfo.addresses().size();
}

NetworkAddress *NetworkHost::addressAt(QQmlListProperty<NetworkAddress> *list, int index)
{
    const auto addresses = static_cast<NetworkHost *>(list->object)->m_hostInfo.addresses();
    if (index < 0 || index >= addresses.size())
        return nullptr;
    // Each read of an element makes a new wrapper, so two reads of the same index give different
    // objects.
    return NetworkAddress::fromHostAddress(addresses.at(index));
}
