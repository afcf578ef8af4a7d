#ifndef EXIFPEERS_H
#define EXIFPEERS_H

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the peers read of a fixture photo: the files that make_exif_fixtures.py left beside it.
namespace ExifPeers {

inline QString fixture(const QString &name)
{
    return qEnvironmentVariable("EXIF_FIXTURES") + QLatin1Char('/') + name;
}

// Groups of the three tag maps, by their names in each peer's output.
enum Group { Image, Extended, Gps };

struct Entry
{
    int type = 0;
    int count = 0;
};

inline bool operator==(const Entry &a, const Entry &b)
{
    return a.type == b.type && a.count == b.count;
}

inline char *toString(const Entry &entry)
{
    return qstrdup(QByteArray("type " + QByteArray::number(entry.type) + " count " + QByteArray::number(entry.count)));
}

// exiv2 -pv: tag, type and count per group, pointer tags left out. Empty without exiv2.
inline QMap<int, Entry> exiv2Entries(const QString &photo, Group group)
{
    static const QStringList groups{QStringLiteral("Image"), QStringLiteral("Photo"), QStringLiteral("GPSInfo")};
    static const QMap<QString, int> types{{"Byte", 1}, {"Ascii", 2}, {"Short", 3}, {"Long", 4}, {"Rational", 5},
                                          {"Undefined", 7}, {"SLong", 9}, {"SRational", 10}};
    QMap<int, Entry> entries;
    QFile file(fixture(photo + QStringLiteral(".exiv2.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).simplified().split(QLatin1Char(' '));
        if (fields.size() < 5 || fields.at(1) != groups.at(group))
            continue;
        const int tag = fields.at(0).toInt(nullptr, 16);
        if (tag == 34665 || tag == 34853 || tag == 40965)
            continue;
        entries.insert(tag, Entry{types.value(fields.at(3)), fields.at(4).toInt()});
    }
    return entries;
}

inline bool hasExiv2(const QString &photo)
{
    return QFile::exists(fixture(photo + QStringLiteral(".exiv2.txt")));
}

// exiftool -j -n -D -G1: tag number to value per group.
inline QMap<int, QVariant> exiftoolValues(const QString &photo, Group group)
{
    static const QStringList groups{QStringLiteral("IFD0:"), QStringLiteral("ExifIFD:"), QStringLiteral("GPS:")};
    QMap<int, QVariant> values;
    QFile file(fixture(photo + QStringLiteral(".exiftool.json")));
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QJsonObject tags = QJsonDocument::fromJson(file.readAll()).array().at(0).toObject();
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (!it.key().startsWith(groups.at(group)))
            continue;
        const QJsonObject tag = it.value().toObject();
        const int id = tag.value(QStringLiteral("id")).toInt(-1);
        if (id >= 0)
            values.insert(id, tag.value(QStringLiteral("val")).toVariant());
    }
    return values;
}

} // namespace ExifPeers

#endif
