/*
 * Wraps one QUrl and offers its parts as separately readable and writable values. Getters compute
 * their result from m_url on each call; most setters compare the new value with what the getter
 * returns, change m_url in place and emit urlChanged() only on a difference. The query can also be
 * read and written as a map, split and joined with two configurable delimiters.
 * setQueryParameters(), fromUserInput() and fromString() skip the comparison and emit each time.
 */
#include "urlinfo.h"

#include "loggingcategories.h"

#include <QUrlQuery>

UrlInfo::UrlInfo(QObject *parent)
    : QObject(parent)
{
}

UrlInfo::UrlInfo(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
}

void UrlInfo::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

QString UrlInfo::scheme() const
{
    return m_url.scheme();
}

void UrlInfo::setScheme(const QString &scheme)
{
    if (scheme == m_url.scheme())
        return;
    m_url.setScheme(scheme);
    emit urlChanged();
}

QString UrlInfo::host() const
{
    return m_url.host(QUrl::FullyDecoded);
}

void UrlInfo::setHost(const QString &host)
{
    if (host == m_url.host(QUrl::FullyDecoded))
        return;
    m_url.setHost(host, QUrl::DecodedMode);
    emit urlChanged();
}

QString UrlInfo::topLevelDomain() const
{
    // Deprecated in Qt 5.15 without a replacement in QUrl.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return m_url.topLevelDomain(QUrl::FullyDecoded);
    QT_WARNING_POP
}

QString UrlInfo::userName() const
{
    return m_url.userName(QUrl::FullyDecoded);
}

void UrlInfo::setUserName(const QString &userName)
{
    if (userName == m_url.userName(QUrl::FullyDecoded))
        return;
    m_url.setUserName(userName, QUrl::DecodedMode);
    emit urlChanged();
}

QString UrlInfo::password() const
{
    return m_url.password(QUrl::FullyDecoded);
}

void UrlInfo::setPassword(const QString &password)
{
    if (password == m_url.password(QUrl::FullyDecoded))
        return;
    m_url.setPassword(password, QUrl::DecodedMode);
    emit urlChanged();
}

QString UrlInfo::userInfo() const
{
    return m_url.userInfo();
}

// User name and password are joined by ":" here, so the text stays in encoded form; QUrl does not
// accept DecodedMode for this part.
void UrlInfo::setUserInfo(const QString &userInfo)
{
    if (userInfo == m_url.userInfo())
        return;
    m_url.setUserInfo(userInfo, QUrl::TolerantMode);
    emit urlChanged();
}

QString UrlInfo::authority() const
{
    return m_url.authority();
}

// Replaces user info, host and port together: setting "example.org" also drops a port of 8080.
void UrlInfo::setAuthority(const QString &authority)
{
    if (authority == m_url.authority())
        return;
    m_url.setAuthority(authority, QUrl::TolerantMode);
    emit urlChanged();
}

QString UrlInfo::path() const
{
    return m_url.path(QUrl::FullyDecoded);
}

// The text is taken literally, in the same decoded form path() returns. Setting "/a b" is stored
// as "/a%20b", while setting "/a%20b" means a real percent sign and is stored as "/a%2520b".
void UrlInfo::setPath(const QString &path)
{
    if (path == m_url.path(QUrl::FullyDecoded))
        return;
    m_url.setPath(path, QUrl::DecodedMode);
    emit urlChanged();
}

QString UrlInfo::fileName() const
{
    return m_url.fileName(QUrl::FullyDecoded);
}

bool UrlInfo::hasFragment() const
{
    return m_url.hasFragment();
}

QString UrlInfo::fragment() const
{
    return m_url.fragment();
}

void UrlInfo::setFragment(const QString &fragment)
{
    if (fragment == m_url.fragment())
        return;
    m_url.setFragment(fragment, QUrl::TolerantMode);
    emit urlChanged();
}

// -1 means that the URL names no port; the default port of the scheme is not filled in.
int UrlInfo::port() const
{
    return m_url.port(-1);
}

// A port outside -1 to 65535, such as 70000, makes the URL invalid and leaves port() at -1; the
// signal is still emitted.
void UrlInfo::setPort(int port)
{
    if (port == m_url.port(-1))
        return;
    m_url.setPort(port);
    emit urlChanged();
}

bool UrlInfo::isEmpty() const
{
    return m_url.isEmpty();
}

bool UrlInfo::isValid() const
{
    return m_url.isValid();
}

bool UrlInfo::isLocalFile() const
{
    return m_url.isLocalFile();
}

QString UrlInfo::localFile() const
{
    return m_url.toLocalFile();
}

