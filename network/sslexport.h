#ifndef SSLEXPORT_H
#define SSLEXPORT_H

#include <QSslCertificate>
#include <QSslError>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// TLS objects as JSON-like values for QML.
QVariantList exportStringList(const QStringList &list);
QVariantMap exportSslCertificate(const QSslCertificate &certificate);
QVariantMap exportSslError(const QSslError &error);

#endif
