#ifndef QEXIFIMAGEHEADER_H
#define QEXIFIMAGEHEADER_H

#include "qexifvalue.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QIODevice;
class QExifImageHeaderPrivate;

// The EXIF header of a JPEG image: the tags of IFD0 (image tags), of the Exif sub-directory
// (extended tags) and of the GPS sub-directory, each with its value, and the thumbnail of IFD1.
class QExifImageHeader
{
public:
    // Tag numbers of IFD0, as numbered by the EXIF standard.
    enum ImageTag : quint16 {
        ImageWidth = 0x0100,
        ImageLength = 0x0101,
        BitsPerSample = 0x0102,
        Compression = 0x0103,
        PhotometricInterpretation = 0x0106,
        ImageDescription = 0x010E,
        Make = 0x010F,
        Model = 0x0110,
        StripOffsets = 0x0111,
        Orientation = 0x0112,
        SamplesPerPixel = 0x0115,
        RowsPerStrip = 0x0116,
        StripByteCounts = 0x0117,
        XResolution = 0x011A,
        YResolution = 0x011B,
        PlanarConfiguration = 0x011C,
        ResolutionUnit = 0x0128,
        TransferFunction = 0x012D,
        Software = 0x0131,
        DateTime = 0x0132,
        Artist = 0x013B,
        WhitePoint = 0x013E,
        PrimaryChromaticities = 0x013F,
        JpegInterchangeFormat = 0x0201,
        JpegInterchangeFormatLength = 0x0202,
        YCbCrCoefficients = 0x0211,
        YCbCrSubSampling = 0x0212,
        YCbCrPositioning = 0x0213,
        ReferenceBlackWhite = 0x0214,
        Copyright = 0x8298,
        ExifIfdPointer = 0x8769,
        GpsInfoIfdPointer = 0x8825
    };

    // Tag numbers of the Exif sub-directory.
    enum ExifExtendedTag : quint16 {
        ExposureTime = 0x829A,
        FNumber = 0x829D,
        ExposureProgram = 0x8822,
        SpectralSensitivity = 0x8824,
        IsoSpeedRatings = 0x8827,
        Oecf = 0x8828,
        ExifVersion = 0x9000,
        DateTimeOriginal = 0x9003,
        DateTimeDigitized = 0x9004,
        ComponentsConfiguration = 0x9101,
        CompressedBitsPerPixel = 0x9102,
        ShutterSpeedValue = 0x9201,
        ApertureValue = 0x9202,
        BrightnessValue = 0x9203,
        ExposureBiasValue = 0x9204,
        MaxApertureValue = 0x9205,
        SubjectDistance = 0x9206,
        MeteringMode = 0x9207,
        LightSource = 0x9208,
        Flash = 0x9209,
        FocalLength = 0x920A,
        SubjectArea = 0x9214,
        MakerNote = 0x927C,
        UserComment = 0x9286,
        SubSecTime = 0x9290,
        SubSecTimeOriginal = 0x9291,
        SubSecTimeDigitized = 0x9292,
        FlashPixVersion = 0xA000,
        ColorSpace = 0xA001,
        PixelXDimension = 0xA002,
        PixelYDimension = 0xA003,
        RelatedSoundFile = 0xA004,
        InteroperabilityIfdPointer = 0xA005,
        FlashEnergy = 0xA20B,
        SpatialFrequencyResponse = 0xA20C,
        FocalPlaneXResolution = 0xA20E,
        FocalPlaneYResolution = 0xA20F,
        FocalPlaneResolutionUnit = 0xA210,
        SubjectLocation = 0xA214,
        ExposureIndex = 0xA215,
        SensingMethod = 0xA217,
        FileSource = 0xA300,
        SceneType = 0xA301,
        CfaPattern = 0xA302,
        CustomRendered = 0xA401,
        ExposureMode = 0xA402,
        WhiteBalance = 0xA403,
        DigitalZoomRatio = 0xA404,
        FocalLengthIn35mmFilm = 0xA405,
        SceneCaptureType = 0xA406,
        GainControl = 0xA407,
        Contrast = 0xA408,
        Saturation = 0xA409,
        Sharpness = 0xA40A,
        DeviceSettingDescription = 0xA40B,
        SubjectDistanceRange = 0xA40C,
        ImageUniqueId = 0xA420
    };

