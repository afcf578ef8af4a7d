#include "logging.h"

#include "fileutility.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QSslSocket>
#include <QSysInfo>
#include <QTextCodec>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

std::atomic<Logging *> Logging::m_Instance{nullptr};
std::atomic<QtMessageHandler> Logging::m_PreviousMessageHandler{nullptr};
std::atomic<void (*)(QLoggingCategory *)> Logging::m_PreviousCategoryFilter{nullptr};

namespace {

const char defaultLogFolder[] = "~/Velmora/Zintara/Logs";
const char defaultMessagePattern[] = "%{if-category}%{category}: %{endif}%{message}";
const char ombrixVersion[] = "1.2.15";
const quint16 syslogDefaultPort = 514;
// The largest UDP payload over IPv4 (RFC 5426 section 3.2).
const size_t maxDatagramSize = 65507;
const int maxHostNameLength = 255;
const int maxAppNameLength = 48;
// What the record buffer may keep between records.
const size_t keptRecordCapacity = 64 * 1024;

// "<PRI>" by message type: the user-level facility with the matching severity.
const char *syslogPriority(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "<15>";
    case QtWarningMsg:
        return "<12>";
    case QtCriticalMsg:
        return "<10>";
    case QtFatalMsg:
        return "<9>";
    case QtInfoMsg:
    default:
        return "<14>";
    }
}

// PARAM-VALUE escaping of RFC 5424 section 6.3.3.
QString escapeParamValue(const QString &value)
{
    QString result;
    result.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char(']'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

// HOSTNAME and APP-NAME hold printable US-ASCII only, within a length limit.
QString headerField(const QString &value, int maxLength)
{
    QString result;
    result.reserve(qMin(value.size(), maxLength));
    for (int i = 0; i < value.size() && result.size() < maxLength; ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            ++i;
        result += (c.unicode() >= 33 && c.unicode() <= 126) ? c : QLatin1Char('_');
    }
    return result;
}

QString fileNameOf(const char *file)
{
    const QString path = QString::fromUtf8(file);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool hasText(const char *text)
{
    return text && *text;
}

QByteArray socketAddress(const QHostAddress &address, quint16 port)
{
    QByteArray result;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        sockaddr_in6 in6{};
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(port);
        const Q_IPV6ADDR ip = address.toIPv6Address();
        std::memcpy(&in6.sin6_addr, &ip, sizeof(in6.sin6_addr));
        const QString scope = address.scopeId();
        if (!scope.isEmpty()) {
            bool numeric = false;
            in6.sin6_scope_id = scope.toUInt(&numeric);
            if (!numeric)
                in6.sin6_scope_id = if_nametoindex(scope.toLocal8Bit().constData());
        }
        result = QByteArray(reinterpret_cast<const char *>(&in6), sizeof(in6));
    } else {
        sockaddr_in in4{};
        in4.sin_family = AF_INET;
        in4.sin_port = htons(port);
        in4.sin_addr.s_addr = htonl(address.toIPv4Address());
        result = QByteArray(reinterpret_cast<const char *>(&in4), sizeof(in4));
    }
    return result;
}

// The length of a datagram: up to the first NUL, within the largest UDP payload, cut at the
// start of a UTF-8 character.
size_t datagramSize(const char *record, size_t length)
{
    const void *nul = std::memchr(record, '\0', length);
    size_t size = nul ? static_cast<size_t>(static_cast<const char *>(nul) - record) : length;
    if (size <= maxDatagramSize)
        return size;
    size = maxDatagramSize;
    while (size > 0 && (static_cast<unsigned char>(record[size]) & 0xC0) == 0x80)
        --size;
    return size;
}

// One write(2) per record on the file opened for appending, so that nothing waits in a buffer and
// records from other threads and processes never come between its parts; QFile's own write path
// costs a good part of a record's time.
void writeAll(int fd, const char *data, size_t left)
{
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= static_cast<size_t>(written);
    }
}

// Copies and checks in one pass, so that ASCII text, most messages, needs no codec; false when
// the text is not all ASCII. The pointers never overlap, which lets the loop be vectorised.
bool copyAscii(const ushort *__restrict chars, size_t length, char *__restrict bytes)
{
    ushort bits = 0;
    for (size_t i = 0; i < length; ++i) {
        bits |= chars[i];
        bytes[i] = static_cast<char>(chars[i]);
    }
    return bits < 0x80;
}

} // namespace

Logging::Logging(QObject *parent)
    : QObject(parent)
    , m_MessagePattern(QLatin1String(defaultMessagePattern))
{
}

