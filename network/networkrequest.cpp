#include "networkrequest.h"

#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"
#include "networkformdata.h"
#include "networkredaction.h"
#include "networkrequestheaders.h"
#include "sslexport.h"

#include <QAuthenticator>
#include <QDebug>
#include <QFileInfo>
#include <QJSValueIterator>
#include <QNetworkProxy>
#include <QQmlEngine>
#include <QSaveFile>
#include <QTimer>
#include <QUrlQuery>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Twenty redirects are followed; the twenty-first ends the exchange with an error.
const int kMaxRedirects = 20;
// Qt's own limits on a QByteArray or a decoded QString lie far above this.
qint64 g_responseMemoryLimit = qint64(512) * 1024 * 1024;
// Each reply buffers at most this much before the data is taken, so downloads stay small
// (unlimited, Qt buffers hundreds of MB); 1 MiB throttles the transfer to a third of its speed.
const qint64 kReadBufferSize = 4 * 1024 * 1024;
const qint64 kReadChunkSize = 256 * 1024;

QString textUpToNul(const QByteArray &bytes)
{
    if (bytes.isNull())
        return QString();
    // memchr rather than indexOf() and the QByteArray overload of fromUtf8, which both look for
    // the NUL a byte at a time: on a large body that cost as much as the decoding.
    const char *data = bytes.constData();
    const void *nul = std::memchr(data, 0, size_t(bytes.size()));
    return QString::fromUtf8(data, nul ? int(static_cast<const char *>(nul) - data) : bytes.size());
}

bool isTextType(const QString &responseType)
{
    return responseType.isEmpty() || responseType.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
}

// These codes allow the next request to be a plain GET, which is what followRedirect() sends. 307
// and 308 require the same method and body, so they are delivered as final responses.
bool isRedirectCode(int code)
{
    return code == 301 || code == 302 || code == 303;
}

bool hasControl(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// "%" and "+" would otherwise reach the peer as an escape and as a space.
QString formEscaped(QString text)
{
    // Percent signs go first; otherwise the "%" of a fresh "%2B" would be escaped again. "1+1%"
    // becomes "1+1%25" and then "1%2B1%25".
    text.replace(QLatin1String("%"), QLatin1String("%25"));
    text.replace(QLatin1String("+"), QLatin1String("%2B"));
    return text;
}

// Map keys are case-sensitive but header names are not, so a direct look-up would miss
// "content-type".
bool hasHeader(const QVariantMap &headers, const QString &name)
{
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("http"))
        return 80;
    return -1;
}

} // namespace

NetworkRequest::NetworkRequest(QObject *parent)
    : QObject(parent)
    , m_headers(new NetworkRequestHeaders(this))
{
}

NetworkRequest::~NetworkRequest()
{
    setNetworkAccessManager(nullptr);
    // A reply in flight may still read the upload device: the device goes with the reply.
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (m_formData) {
            m_formData->disconnect(this);
            m_formData->setParent(reply);
            m_formData = nullptr;
        }
        reply->abort();
        reply->deleteLater();
    }
    releaseFormData();
    closeLocalPut(false);
    closeResponseFile(false);
}

void NetworkRequest::classBegin()
{
}

void NetworkRequest::componentComplete()
{
    // The engine's manager replaces one set earlier. Without an engine the owner has to call
    // setNetworkAccessManager() before sending.
    QQmlEngine *engine = qmlEngine(this);
    if (engine)
        setNetworkAccessManager(engine->networkAccessManager());
}

QNetworkAccessManager *NetworkRequest::networkAccessManager() const
{
    return m_manager;
}

void NetworkRequest::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    // The signal and slot strings here must match those in the connect calls below, or the old
    // manager would go on calling this object. A shared manager also reports other objects'
    // replies, which is why the slots that act on a reply compare it with m_reply.
    if (m_manager) {
        disconnect(m_manager, SIGNAL(authenticationRequired(QNetworkReply*,QAuthenticator*)), this,
                   SLOT(onAuthenticationRequired(QNetworkReply*,QAuthenticator*)));
        disconnect(m_manager, SIGNAL(encrypted(QNetworkReply*)), this, SLOT(onEncrypted(QNetworkReply*)));
        disconnect(m_manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(onFinished(QNetworkReply*)));
        disconnect(m_manager, SIGNAL(networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility)), this,
                   SLOT(onNetworkAccessibleChanged()));
        disconnect(m_manager, SIGNAL(proxyAuthenticationRequired(QNetworkProxy,QAuthenticator*)), this,
                   SLOT(onProxyAuthenticationRequired(QNetworkProxy,QAuthenticator*)));
        disconnect(m_manager, SIGNAL(sslErrors(QNetworkReply*,QList<QSslError>)), this,
                   SLOT(onSslErrors(QNetworkReply*,QList<QSslError>)));
    }
    m_manager = manager;
    if (m_manager) {
        connect(m_manager, SIGNAL(authenticationRequired(QNetworkReply*,QAuthenticator*)), this,
                SLOT(onAuthenticationRequired(QNetworkReply*,QAuthenticator*)));
        connect(m_manager, SIGNAL(encrypted(QNetworkReply*)), this, SLOT(onEncrypted(QNetworkReply*)));
        connect(m_manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(onFinished(QNetworkReply*)));
        connect(m_manager, SIGNAL(networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility)), this,
                SLOT(onNetworkAccessibleChanged()));
        connect(m_manager, SIGNAL(proxyAuthenticationRequired(QNetworkProxy,QAuthenticator*)), this,
                SLOT(onProxyAuthenticationRequired(QNetworkProxy,QAuthenticator*)));
        connect(m_manager, SIGNAL(sslErrors(QNetworkReply*,QList<QSslError>)), this,
                SLOT(onSslErrors(QNetworkReply*,QList<QSslError>)));
    }
}

