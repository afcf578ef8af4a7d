/*
 * Turns the end of a transfer into a single signal. Once the state is complete, the checks go from
 * the outside in: HTTP status, transfer error, then for the json type the parse and the portal's
 * own error object. The first that fails emits error() and returns, so completed() means that all
 * of them passed.
 */
#include "portalrequest.h"

#include "loggingcategories.h"
#include "ombrixerror.h"

#include <QJsonDocument>
#include <QJsonParseError>

PortalRequest::PortalRequest(QObject *parent)
    : NetworkRequest(parent)
{
    // Form values from the portal's callers are text, never names of files to upload.
    setUploadPrefix(QString());
    // A direct connection runs the slot inside the signal, while status and response still belong
    // to this transfer.
    connect(this, &NetworkRequest::readyStateChanged, this, &PortalRequest::onReadyStateChanged,
            Qt::DirectConnection);
}

PortalRequest::~PortalRequest() = default;

void PortalRequest::fail(int code, const QString &message)
{
    // The receivers copy what they need during the signal; the object goes afterwards.
    auto *failure = new OmbrixError(code, message, QString());
    emit error(failure);
    failure->deleteLater();
}

void PortalRequest::onReadyStateChanged()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << static_cast<int>(readyState());
    if (readyState() != ReadyStateComplete)
        return;

    // A transfer that failed before any status (0) reports Qt's error instead.
    if (status() != 200) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "statusCode" << status() << statusText();
        // Without a Qt error code the result is -1, so this branch does not report code 0.
        if (status() != 0)
            fail(status(), statusText());
        else
            fail(errorCode() != 0 ? errorCode() : -1, errorText());
        return;
    }
    // A 200 whose body was cut off.
    if (errorCode() != 0) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "errorCode" << errorCode() << errorText();
        fail(errorCode(), errorText());
        return;
    }

    if (responseType().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0) {
        emit completed();
        return;
    }

    // Parsed only to detect malformed text; the map comes from response().
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(responseText().toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Invalid JSON reply" << parseError.errorString();
        fail(-1, QStringLiteral("Invalid JSON reply"));
        return;
    }

    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << response() << responseText();
    // Valid JSON that is not an object completes with an empty map.
    const QVariantMap map = response().type() == QVariant::Map ? response().toMap() : QVariantMap();
    if (map.contains(QStringLiteral("error"))) {
        qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "error" << map;
        fail(0, map.value(QStringLiteral("error")).toMap().value(QStringLiteral("message")).toString());
        return;
    }
    emit completed(map);
}
