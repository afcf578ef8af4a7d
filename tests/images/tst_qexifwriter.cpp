/*
 * Tests the writing of EXIF data, both as a bare block through write() and into JPEG photos
 * through saveToJpeg(). Small headers are compared with literal bytes, offsets and sizes; larger
 * ones are read back, and exiftool and, where installed, exiv2 read a saved photo too. File tests
 * work on copies in a temporary directory and compare the segments around the EXIF one, so a save
 * that disturbs anything else shows up. Where data is refused, too large or meets a full disk, the
 * photo must also keep its old bytes.
 */
#include "exifinfo.h"
#include "exifpeers.h"
#include "qexifimageheader.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace ExifPeers;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The check macros return from this helper only: the test is marked failed, but the caller runs
// on. The file is closed and flushed when it goes out of scope, before the caller opens it by
// name.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The result of write() is dropped, so a failed write shows only as missing bytes in the caller's
// comparison.
QByteArray written(const QExifImageHeader &header)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    header.write(&buffer);
    return buffer.data();
}

// The JPEG's segments before the scan, then the rest as one piece.
QList<QByteArray> segments(const QByteArray &jpeg)
{
    QList<QByteArray> result;
    int pos = 2;
    while (pos + 4 <= jpeg.size()) {
        // The length field counts itself but not the marker: a field of 16 means 18 bytes in the
        // file. Hence the 2 added to both the piece and the step.
        const int length = qFromBigEndian<quint16>(jpeg.constData() + pos + 2);
        result << jpeg.mid(pos, 2 + length);
        // 0xda starts the scan, whose compressed data has no length to step by, so everything left
        // becomes the last piece.
        if (uchar(jpeg.at(pos + 1)) == 0xda) {
            result << jpeg.mid(pos + 2 + length);
            break;
        }
        pos += 2 + length;
    }
    return result;
}

// APP1 segments can carry other data, such as XMP, so the marker alone does not decide. The name
// stands at offset 4, after two bytes of marker and two of length.
QList<QByteArray> withoutExif(const QList<QByteArray> &segments)
{
    QList<QByteArray> result;
    for (const QByteArray &segment : segments) {
        if (!segment.startsWith("\xff\xe1") || segment.mid(4, 4) != "Exif")
            result << segment;
    }
    return result;
}

// Every value of one group in a comparable form.
template <typename Tag>
QVariantList dump(const QExifImageHeader &header, const QList<Tag> &tags)
{
    // The == of QExifValue is true only for shared data, so values from two headers would differ
    // even with equal contents. Tag, type, count and content are listed instead.
    QVariantList result;
    for (Tag tag : tags) {
        const QExifValue value = header.value(tag);
        result << int(tag) << value.type() << value.count() << ExifInfo::toVariant(value);
    }
    return result;
}

// Thumbnails and byte order are not covered here; tests that depend on them compare them
// separately.
void compareHeaders(const QExifImageHeader &a, const QExifImageHeader &b)
{
    QCOMPARE(dump(a, a.imageTags()), dump(b, b.imageTags()));
    QCOMPARE(dump(a, a.extendedTags()), dump(b, b.extendedTags()));
    QCOMPARE(dump(a, a.gpsTags()), dump(b, b.gpsTags()));
}

