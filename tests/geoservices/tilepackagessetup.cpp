#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// What QML cannot do itself: read a pixel of a grabbed image, and list a folder.
class Probe : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // "#rrggbb" of the pixel, empty when the image is null or the point outside it.
    Q_INVOKABLE QString colorAt(const QVariant &image, int x, int y) const
    {
        const QImage picture = image.value<QImage>();
        return picture.valid(x, y) ? picture.pixelColor(x, y).name() : QString();
    }

    Q_INVOKABLE QStringList files(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// The QML package tests get the generated packages' folder and a temporary folder in `testEnv`.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        env.insert(QStringLiteral("packages"), qEnvironmentVariable("TILE_PACKAGES"));
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
        engine->rootContext()->setContextProperty(QStringLiteral("probe"), new Probe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tilepackages, Setup)
#include "tilepackagessetup.moc"
