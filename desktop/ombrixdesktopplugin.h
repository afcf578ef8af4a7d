#ifndef OMBRIXDESKTOPPLUGIN_H
#define OMBRIXDESKTOPPLUGIN_H

#include <QQmlExtensionPlugin>

class OmbrixDesktopPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid FILE "ombrixdesktopplugin.json")

public:
    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;
};

#endif
