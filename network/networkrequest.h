#ifndef NETWORKREQUEST_H
#define NETWORKREQUEST_H

#include <QByteArray>
#include <QJSValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSslError>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// Only pointers and references to these types appear below, so forward declarations are enough;
// code that uses their members has to include their headers itself.
class NetworkFormData;
class NetworkRequestHeaders;
class QAuthenticator;
class QNetworkProxy;
class QSaveFile;

// An HTTP request for QML, shaped after XMLHttpRequest.
class NetworkRequest : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY methodChanged)
    Q_PROPERTY(NetworkRequestHeaders *headers READ headers CONSTANT)
    Q_PROPERTY(bool async READ isAsync WRITE setAsync NOTIFY asyncChanged)
    Q_PROPERTY(bool followRedirects READ followRedirects WRITE setFollowRedirects NOTIFY followRedirectsChanged)
    Q_PROPERTY(bool ignoreSslErrors READ ignoreSslErrors WRITE setIgnoreSslErrors NOTIFY ignoreSslErrorsChanged)
    Q_PROPERTY(QString uploadPrefix READ uploadPrefix WRITE setUploadPrefix NOTIFY uploadPrefixChanged)
    Q_PROPERTY(ReadyState readyState READ readyState WRITE setReadyState NOTIFY readyStateChanged)
    Q_PROPERTY(int status READ status NOTIFY readyStateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY readyStateChanged)
    Q_PROPERTY(int errorCode READ errorCode NOTIFY errorCodeChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QVariant requestBody READ requestBody NOTIFY requestBodyChanged)
    Q_PROPERTY(QString responseType READ responseType WRITE setResponseType NOTIFY responseTypeChanged)
    Q_PROPERTY(QVariantMap responseHeaders READ responseHeaders NOTIFY responseHeadersChanged)
    Q_PROPERTY(QString responsePath READ responsePath WRITE setResponsePath NOTIFY responsePathChanged)
    Q_PROPERTY(QString responseText READ responseText NOTIFY responseTextChanged)
    Q_PROPERTY(QVariant response READ response NOTIFY responseChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString realm READ realm WRITE setRealm NOTIFY realmChanged)