// A header made from nothing with the tags a JPEG's EXIF data must have: text, numbers, a
// comment and a position. Values of even sizes: the layout has no alignment padding, and a
// value at an odd offset is a minor warning for exiftool.
void fill(QExifImageHeader &header)
{
    // Seven letters and a zero make 8 bytes, an even size. peersRead() expects this text, the
    // comment and the position below in exiftool's output, so they have to change together.
    header.setValue(QExifImageHeader::Make, QExifValue(QStringLiteral("Velmora")));
    header.setValue(QExifImageHeader::Orientation, QExifValue(quint16(1)));
    header.setValue(QExifImageHeader::XResolution, QExifValue(qMakePair(quint32(72), quint32(1))));
    header.setValue(QExifImageHeader::YResolution, QExifValue(qMakePair(quint32(72), quint32(1))));
    header.setValue(QExifImageHeader::ResolutionUnit, QExifValue(quint16(2)));
    header.setValue(QExifImageHeader::YCbCrPositioning, QExifValue(quint16(1)));
    header.setValue(QExifImageHeader::DateTimeOriginal, QExifValue(QDateTime(QDate(2014, 5, 6), QTime(7, 8, 9))));
    header.setValue(QExifImageHeader::ExifVersion, QExifValue(QByteArray("0230")));
    header.setValue(QExifImageHeader::FlashPixVersion, QExifValue(QByteArray("0100")));
    // The fourth byte is the literal's own terminating zero.
    header.setValue(QExifImageHeader::ComponentsConfiguration, QExifValue(QByteArray("\x01\x02\x03", 4)));
    header.setValue(QExifImageHeader::ColorSpace, QExifValue(quint16(1)));
    header.setValue(QExifImageHeader::PixelXDimension, QExifValue(quint16(16)));
    header.setValue(QExifImageHeader::PixelYDimension, QExifValue(quint16(8)));
    header.setValue(QExifImageHeader::UserComment, QExifValue(QStringLiteral("hello!"), QExifValue::AsciiEncoding));
    header.setValue(QExifImageHeader::GpsVersionId, QExifValue(QVector<quint8>{2, 2, 0, 0}));
    header.setValue(QExifImageHeader::GpsLatitudeRef, QExifValue(QStringLiteral("N")));
    // 51 degrees and 30 minutes are 51 + 30/60 = 51.5. The longitude below is 7/60 + 30/3600 =
    // 0.125, which exiftool shows as negative for west.
    header.setValue(QExifImageHeader::GpsLatitude,
                    QExifValue(QVector<QPair<quint32, quint32>>{{51, 1}, {30, 1}, {0, 1}}));
    header.setValue(QExifImageHeader::GpsLongitudeRef, QExifValue(QStringLiteral("W")));
    header.setValue(QExifImageHeader::GpsLongitude,
                    QExifValue(QVector<QPair<quint32, quint32>>{{0, 1}, {7, 1}, {30, 1}}));
    header.setValue(QExifImageHeader::GpsAltitudeRef, QExifValue(quint8(0)));
    header.setValue(QExifImageHeader::GpsAltitude, QExifValue(qMakePair(quint32(1234), quint32(10))));
}

// Gives the same pixels for the same size on every call, and varied enough that a large image
// stays big as a JPEG, which fullDisk() depends on.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    }
    return image;
}

// Errors are appended after standard output. A program that cannot be started gives an empty
// string, which then fails the caller's comparison.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// A device that takes only part of what it is given.
class ShortDevice : public QBuffer
{
protected:
    // Takes at most 16 bytes a call and reports that count without an error, so a writer notices
    // only if it compares the count with what it asked for.
    qint64 writeData(const char *data, qint64 length) override { return QBuffer::writeData(data, qMin<qint64>(length, 16)); }
};

} // namespace