Logging *Logging::instance(bool noCreate)
{
    Logging *logging = m_Instance.load();
    if (logging || noCreate)
        return logging;

    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    logging = m_Instance.load();
    if (!logging) {
        logging = new Logging;
        QQmlEngine::setObjectOwnership(logging, QQmlEngine::CppOwnership);
        m_Instance.store(logging);
        m_PreviousCategoryFilter.store(QLoggingCategory::installFilter(_categoryFilter));
    }
    return logging;
}

void Logging::_categoryFilter(QLoggingCategory *category)
{
    if (auto previous = m_PreviousCategoryFilter.load())
        previous(category);
}

void Logging::_messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (Logging *logging = m_Instance.load())
        logging->messageHandler(type, context, message);
    if (QtMessageHandler previous = m_PreviousMessageHandler.load())
        previous(type, context, message);
}

bool Logging::enabled() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Enabled;
}

void Logging::setEnabled(bool enabled)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Enabled == enabled)
            return;
    }

    if (enabled) {
        if (!outputOpen())
            return;
        outputHeader();
        const QtMessageHandler previous = qInstallMessageHandler(_messageHandler);
        if (previous != _messageHandler)
            m_PreviousMessageHandler.store(previous);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Enabled = true;
        }
    } else {
        // A message that still reaches our handler finds the saved handler in place; one that
        // takes the mutex before the footer is written comes before it, none comes after it.
        qInstallMessageHandler(m_PreviousMessageHandler.load());
        outputClose();
    }
    emit enabledChanged();
}

QUrl Logging::outputLocation() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_OutputLocation;
}

void Logging::setOutputLocation(const QUrl &url)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Enabled || m_OutputLocation == url)
            return;
        m_OutputLocation = url;
    }
    emit outputLocationChanged();
}

bool Logging::append() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Append;
}

void Logging::setAppend(bool append)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Append == append)
            return;
        m_Append = append;
    }
    emit appendChanged();
}

QString Logging::messagePattern() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_MessagePattern;
}

void Logging::setMessagePattern(const QString &pattern)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_MessagePattern == pattern)
            return;
        m_MessagePattern = pattern;
    }
    qSetMessagePattern(pattern);
    emit messagePatternChanged();
}

QString Logging::name() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Name;
}

void Logging::setName(const QString &name)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Name == name)
            return;
        m_Name = name;
    }
    emit nameChanged();
}

QString Logging::userData() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_UserData;
}

void Logging::setUserData(const QString &userData)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_UserData == userData)
            return;
        m_UserData = userData;
        m_PrefixValid = false;
    }
    emit userDataChanged();
}

bool Logging::outputOpen()
{
    QUrl location;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        closeLocked();
        location = m_OutputLocation;
    }

    OutputType type = OutputTypeFile;
    int version = 1;
    QString fileName;
    // An empty location leaves the file name empty: fileOpen() then picks the default file.
    const QString scheme = location.scheme();
    if (scheme.startsWith(QLatin1String("syslog"), Qt::CaseInsensitive)) {
        type = OutputTypeSyslog;
        const QString rest = scheme.mid(6);
        version = rest.isEmpty() ? 1 : rest.toInt();
    } else if (!location.isEmpty()) {
        fileName = FileUtility::resolvedPath(location);
    }

    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_OutputType = type;
        m_SyslogVersion = version;
        m_OutputFile.setFileName(fileName);
        m_ProcessId = QByteArray::number(QCoreApplication::applicationPid());
        m_Version = QByteArray::number(version) + ' ';
    }

    const bool opened = type == OutputTypeFile ? fileOpen() : syslogOpen();

    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Opened = opened;
    if (!opened)
        closeLocked();
    return opened;
}

bool Logging::fileOpen()
{
    bool append = false;
    bool defaultFile = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        append = m_Append;
        defaultFile = m_OutputLocation.isEmpty();
    }

    if (defaultFile) {
        const QString folder = FileUtility::resolvedPath(QString::fromLatin1(defaultLogFolder));
        FileUtility::mkpath(folder);
        const QString appName = QCoreApplication::applicationName();
        const QString fileName =
            append ? QStringLiteral("%1.log").arg(appName)
                   : QStringLiteral("%1-%2.log")
                         .arg(appName, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        const QString path = QDir(folder).filePath(fileName);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_OutputFile.setFileName(path);
            m_OutputLocation = QUrl::fromLocalFile(path);
        }
        emit outputLocationChanged();
    }

    // Append always: two writers on one file then add whole records after each other.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered;
    if (!append)
        mode |= QIODevice::Truncate;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_OutputFile.open(mode))
        return false;
    m_FileDescriptor = m_OutputFile.handle();
    return true;
}

