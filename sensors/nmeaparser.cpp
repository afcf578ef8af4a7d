#include "nmeaparser.h"

#include "stringutility.h"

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

} // namespace

bool NmeaParser::parse(const QByteArray &line, Sentence *sentence)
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
    const int textEnd = int(qstrnlen(line.constData(), uint(line.size())));
    const int star = line.lastIndexOf('*', textEnd - 1);
    quint8 sum = 0;
    for (int i = 1; i < star; ++i)
        sum ^= static_cast<quint8>(line.at(i));
    const int given = hexDigit(line, star + 1) * 16 + hexDigit(line, star + 2);
    sentence->checksumValid = sum == static_cast<quint8>(given);
    return true;
}
