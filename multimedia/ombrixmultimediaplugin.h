/*
 * Declares the QML extension plugin whose two overrides the engine calls on import: type
 * registration first, then engine setup.
 */
#ifndef OMBRIXMULTIMEDIAPLUGIN_H
#define OMBRIXMULTIMEDIAPLUGIN_H

#include <QQmlExtensionPlugin>

class OmbrixMultimediaPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid FILE "ombrixmultimediaplugin.json")

public:
    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;
};

#endif
