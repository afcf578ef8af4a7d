// Both answer readers of the geocoding reply on any input: never a crash, and either an error
// without locations or only locations with valid coordinates (and valid boxes where there are any).
#include "velmorageocodereply.h"

#include <QGeoRectangle>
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
    for (const auto type : {VelmoraGeoCodeReply::Geocode, VelmoraGeoCodeReply::ReverseGeocode}) {
        VelmoraGeoCodeReply reply(nullptr, type);
        reply.readAnswer(bytes);
        if (!reply.isFinished())
            std::abort();
        if (reply.error() != QGeoCodeReply::NoError) {
            if (reply.error() != QGeoCodeReply::ParseError || !reply.locations().isEmpty())
                std::abort();
            continue;
        }
        if (type == VelmoraGeoCodeReply::ReverseGeocode && reply.locations().size() != 1)
            std::abort();
        for (const QGeoLocation &location : reply.locations()) {
            if (!location.coordinate().isValid())
                std::abort();
            const QGeoRectangle box = location.boundingBox();
            if (!box.isValid() && !(box == QGeoRectangle()))
                std::abort();
        }
    }
    return 0;
}
