// The JSON settings format reads any bytes without crashing, and what it reads writes back as
// a JSON object that reads back to the same keys.
#include "settings.h"

#include <QBuffer>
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
    QBuffer input;
    input.setData(reinterpret_cast<const char *>(data), int(size));
    input.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    if (!Settings::readJsonFormat(input, map))
        std::abort();

    QBuffer output;
    output.open(QIODevice::WriteOnly);
    if (!Settings::writeJsonFormat(output, map))
        std::abort();
    output.close();
    output.open(QIODevice::ReadOnly);
    QSettings::SettingsMap again;
    Settings::readJsonFormat(output, again);
    if (again.keys() != map.keys())
        std::abort();
    return 0;
}
