#include "networkredaction.h"

#include <QRegularExpression>
#include <QUrlQuery>

const QString &NetworkRedaction::mask()
{
    static const QString stars = QStringLiteral("***");
    return stars;
}

bool NetworkRedaction::isSecretName(const QString &name)
{
    const QString lower = name.toLower();
    return lower.contains(QLatin1String("token")) || lower.contains(QLatin1String("passw"))
        || lower.contains(QLatin1String("pwd")) || lower.contains(QLatin1String("secret"))
        || lower.endsWith(QLatin1String("key"));
}

bool NetworkRedaction::isSecretHeader(const QString &name)
{
    static const QStringList names = {QStringLiteral("authorization"), QStringLiteral("proxy-authorization"),
                                      QStringLiteral("cookie"), QStringLiteral("set-cookie")};
    const QString trimmed = name.trimmed();
    return names.contains(trimmed.toLower()) || isSecretName(trimmed);
}

namespace {

// Signed URLs carry their signature as a query item: "sig", "signature", "X-Amz-Signature".
bool isSignatureName(const QString &name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("sig") || lower.endsWith(QLatin1String("signature"));
}

// A token handed back in the fragment (an implicit sign-in's redirect).
bool hasTokenFragment(const QUrl &url)
{
    const QString fragment = url.fragment(QUrl::FullyDecoded).toLower();
    return fragment.contains(QLatin1String("access_token=")) || fragment.contains(QLatin1String("id_token="));
}

} // namespace

QString NetworkRedaction::url(const QUrl &url)
{
    QUrl masked = url;
    if (!masked.userInfo().isEmpty()) {
        masked.setUserName(mask());
        masked.setPassword(QString());
    }
    if (masked.hasQuery()) {
        QString query;
        const QStringList items = masked.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        for (const QString &item : items) {
            if (!query.isEmpty())
                query += QLatin1Char('&');
            const int eq = item.indexOf(QLatin1Char('='));
            const QString name = QUrl::fromPercentEncoding(item.left(eq < 0 ? item.size() : eq).toUtf8());
            if (eq >= 0 && (isSecretName(name) || isSignatureName(name)))
                query += item.left(eq + 1) + mask();
            else
                query += item;
        }
        masked.setQuery(query, QUrl::StrictMode);
    }
    if (hasTokenFragment(masked))
        masked.setFragment(mask());
    return masked.toString();
}

namespace {

QString maskedUrlsIn(const QString &text)
{
    static const QRegularExpression urlPattern(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://[^\\s\"'<>]+"));
    QString result;
    int last = 0;
    auto it = urlPattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += text.midRef(last, m.capturedStart() - last);
        result += NetworkRedaction::url(QUrl(m.captured(), QUrl::TolerantMode));
        last = m.capturedEnd();
    }
    result += text.midRef(last);
    return result;
}

} // namespace

QString NetworkRedaction::text(const QString &text, const QList<QUrl> &knownUrls)
{
    // Qt prints a URL pretty-decoded: spaces and quotes of a password or query value show as
    // they are, so such a URL is only found whole by looking for its printed forms.
    QList<QPair<QString, QString>> forms;
    for (const QUrl &known : knownUrls) {
        if (known.isEmpty())
            continue;
        const QString masked = url(known);
        for (const QString &form : {known.toString(), known.toString(QUrl::FullyEncoded), known.toDisplayString()}) {
            if (!form.isEmpty())
                forms.append({form, masked});
        }
    }
    QString result;
    int last = 0;
    while (true) {
        int found = -1;
        int length = 0;
        QString masked;
        for (const auto &form : qAsConst(forms)) {
            const int at = text.indexOf(form.first, last);
            if (at >= 0 && (found < 0 || at < found || (at == found && form.first.size() > length))) {
                found = at;
                length = form.first.size();
                masked = form.second;
            }
        }
        if (found < 0)
            break;
        result += maskedUrlsIn(text.mid(last, found - last)) + masked;
        last = found + length;
    }
    return result + maskedUrlsIn(text.mid(last));
}

QString NetworkRedaction::headerValue(const QString &name, const QString &value)
{
    return isSecretHeader(name) ? mask() : value;
}

QString NetworkRedaction::formValue(const QString &name, const QString &value)
{
    return isSecretName(name) ? mask() : value;
}
