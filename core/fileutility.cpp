/*
 * Resolves paths that begin with a named variable ("$NAME" or "~") and does whole-file reads and
 * writes, folder listings, file times and link targets. Variables live as dynamic properties of
 * the application object; a look-up tries that store, then on request QSettings and the
 * environment, and last the built-in HOME and TEMP defaults, which it writes back to the store.
 * writeFile sends FIFOs and devices to an in-place writer and the rest through QSaveFile. Failures
 * come back as false, an empty value or -1, and many also log a warning.
 */
#include "fileutility.h"

#include "loggingcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QVariant>
#include <QVector>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The property name carries the dot, the settings group does not: HOME is the property
// "Velmora/Runtime/pathVariables.HOME" but the settings key "Velmora/Runtime/pathVariables/HOME".
const char pathVariablesPrefix[] = "Velmora/Runtime/pathVariables.";
const char pathVariablesGroup[] = "Velmora/Runtime/pathVariables";

// A missing key and an empty value both give an empty string, which callers take as not set.
QString settingsPathVariable(const QString &name)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(pathVariablesGroup));
    return settings.value(name).toString();
}

QString environmentPathVariable(const QString &name)
{
    const QByteArray value = qgetenv(name.toUtf8().constData());
    // The value counts up to its first NUL byte.
    return value.isEmpty() ? QString() : QString::fromUtf8(value.constData());
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

using Attributes = QVector<QPair<QByteArray, QByteArray>>;

// The user extended attributes of the file at path, links followed (the backup flag lives there).
Attributes userAttributes(const QByteArray &path)
{
    Attributes attributes;
    QByteArray names;
    // The size is asked first and the list fetched second. It can grow in between, which gives
    // ERANGE and another try, four in all; other errors end with no attributes.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size <= 0)
            return attributes;
        names.resize(int(size));
        const ssize_t got = ::listxattr(path.constData(), names.data(), size_t(names.size()));
        if (got >= 0) {
            // The list may also have shrunk since its size was asked.
            names.resize(int(got));
            break;
        }
        // Without this, a fourth failed try would leave a buffer of the asked size with no names
        // in it to be parsed below.
        names.clear();
        if (errno != ERANGE)
            return attributes;
    }

    for (const QByteArray &name : names.split('\0')) {
        // Also drops the empty piece that split() leaves after the last NUL.
        if (!name.startsWith("user."))
            continue;
        const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        // An attribute removed since the listing is skipped and the others are still taken.
        if (size < 0)
            continue;
        QByteArray value(int(size), Qt::Uninitialized);
        const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        if (got < 0)
            continue;
        value.resize(int(got));
        attributes.append(qMakePair(name, value));
    }
    return attributes;
}

// Sets the attributes on the open file and stops at the first failure, returning its text; an
// empty string means success. Flags of 0 create or replace.
QString restoreAttributes(int handle, const Attributes &attributes)
{
    for (const auto &attribute : attributes) {
        if (::fsetxattr(handle, attribute.first.constData(), attribute.second.constData(),
                        size_t(attribute.second.size()), 0) != 0)
            return qt_error_string(errno);
    }
    return QString();
}

QString shortWriteText(qint64 written, qint64 size)
{
    return QStringLiteral("Wrote %1 of %2 bytes").arg(written).arg(size);
}

// Tells a failed open from a failed write. With opened false, error stays empty and writeFile
// returns false without a warning; with opened true, an empty error means success.
struct WriteResult
{
    bool opened = false;
    QString error;
};

// FIFOs and devices are written in place; QSaveFile would replace them with a regular file.
WriteResult writeInPlace(const QString &path, const QByteArray &data)
{
    WriteResult result;
    // A FIFO without a reader would block the open forever; non-blocking, it fails at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return result;
    // Non-blocking mode was wanted for the open alone. Left on, a full FIFO would fail the write
    // with EAGAIN instead of making it wait for the reader.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return result;
    }
    QFile file;
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return result;
    }
    result.opened = true;

    // A FIFO whose reader goes away raises SIGPIPE, which would end the process: held back here,
    // the write fails with EPIPE instead, and the signal this write raised is taken.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // A SIGPIPE that was pending before this write is not ours and must not be swallowed below.
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);

    const qint64 written = file.write(data);
    // Kept in its own flag, so that a short write is reported even when the file shows no error
    // after close().
    const bool flushed = written == data.size() && file.flush();
    file.close();

    // Must come before the old mask is restored: unblocking with the signal still pending would
    // deliver it. The zero timeout makes the wait a mere poll.
    if (!wasPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    if (file.error() != QFileDevice::NoError)
        result.error = file.errorString();
    else if (!flushed)
        result.error = shortWriteText(written, data.size());
    return result;
}

