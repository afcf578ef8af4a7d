/*
 * Registers SensorPort for QML and installs the translation for the first system interface
 * language in each engine that imports the module.
 */
#include "ombrixsensorsplugin.h"

#include "sensorport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QTranslator>
#include <QtQml>

void OmbrixSensorsPlugin::registerTypes(const char *uri)
{
    qDebug() << "Registering QML types:" << uri;
    qmlRegisterType<SensorPort>(uri, 1, 0, "SensorPort");
}

void OmbrixSensorsPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    qDebug() << "Initializing QML engine:" << uri;

    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty()) {
        // Owned by the engine, so it also goes away with it when no file is found. load() shortens
        // the name at each "_", from "de_DE" to "de".
        auto *translator = new QTranslator(engine);
        const QString name = QStringLiteral("OmbrixSensorsPlugin_") + QLocale(languages.first()).name();
        if (translator->load(name, QStringLiteral(":/languages"))) {
            if (!QCoreApplication::installTranslator(translator))
                qDebug() << Q_FUNC_INFO << "installTranslator() Failed";
        }
    }

    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
