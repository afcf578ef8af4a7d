/*
 * Parses JSON text into variant trees and writes such trees back as text. Parsing walks the
 * QJsonDocument with two helpers that call each other, one for objects and one for arrays, so that
 * the caller can choose what a null becomes. The string overloads look for the word null and hand
 * UTF-8 to the byte overloads; convertNullValues() reworks a tree that already exists. A failed
 * parse is logged and gives an empty map, so the result alone does not tell it from an empty
 * object.
 */
#include "jsonutility.h"

#include "fileutility.h"
#include "loggingcategories.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// How JSON nulls come out of a conversion.
enum class Nulls
{
    Invalid, // every null an invalid variant
    InObjects, // nulls that are object members become the null value
};

// The type is void *, not std::nullptr_t, so isNull() is false for the result and a second
// conversion leaves it alone.
QVariant nullValue()
{
    return QVariant::fromValue<void *>(nullptr);
}

// A null QString does not count: it is a valid variant with a type of its own.
bool isNull(const QVariant &value)
{
    return !value.isValid() || value.userType() == QMetaType::Nullptr;
}

QVariantList listFrom(const QJsonArray &array, Nulls nulls);

// With InObjects, {"a":null,"b":[null,{"c":null}]} gives null values for a and c, while the first
// entry of b stays invalid.
QVariantMap mapFrom(const QJsonObject &object, Nulls nulls)
{
    QVariantMap map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonValue value = it.value();
        QVariant converted;
        switch (value.type()) {
        case QJsonValue::Null:
            // Otherwise the variant stays invalid, yet the key is still inserted, so contains()
            // tells a null member from an absent one.
            if (nulls == Nulls::InObjects)
                converted = nullValue();
            break;
        case QJsonValue::Object:
            converted = mapFrom(value.toObject(), nulls);
            break;
        case QJsonValue::Array:
            converted = listFrom(value.toArray(), nulls);
            break;
        case QJsonValue::Undefined:
            break;
        default:
            converted = value.toVariant();
            break;
        }
        // Members come sorted by key, so the end is the right place (a wrong hint costs only time).
        map.insert(map.cend(), it.key(), converted);
    }
    return map;
}

QVariantList listFrom(const QJsonArray &array, Nulls nulls)
{
    QVariantList list;
    list.reserve(array.size());
    for (const QJsonValue &value : array) {
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            // A placeholder keeps the positions: [1,null,3] gives three entries.
            list.append(QVariant());
            break;
        case QJsonValue::Object:
            list.append(QVariant(mapFrom(value.toObject(), nulls)));
            break;
        case QJsonValue::Array:
            // An array directly inside an array is not visited for nulls.
            // (Wrapped: appending a bare list would splice its elements in.)
            list.append(QVariant(listFrom(value.toArray(), Nulls::Invalid)));
            break;
        default:
            list.append(value.toVariant());
            break;
        }
    }
    return list;
}

// A cheap test that may say yes too often: {"s":"Nullable"} turns conversion on, which changes
// nothing, because the walk acts on real nulls.
bool containsNullWord(const QString &text)
{
    return text.contains(QLatin1String("null"), Qt::CaseInsensitive);
}

} // namespace

QVariant JsonUtility::toVariant(const QByteArray &bytes, bool convertNulls)
{
    if (bytes.isEmpty())
        return QVariantMap();

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Error" << int(error.error) << "Offset" << error.offset
                                  << error.errorString();
        return QVariantMap();
    }

    const Nulls nulls = convertNulls ? Nulls::InObjects : Nulls::Invalid;
    if (document.isArray())
        return listFrom(document.array(), nulls);
    if (document.isObject())
        return mapFrom(document.object(), nulls);
    return document.toVariant();
}

// Unlike the byte overload, empty text gives an invalid variant, not an empty map.
QVariant JsonUtility::toVariant(const QString &text)
{
    if (text.isEmpty())
        return QVariant();
    return toVariant(text.toUtf8(), containsNullWord(text));
}

QVariantMap JsonUtility::toVariantMap(const QByteArray &bytes, bool convertNulls)
{
    if (bytes.isEmpty())
        return QVariantMap();

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A failed parse leaves a null document, which is no object either, so one test covers both
    // cases; for [1,2] the log shows error 0.
    if (!document.isObject()) {
        qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Error" << int(error.error) << "Offset" << error.offset
                                  << error.errorString();
        return QVariantMap();
    }
    return mapFrom(document.object(), convertNulls ? Nulls::InObjects : Nulls::Invalid);
}

QVariantMap JsonUtility::toVariantMap(const QString &text)
{
    if (text.isEmpty())
        return QVariantMap();
    return toVariantMap(text.toUtf8(), containsNullWord(text));
}

// toList() and toMap() return copies, so a nested container is converted apart and then stored
// back. A string list also passes the list test and comes out as a variant list.
void JsonUtility::convertNullValues(QVariantMap &map)
{
    for (auto it = map.begin(); it != map.end(); ++it) {
        QVariant &value = it.value();
        if (isNull(value)) {
            value = nullValue();
        } else if (value.canConvert<QVariantList>()) {
            QVariantList list = value.toList();
            convertNullValues(list);
            value = list;
        } else if (value.canConvert<QVariantMap>()) {
            QVariantMap inner = value.toMap();
            convertNullValues(inner);
            value = inner;
        }
    }
}

// Lists directly inside this one are left as they are; maps are entered, and their null members
// become null values.
void JsonUtility::convertNullValues(QVariantList &list)
{
    for (QVariant &value : list) {
        if (value.userType() == QMetaType::Nullptr) {
            // Qt's own conversion gives nulls this type; directly in an array they are undefined.
            value = QVariant();
        } else if (value.canConvert<QVariantMap>()) {
            QVariantMap map = value.toMap();
            convertNullValues(map);
            value = map;
        }
    }
}

QByteArray JsonUtility::toBytes(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

QString JsonUtility::toString(const QVariantMap &map)
{
    return QString::fromUtf8(toBytes(map));
}

QByteArray JsonUtility::toFormattedBytes(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Indented);
}

QString JsonUtility::toFormattedString(const QVariantMap &map)
{
    return QString::fromUtf8(toFormattedBytes(map));
}

bool JsonUtility::writeFile(const QString &path, const QVariantMap &map)
{
    return FileUtility::writeFile(path, toFormattedBytes(map));
}

// Null members stay invalid here. Contents that are empty or no JSON object give an empty map.
QVariantMap JsonUtility::readFile(const QString &path)
{
    return toVariantMap(FileUtility::readFile(path), false);
}

bool JsonUtility::isNumber(const QVariant &value)
{
    // Tests the stored type, not convertibility, so neither the string "5" nor a bool is a number.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}
