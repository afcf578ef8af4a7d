/*
 * Declares an object for QML whose queries return plain maps and lists instead of Qt network
 * classes. Its enumerations are registered with Q_ENUM and carry the same numbers as their Qt
 * counterparts, so a value keeps its meaning when cast across. Online state has a change signal,
 * but defaultConfiguration, addresses and interfaces have none, so a binding to one of them does
 * not refresh by itself and must be read again.
 */
#ifndef NETWORK_H
#define NETWORK_H

#include "networkproxy.h"
#include "ombrixobject.h"

#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QHostAddress;
class QNetworkConfigurationManager;

// Read-only view of the host's network: online state, bearer configurations, addresses and
// interfaces, as plain maps and lists.
class Network : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(NetworkProxy *proxy READ proxy CONSTANT)
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY onlineStateChanged)
    Q_PROPERTY(QVariantMap defaultConfiguration READ defaultConfiguration)
    Q_PROPERTY(QVariantList addresses READ addresses)
    Q_PROPERTY(QVariantList interfaces READ interfaces)

public:
    enum ConfigurationType {
        ConfigurationTypeInternetAccessPoint = 0,
        ConfigurationTypeServiceNetwork = 1,
        ConfigurationTypeUserChoice = 2,
        ConfigurationTypeInvalid = 3,
    };
    Q_ENUM(ConfigurationType)

    enum ConfigurationPurpose {
        ConfigurationPurposeUnknown = 0,
        ConfigurationPurposePublic = 1,
        ConfigurationPurposePrivate = 2,
        ConfigurationPurposeServiceSpecific = 3,
    };
    Q_ENUM(ConfigurationPurpose)

    enum ConfigurationState {
        // The values are nested bit sets: Discovered is 2 + 4 and Active is 2 + 4 + 8, so an
        // active configuration also counts as discovered and defined. A test such as (state & 6)
        // == 6 catches both, where equality would miss the active one.
        ConfigurationStateUndefined = 1,
        ConfigurationStateDefined = 2,
        ConfigurationStateDiscovered = 6,
        ConfigurationStateActive = 14,
    };
    Q_ENUM(ConfigurationState)

    enum BearerType {
        BearerUnknown = 0,
        BearerEthernet = 1,
        BearerWLAN = 2,
        Bearer2G = 3,
        BearerCDMA2000 = 4,
        BearerWCDMA = 5,
        BearerHSPA = 6,
        BearerBluetooth = 7,
        BearerWiMAX = 8,
        BearerEVDO = 9,
        BearerLTE = 10,
        Bearer3G = 11,
        Bearer4G = 12,
    };
    Q_ENUM(BearerType)

    enum NetworkLayerProtocol {
        ProtocolUnknown = -1,
        ProtocolIPv4 = 0,
        ProtocolIPv6 = 1,
        ProtocolAny = 2,
    };
    Q_ENUM(NetworkLayerProtocol)

    explicit Network(QObject *parent = nullptr);
    // Must be defined where QNetworkConfigurationManager is a complete type: std::unique_ptr
    // deletes it there, and this header just forward-declares it.
    ~Network() override;

    NetworkProxy *proxy();
    bool isOnline() const;
    QVariantMap defaultConfiguration() const;
    QVariantList addresses() const;
    QVariantList interfaces() const;

    Q_INVOKABLE QVariantList getConfigurations(int filter) const;
    Q_INVOKABLE QVariantList getConfigurations() const;
    Q_INVOKABLE void updateConfigurations();

    // Undefined for a null address, else a map of address, isLoopback, scopeId and protocol.
    static QVariant addressToJson(const QHostAddress &address);

signals:
    void onlineStateChanged(bool online);
    void configurationAdded(const QVariantMap &configuration);
    void configurationChanged(const QVariantMap &configuration);
    void configurationRemoved(const QVariantMap &configuration);
    void updateCompleted();

private:
    std::unique_ptr<QNetworkConfigurationManager> m_manager;
    NetworkProxy *m_proxy = nullptr;
};

#endif
