#ifndef NETWORKCONFIGURATION_H
#define NETWORKCONFIGURATION_H

#include <QObject>

#include <memory>

// Bearer management is deprecated: its types stay out of the headers.
QT_FORWARD_DECLARE_CLASS(QNetworkConfiguration)

// A copy of one network configuration for QML; its values are those of the moment it was made.
class NetworkConfiguration : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(BearerType bearerType READ bearerType CONSTANT)
    Q_PROPERTY(BearerType bearerTypeFamily READ bearerTypeFamily CONSTANT)
    Q_PROPERTY(QString bearerTypeName READ bearerTypeName CONSTANT)
    Q_PROPERTY(ConfigurationState state READ state CONSTANT)

public:
    enum ConfigurationState {
        StateUndefined = 1,
        StateDefined = 2,
        StateDiscovered = 6,
        StateActive = 14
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
        Bearer4G = 12
    };
    Q_ENUM(BearerType)

    explicit NetworkConfiguration(QObject *parent = nullptr);
    ~NetworkConfiguration() override;

    // A new wrapper of `configuration`; handed to QML without a parent and with JavaScript
    // ownership.
    static NetworkConfiguration *fromConfiguration(const QNetworkConfiguration &configuration, QObject *parent = nullptr);

    bool isValid() const;
    QString name() const;
    BearerType bearerType() const;
    BearerType bearerTypeFamily() const;
    QString bearerTypeName() const;
    ConfigurationState state() const;

private:
    std::unique_ptr<QNetworkConfiguration> m_configuration;
};

#endif
