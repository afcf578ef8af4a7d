#ifndef FILEUTILITY_H
#define FILEUTILITY_H

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <sys/types.h>

// Static helpers for paths and files. Path variables ("~", "$NAME") live as dynamic properties
// of the application object, so every plug-in of a process sees the same values.
class FileUtility
{
public:
    FileUtility() = delete;

    // Path variables
    static QString pathVariable(const QString &name, const QString &defaultValue = QString(),
                                bool lookupSettingsAndEnv = true);
    static void setPathVariable(const QString &name, const QString &value);
    static int pathVariableType(const QString &name, bool lookupSettingsAndEnv = true);
    static bool pathVariableExists(const QString &name, bool lookupSettingsAndEnv = true);
    static QStringList pathVariableNames();
    static QVariantMap pathVariablesMap();
    static QByteArray pathPropertyName(const QString &name);
    static QString defaultPathVariable(const QString &name);
    static QString defaultHomePath();
    static QString defaultTempPath();
    static QString homePath();
    static bool setHomePath(const QString &path);

    // Path resolution
    static QString resolvedPath(const QString &path, bool lookupSettingsAndEnv = true);
    static QString resolvedPath(const QUrl &url, bool lookupSettingsAndEnv = true);
    static QUrl resolvedPathUrl(const QString &path, bool lookupSettingsAndEnv = true);
    static QUrl pathUrl(const QString &path);
    static QUrl resourcePathUrl(const QString &path);

    // Whole files, folder listings, file times. These take paths that are already resolved.
    static bool writeFile(const QString &path, const QByteArray &data);
    // Whole-file reads take regular files only: a FIFO or tty would block, a device never end.
    static QByteArray readFile(const QString &path);
    // Whether the path names a regular file, symbolic links followed.
    static bool isRegularFile(const QString &path);
    // Opens a resource, or a path that is a regular file once opened (links followed), read-only
    // into file. The check is made on the handle, opened non-blocking, so a FIFO or a device never
    // blocks the caller. Logs nothing.
    static bool openRegularFile(const QString &path, QFile &file);
    // The file that a write to path reaches, in a real folder. Links are followed as the system
    // follows them: a relative link target starts from the real folder of the link, so its ".."
    // leaves that folder, not the one the path spells. Empty where an open would fail too (a loop,
    // a missing folder, a path ending in "/").
    static QString writtenFile(const QString &path);
    // Makes a new file "<path>.XXXXXX" (six random letters or digits) with open()'s O_CREAT |
    // O_EXCL, so that the kernel applies the umask to mode. Returns its handle, or -1 with errno set.
    static int createBeside(const QByteArray &path, mode_t mode, QByteArray &created);
    static QStringList dirEntryList(const QDir &folder);
    static void dirEntryList(const QDir &folder, const QString &prefix, QStringList &list);
    static bool setDateTime(const QString &path, const QDateTime &accessed, const QDateTime &modified);
    static bool copyDateTime(const QString &fromFilePath, const QString &toFilePath);
    static bool mkpath(const QString &path);
    static bool mkpath(const QDir &folder);
    static bool setHidden(const QString &path, bool hidden);
};

#endif
