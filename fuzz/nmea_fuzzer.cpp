// NMEA 0183 lines as a serial device sends them.
#include "nmeaparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NmeaParser::Sentence sentence;
    NmeaParser::parse(QByteArray(reinterpret_cast<const char *>(data), int(size)), &sentence);
    return 0;
}
