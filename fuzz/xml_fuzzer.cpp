// XML conversion never crashes or hangs, and its maps hold only strings, maps, lists and nulls.
// The first byte picks the options; the rest is the XML text in UTF-8.
#include "xmlutility.h"

#include <QCoreApplication>
#include <QJsonValue>

#include <cstdint>
#include <cstdlib>
#include <vector>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The low six bits are independent switches and the top two choose indexFormat. 0xC1, for example,
// sets rootProperty and the format "%2_%1". An option that is not chosen is left out of the map,
// so the converter's default applies.
static QVariantMap optionsFrom(uint8_t bits)
{
    QVariantMap options;
    if (bits & 0x01)
        options.insert(QStringLiteral("rootProperty"), true);
    if (bits & 0x02)
        options.insert(QStringLiteral("preserveNamespaces"), true);
    if (bits & 0x04)
        options.insert(QStringLiteral("nodesProperty"), QString());
    if (bits & 0x08)
        options.insert(QStringLiteral("attributePrefix"), QString());
    // Names that collide with element names and with each other.
    if (bits & 0x10)
        options.insert(QStringLiteral("textProperty"), QStringLiteral("a"));
    if (bits & 0x20)
        options.insert(QStringLiteral("commentProperty"), QStringLiteral("a"));
    switch (bits >> 6) {
    case 1:
        options.insert(QStringLiteral("indexFormat"), QStringLiteral("%1"));
        break;
    case 2:
        options.insert(QStringLiteral("indexFormat"), QString());
        break;
    case 3:
        options.insert(QStringLiteral("indexFormat"), QStringLiteral("%2_%1"));
        break;
    default:
        break;
    }
    return options;
}

// Null is accepted only as a JSON null inside a QJsonValue. Numbers, booleans and invalid variants
// all fail, so the converter must leave text as strings.
static bool isPlain(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QString:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
        return true;
    case QMetaType::QJsonValue:
        return value.value<QJsonValue>().isNull();
    default:
        return false;
    }
}

// Walks the result without recursion; aborts on anything a JSON-like map cannot hold.
static void check(const QVariantMap &map)
{
    // The values still to be checked sit on the heap, so deeply nested XML cannot exhaust the call
    // stack here.
    std::vector<QVariant> pending{QVariant(map)};
    while (!pending.empty()) {
        // Copied before the pop, which destroys the element that back() refers to.
        const QVariant value = pending.back();
        pending.pop_back();
        if (!isPlain(value))
            std::abort();
        if (value.userType() == QMetaType::QVariantMap) {
            const QVariantMap inner = value.toMap();
            for (const QVariant &v : inner)
                pending.push_back(v);
        } else if (value.userType() == QMetaType::QVariantList) {
            const QVariantList inner = value.toList();
            for (const QVariant &v : inner)
                pending.push_back(v);
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without a first byte there are no options to read, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    const QVariantMap options = optionsFrom(data[0]);
    // Malformed UTF-8 turns into replacement characters, so the converter receives a valid QString
    // whatever the bytes are.
    const QString xml = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QVariantMap map = XmlUtility::toVariantMap(xml, options);
    check(map);
    // With rootProperty on, the map may hold the root element's key and nothing beside it. An
    // empty map is also accepted, as for text that is not XML.
    if (options.value(QStringLiteral("rootProperty")).toBool() && map.size() > 1)
        std::abort();
    return 0;
}
