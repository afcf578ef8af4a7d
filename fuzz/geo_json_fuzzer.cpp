// Both JSON readers of the geo provider on any input: never a crash, both find an object or
// neither does, and the indented text written for an object parses again into an object. (Member
// counts are not compared: Qt's parser and its map conversion disagree on keys holding NUL
// characters, which its own writer then escapes into other keys.)
#include "utility.h"

#include <QJsonDocument>
#include <QString>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QVariantMap map = Utility::parseJson(bytes);
    const QJsonObject object = Utility::parseJsonObject(bytes);
    if (map.isEmpty() != object.isEmpty())
        std::abort();
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (Utility::parseJsonObject(text).isEmpty() != object.isEmpty())
        std::abort();
    return 0;
}
