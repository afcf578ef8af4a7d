/*
 * Turns enum key names or numbers into values declared in Qt meta-objects, and values back into
 * key names. The overloads taking a meta-object or an object first find the QMetaEnum by name and
 * then pass it to the overload that does the work. An enum name that is not found travels on as an
 * invalid QMetaEnum, and it is there that the failure is logged.
 */
#include "enumutility.h"

#include "loggingcategories.h"

#include <QDebug>

QMetaEnum EnumUtility::enumerator(const QMetaObject &metaObject, const char *enumName)
{
    if (!enumName) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Null enum name";
        return QMetaEnum();
    }
    // Index order runs from the base classes' enums to the class's own.
    for (int i = 0; i < metaObject.enumeratorCount(); ++i) {
        const QMetaEnum metaEnum = metaObject.enumerator(i);
        // The first match ends the search, so where a base class and the class itself declare the
        // same enum name, the base's enum is returned.
        if (qstrcmp(metaEnum.name(), enumName) == 0)
            return metaEnum;
    }
    return QMetaEnum();
}

QMetaEnum EnumUtility::enumerator(const QObject *object, const char *enumName)
{
    if (!object) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Null object" << enumName;
        return QMetaEnum();
    }
    return enumerator(*object->metaObject(), enumName);
}

int EnumUtility::enumValue(const QMetaEnum &metaEnum, const QString &key, int defaultValue)
{
    if (!metaEnum.isValid()) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Invalid metaEnum" << key;
        return defaultValue;
    }
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        // Case is ignored, and an unknown key gives defaultValue without a log line.
        if (key.compare(QLatin1String(metaEnum.key(i)), Qt::CaseInsensitive) == 0)
            return metaEnum.value(i);
    }
    return defaultValue;
}

int EnumUtility::enumValue(const QMetaEnum &metaEnum, const QVariant &value, int defaultValue)
{
    if (!metaEnum.isValid()) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Invalid metaEnum" << value;
        return defaultValue;
    }
    bool isNumber = false;
    // Read wide: QVariant::toInt cuts larger numbers to int, and 2^32 + 2 would read as 2.
    const qlonglong number = value.toLongLong(&isNumber);
    // A numeric string counts as a number: "2" is matched against the values, "Active" against the
    // keys. Only a declared value is accepted, so with the values 1 and 2 a combined flag 3 gives
    // defaultValue.
    if (isNumber) {
        for (int i = 0; i < metaEnum.keyCount(); ++i) {
            if (metaEnum.value(i) == number)
                return metaEnum.value(i);
        }
        return defaultValue;
    }
    // The QString argument selects the key overload, so this is no recursion.
    return enumValue(metaEnum, value.toString(), defaultValue);
}

int EnumUtility::enumValue(const QMetaObject &metaObject, const char *enumName, const QString &key, int defaultValue)
{
    return enumValue(enumerator(metaObject, enumName), key, defaultValue);
}

int EnumUtility::enumValue(const QMetaObject &metaObject, const char *enumName, const QVariant &value, int defaultValue)
{
    return enumValue(enumerator(metaObject, enumName), value, defaultValue);
}

int EnumUtility::enumValue(const QObject *object, const char *enumName, const QString &key, int defaultValue)
{
    return enumValue(enumerator(object, enumName), key, defaultValue);
}

int EnumUtility::enumValue(const QObject *object, const char *enumName, const QVariant &value, int defaultValue)
{
    return enumValue(enumerator(object, enumName), value, defaultValue);
}

const char *EnumUtility::enumValueName(const QMetaEnum &metaEnum, int value)
{
    if (!metaEnum.isValid()) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Invalid metaEnum" << value;
        return nullptr;
    }
    // Null when no key has exactly this value; of several keys with the same value the first is
    // named.
    return metaEnum.valueToKey(value);
}

const char *EnumUtility::enumValueName(const QMetaObject &metaObject, const char *enumName, int value)
{
    return enumValueName(enumerator(metaObject, enumName), value);
}

const char *EnumUtility::enumValueName(const QObject *object, const char *enumName, int value)
{
    return enumValueName(enumerator(object, enumName), value);
}