bool Logging::syslogOpen()
{
    if (!resolveOutputHost(syslogDefaultPort))
        return false;

    int error = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const int family = m_HostAddress.protocol() == QAbstractSocket::IPv6Protocol ? AF_INET6 : AF_INET;
        // Unbound and unconnected: a record is one non-blocking sendto, and no ICMP error sticks.
        m_Socket = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_Socket < 0)
            error = errno;
        else
            m_SocketAddress = socketAddress(m_HostAddress, m_HostPort);
    }
    if (error) {
        qCritical() << Q_FUNC_INFO << "Cannot open socket:" << QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    return true;
}

bool Logging::resolveOutputHost(quint16 defaultPort)
{
    QUrl url;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        url = m_OutputLocation;
    }

    // An invalid URL (a port above 65535, say) keeps its host but loses its port.
    if (!url.isValid()) {
        qCritical() << Q_FUNC_INFO << "Invalid URL:" << url;
        return false;
    }

    const QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty()) {
        qCritical() << Q_FUNC_INFO << "Empty hostname:" << url;
        return false;
    }

    const QHostInfo hostInfo = QHostInfo::fromName(host);
    if (hostInfo.error() != QHostInfo::NoError) {
        qCritical() << Q_FUNC_INFO << "Remote host lookup error:" << host;
        return false;
    }
    if (hostInfo.addresses().isEmpty()) {
        qCritical() << Q_FUNC_INFO << "No remote address:" << host;
        return false;
    }

    const QHostAddress address = hostInfo.addresses().constFirst();
    const quint16 port = static_cast<quint16>(url.port(defaultPort));
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_HostAddress = address;
        m_HostPort = port;
    }
    qDebug() << Q_FUNC_INFO << "url:" << url << "address:" << address << "port:" << port;
    return true;
}

QString Logging::outputValue(const QString &name, const QString &value)
{
    return QStringLiteral("$ %1: %2").arg(name, value);
}

void Logging::outputHeader()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Logging started"), QDateTime::currentDateTime().toString(Qt::ISODate)},
        {QStringLiteral("Application Name"), QCoreApplication::applicationName()},
        {QStringLiteral("Application Version"), QCoreApplication::applicationVersion()},
        {QStringLiteral("Application File Path"), app ? QCoreApplication::applicationFilePath() : QString()},
        {QStringLiteral("Application Directory Path"), app ? QCoreApplication::applicationDirPath() : QString()},
        {QStringLiteral("Ombrix Version"), QLatin1String(ombrixVersion)},
        {QStringLiteral("Qt Version"), QLatin1String(qVersion())},
        {QStringLiteral("Operating System"), QSysInfo::prettyProductName()},
        {QStringLiteral("Operating System Type"), QSysInfo::productType()},
        {QStringLiteral("Operating System Version"), QSysInfo::productVersion()},
        {QStringLiteral("Kernel Type"), QSysInfo::kernelType()},
        {QStringLiteral("Kernel Version"), QSysInfo::kernelVersion()},
        {QStringLiteral("CPU Architecture"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("SSL Library Version"), QSslSocket::sslLibraryVersionString()},
        {QStringLiteral("Host name"), QHostInfo::localHostName()},
        {QStringLiteral("Domain name"), QHostInfo::localDomainName()},
    };
    const QMessageLogContext context;
    for (const auto &value : values)
        messageHandler(QtInfoMsg, context, outputValue(value.first, value.second));
}

void Logging::outputClose()
{
    const QMessageLogContext context;
    const QString footer = qFormatLogMessage(
        QtInfoMsg, context,
        outputValue(QStringLiteral("Logging ended"), QDateTime::currentDateTime().toString(Qt::ISODate)));

    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Opened && !footer.isNull())
        outputSendLocked(footer, QtInfoMsg, context);
    closeLocked();
    m_Enabled = false;
}

void Logging::closeLocked()
{
    if (m_OutputFile.isOpen())
        m_OutputFile.close();
    m_FileDescriptor = -1;
    if (m_Socket >= 0) {
        ::close(m_Socket);
        m_Socket = -1;
    }
    m_OutputType = OutputTypeNone;
    m_HostName.clear();
    m_TimestampSecond = -1;
    m_ContextCached = false;
    m_PrefixValid = false;
    m_Opened = false;
}

