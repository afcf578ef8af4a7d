#include "nmeaparser.h"

#include "stringutility.h"

#include <cstring>

namespace {

// Upper-case digits only; anything else, and a position past the end, counts as 0.
int hexDigit(const QByteArray &line, int index)
{
    if (index >= line.size())
        return 0;
    const char c = line.at(index);
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// XOR of the bytes after "$" up to the star, against the two digits after it.
bool checksumValid(const QByteArray &line, int star)
{
    const char *data = line.constData();
    quint8 sum = 0;
    for (int i = 1; i < star; ++i)
        sum ^= static_cast<quint8>(data[i]);
    const int given = hexDigit(line, star + 1) * 16 + hexDigit(line, star + 2);
    return sum == static_cast<quint8>(given);
}

bool isAscii(const char *data, int length)
{
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    }
    return true;
}

// Any text: decoded first, then split.
bool parseText(const QByteArray &line, int textEnd, NmeaParser::Sentence *sentence)
{
    const QString text = StringUtility::toString(line, StringUtility::TextEncodingUtf8);
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return false;
    const QString &head = parts.first();
    if (head.size() < 3 || !head.startsWith(QLatin1Char('$')))
        return false;
    const QStringList tail = parts.last().split(QLatin1Char('*'), Qt::KeepEmptyParts);
    if (tail.size() != 2)
        return false;

    const bool proprietary = head.at(1) == QLatin1Char('P');
    sentence->talker = proprietary ? QStringLiteral("P") : head.mid(1, 2);
    sentence->type = head.mid(proprietary ? 2 : 3);
    sentence->fields = parts.mid(1, parts.size() - 2);
    sentence->fields.append(tail.first());

    // The star before the checksum: the last one of the text, since only the last part has one.
    sentence->checksumValid = checksumValid(line, line.lastIndexOf('*', textEnd - 1));
    return true;
}

// One-character fields (units, hemispheres, flags) are static strings: no allocation, no count.
QString field(const char *data, int size)
{
#define OMBRIX_NMEA_CHAR(c) \
    case c[0]: \
        return QStringLiteral(c);
    if (size == 1) {
        switch (data[0]) {
        OMBRIX_NMEA_CHAR("0") OMBRIX_NMEA_CHAR("1") OMBRIX_NMEA_CHAR("2") OMBRIX_NMEA_CHAR("3")
        OMBRIX_NMEA_CHAR("4") OMBRIX_NMEA_CHAR("5") OMBRIX_NMEA_CHAR("6") OMBRIX_NMEA_CHAR("7")
        OMBRIX_NMEA_CHAR("8") OMBRIX_NMEA_CHAR("9") OMBRIX_NMEA_CHAR("A") OMBRIX_NMEA_CHAR("D")
        OMBRIX_NMEA_CHAR("E") OMBRIX_NMEA_CHAR("K") OMBRIX_NMEA_CHAR("M") OMBRIX_NMEA_CHAR("N")
        OMBRIX_NMEA_CHAR("S") OMBRIX_NMEA_CHAR("T") OMBRIX_NMEA_CHAR("V") OMBRIX_NMEA_CHAR("W")
        default:
            break;
        }
    }
#undef OMBRIX_NMEA_CHAR
    return QString::fromLatin1(data, size);
}

// ASCII text: each byte is one character, so the bytes are split where they lie and only the
// pieces are made into strings.
bool parseAscii(const QByteArray &line, int textEnd, NmeaParser::Sentence *sentence)
{
    const char *data = line.constData();
    const char *end = data + textEnd;
    const char *firstComma = static_cast<const char *>(std::memchr(data, ',', size_t(textEnd)));
    if (!firstComma)
        return false;
    const char *lastComma = end - 1;
    while (*lastComma != ',')
        --lastComma;
    if (lastComma == firstComma)
        return false;
    const int headSize = int(firstComma - data);
    if (headSize < 3 || data[0] != '$')
        return false;
    const char *lastPart = lastComma + 1;
    const char *star = static_cast<const char *>(std::memchr(lastPart, '*', size_t(end - lastPart)));
    if (!star || std::memchr(star + 1, '*', size_t(end - star - 1)))
        return false;

    const bool proprietary = data[1] == 'P';
    const int typeStart = proprietary ? 2 : 3;
    sentence->talker = proprietary ? QStringLiteral("P") : QString::fromLatin1(data + 1, 2);
    sentence->type = QString::fromLatin1(data + typeStart, headSize - typeStart);
    QStringList fields;
    fields.reserve(16);
    for (const char *field = firstComma + 1;;) {
        const char *fieldEnd = static_cast<const char *>(std::memchr(field, ',', size_t(lastComma - field + 1)));
        if (!fieldEnd)
            break;
        fields.append(::field(field, int(fieldEnd - field)));
        field = fieldEnd + 1;
    }
    fields.append(::field(lastPart, int(star - lastPart)));
    sentence->fields = std::move(fields);
    sentence->checksumValid = checksumValid(line, int(star - data));
    return true;
}

} // namespace

bool NmeaParser::parse(const QByteArray &line, Sentence *sentence)
{
    // The text is the bytes up to the first NUL.
    const int textEnd = int(qstrnlen(line.constData(), uint(line.size())));
    if (isAscii(line.constData(), textEnd))
        return parseAscii(line, textEnd, sentence);
    return parseText(line, textEnd, sentence);
}
