#include "filefolder.h"

#include "file.h"
#include "fileinfo.h"
#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"
#include "settings.h"
#include "stringutility.h"

#include <QDebug>
#include <QFileInfo>
#include <QJSValue>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The returned array owns the bytes, so constData() on the temporary holds only until the end of
// the statement. Keep a named QByteArray when the pointer is needed again.
QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// write() may accept less than asked, so the loop advances by what was taken: of 65536 bytes, a
// first write of 40000 leaves 25536 for the next. A size of 0 succeeds without a call.
bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Copies from the current offsets of both descriptors. Null offsets make copy_file_range move
// those same offsets, so if it gives up after some chunks, the read loop goes on exactly where it
// stopped.
bool copyData(int in, int out)
{
    // copy_file_range lets the file system share or copy blocks; plain reads and writes remain
    // for file systems or kernels that refuse it.
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return true;
        if (errno == EINTR)
            continue;
        // These errors mean that the call cannot serve this pair of descriptors, so plain reads
        // and writes get their turn. Others, such as a full disk, would hit those as well and end
        // the copy.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(out, buffer, got))
            return false;
    }
}

// Copies a regular file to a new file: never overwrites, carries the read, write and execute
// bits, does not sync, and removes a partial target on failure.
bool copyRegularFile(const QString &source, const QString &target)
{
    const int in = ::open(nativePath(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    // Checking the open descriptor instead of the path gives the type of the very file that will
    // be read.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const QByteArray targetPath = nativePath(target);
    // O_EXCL makes the check for an existing target and its creation one step, and it refuses a
    // dangling link too. Mode 0600 keeps the unfinished copy private; the descriptor stays
    // writable even if fchmod() later sets 0444.
    const int out = ::open(targetPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    // The calls after this stand left of && so that they run even when ok is already false. A
    // source with mode 04755 gives a copy with 0755.
    bool ok = copyData(in, out);
    // Set-user-ID, set-group-ID and sticky bits stay behind: the copy belongs to whoever runs this.
    ok = ::fchmod(out, st.st_mode & 0777) == 0 && ok;
    // close() can report a delayed write error, so its result counts towards success.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // Unlinking is right only from here on, since O_EXCL has shown that this call created the
    // target.
    if (!ok)
        ::unlink(targetPath.constData());
    return ok;
}

// Anything at the path, a dangling link included.
bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

// Pass paths without a trailing slash: with one, lstat() would look through the link at the folder
// behind it.
bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The canonical form of a path that may not exist yet: its deepest existing ancestor made
// canonical, followed by the rest.
QString canonicalTarget(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // canonicalFilePath() is empty for a missing path, hence the search for an ancestor that
    // exists. With /data a link to /mnt/d and no /data/new, the path /data/new/x is cut twice,
    // rest becomes /new/x and the result is /mnt/d/new/x.
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

// Compares text only, so both paths must be in the same cleaned or canonical form. The added slash
// keeps siblings apart: /a/bc is not inside /a/b. The root already ends in a slash and gets no
// second one.
bool isInsideOrSame(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// A QVariant argument from QML may wrap a QJSValue. toVariant() turns a JavaScript array into a
// QVariantList, which the conversions in the callers understand.
QVariant unwrapped(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// For a link, folder describes what it points to and link the entry itself, so a link to a folder
// has both set.
struct Entry
{
    QString name;
    bool folder;
    bool link;
};

// The folders and regular files of a folder, links followed, hidden entries left out, sorted
// by name as QDir::Name sorts. Only links and entries of unknown type need a stat call.
QVector<Entry> listEntries(const QString &path, const QVector<QRegularExpression> &filters, bool files)
{
    QVector<Entry> entries;
    // A folder that cannot be opened looks like an empty one, so a recursive listing passes over
    // it and goes on.
    DIR *dir = ::opendir(nativePath(path).constData());
    if (!dir)
        return entries;
    // The descriptor belongs to dir and is closed by closedir(); do not close it separately.
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        // This also drops . and .., which must not reach the descent in collectNames().
        if (entry->d_name[0] == '.')
            continue;
        bool folder = entry->d_type == DT_DIR;
        bool file = entry->d_type == DT_REG;
        bool link = entry->d_type == DT_LNK;
        if (link || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            // An entry of unknown type needs two calls: this one tells whether it is a link, the
            // next one what it leads to.
            if (entry->d_type == DT_UNKNOWN && ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                link = S_ISLNK(st.st_mode);
            // A dangling link, or an entry that vanished since readdir(), is left out.
            if (::fstatat(fd, entry->d_name, &st, 0) != 0)
                continue;
            folder = S_ISDIR(st.st_mode);
            file = S_ISREG(st.st_mode);
        }
        // Folders pass even when files are wanted, because collectNames() may have to enter them.
        // FIFOs, sockets and devices are dropped.
        if (!folder && !(files && file))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        // The filters apply to folders too: with *.txt, a folder named docs is dropped here and so
        // is never entered.
        bool matched = filters.isEmpty();
        for (const QRegularExpression &filter : filters) {
            if (filter.match(name).hasMatch()) {
                matched = true;
                break;
            }
        }
        if (matched)
            entries.append({name, folder, link});
    }
    ::closedir(dir);
    // The comparison goes by character code, so upper case comes first: B stands before a.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return entries;
}

// Walks depth first. path is what gets opened, canonical is the same folder with links resolved,
// and prefix is what the listed names start with: prefix a and entry b.txt give a/b.txt. On entry,
// the last item of descent is canonical.
void collectNames(QStringList &list, const QString &path, const QString &canonical,
                  const QVector<QRegularExpression> &filters, const QString &prefix, bool subFolders, bool files,
                  QStringList &descent)
{
    const QVector<Entry> entries = listEntries(path, filters, files);
    for (const Entry &entry : entries) {
        const QString name = prefix.isEmpty() ? entry.name : prefix + QDir::separator() + entry.name;
        if (!entry.folder) {
            list.append(name);
            continue;
        }
        if (!files)
            list.append(name);
        if (!subFolders)
            continue;
        const QString entryPath = path + QLatin1Char('/') + entry.name;
        // Only a link can lead elsewhere, so for other entries the canonical path is joined from
        // strings without asking the file system.
        const QString entryCanonical = entry.link ? QFileInfo(entryPath).canonicalFilePath()
                                                  : canonical + QLatin1Char('/') + entry.name;
        // A link back to a folder on the way down is listed but not entered.
        if (descent.contains(entryCanonical))
            continue;
        // Pushed for the time of the call only: descent holds the ancestors, not all visited
        // folders, so two sibling links to the same folder are both entered.
        descent.append(entryCanonical);
        collectNames(list, entryPath, entryCanonical, filters, name, true, files, descent);
        descent.removeLast();
    }
}

// Bytes of the regular files below an open folder; links are neither followed nor counted.
qint64 folderSize(int fd)
{
    // On success the stream takes over fd and closedir() closes it; on failure it must be closed
    // here. Either way the caller must not use fd again.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    qint64 total = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        // Skips . and .. but not names such as .git, since hidden entries count here, unlike in
        // listEntries().
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (entry->d_type == DT_LNK)
            continue;
        bool folder = entry->d_type == DT_DIR;
        if (!folder) {
            struct stat st;
            // Also settles entries of unknown type. Without following, a link is neither a regular
            // file nor a folder and adds nothing.
            if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // st_size is the file's length, not the blocks it takes, and a file with two hard
            // links below the folder counts twice.
            if (S_ISREG(st.st_mode))
                total += st.st_size;
            folder = S_ISDIR(st.st_mode);
        }
        if (folder) {
            // O_NOFOLLOW makes the open fail if a link has replaced the folder since its type was
            // read. A subfolder that cannot be opened adds nothing to the total.
            const int child = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                total += folderSize(child);
        }
    }
    ::closedir(dir);
    return total;
}

} // namespace

// Without a path the object stands at the system's temporary folder, not at the working directory
// that a default QDir means.
FileFolder::FileFolder(QObject *parent)
    : OmbrixObject(parent)
    , m_Dir(QDir::tempPath())
{
}

FileFolder::FileFolder(const QString &path, QObject *parent)
    : OmbrixObject(parent)
    , m_Dir(FileUtility::resolvedPath(path, true))
{
}

FileFolder::FileFolder(const QUrl &url, QObject *parent)
    : OmbrixObject(parent)
    , m_Dir(FileUtility::resolvedPath(url, true))
{
}

// Takes dir unresolved, unlike the path and url constructors; path() still reports it as absolute.
FileFolder::FileFolder(const QDir &dir, QObject *parent)
    : OmbrixObject(parent)
    , m_Dir(dir)
{
}


// True tells the caller to refuse the move. The caller passes its own Q_FUNC_INFO so that the
// warning names the refused method.
bool FileFolder::isConstant(const char *function) const
{
    if (m_Constant)
        qCWarning(FRAMEWORK_FILE) << function << "This is a constant folder" << m_Dir;
    return m_Constant;
}

// True tells the caller to return without touching the disk. The flag works only where it is asked
// for, so a new method that writes has to call this itself.
bool FileFolder::isReadOnly(const char *function) const
{
    if (m_ReadOnly)
        qCWarning(FRAMEWORK_FILE) << function << "This is a read only folder" << m_Dir;
    return m_ReadOnly;
}

QString FileFolder::path() const
{
    return m_Dir.absolutePath();
}

// The resolved path is compared, so naming the current folder again emits nothing and keeps the
// cached size. The folder need not exist.
void FileFolder::setPath(const QString &path)
{
    if (isConstant(Q_FUNC_INFO))
        return;
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (m_Dir.absolutePath() == resolved)
        return;
    m_Dir.setPath(resolved);
    onPathChanged();
}

QUrl FileFolder::url() const
{
    return FileUtility::pathUrl(m_Dir.absolutePath());
}

void FileFolder::setUrl(const QUrl &url)
{
    setPath(FileUtility::resolvedPath(url, true));
}

bool FileFolder::exists() const
{
    return m_Dir.exists();
}

QString FileFolder::folderName() const
{
    return m_Dir.dirName();
}

// Computed on first use and then kept. A negative value means unknown, as 0 is a valid size; later
// changes on disk show only after something resets m_Size, such as refresh().
qint64 FileFolder::size()
{
    if (m_Size < 0)
        m_Size = calculateSize(m_Dir);
    return m_Size;
}

// Emitted in this order also for observers connected later: path, size, exists.
void FileFolder::onPathChanged()
{
    emit pathChanged();
    m_Size = -1;
    emit sizeChanged();
    emit existsChanged();
}

bool FileFolder::cdUp()
{
    if (isConstant(Q_FUNC_INFO))
        return false;
    if (!m_Dir.cdUp())
        return false;
    onPathChanged();
    return true;
}

// Unlike setPath(), this needs an existing folder, and a relative path starts from the current
// one. On failure the path and the cached size stay as they are.
bool FileFolder::cd(const QString &path)
{
    if (isConstant(Q_FUNC_INFO))
        return false;
    if (!m_Dir.cd(path))
        return false;
    onPathChanged();
    return true;
}

// Takes one pattern or a list: the JavaScript array ["*.png", "*.jpg"] gives two filters, while a
// value that does not convert to a list becomes a single pattern from its text.
QStringList FileFolder::nameFilters(const QVariant &nameFilter)
{
    const QVariant value = unwrapped(nameFilter);
    if (value.canConvert<QStringList>())
        return value.toStringList();
    return QStringList(value.toString());
}

void FileFolder::names(QStringList &list, const QDir &dir, const QStringList &nameFilters, const QString &prefix,
                       bool subFolders, bool files)
{
    // No filters match everything; "*" among them does the same without a pattern match per entry.
    // The patterns are the ones Qt's own listing makes of shell wildcards: anchored, any case.
    QVector<QRegularExpression> filters;
    if (!nameFilters.contains(QStringLiteral("*"))) {
        for (const QString &filter : nameFilters) {
            // For example, *.txt matches NOTES.TXT but not notes.txt.bak.
            const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(filter),
                                             QRegularExpression::CaseInsensitiveOption);
            // A pattern that does not compile matches nothing; one line says so, not one per entry.
            if (pattern.isValid())
                filters.append(pattern);
            else
                qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Invalid name filter:" << filter;
        }
        // listEntries() takes an empty vector as "match everything", so when each given filter was
        // invalid, the method has to stop here and list nothing.
        if (filters.isEmpty() && !nameFilters.isEmpty())
            return;
    }
    const QString canonical = QFileInfo(dir.absolutePath()).canonicalFilePath();
    // The chain begins with the start folder itself, so a link back to it is recognised as well.
    QStringList descent(canonical);
    collectNames(list, dir.absolutePath(), canonical, filters, prefix, subFolders, files, descent);
}

// With subFolders, names carry their path relative to this folder, such as sub/a.txt, and can be
// passed back to methods like filePath().
QStringList FileFolder::fileNames(const QVariant &nameFilter, bool subFolders) const
{
    QStringList list;
    names(list, m_Dir, nameFilters(nameFilter), QString(), subFolders, true);
    return list;
}

QStringList FileFolder::folderNames(const QVariant &nameFilter, bool subFolders) const
{
    QStringList list;
    names(list, m_Dir, nameFilters(nameFilter), QString(), subFolders, false);
    return list;
}

// A link is followed here, so a folder reached through one is still measured; links below it are
// not. folderSize() takes over the descriptor, and a folder that cannot be opened counts as 0.
qint64 FileFolder::calculateSize(const QDir &dir)
{
    const int fd = ::open(nativePath(dir.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? 0 : folderSize(fd);
}

// Both signals go out whether or not anything changed; the size is measured again only when
// someone asks for it.
void FileFolder::refresh()
{
    m_Dir.refresh();
    m_Size = -1;
    emit existsChanged();
    emit sizeChanged();
}

bool FileFolder::makeFolder()
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    const QString absolute = m_Dir.absolutePath();
    if (absolute.isEmpty()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "No path";
        return false;
    }
    if (m_Dir.exists())
        return true;
    // mkpath() is run from the parent and creates missing ancestors too: for /a/b/c, parent is
    // /a/b and the name is c.
    const QFileInfo info(absolute);
    const QDir parent = info.dir();
    if (!parent.mkpath(info.fileName())) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error creating:" << parent << info.fileName();
        return false;
    }
    emit existsChanged();
    return true;
}

// A missing folder counts as removed and sends no signals. The object keeps its path afterwards,
// so makeFolder() can create the folder again.
bool FileFolder::removeFolder()
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    const QString absolute = m_Dir.absolutePath();
    if (absolute.isEmpty()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "No path";
        return false;
    }
    if (!m_Dir.exists())
        return true;
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << absolute;
    // Through a link only the link goes: removing recursively would empty the folder it points to.
    const bool removed = isSymLink(absolute) ? QFile::remove(absolute) : m_Dir.removeRecursively();
    if (!removed)
        return false;
    m_Size = -1;
    emit existsChanged();
    emit sizeChanged();
    return true;
}

bool FileFolder::removeFolder(const QString &folderName, bool recursive)
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    const QString target = filePath(folderName);
    const QString folder = QDir::cleanPath(m_Dir.absolutePath());
    // filePath() has already resolved any .. by now: in /a/b, the names . and ../c give /a/b and
    // /a/c, and both are refused. This limit applies to relative names in recursive removals.
    if (recursive && QDir::isRelativePath(folderName) && (target == folder || !isInsideOrSame(target, folder))) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Not inside this folder:" << target;
        return false;
    }
    QDir dir(target);
    if (!dir.exists())
        return true;
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << folderName << (recursive ? "true" : "false") << target;
    if (recursive)
        return isSymLink(target) ? QFile::remove(target) : dir.removeRecursively();
    // rmdir() refuses a folder that is not empty. As target is absolute, it does not matter that
    // dir resolves names against itself.
    return dir.rmdir(target);
}

