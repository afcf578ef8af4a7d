#ifndef ENUMUTILITY_H
#define ENUMUTILITY_H

#include <QMetaEnum>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>

// Enum values of meta-objects by enum name and by key name or number, so that QML and JSON
// values may be given either way. Failures give the default value or null plus a critical line.
class EnumUtility
{
public:
    EnumUtility() = delete;

    static QMetaEnum enumerator(const QMetaObject &metaObject, const char *enumName);
    static QMetaEnum enumerator(const QObject *object, const char *enumName);

    static int enumValue(const QMetaEnum &metaEnum, const QString &key, int defaultValue);
    static int enumValue(const QMetaEnum &metaEnum, const QVariant &value, int defaultValue);
    static int enumValue(const QMetaObject &metaObject, const char *enumName, const QString &key, int defaultValue);
    static int enumValue(const QMetaObject &metaObject, const char *enumName, const QVariant &value, int defaultValue);
    static int enumValue(const QObject *object, const char *enumName, const QString &key, int defaultValue);
    static int enumValue(const QObject *object, const char *enumName, const QVariant &value, int defaultValue);

    static const char *enumValueName(const QMetaEnum &metaEnum, int value);
    static const char *enumValueName(const QMetaObject &metaObject, const char *enumName, int value);
    static const char *enumValueName(const QObject *object, const char *enumName, int value);
};

#endif
