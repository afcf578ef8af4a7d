/*
 * Checks ExifInfo against fixture photos, with the readings of exiftool and exiv2 as the
 * reference, and then its signals, conversions and log text. QtTest runs the private slots in
 * order, and peers() runs once per row of peers_data(). The helpers above the class bring a value
 * of ours and a peer's value to text, since the two differ in type. The test functions build their
 * own ExifInfo objects and share no members, but signalsAndReload() writes photo.jpg into the home
 * directory.
 */
#include "../common/messagecapture.h"
#include "exifpeers.h"

#include "exifinfo.h"
#include "fileutility.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sys/stat.h>

using namespace ExifPeers;

namespace {

// Our value's text forms: numbers space-separated as exiftool -n writes them, text as it is,
// and for bytes their text, their numbers and their decoded comment.
QStringList forms(const QVariant &ours, const QExifValue &value)
{
    // Doubles are cut to 12 significant digits, here and in peerForm(), so that noise in the last
    // digits cannot make equal values differ: 1/3 becomes 0.333333333333 on both sides.
    QStringList numbers;
    const QVariantList list = ours.type() == QVariant::List ? ours.toList() : QVariantList{ours};
    for (const QVariant &element : list)
        numbers << (element.type() == QVariant::Double ? QString::number(element.toDouble(), 'g', 12) : element.toString());
    QStringList result{numbers.join(QLatin1Char(' '))};
    // Which form the peer prints for raw bytes depends on the tag, so several are offered. The
    // bytes "0232" give the text "0232" and the numbers "48 50 51 50". The uchar cast keeps bytes
    // above 127 from printing as negative numbers.
    if (value.type() == QExifValue::Undefined) {
        const QByteArray bytes = value.toByteArray();
        QStringList byteNumbers;
        for (char byte : bytes)
            byteNumbers << QString::number(uchar(byte));
        result << QString::fromLatin1(bytes) << byteNumbers.join(QLatin1Char(' ')) << value.toString();
    }
    // exiftool gives coordinates as decimal degrees.
    if (value.type() == QExifValue::Rational && value.count() == 3)
        result << QString::number(ExifInfo::toDecimalDegrees(value), 'g', 12);
    return result;
}

// Has to format as forms() does, because the two results are compared as exact strings.
QString peerForm(const QVariant &peer)
{
    return peer.type() == QVariant::Double ? QString::number(peer.toDouble(), 'g', 12) : peer.toString();
}

} // namespace

class TestExifInfo : public QObject
{
    Q_OBJECT

private slots:
    // When initTestCase fails, QtTest runs none of the other test functions, so absent fixtures
    // give one clear failure.
    void initTestCase() { QVERIFY2(QFile::exists(fixture("tagged-II.jpg")), "fixtures missing"); }

    // The tag lists and every value, as exiftool reads them; the types and counts as exiv2 does.
    void peers_data()
    {
        QTest::addColumn<QString>("photo");
        for (const char *photo : {"tagged-II.jpg", "tagged-MM.jpg", "exif-II.jpg", "exif-MM.jpg", "app2-first.jpg",
                                  "orientation-3.jpg", "orientation-8.jpg"})
            QTest::newRow(photo) << photo;
    }

