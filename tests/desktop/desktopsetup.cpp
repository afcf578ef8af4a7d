/*
 * Runs the QML tests with a Setup object whose slot Qt Quick Test calls once an engine is ready,
 * which puts a DiskHelper within reach of the scripts as "disk".
 */
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// File changes for the QML tests, which have no way of their own to rename or remove a file.
class DiskHelper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QString makeFolder()
    {
        // Shared by all helpers in the process, so a second engine goes on with the next number.
        static int count = 0;
        const QString path = QDir::tempPath() + QStringLiteral("/watch%1").arg(++count);
        return QDir().mkpath(path) ? path : QString();
    }
    Q_INVOKABLE bool write(const QString &path, const QString &text)
    {
        // Append keeps earlier content, and empty text still succeeds because writing 0 bytes
        // passes.
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(text.toUtf8()) >= 0;
    }
    Q_INVOKABLE bool rename(const QString &from, const QString &to) { return QFile::rename(from, to); }
    Q_INVOKABLE bool remove(const QString &path) { return QFile::remove(path); }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The engine is the parent and deletes the helper.
        engine->rootContext()->setContextProperty(QStringLiteral("disk"), new DiskHelper(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(desktop, Setup)
#include "desktopsetup.moc"