public:
    // Each value has two names, so either style can be compared with readyState:
    // ReadyStateComplete and DONE are both 4. When a value is turned back into text through
    // QMetaEnum, the name declared first wins, so 4 gives "ReadyStateComplete". Keep the two
    // halves numerically equal.
    enum ReadyState {
        ReadyStateUninitialized = 0,
        ReadyStateInitialized = 1,
        ReadyStateSending = 2,
        ReadyStateProcessing = 3,
        ReadyStateComplete = 4,
        UNSENT = 0,
        OPENED = 1,
        HEADERS_RECEIVED = 2,
        LOADING = 3,
        DONE = 4
    };
    Q_ENUM(ReadyState)

    enum StatusCode {
        StatusCodeContinue = 100,
        StatusCodeSwitchingProtocols = 101,
        StatusCodeOK = 200,
        StatusCodeCreated = 201,
        StatusCodeAccepted = 202,
        StatusCodeNonAuthoritativeInformation = 203,
        StatusCodeNoContent = 204,
        StatusCodeResetContent = 205,
        StatusCodePartialContent = 206,
        StatusCodeMultipleChoices = 300,
        StatusCodeMovedPermanently = 301,
        StatusCodeFound = 302,
        StatusCodeSeeOther = 303,
        StatusCodeNotModified = 304,
        StatusCodeUseProxy = 305,
        StatusCodeTemporaryRedirect = 307,
        StatusCodeBadRequest = 400,
        StatusCodeUnauthorized = 401,
        StatusCodePaymentRequired = 402,
        StatusCodeForbidden = 403,
        StatusCodeNotFound = 404,
        StatusCodeMethodNotAllowed = 405,
        StatusCodeNotAcceptable = 406,
        StatusCodeProxyAuthenticationRequired = 407,
        StatusCodeRequestTimeout = 408,
        StatusCodeConflict = 409,
        StatusCodeGone = 410,
        StatusCodeLengthRequired = 411,
        StatusCodePreconditionFailed = 412,
        StatusCodeRequestEntityTooLarge = 413,
        StatusCodeRequestURITooLong = 414,
        StatusCodeUnsupportedMediaType = 415,
        StatusCodeRequestedRangeNotSuitable = 416,
        StatusCodeExpectationFailed = 417,
        StatusCodeInternalServerError = 500,
        StatusCodeNotImplemented = 501,
        StatusCodeBadGateway = 502,
        StatusCodeServiceUnavailable = 503,
        StatusCodeGatewayTimeout = 504,
        StatusCodeHTTPVersionNotSupported = 505
    };
    // Q_ENUM exposes the names to QML for comparisons. The status property itself is a plain int,
    // so it can also hold codes that have no name here, such as 308 or 429.
    Q_ENUM(StatusCode)

    explicit NetworkRequest(QObject *parent = nullptr);
    ~NetworkRequest() override;

    // The QML engine calls classBegin() after creating the object but before assigning its
    // properties, and componentComplete() once the component has been set up. An object created
    // with plain C++ new gets neither call unless its creator makes them.
    void classBegin() override;
    void componentComplete() override;

    QNetworkAccessManager *networkAccessManager() const;
    void setNetworkAccessManager(QNetworkAccessManager *manager);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString method() const { return m_method; }
    void setMethod(const QString &method);
    // The property is declared CONSTANT, so bindings never look at it again: the pointer must stay
    // the same for the life of the object, while the contents behind it may change.
    NetworkRequestHeaders *headers() const { return m_headers; }
    bool isAsync() const { return m_async; }
    void setAsync(bool async);
    bool followRedirects() const { return m_followRedirects; }
    void setFollowRedirects(bool followRedirects);
    bool ignoreSslErrors() const { return m_ignoreSslErrors; }
    void setIgnoreSslErrors(bool ignoreSslErrors);
    QString uploadPrefix() const { return m_uploadPrefix; }
    void setUploadPrefix(const QString &uploadPrefix);
    ReadyState readyState() const { return m_readyState; }
    void setReadyState(ReadyState readyState);
    // status and statusText have no signal of their own and notify through readyStateChanged. Both
    // must be stored before that signal is emitted, or a binding rereads the old values.
    int status() const { return m_status; }
    QString statusText() const { return m_statusText; }
    int errorCode() const { return m_errorCode; }
    // Public for C++ callers, but errorCode has no WRITE accessor, so script can read it and not
    // assign it. The same holds for errorText and progress.
    void setErrorCode(int errorCode);
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &errorText);
    void clearErrorText();
    QVariant requestBody() const { return m_requestBody; }
    QString responseType() const { return m_responseType; }
    void setResponseType(const QString &responseType);
    // Returns a copy, so changing the returned map leaves the stored headers untouched.
    QVariantMap responseHeaders() const { return m_responseHeaders; }
    QString responsePath() const { return m_responsePath; }
    void setResponsePath(const QString &responsePath);
    QString responseText() const;
    QVariant response() const { return m_response; }
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QString user() const { return m_user; }
    void setUser(const QString &user);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString realm() const { return m_realm; }
    void setRealm(const QString &realm);
    // Qt's per-request transfer timeout in milliseconds: a transfer without data for that long is
    // aborted (error 5). 0 switches it off.
    int transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(int milliseconds);

    Q_INVOKABLE void abort();
    // With two arguments async is passed as true, although the async property starts as false.
    // open("GET", url) therefore asks for true, while an object that never had open() or
    // setAsync() called keeps false.
    Q_INVOKABLE void open(const QString &method, const QUrl &url, bool async = true);
    Q_INVOKABLE void send(const QVariant &body = QVariant());

    void reset();
    bool checkReadyState();
    void clearResponse();

    // The overloads with headers are told apart by the static type of the body and are not
    // invokable, so QML sees only send(body).
    void send(const QString &body, const QVariantMap &headers);
    void send(const QJSValue &body, const QVariantMap &headers);
    void send(const QVariantMap &body, const QVariantMap &headers);
    // Has its own name because its parameters are identical to those of the QVariantMap overload
    // of send().
    void sendFormData(const QVariantMap &body, const QVariantMap &headers);
    void send(const QString &method, const QUrl &url, const QVariant &body, const QVariantMap &headers);

    void appendResponse(const QByteArray &data);
    void handleReadyRead(QNetworkReply *reply);

    // The form helpers of NetworkFormData, under the names the request has always offered.
    static QString encodeRestValue(const QVariant &value);
    static QString encodeRestValue(const QVariantList &value);
    static QString encodeRestValue(const QStringList &value);
    // A plain int or string literal converts to bool in preference to QVariant, so
    // encodeRestValue(5) would land here as true. Wrap such values, as in
    // encodeRestValue(QVariant(5)), to reach the general overload.
    static QString encodeRestValue(bool value);
    static QString defaultContentType(const QString &suffix);
    // The body as `response` offers it for a responseType ("json", "base64", "text" or empty).
    static QVariant decodeResponse(const QByteArray &bytes, const QString &responseType);

    // A body held in memory is capped; a larger one needs responsePath.
    static qint64 responseMemoryLimit();
    // Static, so a new limit applies to the whole process and not to one request.
    static void setResponseMemoryLimit(qint64 bytes);