    void peers()
    {
        QFETCH(QString, photo);
        ExifInfo info(fixture(photo));
        QVERIFY(info.isExifValid());
        // The photo is read a second time because forms() needs the stored type and count, which
        // the QVariant from ExifInfo does not carry.
        QExifImageHeader header(fixture(photo));
        const QList<QPair<Group, QList<int>>> groups{
            {Image, info.imageTags()}, {Extended, info.extendedTags()}, {Gps, info.gpsTags()}};
        for (const auto &group : groups) {
            const QMap<int, QVariant> peer = exiftoolValues(photo, group.first);
            // QMap keys come in ascending order, so this checks the order of the tag list as well
            // as its content.
            QCOMPARE(group.second, peer.keys());
            for (int tag : group.second) {
                QVariant ours;
                QExifValue value;
                if (group.first == Image) {
                    ours = info.imageValue(tag);
                    value = header.value(QExifImageHeader::ImageTag(tag));
                } else if (group.first == Extended) {
                    ours = info.extendedValue(tag);
                    value = header.value(QExifImageHeader::ExifExtendedTag(tag));
                } else {
                    ours = info.gpsValue(tag);
                    value = header.value(QExifImageHeader::GpsTag(tag));
                }
                // One matching form is enough. The two-string arg() fills %2 and %3 in one pass,
                // so a "%" inside a value is not taken for a place marker.
                QVERIFY2(forms(ours, value).contains(peerForm(peer.value(tag))),
                         qPrintable(QString("tag %1: ours %2, exiftool %3")
                                        .arg(tag)
                                        .arg(forms(ours, value).join(" | "), peerForm(peer.value(tag)))));
            }
            if (hasExiv2(photo))
                QCOMPARE(group.second, exiv2Entries(photo, group.first).keys());
        }
        // South and west are negative: 37 degrees 30 minutes south is -(37 + 30/60) = -37.5. The
        // numbers hold for each photo in the rows.
        QCOMPARE(info.gpsLatitude(), -37.5);
        QCOMPARE(info.gpsLongitude(), -122.25);
        QCOMPARE(info.gpsAltitude(), 123.4);
    }

    void signalsAndReload()
    {
        QTemporaryDir tmp;
        // QFile::copy does not overwrite, so a photo.jpg already in the home directory fails the
        // test here.
        QVERIFY(QFile::copy(fixture("tagged-II.jpg"), QDir::homePath() + "/photo.jpg"));
        ExifInfo info;
        QStringList order;
        connect(&info, &FileInfo::filePathChanged, [&order] { order << "filePath"; });
        connect(&info, &ExifInfo::exifChanged, [&order] { order << "exif"; });
        QSignalSpy permissions(&info, &FileInfo::permissionsChanged);
        info.setFilePath("~/photo.jpg");
        // The path signal has to come first.
        QCOMPARE(order, (QStringList{"filePath", "exif"}));
        QVERIFY(info.isExifValid());
        QCOMPARE(info.filePath(), QDir::homePath() + "/photo.jpg");
        // The text is compared before it is resolved: the "~" form reloads.
        info.setFilePath("~/photo.jpg");
        // Two more signals, though the file is the same: the stored path is the expanded one, and
        // "~/photo.jpg" differs from it.
        QCOMPARE(order.size(), 4);
        // This text equals the stored path, so nothing is reloaded and the count stays at 4.
        info.setFilePath(QDir::homePath() + "/photo.jpg");
        QCOMPARE(order.size(), 4);
        QCOMPARE(permissions.count(), 0);

        // refresh re-reads the description only.
        QVERIFY(QFile::remove(QDir::homePath() + "/photo.jpg"));
        // The file is gone, yet the EXIF data read earlier stays valid. Just one signal is added,
        // and exists() turns false.
        info.refresh();
        QCOMPARE(order.size(), 5);
        QVERIFY(info.isExifValid());
        QVERIFY(!info.exists());

        info.setFilePath(tmp.filePath("missing.jpg"));
        // mid(5) skips the signals counted so far. A path that cannot be read still announces both
        // changes, and the coordinates become NaN.
        QCOMPARE(order.mid(5), (QStringList{"filePath", "exif"}));
        QVERIFY(!info.isExifValid());
        QVERIFY(std::isnan(info.gpsLatitude()));
    }

