/*
 * Runs the portal QML tests against a real web server in a child Python process. Setup first makes
 * two certificates and adds one to the process's trusted list, then gives the QML engine its
 * import path, some environment values and a portalHelper object. The certificate folder links
 * these steps: Setup stores it and the helper passes its files to the server. From QML, start()
 * must come before control() and requestLog(), because it sets the port and the folder they use.
 * Requests come back to the tests through a log file in the served folder.
 */
#include "../common/messagecapture.h"

#include "networkredaction.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSslConfiguration>
#include <QTimer>
#include <QtQuickTest>

namespace {

QString python()
{
    // A variable that is set but empty counts as unset, so both cases give python3.
    const QString configured = qEnvironmentVariable("OMBRIX_PYTHON");
    return configured.isEmpty() ? QStringLiteral("python3") : configured;
}

// A self-signed CN=localhost certificate and its key in `folder`.
bool makeCertificate(const QString &folder)
{
    // openssl does not create the folders of its output files, so the folder has to exist first.
    QDir().mkpath(folder);
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // The key is written without a passphrase (-nodes), so no one has to type one when it is
    // loaded. Both certificates get the same subject and differ in their keys; what separates
    // trusted from untrusted is only which one Setup adds to the CA list.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-keyout"),
                   folder + QStringLiteral("/key.pem"), QStringLiteral("-out"), folder + QStringLiteral("/cert.pem"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost/O=Ombrix Tests")});
    // waitForFinished() is false when openssl could not be started as well as when it runs past 60
    // seconds.
    if (openssl.waitForFinished(60000) && openssl.exitCode() == 0)
        return true;
    qWarning() << "openssl failed:" << openssl.readAll();
    return false;
}

} // namespace

// The test portal (tests/apps/portalserver.py) on plain HTTP, on TLS with the certificate the
// process trusts, and on TLS with one it does not; plus settings files, secret names and messages.
class PortalHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int httpPort MEMBER m_httpPort NOTIFY portsChanged)
    Q_PROPERTY(int httpsPort MEMBER m_httpsPort NOTIFY portsChanged)
    Q_PROPERTY(int untrustedPort MEMBER m_untrustedPort NOTIFY portsChanged)