// ---- properties

void NetworkRequest::setUrl(const QUrl &url)
{
    if (!checkReadyState() || url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    // A new URL is what moves a fresh object out of Uninitialized, the idle state in which send()
    // refuses to work. Setting an equal URL after a completed exchange leaves the state at
    // Complete, from which sending is allowed too.
    if (m_readyState != ReadyStateInitialized) {
        m_readyState = ReadyStateInitialized;
        emit readyStateChanged();
    }
}

void NetworkRequest::setMethod(const QString &method)
{
    if (!checkReadyState() || method == m_method)
        return;
    m_method = method.toUpper();
    emit methodChanged();
}

void NetworkRequest::setAsync(bool async)
{
    if (!checkReadyState() || async == m_async)
        return;
    m_async = async;
    emit asyncChanged();
}

void NetworkRequest::setFollowRedirects(bool followRedirects)
{
    if (followRedirects == m_followRedirects)
        return;
    m_followRedirects = followRedirects;
    emit followRedirectsChanged();
}

void NetworkRequest::setIgnoreSslErrors(bool ignoreSslErrors)
{
    if (ignoreSslErrors == m_ignoreSslErrors)
        return;
    m_ignoreSslErrors = ignoreSslErrors;
    emit ignoreSslErrorsChanged();
}

void NetworkRequest::setUploadPrefix(const QString &uploadPrefix)
{
    if (uploadPrefix == m_uploadPrefix)
        return;
    m_uploadPrefix = uploadPrefix;
    emit uploadPrefixChanged();
}

void NetworkRequest::setReadyState(ReadyState readyState)
{
    if (readyState == m_readyState)
        return;
    m_readyState = readyState;
    emit readyStateChanged();
}

void NetworkRequest::setErrorCode(int errorCode)
{
    if (errorCode == m_errorCode)
        return;
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << errorCode;
    m_errorCode = errorCode;
    emit errorCodeChanged();
}

void NetworkRequest::setErrorText(const QString &errorText)
{
    // Masked before the comparison, since m_errorText holds masked text; comparing the raw text
    // would report a change for the same message.
    const QString text = NetworkRedaction::text(errorText);
    if (text == m_errorText)
        return;
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << text;
    m_errorText = text;
    emit errorTextChanged();
}

void NetworkRequest::clearErrorText()
{
    if (m_errorText.isEmpty())
        return;
    m_errorText = QString();
    emit errorTextChanged();
}

void NetworkRequest::setResponseType(const QString &responseType)
{
    if (responseType == m_responseType)
        return;
    m_responseType = responseType;
    emit responseTypeChanged();
}

void NetworkRequest::setResponsePath(const QString &responsePath)
{
    if (responsePath == m_responsePath)
        return;
    // The open save file already has its target, and write errors name the path worked out from
    // this property, so a change now would make the two disagree.
    if (m_responseFile) {
        setErrorText(QStringLiteral("Error: responsePath cannot be set when file is open"));
        return;
    }
    m_responsePath = responsePath;
    emit responsePathChanged();
}

QString NetworkRequest::responseText() const
{
    if (!m_responseTextValid) {
        m_responseText = m_responseBytes.isEmpty() ? QString() : textUpToNul(m_responseBytes);
        m_responseTextValid = true;
    }
    return m_responseText;
}

void NetworkRequest::dropResponseText()
{
    m_responseText = QString();
    m_responseTextValid = false;
}

void NetworkRequest::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void NetworkRequest::setUser(const QString &user)
{
    if (user == m_user)
        return;
    // Qt caches accepted credentials and would reuse them without asking again, so
    // onAuthenticationRequired() might not get to supply the new ones. The cache belongs to the
    // manager, so others who share it lose their cached logins as well.
    if (m_manager)
        m_manager->clearAccessCache();
    m_user = user;
    emit userChanged();
}

void NetworkRequest::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    if (m_manager)
        m_manager->clearAccessCache();
    m_password = password;
    emit passwordChanged();
}

