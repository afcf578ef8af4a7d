/*
 * Declares the plug-in class that registers the module's QML types and supplies the Networking
 * singleton.
 */
#ifndef NETWORKINGPLUGIN_H
#define NETWORKINGPLUGIN_H

#include <QQmlExtensionPlugin>

class QJSEngine;
class QQmlEngine;

// Entry of the module Velmora.Ombrix.Networking: registers its types.
class NetworkingPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QQmlExtensionInterface" FILE "networkingplugin.json")

public:
    explicit NetworkingPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;

    // Static, so that the singleton's provider can call it without a plug-in instance.
    static QObject *networkingProvider(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
};

#endif