// Writes a temporary file that commit() renames over the target, so a failure before that leaves
// the old content. Where no temporary file can be created in the folder, the fallback writes
// straight into the target and this protection is gone.
WriteResult writeReplacing(const QString &path, const QByteArray &data)
{
    WriteResult result;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered, so that write() reports what reached the file: a buffered remainder that the
    // commit fails to flush is dropped silently and the truncated file committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return result;
    result.opened = true;

    // The rename puts a new file in place of the old one, whose attributes would go with it, so
    // they are copied over first. A path with no file yet has none.
    result.error = restoreAttributes(file.handle(), userAttributes(QFile::encodeName(path)));
    if (result.error.isEmpty()) {
        const qint64 written = file.write(data);
        // A short write still commits (the file would be left truncated), so it is cancelled.
        if (written < data.size()) {
            result.error = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : shortWriteText(written, data.size());
        }
    }
    if (!result.error.isEmpty()) {
        // After cancelWriting(), commit() discards the temporary file instead of renaming it.
        file.cancelWriting();
        file.commit();
        return result;
    }
    if (!file.commit())
        result.error = file.errorString();
    return result;
}

// Rounds down to whole seconds, also before 1970: 1500 ms gives 1 and -1500 ms gives -(2499 /
// 1000) = -2, where plain division would give -1.
qint64 wholeSeconds(const QDateTime &dateTime)
{
    const qint64 msecs = dateTime.toMSecsSinceEpoch();
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

// Walks depth first in name order and appends files only; folders show up just as the front part
// of their files' paths. chain must hold the canonical paths of the folders now being descended,
// and signature names the public caller in the log.
void appendEntries(const QDir &folder, const QString &prefix, QStringList &list, QStringList &chain,
                   const char *signature)
{
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString relativePath =
            prefix.isEmpty() ? entry.fileName() : prefix + QDir::separator() + entry.fileName();
        if (!entry.isDir()) {
            list.append(relativePath);
            continue;
        }
        const QString canonical = entry.canonicalFilePath();
        // Compared with the ancestors only, not with all folders seen, so two links to one folder
        // outside the chain are both listed.
        if (chain.contains(canonical)) {
            qCDebug(CATEGORY_UTILITY) << signature << "Folder link loop:" << entry.absoluteFilePath();
            continue;
        }
        chain.append(canonical);
        appendEntries(QDir(entry.absoluteFilePath()), relativePath, list, chain, signature);
        // Undoes the append above: the folder is an ancestor no longer and may be entered again by
        // another way.
        chain.removeLast();
    }
}

} // namespace

QString FileUtility::pathVariable(const QString &name, const QString &defaultValue, bool lookupSettingsAndEnv)
{
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Empty name";
        return defaultValue;
    }

    QCoreApplication *app = QCoreApplication::instance();
    QString value;
    if (app) {
        // A property that is missing or null counts as not set.
        const QVariant property = app->property(pathPropertyName(name).constData());
        if (property.isValid() && !property.isNull())
            value = property.toString();
    }

    if (lookupSettingsAndEnv && value.isEmpty()) {
        // Trimmed, so a settings value of blanks only falls through to the environment.
        value = settingsPathVariable(name).trimmed();
        if (value.isEmpty())
            value = environmentPathVariable(name);
    }

    if (value.isEmpty()) {
        value = defaultPathVariable(name);
        // Without an application object there is no store to remember the default in.
        if (!value.isEmpty() && app) {
            qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Setting default" << name << "=" << value;
            // From here on the store answers for this name: pathVariableType reports 1, and later
            // changes in the settings or the environment are not seen.
            setPathVariable(name, value);
        }
    }

    return value;
}

void FileUtility::setPathVariable(const QString &name, const QString &value)
{
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Empty name, value=" << value;
        return;
    }

    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "No application object, name=" << name;
        return;
    }

    // An invalid QVariant removes a dynamic property, so setting an empty value unsets the
    // variable and takes it out of pathVariableNames.
    app->setProperty(pathPropertyName(name).constData(), value.isEmpty() ? QVariant() : QVariant(value));
}