    // A FIFO named as the photo never blocks the setter.
    void notRegularFile()
    {
        QTemporaryDir tmp;
        const QString fifo = tmp.filePath("fifo.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QElapsedTimer timer;
        timer.start();
        // Opening a FIFO for reading waits for a writer, and none ever comes here, so the
        // constructor has to turn it down before opening.
        ExifInfo info(fifo);
        QVERIFY(!info.isExifValid());
        QSignalSpy spy(&info, &ExifInfo::exifChanged);
        info.setFilePath(QStringLiteral("/dev/zero"));
        QVERIFY(!info.isExifValid());
        // exifChanged is sent once although the state goes from invalid to invalid.
        QCOMPARE(spy.count(), 1);
        QVERIFY(timer.elapsed() < 5000);
    }

    void conversions()
    {
        QVERIFY(std::isnan(ExifInfo::toDecimalDegrees(QExifValue())));
        // Degrees need at least three unsigned rationals; two of them, or three signed ones, give
        // NaN.
        QVERIFY(std::isnan(ExifInfo::toDecimalDegrees(QExifValue(QVector<QPair<quint32, quint32>>{{1, 1}, {2, 1}}))));
        QVERIFY(std::isnan(ExifInfo::toDecimalDegrees(
            QExifValue(QVector<QPair<qint32, qint32>>{{1, 1}, {2, 1}, {3, 1}}))));
        // 10 + 30/60 + 36/3600 = 10.51; the fourth rational is ignored.
        QCOMPARE(ExifInfo::toDecimalDegrees(QExifValue(QVector<QPair<quint32, quint32>>{{10, 1}, {30, 1}, {36, 1}, {9, 9}})),
                 10.51);
        // A zero denominator gives infinity and not NaN, which is kept for values that are no
        // number, such as the text "4" below.
        QVERIFY(std::isinf(ExifInfo::toDouble(QExifValue(qMakePair(quint32(1), quint32(0))))));
        QCOMPARE(ExifInfo::toDouble(QExifValue(qMakePair(qint32(-3), qint32(2)))), -1.5);
        QCOMPARE(ExifInfo::toDouble(QExifValue(qint32(-4))), -4.0);
        QCOMPARE(ExifInfo::toDouble(QExifValue(quint8(4))), 4.0);
        QVERIFY(std::isnan(ExifInfo::toDouble(QExifValue(QStringLiteral("4")))));
        // 4000000000 is above the largest qint32, 2147483647, so the variant has to stay unsigned.
        QCOMPARE(ExifInfo::toVariant(QExifValue(quint32(4000000000u))), QVariant(4000000000u));
        QCOMPARE(ExifInfo::toVariant(QExifValue(QVector<qint32>{-1, 2})), QVariant(QVariantList{-1, 2}));
        // A single byte comes back bare, while four bytes come back as a list holding one byte
        // array. A null value gives the int 0, not an invalid variant.
        QCOMPARE(ExifInfo::toVariant(QExifValue(QByteArray("\x03", 1))), QVariant(QByteArray("\x03", 1)));
        QCOMPARE(ExifInfo::toVariant(QExifValue(QByteArray("0232"))), QVariant(QVariantList{QByteArray("0232")}));
        QCOMPARE(ExifInfo::toVariant(QExifValue()), QVariant(0));
    }

    void log()
    {
        MessageCapture capture;
        capture.setForward(false);
        ExifInfo empty;
        empty.log();
        ExifInfo info(fixture("gps-lower.jpg"));
        info.log();
        const QStringList lines = capture.texts("Velmora.Ombrix.File");
        // The empty object logs just this line, so the photo's lines start at index 1. value()
        // returns an empty string past the end, so a short log fails the comparison instead of
        // asserting.
        QCOMPARE(lines.value(0), QStringLiteral("void ExifInfo::log() No EXIF info"));
        QCOMPARE(lines.value(1), QStringLiteral("void ExifInfo::log() Image tags"));
        // A count above one is logged as a list; a count of one, as for gpsTag 5 below, as the
        // bare value.
        QCOMPARE(lines.value(2), QStringLiteral("imageTag 258 type 3 count 3 = QVariant(QVariantList, "
                                                "(QVariant(int, 8), QVariant(int, 8), QVariant(int, 8)))"));
        QVERIFY(lines.contains("void ExifInfo::log() Extended tags"));
        QVERIFY(lines.contains("void ExifInfo::log() GPS tags"));
        QVERIFY(lines.contains("gpsTag 5 type 1 count 1 = QVariant(int, 1)"));
    }
};

QTEST_MAIN(TestExifInfo)
#include "tst_exifinfo.moc"
