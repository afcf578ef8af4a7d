/*
 * Keeps a copy of a bearer configuration behind a pointer and answers the getters from it. The
 * constructor fills in a default configuration and fromConfiguration then assigns the given one
 * over it, so the getters have an object to ask even in a wrapper made without a configuration.
 */
#include "networkconfiguration.h"

#include "ombrixobject.h"

// Bearer management is deprecated in Qt 5.15 but still the only source of configurations; this
// file and networking.cpp are the places that use it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfiguration>

NetworkConfiguration::NetworkConfiguration(QObject *parent)
    : QObject(parent)
    , m_configuration(new QNetworkConfiguration)
{
}

// Defined here, where QNetworkConfiguration is a complete type: with only the header's forward
// declaration, unique_ptr could not delete it.
NetworkConfiguration::~NetworkConfiguration() = default;

NetworkConfiguration *NetworkConfiguration::fromConfiguration(const QNetworkConfiguration &configuration, QObject *parent)
{
    auto *object = new NetworkConfiguration(parent);
    *object->m_configuration = configuration;
    if (!parent)
        OmbrixObject::setJavaScriptOwnership(object);
    return object;
}

bool NetworkConfiguration::isValid() const
{
    return m_configuration->isValid();
}

QString NetworkConfiguration::name() const
{
    return m_configuration->name();
}

NetworkConfiguration::BearerType NetworkConfiguration::bearerType() const
{
    return BearerType(m_configuration->bearerType());
}

NetworkConfiguration::BearerType NetworkConfiguration::bearerTypeFamily() const
{
    return BearerType(m_configuration->bearerTypeFamily());
}

QString NetworkConfiguration::bearerTypeName() const
{
    return m_configuration->bearerTypeName();
}

NetworkConfiguration::ConfigurationState NetworkConfiguration::state() const
{
    // The state comes as a set of flags, which needs the step through int to become an enum value:
    // discovered is 6, the same number as StateDiscovered.
    return ConfigurationState(int(m_configuration->state()));
}

QT_WARNING_POP