// Where the value comes from: 1 the application's store, 2 the settings, 3 the environment, 0 none
// of them. The last two are asked only on request, and the built-in defaults do not count until
// pathVariable has stored them.
int FileUtility::pathVariableType(const QString &name, bool lookupSettingsAndEnv)
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant property = app->property(pathPropertyName(name).constData());
        if (property.isValid() && !property.isNull())
            return 1;
    }

    if (!lookupSettingsAndEnv)
        return 0;

    if (!settingsPathVariable(name).isEmpty())
        return 2;

    if (!environmentPathVariable(name).isEmpty())
        return 3;

    return 0;
}

bool FileUtility::pathVariableExists(const QString &name, bool lookupSettingsAndEnv)
{
    return pathVariableType(name, lookupSettingsAndEnv) != 0;
}

// Lists the names in the store alone; variables that exist just in the settings or the environment
// do not appear. Without an application object the list is empty.
QStringList FileUtility::pathVariableNames()
{
    QStringList names;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return names;

    const QString prefix = QString::fromUtf8(pathVariablesPrefix);
    const QList<QByteArray> properties = app->dynamicPropertyNames();
    for (const QByteArray &property : properties) {
        const QString text = QString::fromUtf8(property.constData());
        if (text.startsWith(prefix, Qt::CaseSensitive))
            names.append(text.mid(prefix.length()));
    }
    return names;
}

QVariantMap FileUtility::pathVariablesMap()
{
    QVariantMap map;
    const QStringList names = pathVariableNames();
    for (const QString &name : names)
        map.insert(name, pathVariable(name, QString(), true));
    return map;
}

// The one place that builds the property name, so that readers and the writer agree on it.
QByteArray FileUtility::pathPropertyName(const QString &name)
{
    return QByteArray(pathVariablesPrefix) + name.toUtf8();
}

// Just HOME and TEMP have a default; another name gives an empty string, and pathVariable then
// stores nothing.
QString FileUtility::defaultPathVariable(const QString &name)
{
    if (name == QLatin1String("HOME"))
        return defaultHomePath();
    if (name == QLatin1String("TEMP"))
        return defaultTempPath();
    return QString();
}

QString FileUtility::defaultHomePath()
{
    return QDir::homePath();
}

QString FileUtility::defaultTempPath()
{
    return QDir::tempPath();
}

QString FileUtility::homePath()
{
    return pathVariable(QStringLiteral("HOME"), QString(), true);
}

// The path is stored whether it exists or not; the result only tells if it does.
bool FileUtility::setHomePath(const QString &path)
{
    setPathVariable(QStringLiteral("HOME"), path);
    return QFileInfo::exists(path);
}

// Replaces a leading variable by its value: with DATA set to "/srv", "$DATA/maps" becomes
// "/srv/maps". "~" alone stands for HOME, and "~DATA" means the same as "$DATA". A path with
// another first character comes back unchanged.
QString FileUtility::resolvedPath(const QString &path, bool lookupSettingsAndEnv)
{
    if (path.isEmpty())
        return path;

    const QChar first = path.at(0);
    if (first != QLatin1Char('$') && first != QLatin1Char('~'))
        return path;

    // The name ends at the first "/", at a "\" only when the path has no "/", or else at the end
    // of the path.
    int end = path.indexOf(QLatin1Char('/'));
    if (end < 0)
        end = path.indexOf(QLatin1Char('\\'));
    if (end < 0)
        end = path.length();

    // For "$DATA/maps" end is 5, so the four characters after the "$" are the name.
    QString name = path.mid(1, end - 1);
    if (name.isEmpty() && first == QLatin1Char('~'))
        name = QStringLiteral("HOME");

    QString value;
    // Only "$" can get here without a name, as a bare "~" became HOME above.
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Path variable name not specified";
    } else {
        // A value in the store answers both questions at once: the common case reads one property.
        QCoreApplication *app = QCoreApplication::instance();
        const QVariant stored = app ? app->property(pathPropertyName(name).constData()) : QVariant();
        if (stored.isValid() && !stored.isNull())
            value = stored.toString();
        if (value.isEmpty()) {
            value = pathVariable(name, QString(), lookupSettingsAndEnv);
            // Asked after pathVariable, which may just have stored a default: the other way round,
            // the first use of "~" would warn that HOME does not exist.
            if (pathVariableType(name, lookupSettingsAndEnv) == 0)
                qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Nonexistent Path variable" << name;
        }
    }

    // A value that ends in a separator ("/" as HOME) takes the rest without doubling it.
    if (end < path.length() && !value.isEmpty() && isSeparator(value.at(value.length() - 1))
        && path.at(end) == QLatin1Char('/'))
        ++end;

    return value + path.midRef(end);
}