bool FileFolder::makePath(const QString &path) const
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    if (!m_Dir.mkpath(path)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error creating:" << path;
        return false;
    }
    return true;
}

bool FileFolder::removePath(const QString &path) const
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    bool removed = false;
    const QString relative = QDir::cleanPath(path);
    // For an absolute path rmpath() applies in full: it removes the named folder and then its
    // parents as long as they are empty.
    if (QDir::isAbsolutePath(path)) {
        removed = m_Dir.rmpath(path);
    } else {
        // Only the folders the relative path names go, innermost first, while they are empty;
        // Qt's rmpath would go on past them into this folder and its parents.
        QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // With .. still in the path, dropping the last part would not lead to a folder the caller
        // named: ../x would go on to .. itself. Such a path is tried once, as a whole.
        if (parts.contains(QLatin1String("..")) || parts.contains(QLatin1String(".")))
            parts = QStringList(relative);
        // For a/b/c this tries a/b/c, a/b and a, stopping at the first refusal. One removal is
        // enough for success, so a may still be there when the method returns true.
        while (!parts.isEmpty()) {
            if (!m_Dir.rmdir(parts.join(QLatin1Char('/'))))
                break;
            removed = true;
            parts.removeLast();
        }
    }
    if (!removed) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error removing:" << path;
        return false;
    }
    return true;
}

