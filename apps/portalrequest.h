#ifndef PORTALREQUEST_H
#define PORTALREQUEST_H

#include "networkrequest.h"

class OmbrixError;

// A request to the content portal that ends in exactly one signal: completed (with the reply's
// JSON object, or without arguments for other response types) or error.
class PortalRequest : public NetworkRequest
{
    Q_OBJECT

public:
    explicit PortalRequest(QObject *parent = nullptr);
    ~PortalRequest() override;

signals:
    void completed(const QVariantMap &response);
    void completed();
    void error(OmbrixError *error);

private slots:
    void onReadyStateChanged();

private:
    void fail(int code, const QString &message);
};

#endif
