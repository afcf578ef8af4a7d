// Both JSON readers of the geo provider on any input: never a crash, as many members from both,
// and the indented text written for the object parses again into as many members. (Not into an
// equal object: Qt orders keys holding NUL characters differently once they are escaped.)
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
    if (map.size() != object.size())
        std::abort();
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (Utility::parseJsonObject(text).size() != object.size())
        std::abort();
    return 0;
}