// A slot with _data after a test's name supplies the rows for that test. saveUnderLimit() is the
// second half of fullDisk(), which starts this program again to run it alone.
class TestQExifWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this first and runs none of the tests when it fails.
    void initTestCase() { QVERIFY2(QFile::exists(fixture("tagged-II.jpg")), "fixtures missing"); }

    void emptyHeader()
    {
        // Even an empty header has an Exif directory: 8 bytes of header, 2 + 12 + 4 for IFD0 with
        // its pointer entry and 2 + 4 for the empty directory make 32. The pointer holds 0x1a, or
        // 26 = 8 + 18.
        QExifImageHeader little;
        QCOMPARE(little.size(), qint64(32));
        QCOMPARE(written(little), QByteArray("II\x2a\0\x08\0\0\0" "\x01\0" "\x69\x87\x04\0\x01\0\0\0\x1a\0\0\0"
                                             "\0\0\0\0" "\0\0" "\0\0\0\0",
                                             32));
        // clear() drops the values but keeps the byte order of the loaded photo, so the same 32
        // bytes come out big-endian.
        QExifImageHeader big(fixture("tagged-MM.jpg"));
        big.clear();
        QCOMPARE(written(big), QByteArray("MM\0\x2a\0\0\0\x08" "\0\x01" "\x87\x69\0\x04\0\0\0\x01\0\0\0\x1a"
                                          "\0\0\0\0" "\0\0" "\0\0\0\0",
                                          32));
    }

    void inlineValues()
    {
        QExifImageHeader header;
        header.setValue(QExifImageHeader::Orientation, QExifValue(quint16(5)));
        header.setValue(QExifImageHeader::Artist, QExifValue(QStringLiteral("ab")));
        header.setValue(QExifImageHeader::Make, QExifValue(QStringLiteral("Canon")));
        // The tags were set in another order than they are written. Entries of 12 bytes start at 8
        // + 2 = 10, so four end at 58; after the 4-byte link to the next directory the first
        // outside value lies at 62, or 0x3e.
        const QByteArray bytes = written(header);
        // IFD0 in tag order: Make (out of line), Orientation, Artist, the Exif pointer.
        QCOMPARE(bytes.mid(10, 12), QByteArray("\x0f\x01\x02\0\x06\0\0\0\x3e\0\0\0", 12));
        // A value of up to four bytes sits in the entry itself, followed by zeros: the short 5
        // here, and below it the two letters with their terminating zero.
        QCOMPARE(bytes.mid(22, 12), QByteArray("\x12\x01\x03\0\x01\0\0\0\x05\0\0\0", 12));
        QCOMPARE(bytes.mid(34, 12), QByteArray("\x3b\x01\x02\0\x03\0\0\0" "ab\0\0", 12));
        QCOMPARE(bytes.mid(62, 6), QByteArray("Canon\0", 6));
    }

    void sizes()
    {
        QExifImageHeader header;
        header.setValue(QExifImageHeader::Make, QExifValue(QStringLiteral("Velmora")));
        header.setValue(QExifImageHeader::UserComment, QExifValue(QStringLiteral("a comment"), QExifValue::AsciiEncoding));
        QCOMPARE(header.size(), qint64(written(header).size()));
        header.setValue(QExifImageHeader::GpsAltitude, QExifValue(qMakePair(quint32(1), quint32(2))));
        // The make takes 8 bytes, the comment 8 + 9 = 17 and the rational 8. The GPS directory
        // also adds a pointer, the third entry of IFD0, so the total is 8 + 50 + 35 + 26 = 119.
        const qint64 withGps = header.size();
        QCOMPARE(withGps, qint64(written(header).size()));
        // The header, IFD0 with three entries and the make, the Exif directory with the comment,
        // the GPS directory with one rational.
        QCOMPARE(withGps, 8 + (2 + 3 * 12 + 4 + 8) + (2 + 12 + 4 + 17) + (2 + 12 + 4 + 8));
        header.setThumbnail(pattern(32, 24));
        QCOMPARE(header.size(), qint64(written(header).size()));
        // Writing must leave the header as it was: a second call has to give the same bytes.
        QCOMPARE(written(header), written(header));

        QExifImageHeader loaded(fixture("tagged-MM.jpg"));
        QCOMPARE(loaded.size(), qint64(written(loaded).size()));
    }

    // Written and read back, by us and by the peers, in both byte orders.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::newRow("II") << "tagged-II.jpg";
        QTest::newRow("MM") << "tagged-MM.jpg";
        QTest::newRow("orientation 6") << "orientation-6.jpg";
    }

    void roundTrip()
    {
        QFETCH(QString, photo);
        QExifImageHeader header(fixture(photo));
        QByteArray bytes = written(header);
        // The buffer works on bytes directly, so the array has to outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QExifImageHeader back;
        QVERIFY(back.read(&buffer));
        QCOMPARE(back.byteOrder(), header.byteOrder());
        compareHeaders(header, back);
        QCOMPARE(back.thumbnail(), header.thumbnail());
    }

    // saveToJpeg into a photo with no EXIF data: the peers read the new tags without a warning,
    // the pixels and every other segment stay as they were.
    void peersRead_data()
    {
        QTest::addColumn<int>("byteOrder");
        QTest::newRow("II") << 1;
        QTest::newRow("MM") << 0;
    }

    void peersRead()
    {
        QFETCH(int, byteOrder);
        QTemporaryDir tmp;
        const QString photo = tmp.filePath("photo.jpg");
        QVERIFY(QFile::copy(fixture("plain.jpg"), photo));
        const QByteArray before = readAll(photo);

        QExifImageHeader header;
        // A new header writes little-endian. For the other order, one is loaded from a big-endian
        // photo and cleared before the tags are filled in.
        if (byteOrder == 0) {
            QVERIFY(header.loadFromJpeg(fixture("tagged-MM.jpg")));
            header.clear();
        }
        fill(header);
        header.setThumbnail(QImage(fixture("thumb.jpg")));
        QVERIFY(header.saveToJpeg(photo));
        QCOMPARE(header.size(), qint64(written(header).size()));

        const QByteArray after = readAll(photo);
        // With the EXIF segments taken out of both lists, the rest has to match in order and in
        // bytes, the scan included.
        QCOMPARE(withoutExif(segments(after)), withoutExif(segments(before)));
        QCOMPARE(QImage::fromData(after), QImage::fromData(before));

        // A new thumbnail's orientation is written as 0, which exiftool reports as a minor fault.
        QCOMPARE(run("exiftool", {"-q", "-validate", "-warning", "-error", "-a", photo}).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"Validate                        : 1 Warning (minor)",
                              "Warning                         : [minor] Unknown value for IFD1:Orientation"}));
        // -n asks for plain numbers and the three -s for bare values, one per line in the order
        // asked, which the expected list follows.
        const QString values = run("exiftool", {"-n", "-s", "-s", "-s", "-GPSLatitude", "-GPSLongitude", "-GPSAltitude",
                                                "-Make", "-UserComment", "-ExifByteOrder", photo});
        QCOMPARE(values.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"51.5", "-0.125", "123.4", "Velmora", "hello!", byteOrder ? "II" : "MM"}));
        // exiv2 is checked only where it is installed, while a missing exiftool has already failed
        // the comparisons above. Anything exiv2 prints as an error or warning fails the test.
        if (!QStandardPaths::findExecutable("exiv2").isEmpty()) {
            QProcess exiv2;
            exiv2.start("exiv2", {"-pa", photo});
            QVERIFY(exiv2.waitForFinished(60000));
            QCOMPARE(exiv2.readAllStandardError(), QByteArray());
            QVERIFY(exiv2.readAllStandardOutput().contains("Exif.GPSInfo.GPSLatitude"));
        }

        QExifImageHeader back(photo);
        compareHeaders(header, back);
        QCOMPARE(back.thumbnail().size(), QSize(160, 120));
        // The defaults written for a thumbnail without its own values.
        QCOMPARE(back.size(), header.size());
    }

    // Where the new segment goes, and what happens to the one it replaces.
    void placement()
    {
        QTemporaryDir tmp;
        QExifImageHeader small;
        small.setValue(QExifImageHeader::Make, QExifValue(QStringLiteral("x")));
        QExifImageHeader large(fixture("tagged-II.jpg"));
        large.setValue(QExifImageHeader::MakerNote, QExifValue(QByteArray(5000, 'n')));

        struct Case
        {
            const char *photo;
            QExifImageHeader *header;
            bool ok;
        };
        for (const Case &c : {Case{"exif-II.jpg", &small, true}, Case{"exif-II.jpg", &large, true},
                              Case{"tagged-II.jpg", &small, true}, Case{"no-app1.jpg", &small, true},
                              Case{"dqt-first.jpg", &small, true}, Case{"xmp-first.jpg", &small, false},
                              Case{"app2-first.jpg", &small, true}}) {
            const QString path = tmp.filePath(c.photo);
            // exif-II.jpg comes up twice, once for each header, and QFile::copy does not
            // overwrite, so the earlier copy has to go first.
            QFile::remove(path);
            QVERIFY(QFile::copy(fixture(c.photo), path));
            const QByteArray before = readAll(path);
            QCOMPARE(c.header->saveToJpeg(path), c.ok);
            const QByteArray after = readAll(path);
            const QList<QByteArray> was = segments(before);
            const QList<QByteArray> now = segments(after);
            if (!c.ok) {
                QCOMPARE(after, before);
                continue;
            }
            const QString name = QString::fromLatin1(c.photo);
            if (name == "exif-II.jpg" && c.header == &small) {
                // Padded to the old segment's length.
                QCOMPARE(after.size(), before.size());
                QCOMPARE(now.mid(1), was.mid(1));
            } else if (name == "exif-II.jpg") {
                // A segment of another length replaces the old one: the file changes by exactly
                // that difference and the later segments only move.
                QCOMPARE(after.size() - before.size(), now.at(0).size() - was.at(0).size());
                QCOMPARE(now.mid(1), was.mid(1));
            } else if (name == "tagged-II.jpg") {
                // The segment at index 1 is the one replaced; those before and after it stay.
                QCOMPARE(now.at(0), was.at(0));
                QCOMPARE(now.mid(2), was.mid(2));
            } else if (name == "no-app1.jpg") {
                // Nothing is replaced here. The new segment goes in after the first, so the old
                // index 1 becomes index 2.
                QCOMPARE(now.at(0), was.at(0));
                QVERIFY(now.at(1).startsWith("\xff\xe1"));
                QCOMPARE(now.mid(2), was.mid(1));
            } else {
                // After the start of image: the old segments, an old EXIF one included, follow.
                QVERIFY(now.at(0).startsWith("\xff\xe1"));
                QCOMPARE(now.mid(1), was);
            }
            QExifImageHeader back(path);
            // Compared as text, because == on the values themselves would be false for separately
            // read data.
            QCOMPARE(back.value(QExifImageHeader::Make).toString(), c.header->value(QExifImageHeader::Make).toString());
            QCOMPARE(QImage::fromData(after), QImage::fromData(before));
        }
    }

    // Data that is not a JPEG this writer can frame is never rewritten.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray jpeg = readAll(fixture("dqt-first.jpg"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not jpeg") << QByteArray("GIF89a....");
        // A segment's length counts its own two bytes, so 0 and 1 are impossible. The photo's
        // bytes follow from byte 6, so the data does not simply end there.
        QTest::newRow("length 0") << QByteArray("\xff\xd8\xff\xdb\0\0", 6) + jpeg.mid(6);
        QTest::newRow("length 1") << QByteArray("\xff\xd8\xff\xdb\0\1", 6) + jpeg.mid(6);
        // The length 0xfff0 claims 65520 bytes where the data has eight in all.
        QTest::newRow("past end") << QByteArray("\xff\xd8\xff\xdb\xff\xf0\0\0", 8);
        QTest::newRow("marker cut") << QByteArray("\xff\xd8\xff", 3);
        // The first segment is complete, 2 + 5 = 7 bytes after its marker. The next claims 0x40,
        // or 64, but the data ends after its length field.
        QTest::newRow("jfif then cut") << QByteArray("\xff\xd8\xff\xe0\0\7JFIF\0\xff\xe1\0\x40", 15);
        // mid(2) leaves out the photo's own start-of-image marker, so its segments follow the
        // foreign one directly.
        QTest::newRow("app0 not jfif") << QByteArray("\xff\xd8\xff\xe0\0\7ABCD\0", 11) + jpeg.mid(2);
        QTest::newRow("app1 not exif") << QByteArray("\xff\xd8\xff\xe1\0\7ABCD\0", 11) + jpeg.mid(2);
    }

    void refused()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("photo.jpg");
        writeAll(path, data);
        QExifImageHeader header;
        QVERIFY(!header.saveToJpeg(path));
        QCOMPARE(readAll(path), data);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadWrite);
        // buffer.data() is the array data itself, so the expected bytes have to be set aside
        // before the save.
        const QByteArray copy = data;
        QVERIFY(!header.saveToJpeg(&buffer));
        QCOMPARE(buffer.data(), copy);
    }

    void tooLarge()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("photo.jpg");
        QVERIFY(QFile::copy(fixture("tagged-II.jpg"), path));
        const QByteArray before = readAll(path);
        QExifImageHeader header;
        // The header, IFD0 with the pointer alone, and the Exif directory with the note: 44 bytes
        // and the note's, after the six bytes of "Exif" and its pad.
        const int fits = 65533 - 6 - 44;
        // A length field can say at most 65535, and its own two bytes leave 65533. The 44 bytes
        // are 8 + 18 + 18, so the largest note is 65483 bytes, and one more must be refused.
        header.setValue(QExifImageHeader::MakerNote, QExifValue(QByteArray(fits + 1, 'n')));
        QCOMPARE(header.size(), qint64(65533 - 6 + 1));
        QVERIFY(!header.saveToJpeg(path));
        QCOMPARE(readAll(path), before);
        // The same header object is used again, now exactly at the limit, so the refused save must
        // not have left it unusable.
        header.setValue(QExifImageHeader::MakerNote, QExifValue(QByteArray(fits, 'n')));
        QVERIFY(header.saveToJpeg(path));
        QCOMPARE(QExifImageHeader(path).value(QExifImageHeader::MakerNote).count(), fits);
    }

    void shortWrite()
    {
        ShortDevice device;
        // Even an empty header is 32 bytes, more than this device takes in one write, so the save
        // has to notice the short count and return false.
        device.setData(readAll(fixture("no-app1.jpg")));
        device.open(QIODevice::ReadWrite);
        QExifImageHeader header;
        QVERIFY(!header.saveToJpeg(&device));
        // This buffer is never opened, so the second save checks a closed device.
        QBuffer sequential;
        QVERIFY(!header.saveToJpeg(&sequential));
    }

    // Pointer tags set by a caller are the writer's own; an out-of-line thumbnail value still
    // leaves the thumbnail offset pointing at its bytes.
    void callerValues()
    {
        QExifImageHeader header(fixture("tagged-II.jpg"));
        // Both pointer values are wrong, the second even in its type. Written as given, they would
        // lead a reader away from the directories, and the tag lists compared below would differ.
        header.setValue(QExifImageHeader::ExifIfdPointer, QExifValue(quint32(5)));
        header.setValue(QExifImageHeader::GpsInfoIfdPointer, QExifValue(QStringLiteral("bogus")));
        QByteArray bytes = written(header);
        QCOMPARE(header.size(), qint64(bytes.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QExifImageHeader back;
        QVERIFY(back.read(&buffer));
        QCOMPARE(back.gpsTags(), header.gpsTags());
        QCOMPARE(back.extendedTags(), header.extendedTags());
        QCOMPARE(back.thumbnail(), QExifImageHeader(fixture("tagged-II.jpg")).thumbnail());
        // In little-endian order these bytes are tag 0x8769 with type 4. One match means that the
        // writer's pointer takes the place of the caller's and does not stand beside it.
        QCOMPARE(bytes.count(QByteArray("\x69\x87\x04\0", 4)), 1);
    }

    void thumbnails()
    {
        QExifImageHeader header(fixture("orientation-6.jpg"));
        QCOMPARE(header.thumbnail().size(), QSize(120, 160));
        header.setThumbnail(QImage());
        QByteArray bytes = written(header);
        QCOMPARE(header.size(), qint64(bytes.size()));
        // IFD0 starts at byte 8 with its entry count, and the link to the next directory follows
        // the entries, at byte 22 for one entry. Zero there means that no IFD1, the thumbnail's
        // directory, follows.
        const int count = qFromLittleEndian<quint16>(bytes.constData() + 8);
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 10 + 12 * count), 0u);

        // A new thumbnail is stored upright.
        header.setThumbnail(pattern(64, 48));
        bytes = written(header);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QExifImageHeader back;
        QVERIFY(back.read(&buffer));
        // Width and height stay as given, although the thumbnail first loaded with this header
        // read as 120 by 160.
        QCOMPARE(back.thumbnail().size(), QSize(64, 48));
    }

    // The file-name form onto a full disk: false, the photo as it was, no temporary left.
    void fullDisk()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("photo.jpg");
        QVERIFY(pattern(900, 600).save(path, "JPG", 100));
        const QByteArray before = readAll(path);
        // The photo has to be larger than the limit below, 128 units of 1024 bytes in bash, or
        // rewriting it could succeed.
        QVERIFY(before.size() > 200 * 1024);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The path travels in the environment because plain arguments to a Qt test program name
        // the functions to run.
        env.insert("EXIF_SAVE_TARGET", path);
        child.setProcessEnvironment(env);
        // Passing the limit raises SIGXFSZ, which would kill the child. Ignoring it, which carries
        // over through exec, makes the write fail with an error instead. $0 is the argument after
        // the script, the path of this program.
        child.start("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 128; exec \"$0\" saveUnderLimit",
                                  QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(60000));
        // A Qt test program exits with its number of failures, so 0 means that saveUnderLimit()
        // saw the save fail as expected.
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"photo.jpg"});
    }

    void saveUnderLimit()
    {
        const QString path = qEnvironmentVariable("EXIF_SAVE_TARGET");
        // As a private slot this also runs with the ordinary tests, where the variable is unset
        // and no limit applies, so it is skipped there.
        if (path.isEmpty())
            QSKIP("run by fullDisk");
        QExifImageHeader header;
        fill(header);
        QVERIFY(!header.saveToJpeg(path));
    }
};

// fullDisk() asks for the program's own path, which needs an application object, so this main has
// to create one.
QTEST_MAIN(TestQExifWriter)
#include "tst_qexifwriter.moc"