public:
    explicit PortalHelper(const QString &certificates, QObject *parent = nullptr)
        : QObject(parent)
        , m_certificates(certificates)
    {
    }
    // Setup makes the engine the parent of this object, so the server process ends with the engine
    // at the latest.
    ~PortalHelper() override { stop(); }

    // The three listeners over `folder`; false when the server did not start.
    Q_INVOKABLE bool start(const QString &folder)
    {
        // Ends a server from an earlier call and sets the ports back to 0, which the loop below
        // relies on to know that nothing has been read yet.
        stop();
        QDir().mkpath(folder);
        m_folder = folder;
        m_process = new QProcess(this);
        // Only standard output is kept for the port lines; the server's errors go straight to the
        // test's own error output.
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(python(), {qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/apps/portalserver.py"),
                                    QStringLiteral("serve"), folder,
                                    QStringLiteral("--tls"), m_certificates + QStringLiteral("/trusted/cert.pem"),
                                    m_certificates + QStringLiteral("/trusted/key.pem"),
                                    QStringLiteral("--untrusted"), m_certificates + QStringLiteral("/untrusted/cert.pem"),
                                    m_certificates + QStringLiteral("/untrusted/key.pem")});
        // On this and the later failure return m_process stays set, so the next start() or stop()
        // still ends and deletes it.
        if (!m_process->waitForStarted(10000))
            return false;
        // The UNTRUSTED line ends the loop, so the server has to print it after the other two.
        while (m_untrustedPort == 0) {
            // Lines already buffered are used up before waiting. waitForReadyRead() waits for new
            // data, so if all three lines came in one read, waiting again would only run into the
            // timeout. The 10 seconds apply to each wait, not to the whole start.
            if (!m_process->canReadLine() && !m_process->waitForReadyRead(10000))
                return false;
            // "HTTPS 8443" splits into "HTTPS" and "8443" and sets m_httpsPort to 8443. value()
            // gives an empty item for a missing word, so a short line yields port 0 and no crash.
            const QList<QByteArray> words = m_process->readLine().trimmed().split(' ');
            const int port = words.value(1).toInt();
            if (words.value(0) == "PORT")
                m_httpPort = port;
            else if (words.value(0) == "HTTPS")
                m_httpsPort = port;
            else if (words.value(0) == "UNTRUSTED")
                m_untrustedPort = port;
        }
        emit portsChanged();
        // A missing PORT or HTTPS line leaves its member at 0, and the start then counts as
        // failed.
        return m_httpPort > 0 && m_httpsPort > 0;
    }

    Q_INVOKABLE void stop()
    {
        if (!m_process)
            return;
        // Closing the server's standard input comes first and leaves it 5 seconds to exit; after
        // that it is killed.
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        delete m_process;
        m_process = nullptr;
        // Zero means "not listening" to QML and to the loop in start().
        m_httpPort = m_httpsPort = m_untrustedPort = 0;
        emit portsChanged();
    }

    // The server's reply settings for the next requests (the "/control" route).
    Q_INVOKABLE bool control(const QVariantMap &values)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/control").arg(m_httpPort)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = manager.post(request, QJsonDocument::fromVariant(values).toJson());
        // A local event loop makes the call synchronous for QML. It ends with the reply or after
        // 10 seconds, whichever is first; the timer is bound to the loop, so it cannot fire once
        // the loop is gone.
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        // After a timeout error() still reads NoError, so isFinished() is what tells a timeout
        // from success.
        const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
        delete reply;
        // Empties the log so that the next requestLog() starts with the requests made after this
        // call.
        clearRequestLog();
        return ok;
    }

    // The requests since the last clear, one map per request (scheme, host, method, path, form).
    Q_INVOKABLE QVariantList requestLog() const
    {
        QVariantList entries;
        QFile file(m_folder + QStringLiteral("/requests.log"));
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        // The log holds one JSON object per line. The split leaves an empty piece after the last
        // newline, which the loop skips.
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (!line.trimmed().isEmpty())
                entries.append(QJsonDocument::fromJson(line).toVariant());
        }
        return entries;
    }

    Q_INVOKABLE void clearRequestLog() const { QFile::remove(m_folder + QStringLiteral("/requests.log")); }

    Q_INVOKABLE bool generatePortal(const QString &folder, int count) const
    {
        // Blocks until the script ends. execute() gives a negative number when the script cannot
        // start or crashes, so that is false too.
        return QProcess::execute(python(), {qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/apps/portalserver.py"),
                                            QStringLiteral("generate"), folder, QString::number(count)})
            == 0;
    }

    // A settings store in the JSON format, as an app's settings are.
    Q_INVOKABLE QObject *jsonSettings(const QString &path) const
    {
        auto *settings = new Settings(path, Settings::jsonFormat());
        // The object has no parent and belongs to the JavaScript garbage collector, so a test must
        // keep a reference to it for as long as it needs the store.
        QQmlEngine::setObjectOwnership(settings, QQmlEngine::JavaScriptOwnership);
        return settings;
    }

    Q_INVOKABLE QString readFile(const QString &path) const
    {
        QFile file(path);
        // A file that cannot be opened reads the same in QML as an empty one.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A file that is not there counts as removed.
    Q_INVOKABLE bool removeFile(const QString &path) const { return !QFile::exists(path) || QFile::remove(path); }

    Q_INVOKABLE bool isSecretName(const QString &name) const { return NetworkRedaction::isSecretName(name); }

    // Every message from the first call on, whatever its level and category.
    Q_INVOKABLE void startCapture()
    {
        if (!m_capture)
            m_capture.reset(new MessageCapture);
        m_capture->clear();
    }
    Q_INVOKABLE QStringList messages() const { return m_capture ? m_capture->texts() : QStringList(); }

signals:
    void portsChanged();

private:
    QString m_certificates;
    QString m_folder;
    QProcess *m_process = nullptr;
    int m_httpPort = 0;
    int m_httpsPort = 0;
    int m_untrustedPort = 0;
    QScopedPointer<MessageCapture> m_capture;
};

// The engine finds the component modules through ":/imports", as a host program's engine does;
// the test portal's own certificate is trusted process-wide.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        m_certificates = QDir::tempPath() + QStringLiteral("/certificates");
        // If either certificate fails, the default TLS configuration stays as it was.
        if (!makeCertificate(m_certificates + QStringLiteral("/trusted"))
            || !makeCertificate(m_certificates + QStringLiteral("/untrusted")))
            return;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // The certificate is self-signed, so it acts as its own CA. It is added to the default
        // list, not put in its place.
        configuration.addCaCertificates(m_certificates + QStringLiteral("/trusted/cert.pem"));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(":/imports"));
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        env.insert(QStringLiteral("defaultPortalUrl"), qEnvironmentVariable("OMBRIX_TEST_DEFAULT_PORTAL_URL"));
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
        engine->rootContext()->setContextProperty(QStringLiteral("portalHelper"),
                                                  new PortalHelper(m_certificates, engine));
    }

private:
    QString m_certificates;
};

// The macro calls Setup's slots by name through the meta-object, so renaming one silently stops it
// from being called.
QUICK_TEST_MAIN_WITH_SETUP(portal, Setup)
#include "portalsetup.moc"