signals:
    void urlChanged();
    void methodChanged();
    void asyncChanged();
    void errorCodeChanged();
    void errorTextChanged();
    void readyStateChanged();
    void progressChanged();
    void followRedirectsChanged();
    void ignoreSslErrorsChanged();
    void passwordChanged();
    void realmChanged();
    void requestBodyChanged();
    void responseHeadersChanged();
    void responseChanged();
    void responseTypeChanged();
    void responseTextChanged();
    void responsePathChanged();
    void uploadPrefixChanged();
    void userChanged();
    // Carries no arguments; a handler reads errorCode and errorText from the object.
    void error();
    void sslErrors(const QVariant &errors);
    void sslErrorsIgnored(const QVariant &errors);

private slots:
    // Qt reads the authenticator as soon as the signal returns, so it must be filled in within the
    // slot and the connection cannot be queued.
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void onEncrypted(QNetworkReply *reply);
    // A manager emits finished for every reply it handles, including those of other users of the
    // same manager, so the argument has to be matched with this object's reply. Inside the slot a
    // reply is released with deleteLater(), not delete.
    void onFinished(QNetworkReply *reply);
    // The accessibility type is deprecated in Qt 5.15; the signal is heard without it.
    void onNetworkAccessibleChanged();
    // Unlike its neighbours, this signal names no reply, so it cannot be tied to a particular
    // request.
    void onProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator);
    void onSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    // QIODevice::readyRead has no arguments, whereas handleReadyRead() takes its reply explicitly.
    void onReadyRead();
    void onFormDataProgress(qreal progress);

private:
    bool canSend(const char *caller);
    void failSend(const QString &text);
    void resetExchange();
    void newRequest(const QUrl &url);
    void abortReplyLater();
    void startReply(QNetworkReply *reply);
    QUrl startLocalPut(const QUrl &url, qint64 size);
    void closeLocalPut(bool keep);
    QUrl putInPlace(const QUrl &url, const QString &target, qint64 size);
    void followRedirect(QNetworkReply *reply, const QUrl &target);
    void failReply(int code, const QString &text);
    bool writeResponseFile(const QByteArray &bytes);
    void releaseFormData();
    void dropResponseText();
    bool isCutOff(QNetworkReply *reply) const;
    void closeResponseFile(bool keep);
    QString resolvedResponsePath() const;
    bool sameOrigin(const QUrl &replyUrl) const;

    QPointer<QNetworkAccessManager> m_manager;
    std::unique_ptr<QNetworkRequest> m_request;
    QPointer<QNetworkReply> m_reply;
    QString m_method = QStringLiteral("GET");
    NetworkRequestHeaders *m_headers;
    QUrl m_url;
    bool m_async = false;
    ReadyState m_readyState = ReadyStateUninitialized;
    int m_errorCode = 0;
    QString m_errorText;
    bool m_followRedirects = true;
    bool m_ignoreSslErrors = false;
    qint64 m_bytesReceived = 0;
    qint64 m_bytesExpected = 0;
    int m_status = 0;
    QString m_statusText;
    QVariant m_requestBody;
    double m_progress = 0;
    QString m_responseType;
    QVariantMap m_responseHeaders;
    QByteArray m_responseBytes;
    // The text of m_responseBytes, decoded at the first read after a change and shared by every
    // read of responseText and by a text response.
    mutable QString m_responseText;
    mutable bool m_responseTextValid = false;
    QString m_responsePath;
    QSaveFile *m_responseFile = nullptr;
    QVariant m_response;
    QString m_uploadPrefix = QStringLiteral("@");
    bool m_abortRequested = false;
    NetworkFormData *m_formData = nullptr;
    QString m_user;
    QString m_password;
    QString m_realm;
    int m_redirectCount = 0;
    int m_transferTimeout = 0;
    // A PUT to a local file: Qt's handler writes m_putFile, which replaces m_putTarget (the file
    // m_putUrl names, links followed) once it holds all m_putSize bytes of the body. m_putHandle
    // is our own handle on m_putFile, kept to sync it. A regular file written in place
    // (m_putInPlace, no m_putFile) is checked to hold m_putSize bytes at completion.
    QUrl m_putUrl;
    bool m_putInPlace = false;
    int m_putHandle = -1;
    QString m_putFile;
    QString m_putTarget;
    qint64 m_putSize = 0;
    // A failure of our own (write, size, redirect) that replaces the reply's error at completion.
    int m_failCode = 0;
    QString m_failText;
};

#endif