// An absolute name replaces the folder, and .. is resolved by text alone: in /a/b, ../c gives /a/c
// and /x stays /x. The disk is not consulted.
QString FileFolder::filePath(const QString &fileName) const
{
    return QDir::cleanPath(m_Dir.absoluteFilePath(fileName));
}

QString FileFolder::relativeFilePath(const QString &fileName) const
{
    return m_Dir.relativeFilePath(fileName);
}

QUrl FileFolder::fileUrl(const QString &fileName) const
{
    const QString path = filePath(fileName);
    // Qt resource paths start with a colon and need the qrc scheme: :/img/a.png becomes
    // qrc:/img/a.png.
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

// True for a folder of that name as well, and false for a dangling link.
bool FileFolder::fileExists(const QString &fileName) const
{
    return m_Dir.exists(fileName);
}

// A missing file counts as removed, even in a read-only folder, because existence is tested first.
bool FileFolder::removeFile(const QString &fileName)
{
    if (!m_Dir.exists(fileName))
        return true;
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    return m_Dir.remove(fileName);
}

bool FileFolder::renameFile(const QString &oldFileName, const QString &newFileName)
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;

    const QString source = m_Dir.absoluteFilePath(oldFileName);
    const QString target = m_Dir.absoluteFilePath(newFileName);
    const QByteArray nativeSource = nativePath(source);
    const QByteArray nativeTarget = nativePath(target);
    bool renamed = false;
    struct stat st;
    // lstat() lets a dangling link be renamed too. It also leaves st describing the link itself,
    // so a link is not taken for a regular file in the EXDEV branch below and cannot turn into a
    // copy of its target.
    if (::lstat(nativeSource.constData(), &st) == 0 && !entryExists(target)) {
        // RENAME_NOREPLACE makes the kernel refuse an existing target, which covers one that
        // appears after the check above.
        if (::renameat2(AT_FDCWD, nativeSource.constData(), AT_FDCWD, nativeTarget.constData(), RENAME_NOREPLACE) == 0) {
            renamed = true;
        } else if (errno == EINVAL) {
            // A file system without exclusive renames: Qt's rename, which refuses existing targets.
            renamed = m_Dir.rename(oldFileName, newFileName);
        } else if (errno == EXDEV && S_ISREG(st.st_mode)) {
            // Across file systems the source goes only after the whole copy is safely written; a
            // source that stays takes its copy back, so that the file is never found twice.
            if (copyRegularFile(source, target)) {
                renamed = ::unlink(nativeSource.constData()) == 0;
                if (!renamed)
                    ::unlink(nativeTarget.constData());
            }
        }
    }
    if (!renamed) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "dir:" << m_Dir << "oldFileName:" << oldFileName
                                  << "newFileName:" << newFileName;
    }
    return renamed;
}