void NetworkRequest::setRealm(const QString &realm)
{
    if (realm == m_realm)
        return;
    if (m_manager)
        m_manager->clearAccessCache();
    m_realm = realm;
    emit realmChanged();
}

void NetworkRequest::setTransferTimeout(int milliseconds)
{
    // Zero turns Qt's transfer timeout off, and negative values are treated as zero. The value is
    // read when a request is built, so a running transfer keeps its old one.
    m_transferTimeout = qMax(0, milliseconds);
}

qint64 NetworkRequest::responseMemoryLimit()
{
    return g_responseMemoryLimit;
}

void NetworkRequest::setResponseMemoryLimit(qint64 bytes)
{
    // The limit is shared by the whole process and takes effect at the next piece of data, also
    // for exchanges already running.
    g_responseMemoryLimit = bytes;
}

// ---- state

void NetworkRequest::reset()
{
    setReadyState(ReadyStateInitialized);
}

// True while no exchange is running. The setters for URL, method and async use it to refuse
// changes during one, leaving an error text as the sign.
bool NetworkRequest::checkReadyState()
{
    if (m_readyState == ReadyStateUninitialized || m_readyState == ReadyStateInitialized
        || m_readyState == ReadyStateComplete)
        return true;
    setErrorText(QStringLiteral("UNEXPECTED"));
    return false;
}

void NetworkRequest::clearResponse()
{
    m_bytesReceived = 0;
    m_bytesExpected = 0;
    setProgress(0);
    m_responseBytes.clear();
    dropResponseText();
    m_response = QVariant();
    emit responseChanged();
    emit responseTextChanged();
}

void NetworkRequest::abort()
{
    m_abortRequested = true;
    abortReplyLater();
}

void NetworkRequest::abortReplyLater()
{
    // Qt emits finished() inside QNetworkReply::abort(), so the reply is aborted from the
    // event loop rather than from whatever handler called us.
    if (m_reply) {
        QTimer::singleShot(0, this, [this]() {
            if (m_abortRequested && m_reply && !m_reply->isFinished())
                m_reply->abort();
        });
    }
}

void NetworkRequest::open(const QString &method, const QUrl &url, bool async)
{
    if (!checkReadyState())
        return;
    setMethod(method);
    setAsync(async);
    setUrl(url);
}

// ---- sending

void NetworkRequest::send(const QVariant &body)
{
    m_requestBody = body;
    emit requestBodyChanged();

    QVariantMap headers;
    const QStringList names = m_headers->keys();
    for (const QString &key : names)
        headers.insert(key, m_headers->value(key));

    const int type = body.userType();
    // Null is tested before the type, so a null string also takes this path and sends an empty
    // body.
    if (!body.isValid() || body.isNull() || type == QMetaType::Nullptr) {
        send(m_method, m_url, QVariant(QByteArray()), headers);
    } else if (type == QMetaType::QString) {
        send(body.toString(), headers);
    } else if (type == qMetaTypeId<QJSValue>()) {
        send(body.value<QJSValue>(), headers);
    } else if (body.canConvert<QVariantMap>()) {
        send(body.toMap(), headers);
    } else {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "TODO";
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "body:" << body.typeName();
    }
}

void NetworkRequest::send(const QString &body, const QVariantMap &headers)
{
    // The text is sent as it stands, without form encoding. It goes out with POST and PUT; the
    // other verbs carry no body.
    send(m_method, m_url, QVariant(body.toUtf8()), headers);
}

// A send starts only from 1 or 4, so that an exchange in flight goes on untouched, and only
// through a manager. A refusal is logged under the caller's signature.
bool NetworkRequest::canSend(const char *caller)
{
    if (m_readyState != ReadyStateInitialized && m_readyState != ReadyStateComplete) {
        qCWarning(FRAMEWORK_NETWORK) << caller << "readyState error";
        setErrorText(QStringLiteral("UNEXPECTED"));
        return false;
    }
    if (!m_manager) {
        qCWarning(FRAMEWORK_NETWORK) << caller << "No network access manager";
        setErrorText(QStringLiteral("UNEXPECTED"));
        return false;
    }
    return true;
}

