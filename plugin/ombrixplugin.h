#ifndef OMBRIXPLUGIN_H
#define OMBRIXPLUGIN_H

#include <QQmlExtensionPlugin>

class QJSEngine;
class QQmlEngine;

// Entry of the module Velmora.Ombrix: registers its types and sets up every engine that imports it.
class OmbrixPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QQmlExtensionInterface" FILE "ombrixplugin.json")

public:
    explicit OmbrixPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static void initializeNetwork();
    static QObject *ombrixProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
};

#endif
