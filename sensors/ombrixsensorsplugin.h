/*
 * Declares the QML entry point of the sensors module; Qt calls registerTypes() before
 * initializeEngine().
 */
#ifndef OMBRIXSENSORSPLUGIN_H
#define OMBRIXSENSORSPLUGIN_H

#include <QQmlExtensionPlugin>

class OmbrixSensorsPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid FILE "ombrixsensorsplugin.json")

public:
    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;
};

#endif