void NetworkRequest::resetExchange()
{
    // The state is taken before any signal: a handler below that sends again is refused instead
    // of replacing (and releasing) the body this send is about to upload. Sends start from 1 or 4,
    // so the state always changes here.
    m_readyState = ReadyStateSending;
    m_responseHeaders.clear();
    m_status = 0;
    m_statusText = QString();
    m_abortRequested = false;
    m_redirectCount = 0;
    m_failCode = 0;
    m_failText = QString();
    emit responseHeadersChanged();
    emit progressChanged();
    clearResponse();
    setErrorCode(0);
    clearErrorText();
    emit readyStateChanged();
}

void NetworkRequest::newRequest(const QUrl &url)
{
    m_request.reset(new QNetworkRequest(url));
    // Redirects are followed by onFinished, which checks and counts each one.
    m_request->setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_request->setTransferTimeout(m_transferTimeout);
}

// A send that ends before any request goes out.
void NetworkRequest::failSend(const QString &text)
{
    setErrorCode(-1);
    setErrorText(text);
    emit error();
    setReadyState(ReadyStateComplete);
}

void NetworkRequest::send(const QString &method, const QUrl &url, const QVariant &body, const QVariantMap &headers)
{
    if (!canSend(Q_FUNC_INFO))
        return;

    resetExchange();
    newRequest(url);

    QVariantMap allHeaders = headers;
    if (!hasHeader(allHeaders, QStringLiteral("Content-Type")))
        allHeaders.insert(QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
    for (auto it = allHeaders.constBegin(); it != allHeaders.constEnd(); ++it) {
        const QString value = it.value().toString();
        // Qt passes CR LF through, which would let a value add headers of its own.
        if (it.key().isEmpty() || hasControl(it.key()) || hasControl(value)) {
            qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Invalid header" << it.key();
            m_request.reset();
            releaseFormData();
            failSend(QStringLiteral("Invalid header ") + it.key());
            return;
        }
        m_request->setRawHeader(it.key().toUtf8(), value.toUtf8());
    }

    if (m_reply) {
        QNetworkReply *previous = m_reply;
        m_reply = nullptr;
        previous->disconnect(this);
        delete previous;
        closeLocalPut(false);
    }

    const QString verb = method.toUpper();
    QStringList logged;
    for (auto it = allHeaders.constBegin(); it != allHeaders.constEnd(); ++it)
        logged << it.key() + QLatin1String(": ") + NetworkRedaction::headerValue(it.key(), it.value().toString());
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << verb << NetworkRedaction::url(url) << logged;

    QNetworkReply *reply = nullptr;
    if (verb == QLatin1String("POST") || verb == QLatin1String("PUT")) {
        const bool post = verb == QLatin1String("POST");
        QIODevice *device = body.canConvert<QObject *>() ? qobject_cast<QIODevice *>(body.value<QObject *>()) : nullptr;
        if (!device && body.isValid() && !body.isNull() && body.userType() != QMetaType::QByteArray) {
            qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "UNEXPECTED";
            return;
        }
        const QByteArray bytes = device ? QByteArray() : body.toByteArray();
        QNetworkRequest handed = *m_request;
        if (!post && url.isLocalFile()) {
            handed.setUrl(startLocalPut(url, device ? device->size() : bytes.size()));
            if (handed.url().isEmpty()) {
                m_request.reset();
                releaseFormData();
                failSend(QStringLiteral("Cannot write ") + url.toLocalFile());
                return;
            }
        }
        if (device)
            reply = post ? m_manager->post(handed, device) : m_manager->put(handed, device);
        else
            reply = post ? m_manager->post(handed, bytes) : m_manager->put(handed, bytes);
    } else if (verb == QLatin1String("HEAD")) {
        reply = m_manager->head(*m_request);
    } else if (verb == QLatin1String("DELETE")) {
        reply = m_manager->deleteResource(*m_request);
    } else {
        reply = m_manager->get(*m_request);
    }
    startReply(reply);
}

void NetworkRequest::startReply(QNetworkReply *reply)
{
    m_reply = reply;
    // Qt's file backend answers a read-buffer size by reading from the target it opened for
    // writing, which ends an upload to a local file before its body is written.
    const bool localUpload = reply->url().isLocalFile()
        && (reply->operation() == QNetworkAccessManager::PutOperation
            || reply->operation() == QNetworkAccessManager::PostOperation);
    if (!localUpload)
        reply->setReadBufferSize(kReadBufferSize);
    connect(reply, &QNetworkReply::readyRead, this, &NetworkRequest::onReadyRead);
}

// Qt's file handler truncates the file it opens and writes in place, so a failed upload would
// leave the target cut. It is handed a new file beside the target instead, which replaces the
// target at a clean completion (closeLocalPut). What is not a regular file, or cannot be reached,
// goes to the handler as before: devices and FIFOs are written in place, the rest fails there.
// Returns the URL to hand over; empty when the target cannot be written at all.
QUrl NetworkRequest::startLocalPut(const QUrl &url, qint64 size)
{
    const QString target = FileUtility::writtenFile(url.toLocalFile());
    const QByteArray path = QFile::encodeName(target);
    struct stat status {};
    const bool exists = !target.isEmpty() && ::stat(path.constData(), &status) == 0;
    // A file with more than one name is written in place, so that every name sees the new body;
    // so is another user's file, which only its own permissions may let us write, and whose owner
    // a new file would not keep.
    if (target.isEmpty() || (exists && !S_ISREG(status.st_mode)))
        return url;
    if (exists && (status.st_nlink > 1 || status.st_uid != ::geteuid()))
        return putInPlace(url, target, size);

    // Over an old file, the new one is private until it has the old file's mode: a reader that
    // opened it in between could read a body the old mode keeps from it.
    QByteArray file;
    const int handle = FileUtility::createBeside(path, exists ? 0600 : 0666, file);
    if (handle < 0) {
        // No new file beside it (a folder that is not writable, no room in the name for the
        // suffix): the target is written in place, as it was before, or fails with Qt's error.
        return putInPlace(url, target, size);
    }
    // The old file's group too; where it cannot be kept, the file is written in place.
    if (exists && ::fchown(handle, static_cast<uid_t>(-1), status.st_gid) != 0) {
        ::close(handle);
        ::unlink(file.constData());
        return putInPlace(url, target, size);
    }
    if (exists && ::fchmod(handle, status.st_mode & 07777) != 0) {
        ::close(handle);
        ::unlink(file.constData());
        return QUrl();
    }
    m_putUrl = url;
    m_putHandle = handle;
    m_putFile = QFile::decodeName(file);
    m_putTarget = target;
    m_putSize = size;
    return QUrl::fromLocalFile(m_putFile);
}

// Qt's handler writes the regular file itself; its size is still checked at completion.
QUrl NetworkRequest::putInPlace(const QUrl &url, const QString &target, qint64 size)
{
    m_putUrl = url;
    m_putInPlace = true;
    m_putTarget = target;
    m_putSize = size;
    return url;
}

void NetworkRequest::closeLocalPut(bool keep)
{
    if (m_putInPlace) {
        m_putInPlace = false;
        if (keep && QFileInfo(m_putTarget).size() != m_putSize && !m_failCode) {
            m_failCode = -1;
            m_failText = QStringLiteral("Cannot write ") + m_putUrl.toLocalFile();
        }
        return;
    }
    if (m_putFile.isEmpty())
        return;
    const QByteArray file = QFile::encodeName(m_putFile);
    const int handle = m_putHandle;
    m_putFile.clear();
    m_putHandle = -1;
    // Qt's handler ends the upload where the body device ends (a file part that shrank) and
    // reports success, so the size is checked. The body is on disk before it takes the target's
    // name: renamed first, a crash could leave the target empty.
    struct stat status {};
    const bool kept = keep && ::fstat(handle, &status) == 0 && status.st_size == m_putSize && ::fsync(handle) == 0
        && std::rename(file.constData(), QFile::encodeName(m_putTarget).constData()) == 0;
    ::close(handle);
    if (kept)
        return;
    ::unlink(file.constData());
    if (keep && !m_failCode) {
        m_failCode = -1;
        m_failText = QStringLiteral("Cannot write ") + m_putUrl.toLocalFile();
    }
}

// ---- replies

void NetworkRequest::onReadyRead()
{
    handleReadyRead(qobject_cast<QNetworkReply *>(sender()));
}

void NetworkRequest::handleReadyRead(QNetworkReply *reply)
{
    if (!reply)
        return;
    m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_abortRequested) {
        reply->abort();
        return;
    }
    if (m_followRedirects && isRedirectCode(m_status)
        && !reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().isEmpty()) {
        // The body of a redirect that is followed at completion is dropped as it comes: left in
        // the bounded read buffer, it would keep the reply from ever finishing.
        reply->skip(reply->bytesAvailable());
        return;
    }
    if (m_readyState != ReadyStateProcessing) {
        m_statusText = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString() + QLatin1Char(' ')
            + reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        m_responseHeaders.clear();
        const auto pairs = reply->rawHeaderPairs();
        for (const auto &pair : pairs)
            m_responseHeaders.insert(textUpToNul(pair.first), textUpToNul(pair.second));
        emit responseHeadersChanged();
        setReadyState(ReadyStateProcessing);
    }
    m_bytesExpected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    QPointer<QNetworkReply> guard = reply;
    // Moderate pieces: read(n) allocates n bytes up front, and huge pieces slow the copy.
    while (guard && guard == m_reply && reply->bytesAvailable() > 0 && !m_failCode)
        appendResponse(reply->read(kReadChunkSize));
}

