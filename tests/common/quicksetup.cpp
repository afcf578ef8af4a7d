#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Shared set-up of the Qt Quick Test runners: a few facts about the test environment for QML.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    // Settings made with no arguments use the application's organisation name; with none set,
    // Qt names the folder "Unknown Organization" and reports AccessError without writing.
    void applicationAvailable() { QCoreApplication::setOrganizationName(QStringLiteral("Velmora")); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        env.insert(QStringLiteral("homePath"), QDir::homePath());
        env.insert(QStringLiteral("sourceDir"), qEnvironmentVariable("OMBRIX_SOURCE_DIR"));
        env.insert(QStringLiteral("buildDir"), qEnvironmentVariable("OMBRIX_BUILD_DIR"));
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(ombrix, Setup)
#include "quicksetup.moc"
