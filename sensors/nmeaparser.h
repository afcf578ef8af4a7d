#ifndef NMEAPARSER_H
#define NMEAPARSER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// One NMEA 0183 sentence split into talker, type and fields, with its checksum test.
class NmeaParser
{
public:
    NmeaParser() = delete;

    struct Sentence
    {
        QString talker;
        QString type;
        QStringList fields;
        bool checksumValid = false;
    };

    // False for a line that is not a sentence; a wrong checksum still parses.
    static bool parse(const QByteArray &line, Sentence *sentence);
};

#endif
