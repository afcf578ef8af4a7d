/*
 * Flattens Qt's certificate and error objects into nested maps and lists that QML can read as
 * plain script values. An error map contains the map of its certificate, which in turn holds one
 * map for the subject and one for the issuer.
 */
#include "sslexport.h"

#include <QMap>

// Wraps each string in its own QVariant; order and duplicates are kept, and an empty list stays
// empty.
QVariantList exportStringList(const QStringList &list)
{
    QVariantList result;
    result.reserve(list.size());
    for (const QString &s : list)
        result << s;
    return result;
}

QVariantMap exportSslCertificate(const QSslCertificate &certificate)
{
    QVariantMap map;
    map.insert(QStringLiteral("effectiveDate"), certificate.effectiveDate());
    map.insert(QStringLiteral("expiryDate"), certificate.expiryDate());
    map.insert(QStringLiteral("isBlacklisted"), certificate.isBlacklisted());
    map.insert(QStringLiteral("isNull"), certificate.isNull());
    map.insert(QStringLiteral("isSelfSigned"), certificate.isSelfSigned());
    map.insert(QStringLiteral("text"), certificate.toText());

    // One table drives both subject and issuer, so the two maps have the same nine keys. A name
    // part the certificate lacks still gets its key, with an empty list.
    const QMap<QString, QSslCertificate::SubjectInfo> attributes = {
        {QStringLiteral("O"), QSslCertificate::Organization},
        {QStringLiteral("CN"), QSslCertificate::CommonName},
        {QStringLiteral("L"), QSslCertificate::LocalityName},
        {QStringLiteral("OU"), QSslCertificate::OrganizationalUnitName},
        {QStringLiteral("C"), QSslCertificate::CountryName},
        {QStringLiteral("ST"), QSslCertificate::StateOrProvinceName},
        {QStringLiteral("DQ"), QSslCertificate::DistinguishedNameQualifier},
        {QStringLiteral("SN"), QSslCertificate::SerialNumber},
        {QStringLiteral("EM"), QSslCertificate::EmailAddress},
    };
    QVariantMap subject;
    QVariantMap issuer;
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        // The value is a list even for a single entry, because a certificate may repeat an
        // attribute, for instance several OU parts.
        subject.insert(it.key(), exportStringList(certificate.subjectInfo(it.value())));
        issuer.insert(it.key(), exportStringList(certificate.issuerInfo(it.value())));
    }
    map.insert(QStringLiteral("subject"), subject);
    map.insert(QStringLiteral("issuer"), issuer);
    return map;
}

QVariantMap exportSslError(const QSslError &error)
{
    QVariantMap map;
    map.insert(QStringLiteral("certificate"), exportSslCertificate(error.certificate()));
    // Stored as a plain number, so QML can compare it without knowing the enum type.
    map.insert(QStringLiteral("error"), int(error.error()));
    map.insert(QStringLiteral("errorString"), error.errorString());
    return map;
}