bool FileFolder::copyFile(const QString &fileName, const QString &filePath)
{
    const QString source = m_Dir.absoluteFilePath(fileName);
    const QFileInfo info(source);
    if (!info.exists()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File doesn't exist:" << source;
        return false;
    }
    if (!info.isReadable()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File is not readable:" << source;
        return false;
    }
    const QString target = FileUtility::resolvedPath(filePath, true);
    if (info.isDir())
        return copyFolder(source, target);
    // A FIFO would block the copy, a device would never end: only regular files are copied.
    if (!FileUtility::isRegularFile(source)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Not a regular file:" << source;
        return false;
    }
    if (entryExists(target)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Target file already exists:" << target;
        return false;
    }
    if (!copyRegularFile(source, target)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File copy failed: " << source << "to" << target;
        return false;
    }
    return true;
}

bool FileFolder::copyFolder(const QString &sourcePath, const QString &targetPath)
{
    if (QFileInfo(sourcePath).isDir()) {
        const QString canonicalSource = QFileInfo(sourcePath).canonicalFilePath();
        const QString target = canonicalTarget(targetPath);
        // Copying /a to /a/b would otherwise meet its own output and go ever deeper. Both sides
        // are canonical, so a target that reaches the source through a link is caught too.
        if (isInsideOrSame(target, canonicalSource)) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Target is inside the source folder:" << targetPath;
            return false;
        }
    }
    QStringList descent;
    return copyEntry(sourcePath, targetPath, descent);
}

