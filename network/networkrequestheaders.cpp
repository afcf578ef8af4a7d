/*
 * Keeps referer and user agent as entries of the inherited map, so the typed properties and freely
 * named headers share one store. A setter compares, inserts and emits valueChanged, which returns
 * through the constructor's connection to raise the property's own signal.
 */
#include "networkrequestheaders.h"

static const QString kReferer = QStringLiteral("Referer");
static const QString kUserAgent = QStringLiteral("User-Agent");

NetworkRequestHeaders::NetworkRequestHeaders(QObject *parent)
    : PropertySet(this, parent)
{
    connect(this, &QQmlPropertyMap::valueChanged, this, &NetworkRequestHeaders::onValueChanged);
}

QString NetworkRequestHeaders::referer() const
{
    return value(kReferer).toString();
}

void NetworkRequestHeaders::setReferer(const QString &referer)
{
    setHeader(kReferer, referer);
}

QString NetworkRequestHeaders::userAgent() const
{
    return value(kUserAgent).toString();
}

void NetworkRequestHeaders::setUserAgent(const QString &userAgent)
{
    setHeader(kUserAgent, userAgent);
}

void NetworkRequestHeaders::setHeader(const QString &key, const QString &text)
{
    if (QQmlPropertyMap::value(key) == QVariant(text))
        return;
    insert(key, text);
    // insert() does not emit valueChanged for writes from C++; without this line, bindings on
    // referer and userAgent would not update.
    emit valueChanged(key, text);
}

void NetworkRequestHeaders::classBegin()
{
    PropertySet::classBegin();
}

void NetworkRequestHeaders::componentComplete()
{
    PropertySet::componentComplete();
}

// Keys match in any letter case: a change of "user-agent" also raises userAgentChanged.
void NetworkRequestHeaders::onValueChanged(const QString &key, const QVariant &value)
{
    Q_UNUSED(value)
    if (key.compare(kReferer, Qt::CaseInsensitive) == 0)
        emit refererChanged();
    else if (key.compare(kUserAgent, Qt::CaseInsensitive) == 0)
        emit userAgentChanged();
}
