#ifndef TESTPEERS_H
#define TESTPEERS_H

#include <QMap>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// Starts the local test peers (HTTP, HTTPS, proxy), or another peer script, and records every log
// message of the process with every category at debug, so that tests can look for leaked secrets.
class TestPeers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString http READ http CONSTANT)
    Q_PROPERTY(QString https READ https CONSTANT)
    Q_PROPERTY(QString proxyPort READ proxyPort CONSTANT)
    Q_PROPERTY(QString otherHttp READ otherHttp CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString certificatePath READ certificatePath CONSTANT)

public:
    explicit TestPeers(QObject *parent = nullptr);
    ~TestPeers() override;

    // Starts the peers; with `proxy` the process's http_proxy names the test proxy.
    bool start(bool proxy);
    // Starts another script of the source tree in place of the standard peers. Its first output
    // line names its ports ("http=<port> ..."); the secrets replace those leakedLines() looks for.
    bool startScript(const QString &script, const QStringList &arguments, const QStringList &secrets);
    void stop();
    Q_INVOKABLE void captureMessages();

    QString http() const { return QStringLiteral("http://127.0.0.1:%1").arg(port(QStringLiteral("http"))); }
    QString https() const { return QStringLiteral("https://localhost:%1").arg(port(QStringLiteral("https"))); }
    QString proxyPort() const { return QString::number(port(QStringLiteral("proxy"))); }
    // Another origin: the same routes on another port.
    QString otherHttp() const { return QStringLiteral("http://127.0.0.1:%1").arg(port(QStringLiteral("other"))); }
    // A port of the started script's line by its name, 0 when it named none.
    Q_INVOKABLE int port(const QString &name) const { return m_ports.value(name); }
    QString folder() const { return m_dir.path(); }
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    // The secrets the standard peers use; none may appear in a log line.
    static QStringList secrets();
    Q_INVOKABLE QStringList leakedLines() const;
    Q_INVOKABLE int logCount(const QString &fragment) const;
    // The recorded lines that hold the fragment, for failure messages.
    Q_INVOKABLE QStringList logLines(const QString &fragment) const;
    Q_INVOKABLE void clearLog();
    // True when every address the name resolves to is a loopback address.
    Q_INVOKABLE bool resolvesToLoopback(const QString &hostName) const;

    Q_INVOKABLE bool exists(const QString &path) const;
    Q_INVOKABLE qint64 fileSize(const QString &path) const;
    Q_INVOKABLE QString readText(const QString &path) const;
    // The file's exact bytes, one character each (Qt.atob decodes as UTF-8); empty when unreadable.
    Q_INVOKABLE QString readLatin1(const QString &path) const;
    Q_INVOKABLE bool writeText(const QString &path, const QString &text) const;
    Q_INVOKABLE bool writeBase64(const QString &path, const QString &base64) const;
    Q_INVOKABLE QStringList entries(const QString &path) const;
    Q_INVOKABLE double peakRssMb() const;

private:
    bool launch(const QStringList &arguments);

    QTemporaryDir m_dir;
    QProcess m_server;
    QMap<QString, int> m_ports;
    QStringList m_secrets;
};

#endif