// Existing target folders are merged into, while an existing target file makes the copy fail. The
// first failure ends the whole copy, and what was copied before it stays.
bool FileFolder::copyEntry(const QString &source, const QString &target, QStringList &descent)
{
    static const char *const function = "bool FileFolder::copyFolder(const QString &, const QString &)";
    const QFileInfo info(source);
    // isDir() follows links, so a linked folder is copied as a real one with its contents. A
    // missing source also goes to copyFile(), which reports it.
    if (!info.isDir()) {
        const bool copied = copyFile(source, target);
        if (!copied)
            qCCritical(FRAMEWORK_FILE) << function << "copyFile failed:" << source << "->" << target;
        return copied;
    }

    const QString canonical = info.canonicalFilePath();
    // Following a link back to an ancestor would never end. Here it fails the copy, whereas
    // collectNames() merely does not enter it.
    if (descent.contains(canonical)) {
        qCCritical(FRAMEWORK_FILE) << function << "Symbolic link loop:" << source;
        return false;
    }

    const QFileInfo targetInfo(target);
    if (!targetInfo.isDir()) {
        const QDir parent = targetInfo.dir();
        if (!parent.mkpath(targetInfo.fileName())) {
            qCCritical(FRAMEWORK_FILE) << function << "mkpath failed:" << parent.path() << "("
                                       << targetInfo.fileName() << ")";
            return false;
        }
    }

    descent.append(canonical);
    // The System flag brings in dangling links and special files as well. copyFile() then fails on
    // them, so the copy reports them instead of leaving them out silently.
    const QStringList entries = QDir(source).entryList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    bool ok = true;
    for (const QString &entry : entries) {
        if (!copyEntry(source + QLatin1Char('/') + entry, target + QLatin1Char('/') + entry, descent)) {
            ok = false;
            break;
        }
    }
    // Runs after a failure too, so descent leaves as it came in.
    descent.removeLast();
    return ok;
}