QString FileUtility::resolvedPath(const QUrl &url, bool lookupSettingsAndEnv)
{
    // Qt opens resources by a ":" path: "qrc:/a/b.png" becomes ":/a/b.png". Variables are not
    // looked up in it.
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path(QUrl::FullyDecoded);

    if (url.isLocalFile())
        return resolvedPath(url.toLocalFile(), lookupSettingsAndEnv);

    // Of other URLs just the decoded path is used; scheme, host and query are dropped.
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return QString();
    return resolvedPath(path, lookupSettingsAndEnv);
}

QUrl FileUtility::resolvedPathUrl(const QString &path, bool lookupSettingsAndEnv)
{
    return pathUrl(resolvedPath(path, lookupSettingsAndEnv));
}

// An existing path is sorted by what it is, resource or file on disk. One that does not exist is
// judged by its spelling: ":/" gives a qrc URL, anything else a file URL.
QUrl FileUtility::pathUrl(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isNativePath() ? QUrl::fromLocalFile(path) : resourcePathUrl(path);

    if (path.startsWith(QLatin1String(":/")))
        return resourcePathUrl(path);

    return QUrl::fromLocalFile(path);
}

QUrl FileUtility::resourcePathUrl(const QString &path)
{
    // Built from its parts so that "#", "?" and "%" in names stay part of the path.
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setHost(QStringLiteral(""));
    // Cuts the two characters ":/" and puts one "/" back, so ":/a/b.png" gets the path "/a/b.png".
    url.setPath(QLatin1Char('/') + path.mid(2), QUrl::DecodedMode);
    return url;
}

bool FileUtility::writeFile(const QString &path, const QByteArray &data)
{
    const QFileInfo info(path);
    // True for what exists but is neither a file nor a folder, such as a FIFO or a device. A
    // folder goes to writeReplacing, where the open fails.
    const bool special = info.exists() && !info.isFile() && !info.isDir();
    const WriteResult result = special ? writeInPlace(path, data) : writeReplacing(path, data);
    if (!result.opened)
        return false;
    if (!result.error.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Write failed:" << path << result.error;
        return false;
    }
    return true;
}

// Reads a whole file. An empty result stands for an empty file as well as for each failure, so
// callers cannot tell them apart by it.
QByteArray FileUtility::readFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return QByteArray();
    // Resources are compiled in and always have an end.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
    }
    // Tested by name first, so that what is plainly a FIFO or device is not opened at all.
    if (!isRegularFile(path)) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Not a regular file:" << path;
        return QByteArray();
    }
    // Checked again on what was opened, in case the path changed in between: opening
    // non-blocking never waits, and a tty never becomes the controlling terminal.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Not a regular file:" << path;
        return QByteArray();
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QByteArray();
    }
    return file.readAll();
}

// stat() follows links, so a link to a regular file counts as one and a dangling link does not.
bool FileUtility::isRegularFile(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens a file for the caller, who then owns it; the same flags as in readFile keep the open from
// waiting on a FIFO. Except for resources the QFile is opened by descriptor, so its file name is
// not set.
bool FileUtility::openRegularFile(const QString &path, QFile &file)
{
    if (path.startsWith(QLatin1Char(':'))) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly);
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The QFile open comes last in the condition, so when any part fails the descriptor is still
    // ours to close.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// Paths of the files below the folder, subfolders included, relative to it.
QStringList FileUtility::dirEntryList(const QDir &folder)
{
    QStringList list;
    dirEntryList(folder, QString(), list);
    return list;
}

void FileUtility::dirEntryList(const QDir &folder, const QString &prefix, QStringList &list)
{
    // Canonical paths of the folders being descended: a link back to one of them is not entered.
    QStringList chain{folder.canonicalPath()};
    appendEntries(folder, prefix, list, chain, Q_FUNC_INFO);
}

bool FileUtility::setDateTime(const QString &path, const QDateTime &accessed, const QDateTime &modified)
{
    // An invalid time has no seconds; utime would be handed a time in 2106.
    int error = EINVAL;
    if (accessed.isValid() && modified.isValid()) {
        utimbuf times{};
        times.actime = time_t(wholeSeconds(accessed));
        times.modtime = time_t(wholeSeconds(modified));
        error = ::utime(QFile::encodeName(path).constData(), &times) == 0 ? 0 : errno;
    }
    if (error != 0) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "error:" << error << "file:" << path << "times:" << accessed
                                    << modified;
        return false;
    }
    return true;
}

