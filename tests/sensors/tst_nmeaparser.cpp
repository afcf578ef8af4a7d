/*
 * Feeds single lines to NmeaParser::parse() and checks the verdict, the split into talker, type
 * and fields, and the checksum flag. The return value and the flag are separate: a well-formed
 * sentence with a wrong checksum still parses and keeps its fields. The checksum is the XOR of the
 * bytes between the dollar sign and the last star.
 */
#include "nmeaparser.h"

#include <QtTest>

class TestNmeaParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("talker");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("checksumValid");

        const QByteArray gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*";
        // The commas before the star enclose nothing, and such empty fields are kept, which makes
        // 14 in all.
        const QStringList ggaFields = {"123519", "4807.038", "N", "01131.000", "E", "1", "08", "0.9",
                                       "545.4", "M", "46.9", "M", "", ""};
        const QStringList none;
        QTest::newRow("gga") << gga + "47\n" << true << "GP" << "GGA" << ggaFields << true;
        QTest::newRow("gga with a wrong checksum") << gga + "48\n" << true << "GP" << "GGA" << ggaFields << false;
        QTest::newRow("upper-case hex") << QByteArray("$GPRMC,1,A*3B\n") << true << "GP" << "RMC"
                                        << QStringList{"1", "A"} << true;
        // Only upper-case letters count as hex digits. The b counts as 0, so 3b reads as 0x30 and
        // does not match the sum 0x3B.
        QTest::newRow("lower-case hex") << QByteArray("$GPRMC,1,A*3b\n") << true << "GP" << "RMC"
                                        << QStringList{"1", "A"} << false;
        // The sum of this one is 0x30: a character that is no digit, and one past the end, count as 0.
        QTest::newRow("lax digits") << QByteArray("$GPRMC,:,A*3G\n") << true << "GP" << "RMC"
                                    << QStringList{":", "A"} << true;
        QTest::newRow("checksum past the end") << QByteArray("$GPRMC,:,A*3") << true << "GP" << "RMC"
                                               << QStringList{":", "A"} << true;
        // A leading P alone is the talker, and the rest of the head, GRME, is the type.
        QTest::newRow("proprietary") << QByteArray("$PGRME,15.0,M,45.0,M,25.0,M*1C\r\n") << true << "P" << "GRME"
                                     << QStringList{"15.0", "M", "45.0", "M", "25.0", "M"} << true;
        // The talker takes both characters, which leaves an empty type; that is still a sentence.
        QTest::newRow("talker only") << QByteArray("$GP,a,b*14\n") << true << "GP" << "" << QStringList{"a", "b"} << true;
        QTest::newRow("head too short") << QByteArray("$P,a,b*00\n") << false << "" << "" << none << false;
        QTest::newRow("no dollar") << QByteArray("GPRMC,1,A*3B\n") << false << "" << "" << none << false;
        QTest::newRow("no star") << QByteArray("$GPRMC,1,A\n") << false << "" << "" << none << false;
        // Both stars stand after the last comma, which is refused; a star in an earlier field is
        // allowed, as the rows below show.
        QTest::newRow("two stars") << QByteArray("$GPRMC,1,A*3B*3B\n") << false << "" << "" << none << false;
        // A sentence needs at least three parts between commas: the head and two fields.
        QTest::newRow("two parts only") << QByteArray("$GPRMC,1*3B\n") << false << "" << "" << none << false;
        QTest::newRow("empty") << QByteArray() << false << "" << "" << none << false;
        // The length is passed because the constructor would otherwise stop at the NUL itself. The
        // parser ends the text there too, so it finds no star.
        QTest::newRow("nul before the star") << QByteArray("$GPRMC,1,A\0*3B\n", 15) << false << "" << "" << none
                                             << false;
        // The sum ends at the star before the checksum, not at a star inside a field: a field
        // "1*56" carries the sum of "GPRMC,1", and the sentence's own checksum must still count.
        QTest::newRow("star inside a field, wrong checksum") << QByteArray("$GPRMC,1*56,A*00\n") << true << "GP"
                                                             << "RMC" << QStringList{"1*56", "A"} << false;
        QTest::newRow("star inside a field, right checksum") << QByteArray("$GPRMC,1*56,A*12\n") << true << "GP"
                                                             << "RMC" << QStringList{"1*56", "A"} << true;
        // The sum runs over the bytes 0xC3 and 0xA9, not over the one character they decode to.
        QTest::newRow("utf-8 text") << QByteArray("$GPTXT,caf\xc3\xa9,x*39\r\n") << true << "GP" << "TXT"
                                    << QStringList{QStringLiteral("caf\u00e9"), "x"} << true;
        // What follows the NUL is ignored, so neither the extra fields nor the second star
        // matters.
        QTest::newRow("nul after the checksum") << QByteArray("$GPRMC,1,A*3B\0,x,y*\n", 20) << true << "GP" << "RMC"
                                                << QStringList{"1", "A"} << true;
    }

    void parse()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, parsed);
        NmeaParser::Sentence sentence;
        QCOMPARE(NmeaParser::parse(line, &sentence), parsed);
        // For a refused line only the return value is checked; the sentence's content is left
        // open.
        if (!parsed)
            return;
        QTEST(sentence.talker, "talker");
        QTEST(sentence.type, "type");
        QTEST(sentence.fields, "fields");
        QTEST(sentence.checksumValid, "checksumValid");
    }
};

QTEST_APPLESS_MAIN(TestNmeaParser)
#include "tst_nmeaparser.moc"
