#ifndef LOGGING_H
#define LOGGING_H

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <mutex>
#include <string>

class QLoggingCategory;
class QTextCodec;

// The process-wide log writer. Switched on, it takes over Qt's message handler and writes every
// message as a syslog line (RFC 5424, or RFC 3164 for the scheme "syslog0") to a log file or to a
// syslog receiver over UDP; the handler installed before keeps receiving every message.
//
// The message handler runs in whichever thread emits a message. One mutex guards the writer's
// state; each record is one locked write or one datagram, so records never interleave, and the
// writer never logs while it holds the mutex.
class Logging : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QUrl outputLocation READ outputLocation WRITE setOutputLocation NOTIFY outputLocationChanged)
    Q_PROPERTY(bool append READ append WRITE setAppend NOTIFY appendChanged)
    Q_PROPERTY(QString messagePattern READ messagePattern WRITE setMessagePattern NOTIFY messagePatternChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString userData READ userData WRITE setUserData NOTIFY userDataChanged)

public:
    enum OutputType
    {
        OutputTypeNone = 0,
        OutputTypeFile = 1,
        OutputTypeSyslog = 2
    };
    Q_ENUM(OutputType)

    // The one instance of the process; created on first use unless noCreate is true.
    static Logging *instance(bool noCreate = false);

    bool enabled() const;
    void setEnabled(bool enabled);
    QUrl outputLocation() const;
    void setOutputLocation(const QUrl &url);
    bool append() const;
    void setAppend(bool append);
    QString messagePattern() const;
    void setMessagePattern(const QString &pattern);
    QString name() const;
    void setName(const QString &name);
    QString userData() const;
    void setUserData(const QString &userData);

signals:
    void enabledChanged();
    void outputLocationChanged();
    void appendChanged();
    void messagePatternChanged();
    void nameChanged();
    void userDataChanged();

private:
    explicit Logging(QObject *parent = nullptr);

    static void _categoryFilter(QLoggingCategory *category);
    static void _messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    bool outputOpen();
    bool fileOpen();
    bool syslogOpen();
    bool resolveOutputHost(quint16 defaultPort);
    void outputHeader();
    void outputClose();
    void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    void closeLocked();
    void outputSendLocked(const QString &text, QtMsgType type, const QMessageLogContext &context);
    void formatRecordLocked(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void buildPrefixLocked(const QMessageLogContext &context);
    const QByteArray &syslogHostNameLocked();
    bool appNameChangedLocked();
    bool timestampChangedLocked();
    bool contextChangedLocked(const QMessageLogContext &context);

    static QString outputValue(const QString &name, const QString &value);
    static QString defaultStructuredData(const QMessageLogContext &context);
    static QString replaceVars(const QString &text, const QMessageLogContext &context);

    static std::atomic<Logging *> m_Instance;
    static std::atomic<QtMessageHandler> m_PreviousMessageHandler;
    static std::atomic<void (*)(QLoggingCategory *)> m_PreviousCategoryFilter;

    // Guards every field below.
    mutable std::mutex m_Mutex;

    bool m_Enabled = false;
    bool m_Append = false;
    QString m_MessagePattern;
    bool m_Opened = false;
    QUrl m_OutputLocation;
    OutputType m_OutputType = OutputTypeNone;
    QFile m_OutputFile;
    // The descriptor of m_OutputFile while it is open.
    int m_FileDescriptor = -1;
    int m_Socket = -1;
    QByteArray m_SocketAddress;
    QHostAddress m_HostAddress;
    quint16 m_HostPort = 0;
    QByteArray m_HostName;
    QString m_Name;
    QString m_UserData;
    int m_SyslogVersion = 1;
    QByteArray m_Version;
    QByteArray m_ProcessId;
    QString m_AppNameSource;
    QByteArray m_AppName;
    qint64 m_TimestampSecond = -1;
    QByteArray m_Timestamp;
    // The structured data of the last message context, which the next message often shares.
    QByteArray m_ContextCategory;
    QByteArray m_ContextFunction;
    QByteArray m_ContextFile;
    int m_ContextLine = -1;
    bool m_ContextCached = false;
    QByteArray m_ContextData;
    QTextCodec *m_LocaleCodec = nullptr;
    bool m_LocaleKeepsAscii = false;
    // The record between its priority and its message, while its fields stay the same.
    QByteArray m_Prefix;
    bool m_PrefixValid = false;
    // The record being written and its length; the buffer is kept to save an allocation per record.
    std::string m_Record;
    size_t m_RecordLength = 0;
};

#endif
