// Both parse forms of any input, then back to JSON text: never a crash, no std::nullptr_t left in a
// result, and the text written for a parsed object parses again into as many members.
#include "jsonutility.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

static void checkNoNullptr(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Nullptr:
        std::abort();
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (const QVariant &member : map)
            checkNoNullptr(member);
        break;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (const QVariant &element : list)
            checkNoNullptr(element);
        break;
    }
    default:
        break;
    }
}

static void checkMap(const QVariantMap &map)
{
    checkNoNullptr(map);
    const QByteArray bytes = JsonUtility::toBytes(map);
    if (JsonUtility::toVariantMap(bytes, false).size() != map.size())
        std::abort();
    JsonUtility::toFormattedBytes(map);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (bool convertNulls : {false, true}) {
        checkNoNullptr(JsonUtility::toVariant(bytes, convertNulls));
        checkMap(JsonUtility::toVariantMap(bytes, convertNulls));
    }
    const QString text = QString::fromUtf8(bytes);
    checkNoNullptr(JsonUtility::toVariant(text));
    checkMap(JsonUtility::toVariantMap(text));
    return 0;
}
