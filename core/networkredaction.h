#ifndef NETWORKREDACTION_H
#define NETWORKREDACTION_H

#include <QString>
#include <QUrl>
#include <QVariant>

// Masks secrets in what the network classes log or report: URL user info, secret-looking
// query items and form fields, URL signatures, tokens in a URL's fragment, and credential headers.
class NetworkRedaction
{
public:
    NetworkRedaction() = delete;

    static const QString &mask();
    // A field or query-item name that holds a secret: contains token, passw, pwd or secret,
    // or ends in key, ignoring case.
    static bool isSecretName(const QString &name);
    // Authorization, Proxy-Authorization, Cookie, Set-Cookie, and any name isSecretName takes.
    static bool isSecretHeader(const QString &name);
    // User info, the values of secret or signature query items ("sig", names ending in
    // "signature"), and a fragment holding "access_token=" or "id_token=" are masked.
    static QString url(const QUrl &url);
    // Every URL inside a text (such as Qt's error strings) is masked. The URLs the text is known
    // to print are found whole, also where a space or quote in their user info or query would cut
    // the search for URLs short.
    static QString text(const QString &text, const QList<QUrl> &knownUrls = QList<QUrl>());
    static QString headerValue(const QString &name, const QString &value);
    static QString formValue(const QString &name, const QString &value);
};

#endif