// Each call makes a new object without a parent, so two calls with the same name give two
// independent ones.
File *FileFolder::file(const QString &fileName) const
{
    auto *object = new File(filePath(fileName));
    setJavaScriptOwnership(object);
    return object;
}

FileInfo *FileFolder::fileInfo(const QString &fileName) const
{
    auto *object = new FileInfo(filePath(fileName));
    setJavaScriptOwnership(object);
    return object;
}

FileFolder *FileFolder::folder(const QString &folderName) const
{
    auto *object = new FileFolder(filePath(folderName));
    setJavaScriptOwnership(object);
    return object;
}

// The result holds a QByteArray in all three cases, base64 and hex included. An unknown encode
// value gives the raw bytes.
QVariant FileFolder::readFile(const QString &fileName, const QVariantMap &options) const
{
    const QByteArray bytes = FileUtility::readFile(filePath(fileName));
    const QString encode = options.value(QStringLiteral("encode")).toString();
    if (encode.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        return QVariant(bytes.toBase64());
    if (encode.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0)
        return QVariant(bytes.toHex());
    return QVariant(bytes);
}

// The counterpart of readFile(): with decode set to hex, the text 4f4b writes the two bytes of OK.
// Qt's decoders skip invalid characters instead of failing, so malformed text still writes
// something.
bool FileFolder::writeFile(const QString &fileName, const QVariant &content, const QVariantMap &options)
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    const QVariant value = unwrapped(content);
    const QString decode = options.value(QStringLiteral("decode")).toString();
    QByteArray bytes;
    if (decode.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        bytes = QByteArray::fromBase64(value.toString().toLatin1());
    else if (decode.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0)
        bytes = QByteArray::fromHex(value.toString().toLatin1());
    else
        bytes = value.toByteArray();
    return FileUtility::writeFile(filePath(fileName), bytes);
}

QVariantMap FileFolder::readJsonFile(const QString &fileName) const
{
    return JsonUtility::readFile(filePath(fileName));
}

bool FileFolder::writeJsonFile(const QString &fileName, const QVariantMap &json)
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    return JsonUtility::writeFile(filePath(fileName), json);
}

QString FileFolder::readTextFile(const QString &fileName) const
{
    return StringUtility::readFile(filePath(fileName));
}

bool FileFolder::writeTextFile(const QString &fileName, const QString &text)
{
    if (isReadOnly(Q_FUNC_INFO))
        return false;
    return StringUtility::writeFile(filePath(fileName), text);
}

Settings *FileFolder::settingsFile(const QString &fileName) const
{
    const QString name = fileName.isEmpty() ? QStringLiteral("settings.ini") : fileName;
    // QDir::filePath() neither cleans the path nor makes it absolute, unlike this class's own
    // filePath().
    auto *settings = new Settings(m_Dir.filePath(name), QSettings::IniFormat);
    setJavaScriptOwnership(settings);
    return settings;
}