    // Tag numbers of the GPS sub-directory.
    enum GpsTag : quint16 {
        GpsVersionId = 0,
        GpsLatitudeRef = 1,
        GpsLatitude = 2,
        GpsLongitudeRef = 3,
        GpsLongitude = 4,
        GpsAltitudeRef = 5,
        GpsAltitude = 6,
        GpsTimeStamp = 7,
        GpsSatellites = 8,
        GpsStatus = 9,
        GpsMeasureMode = 10,
        GpsDop = 11,
        GpsSpeedRef = 12,
        GpsSpeed = 13,
        GpsTrackRef = 14,
        GpsTrack = 15,
        GpsImageDirectionRef = 16,
        GpsImageDirection = 17,
        GpsMapDatum = 18,
        GpsDestLatitudeRef = 19,
        GpsDestLatitude = 20,
        GpsDestLongitudeRef = 21,
        GpsDestLongitude = 22,
        GpsDestBearingRef = 23,
        GpsDestBearing = 24,
        GpsDestDistanceRef = 25,
        GpsDestDistance = 26,
        GpsProcessingMethod = 27,
        GpsAreaInformation = 28,
        GpsDateStamp = 29,
        GpsDifferential = 30
    };

    QExifImageHeader();
    // Loads the file when it is a readable regular file; the outcome is not reported.
    explicit QExifImageHeader(const QString &fileName);
    ~QExifImageHeader();

    // True when EXIF data was found and parsed. The file-name form reads regular files only.
    bool loadFromJpeg(const QString &fileName);
    bool loadFromJpeg(QIODevice *device);
    // Parses TIFF data from the device's position to its end.
    bool read(QIODevice *device);
    // The TIFF bytes of the JPEG stream's EXIF segment, or nothing.
    QByteArray extractExif(QIODevice *device) const;

    // Writes the TIFF structure at the device's position; returns its size.
    qint64 write(QIODevice *device) const;
    // The size write would give for the current content.
    qint64 size() const;
    // Puts the header into the JPEG as its EXIF segment, replacing the first one or inserting a
    // new one. Nothing is written unless the whole new content can be; the file-name form writes
    // it atomically.
    bool saveToJpeg(const QString &fileName) const;
    bool saveToJpeg(QIODevice *device) const;

    // Empties the three groups and the thumbnail bytes.
    void clear();

    // 0 for big-endian ("MM") data, 1 for little-endian ("II").
    int byteOrder() const;

    QList<ImageTag> imageTags() const;
    QList<ExifExtendedTag> extendedTags() const;
    QList<GpsTag> gpsTags() const;

    bool contains(ImageTag tag) const;
    bool contains(ExifExtendedTag tag) const;
    bool contains(GpsTag tag) const;

    void remove(ImageTag tag);
    void remove(ExifExtendedTag tag);
    void remove(GpsTag tag);

    QExifValue value(ImageTag tag) const;
    QExifValue value(ExifExtendedTag tag) const;
    QExifValue value(GpsTag tag) const;

    void setValue(ImageTag tag, const QExifValue &value);
    void setValue(ExifExtendedTag tag, const QExifValue &value);
    void setValue(GpsTag tag, const QExifValue &value);

    // The decoded thumbnail turned by its orientation; null without one or when it is too large.
    QImage thumbnail() const;
    // Stores the image as the thumbnail's JPEG bytes, upright; a null image removes the thumbnail.
    void setThumbnail(const QImage &image);

private:
    Q_DISABLE_COPY(QExifImageHeader)

    QExifImageHeaderPrivate *d;
};

#endif
