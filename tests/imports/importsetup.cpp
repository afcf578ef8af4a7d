#include "qmlmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Set-up of the component tests: the engine finds the component modules as a host program's
// engine does, through ":/imports" (registered by the linked main plug-in).
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { QCoreApplication::setOrganizationName(QStringLiteral("Velmora")); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(":/imports"));
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        env.insert(QStringLiteral("homePath"), QDir::homePath());
        env.insert(QStringLiteral("configPath"), qEnvironmentVariable("XDG_CONFIG_HOME"));
        env.insert(QStringLiteral("sourceDir"), qEnvironmentVariable("OMBRIX_SOURCE_DIR"));
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
        engine->rootContext()->setContextProperty(QStringLiteral("testMessages"), new QmlMessages(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(ombrix, Setup)
#include "importsetup.moc"
