#ifndef UTILITY_H
#define UTILITY_H

#include <QByteArray>
#include <QDomDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// Whole-file and JSON helpers of the geo provider. Paths are local files or resources (":/...").
// Failures give empty results and a log line on the default category; a missing file reads as
// empty bytes without one, so optional files cost nothing when absent.
class Utility
{
public:
    Utility() = delete;

    // The first maxSize bytes of a regular file or resource, or all of it when maxSize is negative.
    static QByteArray readFile(const QString &path, int maxSize = -1);
    // Replaces the file atomically; false with the old content kept when the write fails.
    static bool writeFile(const QString &path, const QByteArray &data);

    static QVariantMap parseJson(const QByteArray &bytes);
    static QVariantMap readJson(const QString &path);
    static bool writeJson(const QString &path, const QVariantMap &map);
    static QJsonObject parseJsonObject(const QByteArray &bytes);
    static QJsonObject readJsonObject(const QString &path);
    static bool writeJsonObject(const QString &path, const QJsonObject &object);

    // A null document, with a debug line, for bytes that are no XML or nest too deep.
    static QDomDocument parseXml(const QByteArray &bytes);
    static QDomDocument readXml(const QString &path);


    // What tells one version of a file from another: equal stamps of one path mean the bytes are
    // taken to be the same. A file that cannot be looked at gives an invalid stamp.
    struct FileStamp
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;

        bool isValid() const { return size >= 0; }
        bool operator==(const FileStamp &other) const
        {
            return device == other.device && inode == other.inode && size == other.size && modified == other.modified
                && changed == other.changed;
        }
        bool operator!=(const FileStamp &other) const { return !(*this == other); }
    };
    static FileStamp fileStamp(const QString &path);
    static FileStamp fileStamp(int fd);
};

#endif