void Logging::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString text = qFormatLogMessage(type, context, message);
    if (text.isNull())
        return;

    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Opened)
        outputSendLocked(text, type, context);
}

void Logging::outputSendLocked(const QString &text, QtMsgType type, const QMessageLogContext &context)
{
    formatRecordLocked(type, context, text);
    if (m_OutputType == OutputTypeFile && m_FileDescriptor >= 0) {
        m_Record[m_RecordLength] = '\n';
        writeAll(m_FileDescriptor, m_Record.data(), m_RecordLength + 1);
    } else if (m_OutputType == OutputTypeSyslog && m_Socket >= 0) {
        ::sendto(m_Socket, m_Record.data(), datagramSize(m_Record.data(), m_RecordLength),
                 MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr *>(m_SocketAddress.constData()),
                 static_cast<socklen_t>(m_SocketAddress.size()));
    }
    // The buffer is kept for the next record, unless a long message left it large.
    if (m_Record.size() > keptRecordCapacity)
        std::string().swap(m_Record);
}

// The record in m_Record, m_RecordLength bytes followed by room for a newline: the header fields
// are printable ASCII already, the rest is in the local 8-bit encoding. Everything between the
// priority and the message is kept as one prefix until the second, the app name, the message
// context or the codec changes.
void Logging::formatRecordLocked(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    if (codec != m_LocaleCodec) {
        m_LocaleCodec = codec;
        // These keep ASCII as it is; a null codec means Latin-1.
        const int mib = codec ? codec->mibEnum() : 4;
        m_LocaleKeepsAscii = mib == 106 || mib == 4 || mib == 3;
        // The kept structured data is in the old encoding.
        m_ContextCached = false;
        m_PrefixValid = false;
    }
    if (timestampChangedLocked())
        m_PrefixValid = false;
    if (appNameChangedLocked())
        m_PrefixValid = false;
    if (m_SyslogVersion >= 1 && contextChangedLocked(context))
        m_PrefixValid = false;
    if (!m_PrefixValid)
        buildPrefixLocked(context);

    // The buffer only grows here, so that a record is built with no allocation and in few copies.
    const char *priority = syslogPriority(type);
    const size_t priorityLength = std::strlen(priority);
    const size_t headLength = priorityLength + static_cast<size_t>(m_Prefix.size());
    const size_t length = static_cast<size_t>(message.size());
    if (m_Record.size() < headLength + length + 1)
        m_Record.resize(headLength + length + 1);
    std::memcpy(&m_Record[0], priority, priorityLength);
    std::memcpy(&m_Record[priorityLength], m_Prefix.constData(), static_cast<size_t>(m_Prefix.size()));
    if (m_LocaleKeepsAscii && copyAscii(message.utf16(), length, &m_Record[headLength])) {
        m_RecordLength = headLength + length;
        return;
    }
    const QByteArray bytes = message.toLocal8Bit();
    const size_t size = static_cast<size_t>(bytes.size());
    if (m_Record.size() < headLength + size + 1)
        m_Record.resize(headLength + size + 1);
    std::memcpy(&m_Record[headLength], bytes.constData(), size);
    m_RecordLength = headLength + size;
}

void Logging::buildPrefixLocked(const QMessageLogContext &context)
{
    const QByteArray &hostName = syslogHostNameLocked();
    QByteArray prefix;
    if (m_SyslogVersion >= 1) {
        prefix += m_Version;
        prefix += m_Timestamp;
        prefix += ' ';
        prefix += hostName;
        prefix += ' ';
        prefix += m_AppName;
        prefix += ' ';
        prefix += m_ProcessId;
        prefix += " - ";
        prefix += m_ContextData;
        if (!m_UserData.isEmpty()) {
            prefix += '[';
            prefix += replaceVars(m_UserData, context).toLocal8Bit();
            prefix += ']';
        } else if (m_ContextData.isEmpty()) {
            prefix += '-';
        }
        prefix += ' ';
    } else {
        prefix += m_Timestamp;
        prefix += ' ';
        prefix += hostName;
        prefix += ' ';
        prefix += m_AppName;
        prefix += ": ";
    }
    m_Prefix = prefix;
    m_PrefixValid = true;
}

const QByteArray &Logging::syslogHostNameLocked()
{
    if (m_HostName.isEmpty()) {
        QString hostName = QSysInfo::machineHostName();
        const int dot = hostName.indexOf(QLatin1Char('.'));
        if (dot > 0)
            hostName.truncate(dot);
        if (hostName.isEmpty())
            hostName = QHostAddress(QHostAddress::LocalHost).toString();
        m_HostName = headerField(hostName, maxHostNameLength).toLatin1();
    }
    return m_HostName;
}

