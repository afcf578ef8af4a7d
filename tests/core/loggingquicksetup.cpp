/*
 * Runs the QML logging tests with two context properties: "testEnv", a map of folder paths, and
 * "logReader", which reads a written log back as lines.
 */
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Reads log files back for the QML tests of the logging writer.
class LogReader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QStringList lines(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Splitting "a\nb\n" gives "a", "b" and an empty entry. One such entry is dropped, so
        // blank lines inside the log survive, and an empty file gives an empty list.
        if (!result.isEmpty() && result.constLast().isEmpty())
            result.removeLast();
        return result;
    }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        env.insert(QStringLiteral("homePath"), QDir::homePath());
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
        engine->rootContext()->setContextProperty(QStringLiteral("logReader"), new LogReader(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(logging, Setup)
#include "loggingquicksetup.moc"
