/*
 * Drives a Python script as the test portal: one-shot runs create its data, and a long-running
 * child serves a folder. The child reports its port on standard output; after that the two sides
 * exchange files in the served folder, requests.log for what was asked and faults.json for the
 * faults to apply. The small QML types at the end only store values and signal real changes.
 */
#include "portalfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QUrl>

namespace {

QString python()
{
    const QString configured = qEnvironmentVariable("OMBRIX_PYTHON");
    return configured.isEmpty() ? QStringLiteral("python3") : configured;
}

QString script()
{
    return qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/apps/portalserver.py");
}

} // namespace

bool PortalFixture::generate(const QString &folder, int count, const QStringList &options)
{
    QStringList arguments{script(), QStringLiteral("generate"), folder, QString::number(count)};
    arguments += options;
    // Blocks until the script ends. A script that cannot start or crashes yields a negative code,
    // so only a normal exit with 0 counts as success.
    return QProcess::execute(python(), arguments) == 0;
}

bool PortalFixture::generatePackages(const QString &folder)
{
    return QProcess::execute(python(), {script(), QStringLiteral("packages"), folder}) == 0;
}

void PortalFixture::registerTypes()
{
    // Registers the resource data explicitly, which is needed when it is linked in from a static
    // library.
    Q_INIT_RESOURCE(OmbrixAppsTestData);
    qmlRegisterType<Vantorel>("OmbrixTest", 1, 0, "Vantorel");
    qmlRegisterUncreatableType<VantorelCredentials>("OmbrixTest", 1, 0, "VantorelCredentials", "credentials");
}

int PortalFixture::start(const QString &folder)
{
    // A second start() replaces the running server instead of leaking its process.
    stop();
    QDir().mkpath(folder);
    m_folder = folder;
    m_process = new QProcess;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(python(), {script(), QStringLiteral("serve"), folder});
    // Each wait may take ten seconds. On failure stop() clears the process, so a later start()
    // begins afresh.
    if (!m_process->waitForStarted(10000) || !m_process->waitForReadyRead(10000)) {
        stop();
        return 0;
    }
    const QByteArray line = m_process->readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        stop();
        return 0;
    }
    // Skips the five characters of "PORT ": "PORT 8123" gives 8123, and text that is no number
    // gives 0, the failure value.
    return line.mid(5).toInt();
}

void PortalFixture::stop()
{
    if (!m_process)
        return;
    // End of file on the child's standard input is its cue to leave; kill() follows only if it is
    // still there after five seconds.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    delete m_process;
    m_process = nullptr;
}

QVariantList PortalFixture::requestLog() const
{
    QVariantList entries;
    QFile file(m_folder + QStringLiteral("/requests.log"));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The piece after the last newline is empty and is skipped here. A line that is not valid
        // JSON still adds an entry, a null one.
        if (!line.trimmed().isEmpty())
            entries.append(QJsonDocument::fromJson(line).toVariant());
    }
    return entries;
}

void PortalFixture::clearRequestLog() const
{
    QFile::remove(m_folder + QStringLiteral("/requests.log"));
}

// Rewrites the whole file, so each call replaces the earlier faults and does not add to them.
void PortalFixture::setFaults(const QVariantMap &faults) const
{
    QFile file(m_folder + QStringLiteral("/faults.json"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument::fromVariant(faults).toJson());
}

void VantorelCredentials::setToken(const QString &token)
{
    if (token == m_token)
        return;
    m_token = token;
    emit tokenChanged();
}

Vantorel::Vantorel(QObject *parent)
    : QObject(parent)
    , m_credentials(new VantorelCredentials(this))
{
}

void Vantorel::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

void Vantorel::setSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    emit signedInChanged();
}
