// EXIF reading: ours (loadFromJpeg and every value converted to a QML value, in one process)
// against one exiv2 -pa call and one exiftool -n call over the same 1,000 photos, 640 x 480 with
// about 40 tags, GPS and a thumbnail. 100 photos without EXIF data are timed apart.
#include "exifinfo.h"
#include "qexifimageheader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Runs a command through a small wrapper that reports the peak RSS of that command alone (KiB).
// Exit codes are not looked at: exiv2 exits non-zero for photos without metadata.
void runPeer(const QStringList &command, qint64 *ms, long *peakKiB)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{"-c",
                          "import resource, subprocess, sys\n"
                          "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)\n"
                          "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"};
    arguments += command;
    QElapsedTimer timer;
    timer.start();
    process.start("python3", arguments);
    process.waitForFinished(-1);
    *ms = timer.elapsed();
    *peakKiB = process.readAllStandardOutput().trimmed().toLong();
}

bool exiftool(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start("exiftool", QStringList{"-q", "-q", "-m"} + arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

QImage photo()
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    return image;
}

qint64 readAll(const QStringList &files, int *values)
{
    QElapsedTimer timer;
    timer.start();
    *values = 0;
    QExifImageHeader header;
    for (const QString &file : files) {
        header.loadFromJpeg(file);
        for (QExifImageHeader::ImageTag tag : header.imageTags())
            *values += ExifInfo::toVariant(header.value(tag)).isValid();
        for (QExifImageHeader::ExifExtendedTag tag : header.extendedTags())
            *values += ExifInfo::toVariant(header.value(tag)).isValid();
        for (QExifImageHeader::GpsTag tag : header.gpsTags())
            *values += ExifInfo::toVariant(header.value(tag)).isValid();
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (QStandardPaths::findExecutable("exiftool").isEmpty()) {
        std::printf("exif_read: exiftool is missing\n");
        return 1;
    }
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("exif"));
    QDir().mkpath(tmp.filePath("plain"));
    const QString base = tmp.filePath("base.jpg");
    photo().save(base, "JPG", 85);
    photo().scaled(160, 120).save(tmp.filePath("thumb.jpg"), "JPG", 85);
    const QStringList tags{
        "-Make=Velmora", "-Model=Bench 1", "-Software=exif_read", "-Artist=Ombrix", "-Copyright=none",
        "-ImageDescription=a bench photo", "-Orientation#=1", "-XResolution=300", "-YResolution=300",
        "-ResolutionUnit=inches", "-YCbCrPositioning=centered", "-ModifyDate=2020:01:02 03:04:05",
        "-DateTimeOriginal=2020:01:02 03:04:05", "-CreateDate=2020:01:02 03:04:05", "-ExposureTime=1/125",
        "-FNumber=5.6", "-ExposureProgram=Manual", "-ISO=200", "-ShutterSpeedValue=1/125", "-ApertureValue=5.6",
        "-ExposureCompensation=0", "-MaxApertureValue=2.8", "-MeteringMode=Spot", "-Flash=No Flash",
        "-FocalLength=35", "-UserComment=bench", "-SubSecTime=12", "-ColorSpace=sRGB", "-ExifImageWidth=640",
        "-ExifImageHeight=480", "-WhiteBalance=Auto", "-FocalLengthIn35mmFormat=50", "-SceneCaptureType=Standard",
        "-GPSLatitude=47.5", "-GPSLatitudeRef=N", "-GPSLongitude=8.25", "-GPSLongitudeRef=E", "-GPSAltitude=420",
        "-GPSAltitudeRef#=0", "-GPSTimeStamp=10:11:12", "-GPSDateStamp=2020:01:02", "-GPSMapDatum=WGS-84",
        "-ThumbnailImage<=" + tmp.filePath("thumb.jpg")};
    if (!exiftool(QStringList{"-overwrite_original"} + tags + QStringList{base}))
        return 1;
    QStringList files;
    for (int i = 0; i < 1000; ++i) {
        files << tmp.filePath(QString("exif/%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile::copy(base, files.last());
    }
    // Varied by exiftool: each photo gets its own texts.
    if (!exiftool({"-overwrite_original", "-Artist<${filename}", "-ImageUniqueID<${filename}", tmp.filePath("exif")}))
        return 1;
    QStringList plain;
    for (int i = 0; i < 100; ++i) {
        plain << tmp.filePath(QString("plain/%1.jpg").arg(i));
        photo().save(plain.last(), "JPG", 85);
    }

    int values = 0;
    readAll(files, &values);
    const qint64 ours = readAll(files, &values);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long oursKiB = usage.ru_maxrss;
    int none = 0;
    const qint64 oursPlain = readAll(plain, &none);
    std::printf("exif_read: ours %lld ms for %d photos (%d values), peak RSS %ld KiB; %lld ms for %d without EXIF\n",
                ours, int(files.size()), values, oursKiB, oursPlain, int(plain.size()));

    struct Peer
    {
        const char *name;
        QStringList command;
    };
    for (const Peer &peer : {Peer{"exiv2 -pa", {"exiv2", "-pa"}}, Peer{"exiftool -n", {"exiftool", "-n"}}}) {
        if (QStandardPaths::findExecutable(peer.command.first()).isEmpty()) {
            std::printf("exif_read: %s is missing\n", peer.name);
            continue;
        }
        qint64 ms = 0, plainMs = 0;
        long kiB = 0, plainKiB = 0;
        runPeer(peer.command + files, &ms, &kiB);
        runPeer(peer.command + plain, &plainMs, &plainKiB);
        std::printf("exif_read: %s %lld ms, peak RSS %ld KiB; ratio %.3f, RSS ratio %.3f; without EXIF %lld ms "
                    "(ratio %.3f)\n",
                    peer.name, ms, kiB, double(ours) / double(qMax<qint64>(ms, 1)), double(oursKiB) / double(qMax(kiB, 1L)),
                    plainMs, double(oursPlain) / double(qMax<qint64>(plainMs, 1)));
    }
    return 0;
}
