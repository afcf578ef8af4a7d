#ifndef EXIFINFO_H
#define EXIFINFO_H

#include "fileinfo.h"
#include "qexifimageheader.h"

#include <QList>
#include <QVariant>

// The EXIF data of a JPEG photo for QML: the tag numbers of its three groups, their values as
// QML values, and the GPS position. Reloaded whenever the file changes.
class ExifInfo : public FileInfo
{
    Q_OBJECT

    Q_PROPERTY(bool isExifValid READ isExifValid NOTIFY exifChanged)
    Q_PROPERTY(QList<int> imageTags READ imageTags NOTIFY exifChanged)
    Q_PROPERTY(QList<int> extendedTags READ extendedTags NOTIFY exifChanged)
    Q_PROPERTY(QList<int> gpsTags READ gpsTags NOTIFY exifChanged)
    Q_PROPERTY(double gpsLatitude READ gpsLatitude NOTIFY exifChanged)
    Q_PROPERTY(double gpsLongitude READ gpsLongitude NOTIFY exifChanged)
    Q_PROPERTY(double gpsAltitude READ gpsAltitude NOTIFY exifChanged)

public:
    explicit ExifInfo(QObject *parent = nullptr);
    explicit ExifInfo(const QString &path, QObject *parent = nullptr);

    void setFilePath(const QString &path) override;
    void setUrl(const QUrl &url) override;

    bool isExifValid() const;
    QList<int> imageTags() const;
    QList<int> extendedTags() const;
    QList<int> gpsTags() const;
    double gpsLatitude() const;
    double gpsLongitude() const;
    double gpsAltitude() const;

    Q_INVOKABLE QVariant imageValue(int imageTag) const;
    Q_INVOKABLE QVariant extendedValue(int extendedTag) const;
    Q_INVOKABLE QVariant gpsValue(int gpsTag) const;

    static QVariant toVariant(const QExifValue &value);
    static QVariantList toVariantList(const QExifValue &value);
    // A single number: NaN unless the value holds exactly one number.
    static double toDouble(const QExifValue &value);
    // Degrees, minutes and seconds as decimal degrees: NaN unless three rationals are there.
    static double toDecimalDegrees(const QExifValue &value);
    static double toDouble(quint32 numerator, quint32 denominator);
    static double toDouble(qint32 numerator, qint32 denominator);

    void loadExif();
    void log();

signals:
    void exifChanged();

private:
    double coordinate(QExifImageHeader::GpsTag tag, QExifImageHeader::GpsTag refTag, QChar negative) const;

    QExifImageHeader m_Header;
    bool m_ExifValid = false;
};

#endif
