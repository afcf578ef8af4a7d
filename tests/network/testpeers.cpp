#include "testpeers.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

QMutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker locker(&g_mutex);
        g_lines << QString::fromUtf8(context.category ? context.category : "") + QLatin1String(": ") + text;
    }
    if (type != QtDebugMsg && g_previous)
        g_previous(type, context, text);
}

} // namespace

TestPeers::TestPeers(QObject *parent)
    : QObject(parent)
    , m_secrets(secrets())
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    captureMessages();
}

void TestPeers::captureMessages()
{
    // Qt Test installs its own handler when it starts; ours goes in front of it.
    QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    if (previous != recordMessage)
        g_previous = previous;
}

TestPeers::~TestPeers()
{
    stop();
    qInstallMessageHandler(g_previous);
}

bool TestPeers::start(bool proxy)
{
    const QString cert = certificatePath();
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess opensslProcess;
    opensslProcess.setProcessChannelMode(QProcess::MergedChannels);
    opensslProcess.start(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-keyout"), key,
         QStringLiteral("-out"), cert, QStringLiteral("-subj"),
         QStringLiteral("/CN=localhost/O=Ombrix Tests/OU=Unit A/OU=Unit B")});
    const bool openssl = opensslProcess.waitForFinished(60000) && opensslProcess.exitCode() == 0;
    QStringList args = {qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/network/testserver.py"),
                        m_dir.path()};
    if (!openssl)
        qWarning() << "openssl failed:" << opensslProcess.readAll();
    else
        args << cert << key;
    if (!launch(args))
        return false;
    for (const char *name : {"https", "proxy", "other"}) {
        if (!m_ports.contains(QLatin1String(name)))
            return false;
    }
    if (proxy)
        qputenv("http_proxy", QStringLiteral("http://pxuser:proxyPW@127.0.0.1:%1").arg(port(QStringLiteral("proxy"))).toUtf8());
    return true;
}

bool TestPeers::startScript(const QString &script, const QStringList &arguments, const QStringList &secrets)
{
    m_secrets = secrets;
    return launch(QStringList{qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QLatin1Char('/') + script} + arguments);
}

bool TestPeers::launch(const QStringList &arguments)
{
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")), arguments);
    if (!m_server.waitForStarted(10000) || !m_server.waitForReadyRead(20000))
        return false;
    const QString line = QString::fromUtf8(m_server.readLine()).trimmed();
    const QRegularExpression re(QStringLiteral("(\\w+)=(\\d+)"));
    m_ports.clear();
    for (auto it = re.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        m_ports.insert(m.captured(1), m.captured(2).toInt());
    }
    return !m_ports.isEmpty();
}

void TestPeers::stop()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(3000);
        }
    }
}

QStringList TestPeers::secrets()
{
    return {QStringLiteral("s3cretPw"), QStringLiteral("tok-XYZ"), QStringLiteral("cookieVAL"),
            QStringLiteral("authVAL"), QStringLiteral("proxyPW"), QStringLiteral("urlPW"),
            QStringLiteral("keyVAL")};
}

QStringList TestPeers::leakedLines() const
{
    QMutexLocker locker(&g_mutex);
    QStringList result;
    for (const QString &line : qAsConst(g_lines)) {
        for (const QString &secret : m_secrets) {
            if (line.contains(secret))
                result << line;
        }
    }
    return result;
}

int TestPeers::logCount(const QString &fragment) const
{
    QMutexLocker locker(&g_mutex);
    int n = 0;
    for (const QString &line : qAsConst(g_lines))
        n += line.contains(fragment) ? 1 : 0;
    return n;
}

QStringList TestPeers::logLines(const QString &fragment) const
{
    QMutexLocker locker(&g_mutex);
    QStringList result;
    for (const QString &line : qAsConst(g_lines)) {
        if (line.contains(fragment))
            result << line;
    }
    return result;
}

void TestPeers::clearLog()
{
    QMutexLocker locker(&g_mutex);
    g_lines.clear();
}

bool TestPeers::resolvesToLoopback(const QString &hostName) const
{
    const QHostInfo info = QHostInfo::fromName(hostName);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        return false;
    for (const QHostAddress &address : info.addresses()) {
        if (!address.isLoopback())
            return false;
    }
    return true;
}

bool TestPeers::exists(const QString &path) const
{
    return QFileInfo::exists(path);
}

qint64 TestPeers::fileSize(const QString &path) const
{
    return QFileInfo(path).size();
}

QString TestPeers::readText(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString TestPeers::readLatin1(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    // The QByteArray overload would end at the first NUL.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

bool TestPeers::writeText(const QString &path, const QString &text) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

bool TestPeers::writeBase64(const QString &path, const QString &base64) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray::fromBase64(base64.toLatin1())) >= 0;
}

QStringList TestPeers::entries(const QString &path) const
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

double TestPeers::peakRssMb() const
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("VmHWM:")))
            return line.mid(6).trimmed().split(QLatin1Char(' ')).first().toDouble() / 1024.0;
    }
    return -1;
}