QString NetworkRequest::resolvedResponsePath() const
{
    return FileUtility::resolvedPath(m_responsePath, true);
}

void NetworkRequest::failReply(int code, const QString &text)
{
    // The first failure is the one reported. It is stored before the abort because abort() runs
    // onFinished() at once, which reads it. When onFinished() itself is draining the last data,
    // the reply has finished and no abort is needed.
    if (m_failCode)
        return;
    m_failCode = code;
    m_failText = text;
    if (m_reply && !m_reply->isFinished())
        m_reply->abort();
}

// A short write fails the reply: the file is then never committed over the target.
bool NetworkRequest::writeResponseFile(const QByteArray &bytes)
{
    if (m_responseFile->write(bytes) == bytes.size())
        return true;
    failReply(-1, QStringLiteral("Cannot write ") + resolvedResponsePath());
    return false;
}

void NetworkRequest::appendResponse(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    if (!m_responseFile && !m_responsePath.isEmpty()) {
        // The body goes to a file beside the target, which replaces the target only at a
        // clean completion; the old file survives every failure.
        const QString path = resolvedResponsePath();
        auto *file = new QSaveFile(path);
        // Unbuffered: a buffered tail that fails at commit would still commit a cut file.
        if (file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            m_responseFile = file;
            // Pieces held in memory while the file could not be opened go first.
            if (!m_responseBytes.isEmpty()) {
                const QByteArray held = m_responseBytes;
                m_responseBytes.clear();
                dropResponseText();
                if (!writeResponseFile(held))
                    return;
            }
        } else {
            delete file;
            setErrorText(QStringLiteral("Cannot open ") + path);
        }
    }
    if (m_responseFile) {
        if (!writeResponseFile(data))
            return;
    } else {
        if (m_responseBytes.size() + qint64(data.size()) > g_responseMemoryLimit) {
            failReply(-1, QStringLiteral("Response too large; set responsePath"));
            return;
        }
        m_responseBytes.append(data);
        dropResponseText();
    }
    m_bytesReceived += data.size();
    emit responseTextChanged();
    if (m_bytesExpected >= 1)
        setProgress(0.5 + 0.5 * double(m_bytesReceived) / double(m_bytesExpected));
}

