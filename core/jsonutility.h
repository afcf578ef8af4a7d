#ifndef JSONUTILITY_H
#define JSONUTILITY_H

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// JSON text to variants and back. A JSON null is an invalid variant (undefined in QML); with
// convertNulls, nulls inside objects become a null void* variant (null in QML), while nulls
// directly inside arrays, and everything inside an array nested directly in an array, stay invalid.
class JsonUtility
{
public:
    JsonUtility() = delete;

    static QVariant toVariant(const QByteArray &bytes, bool convertNulls);
    static QVariant toVariant(const QString &text);
    static QVariantMap toVariantMap(const QByteArray &bytes, bool convertNulls);
    static QVariantMap toVariantMap(const QString &text);

    // Whether a parsed value is a number (whole numbers arrive as qlonglong, others as double).
    static bool isNumber(const QVariant &value);

    static void convertNullValues(QVariantMap &map);
    static void convertNullValues(QVariantList &list);

    static QByteArray toBytes(const QVariantMap &map);
    static QString toString(const QVariantMap &map);
    static QByteArray toFormattedBytes(const QVariantMap &map);
    static QString toFormattedString(const QVariantMap &map);

    static bool writeFile(const QString &path, const QVariantMap &map);
    static QVariantMap readFile(const QString &path);
};

#endif