// Replaces the whole URL, not just its path. An empty path on an http URL changes nothing, because
// toLocalFile() is empty there too.
void UrlInfo::setLocalFile(const QString &localFile)
{
    if (localFile == m_url.toLocalFile())
        return;
    m_url = QUrl::fromLocalFile(localFile);
    emit urlChanged();
}

// Also true for a lone "?" at the end, where query() is empty.
bool UrlInfo::hasQuery() const
{
    return m_url.hasQuery();
}

QString UrlInfo::query() const
{
    return m_url.query();
}

void UrlInfo::setQuery(const QString &query)
{
    if (query == m_url.query())
        return;
    m_url.setQuery(query, QUrl::TolerantMode);
    emit urlChanged();
}

QVariantMap UrlInfo::queryParameters() const
{
    QVariantMap parameters;
    if (!m_url.hasQuery())
        return parameters;
    QUrlQuery urlQuery;
    urlQuery.setQueryDelimiters(m_queryValueDelimiter, m_queryPairDelimiter);
    urlQuery.setQuery(m_url.query());
    const auto items = urlQuery.queryItems();
    // A repeated key keeps its last value: "a=1&a=2&b=3" gives a=2 and b=3.
    for (const auto &item : items)
        parameters.insert(item.first, item.second);
    return parameters;
}

void UrlInfo::setQueryParameters(const QVariantMap &parameters)
{
    QUrlQuery urlQuery;
    urlQuery.setQueryDelimiters(m_queryValueDelimiter, m_queryPairDelimiter);
    // The map is sorted by key, so the query comes out in key order, whatever order it had before.
    // An empty map removes the query together with its "?".
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        urlQuery.addQueryItem(it.key(), it.value().toString());
    m_url.setQuery(urlQuery);
    emit urlChanged();
}

QString UrlInfo::queryPairDelimiter() const
{
    return QString(m_queryPairDelimiter);
}

// Only the first character counts. The stored URL is not rewritten: "a=1;b=2" reads as one pair
// until ";" is set, and as two afterwards. Swapping the two delimiters needs a third character in
// between, since they may not be equal even briefly.
void UrlInfo::setQueryPairDelimiter(const QString &delimiter)
{
    const QChar c = delimiterChar(delimiter, QLatin1Char('&'));
    // A reset can be refused too: while the value delimiter is "&", an empty text asks for "&"
    // here and is rejected.
    if (!isValidDelimiter(c, m_queryValueDelimiter)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid delimiter:" << delimiter;
        return;
    }
    if (c == m_queryPairDelimiter && !isDefaultRequest(delimiter))
        return;
    m_queryPairDelimiter = c;
    emit urlChanged();
}

QString UrlInfo::queryValueDelimiter() const
{
    return QString(m_queryValueDelimiter);
}

void UrlInfo::setQueryValueDelimiter(const QString &delimiter)
{
    const QChar c = delimiterChar(delimiter, QLatin1Char('='));
    if (!isValidDelimiter(c, m_queryPairDelimiter)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid delimiter:" << delimiter;
        return;
    }
    if (c == m_queryValueDelimiter && !isDefaultRequest(delimiter))
        return;
    m_queryValueDelimiter = c;
    emit urlChanged();
}

// An empty text or a leading zero character asks for the default; that always emits.
bool UrlInfo::isDefaultRequest(const QString &text)
{
    return text.isEmpty() || text.at(0).isNull();
}

QChar UrlInfo::delimiterChar(const QString &text, QChar defaultDelimiter)
{
    return isDefaultRequest(text) ? defaultDelimiter : text.at(0);
}

// A delimiter equal to the other one, or "%", would make the query read back differently.
bool UrlInfo::isValidDelimiter(QChar delimiter, QChar otherDelimiter)
{
    return delimiter != otherDelimiter && delimiter != QLatin1Char('%');
}

bool UrlInfo::isParentOf(const QUrl &url) const
{
    return m_url.isParentOf(url);
}

// m_url is replaced before validity is known, so the former URL is gone even when the result is
// false.
bool UrlInfo::fromUserInput(const QString &userInput, const QString &workingDirectory)
{
    if (workingDirectory.isEmpty())
        m_url = QUrl::fromUserInput(userInput);
    else
        m_url = QUrl::fromUserInput(userInput, workingDirectory);
    emit urlChanged();
    return m_url.isValid();
}

bool UrlInfo::fromString(const QString &string)
{
    m_url = QUrl(string, QUrl::TolerantMode);
    emit urlChanged();
    return m_url.isValid();
}