bool NetworkRequest::sameOrigin(const QUrl &replyUrl) const
{
    return replyUrl.scheme().compare(m_url.scheme(), Qt::CaseInsensitive) == 0
        && replyUrl.host().compare(m_url.host(), Qt::CaseInsensitive) == 0
        && replyUrl.port(defaultPort(replyUrl.scheme().toLower())) == m_url.port(defaultPort(m_url.scheme().toLower()));
}

void NetworkRequest::followRedirect(QNetworkReply *reply, const QUrl &target)
{
    reply->disconnect(this);
    reply->deleteLater();
    ++m_redirectCount;
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << NetworkRedaction::url(target);
    newRequest(target);
    startReply(m_manager->get(*m_request));
}

void NetworkRequest::onFinished(QNetworkReply *reply)
{
    if (!reply || reply != m_reply)
        return;

    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (m_followRedirects && !m_abortRequested && !m_failCode && isRedirectCode(code) && !location.isEmpty()) {
        // Qt leaves a relative Location relative.
        const QUrl target = reply->url().resolved(location);
        const QString scheme = target.scheme().toLower();
        m_status = code;
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            m_failCode = QNetworkReply::InsecureRedirectError;
            m_failText = QStringLiteral("Insecure redirect");
        } else if (m_redirectCount >= kMaxRedirects) {
            m_failCode = QNetworkReply::TooManyRedirectsError;
            m_failText = QStringLiteral("Too many redirects");
        } else if (m_manager) {
            followRedirect(reply, target);
            return;
        }
        m_statusText = QString::number(code) + QLatin1Char(' ')
            + reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    }

    m_bytesExpected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    setProgress(1.0);
    if (!m_abortRequested && !m_failCode) {
        while (reply->bytesAvailable() > 0 && !m_failCode)
            appendResponse(reply->read(kReadChunkSize));
    }

    int finalCode;
    QString finalText;
    if (m_abortRequested) {
        finalCode = QNetworkReply::OperationCanceledError;
        finalText = QStringLiteral("Operation canceled");
    } else if (m_failCode) {
        finalCode = m_failCode;
        finalText = m_failText;
    } else {
        finalCode = reply->error();
        QString replyText = reply->errorString();
        // Qt names the file it was handed; the caller knows the one asked for.
        if (!m_putFile.isEmpty())
            replyText.replace(reply->url().toString(), m_putUrl.toString());
        finalText = NetworkRedaction::text(replyText, {reply->url(), reply->request().url(), m_url});
        if (finalCode == QNetworkReply::NoError && isCutOff(reply)) {
            finalCode = QNetworkReply::RemoteHostClosedError;
            finalText = QStringLiteral("Connection closed");
        }
    }

    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;
    m_request.reset();
    releaseFormData();

    if (!m_putFile.isEmpty() || m_putInPlace) {
        closeLocalPut(finalCode == 0);
        if (finalCode == 0 && m_failCode) {
            finalCode = m_failCode;
            finalText = m_failText;
        }
    }

    const bool toFile = m_responseFile != nullptr;
    if (toFile) {
        closeResponseFile(finalCode == 0);
        if (finalCode == 0 && m_failCode) {
            finalCode = m_failCode;
            finalText = m_failText;
        }
    }

    setErrorCode(finalCode);
    if (finalCode != 0)
        setErrorText(finalText);
    else
        clearErrorText();

    if (!toFile) {
        m_response = QVariant();
        if (!m_abortRequested && !m_failCode)
            m_response = isTextType(m_responseType) ? QVariant(responseText())
                                                    : decodeResponse(m_responseBytes, m_responseType);
        emit responseChanged();
    }

    if (m_errorCode != 0)
        emit error();
    setReadyState(ReadyStateComplete);
}

