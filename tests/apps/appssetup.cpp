#include "portalfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QSettings>
#include <QtQuickTest>

// File, settings and portal helpers for the app QML tests.
class TestHelper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE bool writeFile(const QString &path, const QString &text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // write() counts bytes, not characters, so the comparison uses the UTF-8 size: "é" is one
        // character but two bytes.
        return file.write(text.toUtf8()) == text.toUtf8().size();
    }

    // A file that cannot be opened reads as an empty string, just like an empty file; exists()
    // tells the two apart.
    Q_INVOKABLE QString readFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    Q_INVOKABLE bool exists(const QString &path) const { return QFileInfo::exists(path); }
    Q_INVOKABLE bool mkpath(const QString &path) const { return QDir().mkpath(path); }
    Q_INVOKABLE bool removePath(const QString &path) const
    {
        QFileInfo info(path);
        return info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    }
    Q_INVOKABLE QStringList entries(const QString &path) const
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    Q_INVOKABLE bool isDir(const QString &path) const { return QFileInfo(path).isDir(); }
    Q_INVOKABLE double fileSize(const QString &path) const { return QFileInfo(path).size(); }
    // Modification time in whole seconds since the epoch.
    Q_INVOKABLE double fileTime(const QString &path) const
    {
        return QFileInfo(path).lastModified().toSecsSinceEpoch();
    }
    Q_INVOKABLE bool writeImage(const QString &path, const QString &format) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image.save(path, format.toLatin1().constData());
    }
    // A JPEG of random pixels: small as a JPEG, about ten times larger as a PNG.
    Q_INVOKABLE bool writeNoiseJpeg(const QString &path, int size) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, size, QImage::Format_RGB32);
        QRandomGenerator generator(7);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                image.setPixel(x, y, generator.generate() | 0xff000000u);
        }
        return image.save(path, "JPG", 30);
    }
    Q_INVOKABLE QString imageFormat(const QString &path) const
    {
        return QString::fromLatin1(QImageReader::imageFormat(path));
    }
    Q_INVOKABLE QString currentPath() const { return QDir::currentPath(); }

    // Modification (and access) time in whole seconds since the epoch.
    Q_INVOKABLE bool setFileTime(const QString &path, double seconds) const
    {
        // Setting a time needs an open file. ReadWrite keeps the content, but creates an empty
        // file when there is none.
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        // The cast drops fractions: 12.9 becomes 12.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
        return file.setFileTime(time, QFileDevice::FileModificationTime)
            && file.setFileTime(time, QFileDevice::FileAccessTime);
    }

    Q_INVOKABLE void setSetting(const QString &key, const QVariant &value) const
    {
        // Opens the default store, which Qt picks from the organization and application names;
        // sync() writes the change out before the test goes on.
        QSettings settings;
        settings.setValue(key, value);
        settings.sync();
    }
    Q_INVOKABLE void removeSetting(const QString &key) const
    {
        QSettings settings;
        settings.remove(key);
        settings.sync();
    }

    Q_INVOKABLE bool generatePortal(const QString &folder, int count, const QStringList &options = {}) const
    {
        return PortalFixture::generate(folder, count, options);
    }
    Q_INVOKABLE bool generatePackages(const QString &folder) const
    {
        return PortalFixture::generatePackages(folder);
    }
    Q_INVOKABLE int startPortal(const QString &folder) { return m_portal.start(folder); }
    Q_INVOKABLE void stopPortal() { m_portal.stop(); }
    Q_INVOKABLE QVariantList requestLog() const { return m_portal.requestLog(); }
    Q_INVOKABLE void clearRequestLog() const { m_portal.clearRequestLog(); }
    Q_INVOKABLE void setFaults(const QVariantMap &faults) const { m_portal.setFaults(faults); }
    // A second portal, for requests that must not reach it.
    Q_INVOKABLE int startOtherPortal(const QString &folder) { return m_otherPortal.start(folder); }
    Q_INVOKABLE void stopOtherPortal() { m_otherPortal.stop(); }
    Q_INVOKABLE QVariantList otherRequestLog() const { return m_otherPortal.requestLog(); }

    // Children of a given class name, to watch objects a list owns.
    Q_INVOKABLE int childCount(QObject *object, const QString &className) const
    {
        // -1 keeps a missing object apart from one without matching children, which gives 0.
        if (!object)
            return -1;
        int count = 0;
        for (QObject *child : object->children()) {
            // inherits() also accepts subclasses of className. Only direct children are visited,
            // not grandchildren.
            if (child->inherits(className.toLatin1().constData()))
                ++count;
        }
        return count;
    }

private:
    PortalFixture m_portal;
    PortalFixture m_otherPortal;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    // Has to happen before a test file is loaded, or its import of OmbrixTest would fail.
    void applicationAvailable() { PortalFixture::registerTypes(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        env.insert(QStringLiteral("homePath"), QDir::homePath());
        env.insert(QStringLiteral("sourceDir"), qEnvironmentVariable("OMBRIX_SOURCE_DIR"));
        env.insert(QStringLiteral("buildDir"), qEnvironmentVariable("OMBRIX_BUILD_DIR"));
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
        // The engine as parent decides the helper's lifetime, and with it that of the server
        // process.
        engine->rootContext()->setContextProperty(QStringLiteral("helper"), new TestHelper(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(apps, Setup)
#include "appssetup.moc"
