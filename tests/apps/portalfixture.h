/*
 * Declares the owner of the portal server process and two QML types that tests use in place of a
 * real portal object. The fixture is plain C++ and ties the server to its own lifetime, while a
 * Vantorel is a QObject that QML creates and that brings its own credentials object.
 */
#ifndef PORTALFIXTURE_H
#define PORTALFIXTURE_H

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The test portal (portalserver.py) as a child process on 127.0.0.1.
class PortalFixture
{
public:
    PortalFixture() = default;
    ~PortalFixture() { stop(); }
    // Copies would share m_process, and both destructors would stop and delete it.
    PortalFixture(const PortalFixture &) = delete;
    PortalFixture &operator=(const PortalFixture &) = delete;

    static bool generate(const QString &folder, int count, const QStringList &options = {});
    static bool generatePackages(const QString &folder);
    static void registerTypes();

    // The port, or 0 when the server did not start.
    int start(const QString &folder);
    void stop();
    // Empty before the first start(). It outlives stop(), so the request log can still be read
    // after the server has ended.
    QString folder() const { return m_folder; }
    QVariantList requestLog() const;
    void clearRequestLog() const;
    void setFaults(const QVariantMap &faults) const;

private:
    // Owned here; null whenever there is no server, which makes repeated stop() calls harmless.
    QProcess *m_process = nullptr;
    QString m_folder;
};

class VantorelCredentials : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)

public:
    using QObject::QObject;
    QString token() const { return m_token; }
    void setToken(const QString &token);

signals:
    void tokenChanged();

private:
    QString m_token;
};

// Stands in for the portal type of another module that portal objects also accept.
class Vantorel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(VantorelCredentials *credentials READ credentials CONSTANT)
    Q_PROPERTY(bool signedIn READ signedIn WRITE setSignedIn NOTIFY signedInChanged)

public:
    explicit Vantorel(QObject *parent = nullptr);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    VantorelCredentials *credentials() const { return m_credentials; }
    bool signedIn() const { return m_signedIn; }
    void setSignedIn(bool signedIn);

signals:
    void urlChanged();
    void signedInChanged();

private:
    QUrl m_url;
    // Created in the constructor as a child and never replaced, hence CONSTANT; a change of the
    // token inside is announced by tokenChanged.
    VantorelCredentials *m_credentials;
    bool m_signedIn = false;
};

#endif
