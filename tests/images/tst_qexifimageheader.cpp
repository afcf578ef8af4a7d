/*
 * Checks QExifImageHeader, the reader beneath the EXIF values, on good photos, on damaged ones and
 * on cut-off data. For good photos the tags, types and counts are compared with those of exiftool
 * and exiv2; for damaged ones the rows state what has to survive. Many tests load several files
 * into one header, because a load has to replace everything the one before it left. The time
 * limits catch reads that run on without end.
 */
#include "../common/messagecapture.h"
#include "exifpeers.h"

#include "qexifimageheader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ExifPeers;

namespace {

// A file that cannot be opened reads as empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The three groups have different enum types; as ints they compare directly with the keys of the
// peers' maps. The order is kept, so the reader's lists have to ascend as those keys do.
template <typename Tag>
QList<int> numbers(const QList<Tag> &tags)
{
    QList<int> result;
    for (Tag tag : tags)
        result << int(tag);
    return result;
}

// Type and count per tag of one group, as our reader holds them.
template <typename Tag>
QMap<int, Entry> entries(const QExifImageHeader &header, const QList<Tag> &tags)
{
    QMap<int, Entry> result;
    for (Tag tag : tags)
        result.insert(int(tag), Entry{header.value(tag).type(), header.value(tag).count()});
    return result;
}

// peers() takes the expected byte order from these names: one with "MM" is big-endian, and the
// others have to be little-endian.
const QStringList photos{"tagged-II.jpg", "tagged-MM.jpg", "exif-II.jpg", "exif-MM.jpg", "app2-first.jpg",
                         "orientation-1.jpg", "orientation-6.jpg"};

// Where the upright pixel (x, y) of a w x h image lands under each EXIF orientation.
QPoint source(int orientation, int u, int v, int w, int h)
{
    // Here (u, v) is a pixel of the turned image, and the result is the upright pixel it shows; w
    // and h are the upright size. With orientation 6 and 160 x 120, the turned corner (0, 0) shows
    // (0, 119), the lower left. From 5 on the axes swap, so u runs up to h - 1 and v up to w - 1.
    switch (orientation) {
    case 2: return {w - 1 - u, v};
    case 3: return {w - 1 - u, h - 1 - v};
    case 4: return {u, h - 1 - v};
    case 5: return {v, u};
    case 6: return {v, h - 1 - u};
    case 7: return {w - 1 - v, h - 1 - u};
    case 8: return {w - 1 - v, u};
    default: return {u, v};
    }
}

} // namespace

class TestQExifImageHeader : public QObject
{
    Q_OBJECT

private slots:
    // A failure here keeps the other tests from running, so absent fixtures are not reported as
    // reader errors.
    void initTestCase() { QVERIFY2(QFile::exists(fixture("tagged-II.jpg")), "fixtures missing"); }

    // The three groups hold what both peers read, with the peers' types and counts.
    void peers_data()
    {
        QTest::addColumn<QString>("photo");
        for (const QString &photo : photos)
            QTest::newRow(qPrintable(photo)) << photo;
    }

    void peers()
    {
        QFETCH(QString, photo);
        QExifImageHeader header;
        QVERIFY(header.loadFromJpeg(fixture(photo)));
        // 0 is big-endian and 1 little-endian, the values of QDataStream::ByteOrder.
        QCOMPARE(header.byteOrder(), photo.contains("MM") ? 0 : 1);
        QCOMPARE(numbers(header.imageTags()), exiftoolValues(photo, Image).keys());
        QCOMPARE(numbers(header.extendedTags()), exiftoolValues(photo, Extended).keys());
        QCOMPARE(numbers(header.gpsTags()), exiftoolValues(photo, Gps).keys());
        // Placed after the exiftool checks, so that those still count where exiv2 is not
        // installed.
        if (!hasExiv2(photo))
            QSKIP("exiv2 is not installed");
        QCOMPARE(entries(header, header.imageTags()), exiv2Entries(photo, Image));
        QCOMPARE(entries(header, header.extendedTags()), exiv2Entries(photo, Extended));
        QCOMPARE(entries(header, header.gpsTags()), exiv2Entries(photo, Gps));
    }