// A Content-Encoding header rules the check out because Qt may decompress the body, so the bytes
// counted need not match the declared length. HEAD replies and statuses such as 204 and 304 have
// no body to count.
bool NetworkRequest::isCutOff(QNetworkReply *reply) const
{
    // Qt finishes a reply without error when the server's close is seen while the last bytes are
    // still unread, however short the body. With a plain Content-Length the count tells.
    if (reply->operation() == QNetworkAccessManager::HeadOperation || !reply->hasRawHeader("Content-Length")
        || reply->hasRawHeader("Content-Encoding"))
        return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status == 204 || status == 304)
        return false;
    bool ok = false;
    const qint64 declared = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    // A length that does not parse is ignored. With 1000 bytes declared, 600 received count as cut
    // off; more than declared does not.
    return ok && m_bytesReceived < declared;
}

QVariant NetworkRequest::decodeResponse(const QByteArray &bytes, const QString &responseType)
{
    const QString type = responseType.toLower();
    if (type == QLatin1String("json")) {
        const bool convertNulls = textUpToNul(bytes).contains(QLatin1String("null"), Qt::CaseInsensitive);
        return JsonUtility::toVariant(bytes, convertNulls);
    }
    if (type == QLatin1String("base64"))
        return QString::fromLatin1(bytes.toBase64());
    if (isTextType(type))
        return bytes.isEmpty() ? QString() : textUpToNul(bytes);
    return QVariant();
}

void NetworkRequest::closeResponseFile(bool keep)
{
    if (!m_responseFile)
        return;
    QSaveFile *file = m_responseFile;
    // Cleared first, so a second call does nothing. A failed commit is recorded in m_failCode
    // unless an earlier failure is already there.
    m_responseFile = nullptr;
    if (keep) {
        if (!file->commit() && !m_failCode) {
            m_failCode = -1;
            m_failText = QStringLiteral("Cannot write ") + resolvedResponsePath();
        }
    } else {
        file->cancelWriting();
    }
    delete file;
}

// clear() closes the uploaded files at once, while the device itself is deleted from the event
// loop because a reply on its way out may still point to it. onFinished() therefore queues the
// reply's deletion first.
void NetworkRequest::releaseFormData()
{
    if (!m_formData)
        return;
    NetworkFormData *formData = m_formData;
    m_formData = nullptr;
    formData->disconnect(this);
    formData->clear();
    formData->deleteLater();
}

void NetworkRequest::onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Begin";
    if (!reply || reply != m_reply)
        return;
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
    // Credentials are meant for the host of `url`, not for wherever a redirect led.
    if (!sameOrigin(reply->url()))
        return;
    if (!m_user.isEmpty())
        authenticator->setUser(m_user);
    if (!m_password.isEmpty())
        authenticator->setPassword(m_password);
    if (!m_realm.isEmpty())
        authenticator->setRealm(m_realm);
}

void NetworkRequest::onEncrypted(QNetworkReply *reply)
{
    Q_UNUSED(reply)
}

void NetworkRequest::onNetworkAccessibleChanged()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
}

void NetworkRequest::onProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator)
{
    Q_UNUSED(proxy)
    Q_UNUSED(authenticator)
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
}

void NetworkRequest::onSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    if (!reply || reply != m_reply)
        return;
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << errors;
    QVariantList list;
    for (const QSslError &e : errors)
        list << exportSslError(e);
    if (m_ignoreSslErrors) {
        // Has to happen inside this slot: once it returns without the call, Qt ends the connection
        // and the reply finishes with an error.
        reply->ignoreSslErrors();
        emit sslErrorsIgnored(list);
    } else {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << list.size() << "errors";
        emit sslErrors(list);
    }
}

