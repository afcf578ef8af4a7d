/*
 * Puts typed, bindable properties over two keys of a property map. The spellings referer and
 * referrer share one getter, setter and signal, so writing either updates bindings on both.
 */
#ifndef NETWORKREQUESTHEADERS_H
#define NETWORKREQUESTHEADERS_H

#include "propertyset.h"

// The request headers of a NetworkRequest: every key becomes a raw request header.
class NetworkRequestHeaders : public PropertySet
{
    Q_OBJECT

    Q_PROPERTY(QString referer READ referer WRITE setReferer NOTIFY refererChanged)
    Q_PROPERTY(QString referrer READ referer WRITE setReferer NOTIFY refererChanged)
    Q_PROPERTY(QString userAgent READ userAgent WRITE setUserAgent NOTIFY userAgentChanged)

public:
    explicit NetworkRequestHeaders(QObject *parent = nullptr);

    QString referer() const;
    void setReferer(const QString &referer);
    QString userAgent() const;
    void setUserAgent(const QString &userAgent);

    void classBegin() override;
    void componentComplete() override;

signals:
    void refererChanged();
    void userAgentChanged();

private slots:
    void onValueChanged(const QString &key, const QVariant &value);

private:
    // Does nothing when the map already holds an equal value, so a binding that reassigns the same
    // text does not notify again.
    void setHeader(const QString &key, const QString &text);
};

#endif