    void values()
    {
        // The two photos hold the same values in opposite byte orders, so a missed or doubled byte
        // swap shows in one of them.
        for (const QString &photo : {QStringLiteral("exif-II.jpg"), QStringLiteral("exif-MM.jpg")}) {
            QExifImageHeader header(fixture(photo));
            QCOMPARE(header.value(QExifImageHeader::Make).toString(), QStringLiteral("Velmora"));
            // Seven letters and the closing zero byte: the count includes the zero, the text does
            // not.
            QCOMPARE(header.value(QExifImageHeader::Make).count(), 8);
            QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(1));
            // Inline bytes stay in file order in both byte orders.
            QCOMPARE(header.value(QExifImageHeader::ExifVersion).toByteArray(), QByteArray("0232"));
            QCOMPARE(header.value(QExifImageHeader::GpsVersionId).toByteVector(), (QVector<quint8>{2, 3, 0, 0}));
            QCOMPARE(header.value(QExifImageHeader::GpsAltitudeRef).toByte(), quint8(1));
            QCOMPARE(header.value(QExifImageHeader::GpsLatitude).toRationalVector(),
                     (QVector<QPair<quint32, quint32>>{{37, 1}, {30, 1}, {0, 1}}));
            QCOMPARE(header.value(QExifImageHeader::DateTimeOriginal).toDateTime(),
                     QDateTime(QDate(2014, 5, 6), QTime(7, 8, 9)));
            QCOMPARE(header.value(QExifImageHeader::UserComment).toString(), QStringLiteral("hello"));
            // An absent tag gives a null value.
            QVERIFY(header.value(QExifImageHeader::Artist).isNull());
            // The pointers only lead to the other two groups and are not listed as tags of the
            // photo.
            QVERIFY(!header.contains(QExifImageHeader::ExifIfdPointer));
            QVERIFY(!header.contains(QExifImageHeader::GpsInfoIfdPointer));
        }
    }

    // Segments the reader does not take for EXIF: an XMP segment first, none at all.
    void noExif_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::newRow("xmp first") << "xmp-first.jpg";
        QTest::newRow("dqt first") << "dqt-first.jpg";
        QTest::newRow("no app1") << "no-app1.jpg";
        QTest::newRow("missing") << "missing.jpg";
    }

    void noExif()
    {
        QFETCH(QString, photo);
        // Starts from a loaded photo, so that the checks below prove the failed load clears the
        // old tags and thumbnail.
        QExifImageHeader header(fixture("tagged-II.jpg"));
        QVERIFY(!header.imageTags().isEmpty());
        QVERIFY(!header.loadFromJpeg(fixture(photo)));
        QVERIFY(header.imageTags().isEmpty());
        QVERIFY(header.extendedTags().isEmpty());
        QVERIFY(header.gpsTags().isEmpty());
        QVERIFY(header.thumbnail().isNull());
    }

    // The thumbnail turned by its orientation: exact pixel permutations of the upright one.
    void thumbnailOrientation()
    {
        const QImage upright = QExifImageHeader(fixture("orientation-1.jpg")).thumbnail();
        QCOMPARE(upright.size(), QSize(160, 120));
        // Starts at 2 because orientation 1 is the upright reference.
        for (int orientation = 2; orientation <= 8; ++orientation) {
            const QImage turned = QExifImageHeader(fixture(QString("orientation-%1.jpg").arg(orientation))).thumbnail();
            // Orientations 5 to 8 include a quarter turn, so width and height change places.
            QCOMPARE(turned.size(), orientation >= 5 ? QSize(120, 160) : QSize(160, 120));
            // A grid of samples keeps the run short. For 160 x 120 it takes 18 rows of 32 pixels,
            // and the last row, 119 = 17 * 7, is included.
            for (int v = 0; v < turned.height(); v += 7) {
                for (int u = 0; u < turned.width(); u += 5) {
                    const QPoint from = source(orientation, u, v, upright.width(), upright.height());
                    QCOMPARE(turned.pixel(u, v), upright.pixel(from));
                }
            }
        }
    }

    // Hostile data loads without reading or allocating past the data, and the same header then
    // loads a good file as a new one would.
    void hostile_data()
    {
        QTest::addColumn<QString>("photo");
        // The expected result of loadFromJpeg. Damage inside the EXIF data does not fail the load:
        // the entries that can be read are kept. Only a file where no EXIF data is found gives
        // false.
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QList<int>>("imageTags");
        QTest::addColumn<QList<int>>("extendedTags");

        QTest::newRow("rational count") << "hostile-rational-count.jpg" << true << QList<int>{282} << QList<int>();
        // The four tags stay listed though their data is cut short or gone; hostileValues() checks
        // what is left of each.
        QTest::newRow("offsets past end") << "hostile-offsets-past-end.jpg" << true << QList<int>{270, 271, 305, 306}
                                          << QList<int>();
        QTest::newRow("ifd count") << "hostile-ifd-count.jpg" << true << QList<int>{271, 274} << QList<int>();
        // The Exif pointer leads back to the first directory, so its entries show up again as
        // extended tags. There the pointer itself, 34665, is listed as a plain tag and not
        // followed again.
        QTest::newRow("exif pointer ifd0") << "hostile-exif-pointer-ifd0.jpg" << true << QList<int>{274}
                                           << QList<int>{274, 34665};
        // The link to the next directory leads back to the first one; it must neither loop nor add
        // tags.
        QTest::newRow("ifd1 is ifd0") << "hostile-ifd1-is-ifd0.jpg" << true << QList<int>{274} << QList<int>();
        QTest::newRow("thumbnail length") << "hostile-thumbnail-length.jpg" << true << QList<int>{274} << QList<int>();
        QTest::newRow("thumbnail huge") << "hostile-thumbnail-huge.jpg" << true << QList<int>{274} << QList<int>();
        // Tag 271 has a type the reader does not know, yet it stays in the list, with a null
        // value.
        QTest::newRow("type 11") << "hostile-type-11.jpg" << true << QList<int>{271, 274} << QList<int>();
        // A JPEG segment length counts its own two bytes, so 0 and 1 are impossible.
        QTest::newRow("segment length 0") << "hostile-segment-0.jpg" << false << QList<int>() << QList<int>();
        QTest::newRow("segment length 1") << "hostile-segment-1.jpg" << false << QList<int>() << QList<int>();
        // The same bad length does not end the search: the EXIF segment after it is still found.
        QTest::newRow("segment length 0, then EXIF") << "hostile-segment-0-exif.jpg" << true << QList<int>{274}
                                                     << QList<int>();
        QTest::newRow("segment length 1, then EXIF") << "hostile-segment-1-exif.jpg" << true << QList<int>{274}
                                                     << QList<int>();
        QTest::newRow("zeros") << "hostile-zeros.jpg" << false << QList<int>() << QList<int>();
    }

    void hostile()
    {
        QFETCH(QString, photo);
        QExifImageHeader header;
        QElapsedTimer timer;
        timer.start();
        // QTEST compares with the column of that name in the current row.
        QTEST(header.loadFromJpeg(fixture(photo)), "loads");
        QTEST(numbers(header.imageTags()), "imageTags");
        QTEST(numbers(header.extendedTags()), "extendedTags");
        // Asked for inside the timed part, so that decoding a damaged thumbnail is bounded too.
        const QImage thumbnail = header.thumbnail();
        QVERIFY(timer.elapsed() < 2000);

        // A new header gives the reference: the used one must keep nothing of the damaged file,
        // such as its byte order, tags or thumbnail.
        QExifImageHeader fresh(fixture("tagged-II.jpg"));
        QVERIFY(header.loadFromJpeg(fixture("tagged-II.jpg")));
        QCOMPARE(numbers(header.imageTags()), numbers(fresh.imageTags()));
        QCOMPARE(numbers(header.extendedTags()), numbers(fresh.extendedTags()));
        QCOMPARE(numbers(header.gpsTags()), numbers(fresh.gpsTags()));
        QCOMPARE(header.thumbnail(), fresh.thumbnail());
    }

    void hostileValues()
    {
        QExifImageHeader header(fixture("hostile-rational-count.jpg"));
        // The count and the vector have to agree on the two rationals that could be read.
        QCOMPARE(header.value(QExifImageHeader::XResolution).count(), 2);
        QCOMPARE(header.value(QExifImageHeader::XResolution).toRationalVector(),
                 (QVector<QPair<quint32, quint32>>{{72, 1}, {300, 1}}));

        QVERIFY(header.loadFromJpeg(fixture("hostile-offsets-past-end.jpg")));
        // Nothing is left for this text, so it is empty, though the tag is listed.
        QCOMPARE(header.value(QExifImageHeader::ImageDescription).toString(), QString());
        // Seven bytes are left for a text of 50: those less the last.
        QCOMPARE(header.value(QExifImageHeader::Make).toString(), QStringLiteral("Velmor"));
        QCOMPARE(header.value(QExifImageHeader::Software).count(), 0);
        // Read as bytes, the value keeps its last one: the five left are "lmora", the end of the
        // same "Velmora" that the tag above reads from two bytes earlier.
        QCOMPARE(header.value(QExifImageHeader::DateTime).toByteArray(), QByteArray("lmora"));
        QCOMPARE(header.value(QExifImageHeader::DateTime).count(), 5);

        QVERIFY(header.loadFromJpeg(fixture("hostile-ifd-count.jpg")));
        // The entries that are really there are read, whatever number the directory claims.
        QCOMPARE(header.value(QExifImageHeader::Make).toString(), QStringLiteral("abc"));
        QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(6));

        QVERIFY(header.loadFromJpeg(fixture("hostile-thumbnail-length.jpg")));
        // The bad length does not cost the picture: it still decodes at full size.
        QCOMPARE(header.thumbnail().size(), QSize(160, 120));
        QVERIFY(header.loadFromJpeg(fixture("hostile-thumbnail-huge.jpg")));
        // Here no picture can be made, and the load succeeds all the same.
        QVERIFY(header.thumbnail().isNull());

        // Created only now, so that warnings from the loads above cannot enter the exact list
        // compared below.
        MessageCapture capture;
        capture.setForward(false);
        QVERIFY(header.loadFromJpeg(fixture("hostile-type-11.jpg")));
        QCOMPARE(capture.texts("default", QtWarningMsg), QStringList{"Invalid Ifd Type 11"});
        QVERIFY(header.contains(QExifImageHeader::Make));
        QVERIFY(header.value(QExifImageHeader::Make).isNull());
    }

    // Every prefix of a good photo, and of its EXIF data read raw.
    void prefixes()
    {
        const QByteArray photo = readAll(fixture("tagged-MM.jpg"));
        QExifImageHeader header;
        int loaded = 0;
        for (int n = 0; n < photo.size(); ++n) {
            // A separate copy of n bytes for each round. It has to outlive the buffer, which works
            // on it through the pointer.
            QByteArray prefix = photo.left(n);
            QBuffer buffer(&prefix);
            buffer.open(QIODevice::ReadOnly);
            // Which prefixes load is left open; the point is that each one returns. The check
            // after the loop makes sure that some did load, so the thumbnail call also met partial
            // data.
            if (header.loadFromJpeg(&buffer))
                ++loaded;
            header.thumbnail();
        }
        QVERIFY(loaded > 0);
        QBuffer whole;
        whole.setData(photo);
        whole.open(QIODevice::ReadOnly);
        // The raw data starts at the byte order mark, the form that read() takes, without the JPEG
        // segment around it.
        const QByteArray tiff = header.extractExif(&whole);
        QVERIFY(tiff.startsWith("MM"));
        for (int n = 0; n < tiff.size(); ++n) {
            QByteArray prefix = tiff.left(n);
            QBuffer buffer(&prefix);
            buffer.open(QIODevice::ReadOnly);
            // Two bytes of byte order mark and the two-byte number 42 are enough for read() to
            // succeed. A prefix of 3 bytes fails, one of 4 gives true even though no directory can
            // follow.
            QCOMPARE(header.read(&buffer), n >= 4);
        }
        // After all those partial loads the same header still has to read the whole photo.
        QVERIFY(header.loadFromJpeg(fixture("tagged-MM.jpg")));
        QCOMPARE(numbers(header.gpsTags()), exiftoolValues("tagged-MM.jpg", Gps).keys());
    }

    void tiffHeader()
    {
        QExifImageHeader header;
        // A wrong byte order mark, a wrong magic number ("+" is 43, "*" is 42) and no data at all.
        // The explicit lengths are needed because the literals hold zero bytes, at which the text
        // would otherwise end.
        for (const QByteArray &bad : {QByteArray("XX*\0\x08\0\0\0", 8), QByteArray("II+\0\x08\0\0\0", 8), QByteArray()}) {
            QByteArray data = bad;
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            QVERIFY(!header.read(&buffer));
        }
        // Big-endian mark, 42, directory offset 8, then a directory of 0 entries and no next one:
        // 2 + 2 + 4 + 2 + 4 = 14 bytes. Valid but empty, so it loads and lists no tags.
        QByteArray mm("MM\0\x2a\0\0\0\x08\0\0\0\0\0\0", 14);
        QBuffer buffer(&mm);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(header.read(&buffer));
        QCOMPARE(header.byteOrder(), 0);
        QVERIFY(header.imageTags().isEmpty());
    }

    // Only regular files are read: a FIFO would block the open, a device never end.
    void notRegularFile()
    {
        QTemporaryDir tmp;
        const QString fifo = tmp.filePath("fifo.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QElapsedTimer timer;
        timer.start();
        // The constructor takes the same path through the file check as loadFromJpeg(), so both
        // are tried on the FIFO.
        QExifImageHeader header(fifo);
        QVERIFY(header.imageTags().isEmpty());
        QVERIFY(!header.loadFromJpeg(fifo));
        QVERIFY(!header.loadFromJpeg(QStringLiteral("/dev/zero")));
        QVERIFY(!header.loadFromJpeg(tmp.path()));
        QVERIFY(timer.elapsed() < 5000);

        // A symbolic link counts as the file it leads to, so a link to a regular photo has to
        // load.
        QVERIFY(QFile::link(fixture("tagged-II.jpg"), tmp.filePath("link.jpg")));
        QVERIFY(header.loadFromJpeg(tmp.filePath("link.jpg")));
    }
};

QTEST_MAIN(TestQExifImageHeader)
#include "tst_qexifimageheader.moc"