void NetworkRequest::onFormDataProgress(qreal progress)
{
    setProgress(0.5 * progress);
    if (m_abortRequested && m_formData) {
        m_formData->setAborted(true);
        abortReplyLater();
    }
}

// ---- bodies

void NetworkRequest::send(const QJSValue &body, const QVariantMap &headers)
{
    if (!body.isObject()) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "UNEXPECTED";
        return;
    }
    // Copies the object's own properties, not inherited ones, into a map that then takes the same
    // path as a map passed in directly.
    QVariantMap map;
    QJSValueIterator it(body);
    while (it.hasNext()) {
        it.next();
        map.insert(it.name(), it.value().toVariant());
    }
    send(map, headers);
}

void NetworkRequest::send(const QVariantMap &body, const QVariantMap &headers)
{
    QUrlQuery formQuery;
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        const QString text = it.value().toString();
        // A single value with the upload prefix turns the whole body into a multipart form, which
        // sendFormData() builds anew from the map.
        if (!m_uploadPrefix.isEmpty() && text.startsWith(m_uploadPrefix)) {
            sendFormData(body, headers);
            return;
        }
        formQuery.addQueryItem(formEscaped(it.key()), formEscaped(text));
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << it.key() << NetworkRedaction::formValue(it.key(), text);
    }

    // The url's own items keep the encoding they have; the map's entries follow them.
    const QString ownQuery = m_url.query(QUrl::FullyEncoded);
    // For a URL ending in ?a=1 and a map with b set to 2, a GET asks for ?a=1&b=2. A POST sends
    // a=1&b=2 as its body and its URL keeps ?a=1.
    auto joined = [&ownQuery](const QString &form) {
        if (ownQuery.isEmpty())
            return form;
        if (form.isEmpty())
            return ownQuery;
        return ownQuery + QLatin1Char('&') + form;
    };

    const QString verb = m_method.toUpper();
    if (verb == QLatin1String("POST") || verb == QLatin1String("PUT")) {
        send(verb, m_url, QVariant(joined(formQuery.query()).toUtf8()), headers);
        return;
    }
    QUrl target = m_url;
    // An empty text, unlike an empty QUrlQuery, keeps the "?".
    QString query = joined(formQuery.query(QUrl::FullyEncoded));
    if (query.isNull())
        query = QString::fromLatin1("");
    // The text is already percent-encoded, and strict mode keeps it from being corrected a second
    // time.
    target.setQuery(query, QUrl::StrictMode);
    const QString sendVerb = (verb == QLatin1String("DELETE") || verb == QLatin1String("HEAD")) ? verb
                                                                                              : QStringLiteral("GET");
    send(sendVerb, target, QVariant(QByteArray()), headers);
}

void NetworkRequest::sendFormData(const QVariantMap &body, const QVariantMap &headers)
{
    // Refused before the old form data is released: a body still being uploaded stays whole.
    if (!canSend(Q_FUNC_INFO))
        return;

    releaseFormData();
    m_formData = new NetworkFormData(this);
    connect(m_formData, &NetworkFormData::readProgress, this, &NetworkRequest::onFormDataProgress);
    QString failedPath;
    if (!m_formData->appendForm(body, m_uploadPrefix, &NetworkRedaction::formValue, &failedPath)) {
        releaseFormData();
        resetExchange();
        failSend(QStringLiteral("Cannot open %1").arg(failedPath));
        return;
    }

    QVariantMap allHeaders = headers;
    // Header names ignore case: a caller's "content-type" would otherwise replace this one.
    for (auto it = allHeaders.begin(); it != allHeaders.end();) {
        if (it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
            it = allHeaders.erase(it);
        else
            ++it;
    }
    allHeaders.insert(QStringLiteral("Content-Type"), m_formData->contentType());
    const QString verb = m_method.compare(QLatin1String("PUT"), Qt::CaseInsensitive) == 0 ? QStringLiteral("PUT")
                                                                                         : QStringLiteral("POST");
    send(verb, m_url, QVariant::fromValue<QObject *>(m_formData), allHeaders);
}

QString NetworkRequest::encodeRestValue(const QVariant &value)
{
    return NetworkFormData::encodeRestValue(value);
}

QString NetworkRequest::encodeRestValue(const QVariantList &value)
{
    return NetworkFormData::encodeRestValue(value);
}

QString NetworkRequest::encodeRestValue(const QStringList &value)
{
    return NetworkFormData::encodeRestValue(value);
}

QString NetworkRequest::encodeRestValue(bool value)
{
    return NetworkFormData::encodeRestValue(value);
}

QString NetworkRequest::defaultContentType(const QString &suffix)
{
    return NetworkFormData::defaultContentType(suffix);
}