// Both files are checked first, so the warning names the one that is missing. setDateTime rounds
// down to whole seconds, so the copy's times can be up to a second earlier than the source's.
bool FileUtility::copyDateTime(const QString &fromFilePath, const QString &toFilePath)
{
    const QFileInfo from(fromFilePath);
    if (!from.exists()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "fromFilePath not found:" << fromFilePath;
        return false;
    }
    if (!QFileInfo::exists(toFilePath)) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "toFilePath not found:" << toFilePath;
        return false;
    }
    return setDateTime(toFilePath, from.lastRead(), from.lastModified());
}

bool FileUtility::mkpath(const QString &path)
{
    return mkpath(QDir(path));
}

bool FileUtility::mkpath(const QDir &folder)
{
    if (folder.exists())
        return true;
    // QDir::mkpath works from a folder, here the parent: for "/a/b/c" it is asked for "c" in
    // "/a/b" and creates the missing parents too.
    const QFileInfo info(folder.absolutePath());
    return info.dir().mkpath(info.fileName());
}

bool FileUtility::setHidden(const QString &path, bool hidden)
{
    // Hidden files are a naming matter here (a leading dot); there is no flag to set.
    Q_UNUSED(path)
    Q_UNUSED(hidden)
    return true;
}

// The path that a write through this one ends up at, with links followed. The file itself need not
// exist, but its folder must: a dangling link gives the place it points to. Empty when the path
// ends in "/", a folder is missing, a link cannot be read in full or there are too many links.
QString FileUtility::writtenFile(const QString &path)
{
    QByteArray current = QFile::encodeName(path);
    // Follows up to 40 links; without a bound, two links that point at each other would never end.
    for (int hops = 0; hops <= 40; ++hops) {
        const int slash = current.lastIndexOf('/');
        const QByteArray name = current.mid(slash + 1);
        if (name.isEmpty())
            return QString();
        // "a.txt" is in ".", "/a.txt" in "/" and "/x/a.txt" in "/x".
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : current.left(slash);
        // The "/" makes a folder that is not one fail here.
        char *real = ::realpath((folder + '/').constData(), nullptr);
        if (!real)
            return QString();
        QByteArray file(real);
        std::free(real);
        if (!file.endsWith('/'))
            file += '/';
        const QByteArray realFolder = file;
        file += name;
        struct stat status {};
        // lstat() looks at the link itself. A name that does not exist yet or is no link is the
        // answer.
        if (::lstat(file.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return QFile::decodeName(file);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(file.constData(), target, sizeof target);
        // readlink() cuts a long target without telling, so a full buffer may hold just a part of
        // it and is refused. It adds no NUL either, hence the explicit length below.
        if (length <= 0 || size_t(length) == sizeof target)
            return QString();
        current = QByteArray(target, int(length));
        // A relative target counts from the folder of its link: "../y/f" in "/x" becomes
        // "/x/../y/f", and the next round resolves the "..".
        if (!current.startsWith('/'))
            current.prepend(realFolder);
    }
    return QString();
}

// Creates a new file next to path, named path plus a dot and six random characters, and returns
// its open handle, or -1. created is set on success only; closing the handle and removing the file
// are up to the caller.
int FileUtility::createBeside(const QByteArray &path, mode_t mode, QByteArray &created)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = path + '.';
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        // O_EXCL makes the open fail when the name is taken, even by a link, so an existing file
        // is never opened here.
        const int handle = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (handle >= 0)
            created = name;
        // Just a taken name is worth another try; other errors, such as a missing folder, would
        // come back each time.
        if (handle >= 0 || errno != EEXIST)
            return handle;
    }
    return -1;
}
