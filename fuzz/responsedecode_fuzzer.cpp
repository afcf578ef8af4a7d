// Response decoding for every responseType never crashes; text and base64 follow the bytes.
#include "networkrequest.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    NetworkRequest::decodeResponse(bytes, QStringLiteral("json"));
    // The upper-case name must select base64 too, or the round trip would not give the bytes back.
    if (QByteArray::fromBase64(NetworkRequest::decodeResponse(bytes, QStringLiteral("BASE64")).toString().toLatin1()) != bytes)
        std::abort();
    const QString text = NetworkRequest::decodeResponse(bytes, QStringLiteral("text")).toString();
    // Text may hold no U+0000 even when the bytes do, and an empty responseType must act exactly
    // like "text".
    if (text.contains(QChar(0)) || text != NetworkRequest::decodeResponse(bytes, QString()).toString())
        std::abort();
    // An unsupported type must yield an invalid QVariant, not the raw bytes or an empty string.
    if (NetworkRequest::decodeResponse(bytes, QStringLiteral("xml")).isValid())
        std::abort();
    return 0;
}
