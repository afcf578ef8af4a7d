/*
 * Declares a QObject whose properties are all views of one stored URL, so writing one part can
 * change what several others return. A single signal serves them all, and a binding to any part is
 * evaluated again after a change to any other. The delimiters are the only state besides the URL;
 * they affect how the query is turned into a map and back, not the URL itself.
 */
#ifndef URLINFO_H
#define URLINFO_H

#include <QObject>
#include <QUrl>
#include <QVariantMap>

// A URL that QML can take apart and put together, component by component.
class UrlInfo : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString scheme READ scheme WRITE setScheme NOTIFY urlChanged)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY urlChanged)
    Q_PROPERTY(QString topLevelDomain READ topLevelDomain NOTIFY urlChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY urlChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY urlChanged)
    Q_PROPERTY(QString userInfo READ userInfo WRITE setUserInfo NOTIFY urlChanged)
    Q_PROPERTY(QString authority READ authority WRITE setAuthority NOTIFY urlChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY urlChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY urlChanged)
    Q_PROPERTY(bool hasFragment READ hasFragment NOTIFY urlChanged)
    Q_PROPERTY(QString fragment READ fragment WRITE setFragment NOTIFY urlChanged)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY urlChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY urlChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY urlChanged)
    Q_PROPERTY(bool isLocalFile READ isLocalFile NOTIFY urlChanged)
    Q_PROPERTY(QString localFile READ localFile WRITE setLocalFile NOTIFY urlChanged)
    Q_PROPERTY(bool hasQuery READ hasQuery NOTIFY urlChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY urlChanged)
    Q_PROPERTY(QVariantMap queryParameters READ queryParameters WRITE setQueryParameters NOTIFY urlChanged)
    Q_PROPERTY(QString queryPairDelimiter READ queryPairDelimiter WRITE setQueryPairDelimiter NOTIFY urlChanged)
    Q_PROPERTY(QString queryValueDelimiter READ queryValueDelimiter WRITE setQueryValueDelimiter NOTIFY urlChanged)

public:
    explicit UrlInfo(QObject *parent = nullptr);
    explicit UrlInfo(const QUrl &url, QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString scheme() const;
    void setScheme(const QString &scheme);
    QString host() const;
    void setHost(const QString &host);
    QString topLevelDomain() const;
    QString userName() const;
    void setUserName(const QString &userName);
    QString password() const;
    void setPassword(const QString &password);
    QString userInfo() const;
    void setUserInfo(const QString &userInfo);
    QString authority() const;
    void setAuthority(const QString &authority);
    QString path() const;
    void setPath(const QString &path);
    QString fileName() const;
    bool hasFragment() const;
    QString fragment() const;
    void setFragment(const QString &fragment);
    int port() const;
    void setPort(int port);
    bool isEmpty() const;
    bool isValid() const;
    bool isLocalFile() const;
    QString localFile() const;
    void setLocalFile(const QString &localFile);
    bool hasQuery() const;
    QString query() const;
    void setQuery(const QString &query);
    // The map holds one value per key, so reading a query with repeated keys and writing it back
    // does not keep the repeats.
    QVariantMap queryParameters() const;
    void setQueryParameters(const QVariantMap &parameters);
    QString queryPairDelimiter() const;
    void setQueryPairDelimiter(const QString &delimiter);
    QString queryValueDelimiter() const;
    void setQueryValueDelimiter(const QString &delimiter);

    Q_INVOKABLE bool isParentOf(const QUrl &url) const;
    // Accepts loose input, for example "example.org" without a scheme. With a working directory, a
    // relative name can also resolve to an existing file there.
    Q_INVOKABLE bool fromUserInput(const QString &userInput, const QString &workingDirectory = QString());
    Q_INVOKABLE bool fromString(const QString &string);

signals:
    // Also emitted when a delimiter changes, since queryParameters may then read differently
    // although the URL is the same.
    void urlChanged();

private:
    static bool isDefaultRequest(const QString &text);
    static QChar delimiterChar(const QString &text, QChar defaultDelimiter);
    static bool isValidDelimiter(QChar delimiter, QChar otherDelimiter);

    // The parts are not cached anywhere else, so a new setter has only this member to update
    // before it emits.
    QUrl m_url;
    // This and the value delimiter must differ, and neither may be "%". The defaults meet that
    // rule and the setters check it before storing, so code that assigns them directly has to keep
    // it as well.
    QChar m_queryPairDelimiter = QLatin1Char('&');
    QChar m_queryValueDelimiter = QLatin1Char('=');
};

#endif