bool Logging::appNameChangedLocked()
{
    const QString source = m_Name.isEmpty() ? QCoreApplication::applicationName() : m_Name;
    // The name is shared with the one kept unless it was set again since, which saves comparing.
    if (!m_AppName.isEmpty() && (source.constData() == m_AppNameSource.constData() || source == m_AppNameSource))
        return false;
    m_AppNameSource = source;
    m_AppName = headerField(source, maxAppNameLength).toLatin1();
    if (m_AppName.isEmpty())
        m_AppName = "-";
    return true;
}

// Formatting a date costs more than the rest of a record, so the text is kept for its second.
bool Logging::timestampChangedLocked()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now == m_TimestampSecond)
        return false;
    m_TimestampSecond = now;
    if (m_SyslogVersion >= 1) {
        m_Timestamp = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate).toLatin1();
    } else {
        m_Timestamp = QLocale(QLocale::English)
                          .toString(QDateTime::fromSecsSinceEpoch(now), QStringLiteral("MMM dd hh:mm:ss"))
                          .toLatin1();
    }
    return true;
}

// The structured data of the message context, kept while the next messages share the context.
bool Logging::contextChangedLocked(const QMessageLogContext &context)
{
    auto same = [](const QByteArray &cached, const char *text) {
        return text ? cached.isNull() == false && std::strcmp(cached.constData(), text) == 0 : cached.isNull();
    };
    if (m_ContextCached && m_ContextLine == context.line && same(m_ContextCategory, context.category)
        && same(m_ContextFunction, context.function) && same(m_ContextFile, context.file))
        return false;
    m_ContextCategory = context.category ? QByteArray(context.category) : QByteArray();
    m_ContextFunction = context.function ? QByteArray(context.function) : QByteArray();
    m_ContextFile = context.file ? QByteArray(context.file) : QByteArray();
    m_ContextLine = context.line;
    m_ContextData = defaultStructuredData(context).toLocal8Bit();
    m_ContextCached = true;
    return true;
}

QString Logging::defaultStructuredData(const QMessageLogContext &context)
{
    if (!hasText(context.category) && !hasText(context.function) && !hasText(context.file))
        return QString();

    QString result = QStringLiteral("[Zintara@40391");
    auto param = [&result](const char *name, const QString &value) {
        result += QLatin1Char(' ');
        result += QLatin1String(name);
        result += QLatin1String("=\"");
        result += escapeParamValue(value);
        result += QLatin1Char('"');
    };
    if (hasText(context.category))
        param("category", QString::fromUtf8(context.category));
    if (hasText(context.function))
        param("function", QString::fromUtf8(context.function));
    if (hasText(context.file)) {
        param("filename", fileNameOf(context.file));
        if (context.line > 0)
            param("line", QString::number(context.line));
    }
    result += QLatin1Char(']');
    return result;
}

// One pass over the text, so that an inserted value is never read as a variable itself.
QString Logging::replaceVars(const QString &text, const QMessageLogContext &context)
{
    if (!text.contains(QLatin1String("%{")))
        return text;

    auto value = [&context](const QStringRef &name, bool *known) -> QString {
        *known = true;
        if (name == QLatin1String("category"))
            return QString::fromUtf8(context.category);
        if (name == QLatin1String("function"))
            return QString::fromUtf8(context.function);
        if (name == QLatin1String("file"))
            return QString::fromUtf8(context.file);
        if (name == QLatin1String("filename"))
            return hasText(context.file) ? fileNameOf(context.file) : QString();
        if (name == QLatin1String("line"))
            return QString::number(context.line);
        *known = false;
        return QString();
    };

    QString result;
    result.reserve(text.size() + 32);
    int position = 0;
    while (position < text.size()) {
        const int start = text.indexOf(QLatin1String("%{"), position);
        const int end = start < 0 ? -1 : text.indexOf(QLatin1Char('}'), start + 2);
        if (start < 0 || end < 0) {
            result += text.midRef(position);
            break;
        }
        bool known = false;
        const QString replacement = value(text.midRef(start + 2, end - start - 2), &known);
        result += text.midRef(position, start - position);
        if (known) {
            result += escapeParamValue(replacement);
            position = end + 1;
        } else {
            result += QLatin1String("%{");
            position = start + 2;
        }
    }
    return result;
}
