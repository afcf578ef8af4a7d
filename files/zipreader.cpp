#include "zipreader.h"

#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"
#include "zipfileinfo.h"
#include "zipreaderengine_p.h"

#include <QFileInfo>
#include <QSet>

static_assert(ZipReader::EndOfListOfFile == UNZ_END_OF_LIST_OF_FILE && ZipReader::ErrNo == UNZ_ERRNO
                  && ZipReader::EndOfFile == UNZ_EOF && ZipReader::ParameterError == UNZ_PARAMERROR
                  && ZipReader::BadZipFile == UNZ_BADZIPFILE && ZipReader::InternalError == UNZ_INTERNALERROR
                  && ZipReader::CrcError == UNZ_CRCERROR,
              "ZipReader::Result holds minizip's codes");

// The lines of the engine's operations begin with these signatures, as the log has always shown them.
static const ZipReaderEngine::Names engineNames = {
    "bool ZipReader::gotoFirstFile() ",
    "bool ZipReader::gotoNextFile() ",
    "QString ZipReader::currentFileName() ",
    "bool ZipReader::locateFile(const QString &, int) ",
    "bool ZipReader::extractCurrentFile(const QString) ",
    "QDateTime ZipReader::currentFileDateTime() ",
    "unz_file_info64 ZipReader::currentFileInfo() ",
    "bool ZipReader::extractAll(QDir &, const QString &) ",
    "QByteArray ZipReader::readFile() ",
};

ZipReader::ZipReader(QObject *parent)
    : OmbrixObject(parent)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    qRegisterMetaType<ZipReader::Result>("ZipReader::Result");
    m_engine = std::make_unique<ZipReaderEngine>(engineNames, m_bufferSize);
    m_engine->setListeners(
        [this](const QString &name, const QString &outputPath, double percent) {
            emit progress(name, outputPath, percent);
        },
        [this](const QString &name, const QString &outputPath, int result) {
            emit error(name, outputPath, Result(result));
        });
}

ZipReader::~ZipReader()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    zrClose();
}

QString ZipReader::path() const
{
    return m_path;
}

void ZipReader::setPath(const QString &path)
{
    // The resolved form is stored and compared, so two spellings that resolve alike count as no
    // change.
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_path)
        return;
    m_path = resolved;
    // Closed before the signals go out: a slot may read fileNames straight away, and zrOpen()
    // would otherwise keep serving the previous archive.
    zrClose();
    emit pathChanged();
    emit fileNamesChanged();
    emit folderNamesChanged();
}

bool ZipReader::caseSensitive() const
{
    return m_caseSensitive;
}

void ZipReader::setCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    emit caseSensitiveChanged();
}

bool ZipReader::isOpen() const
{
    return m_engine->isOpen();
}

int ZipReader::caseSensitivity() const
{
    // minizip: 1 compares exactly, 2 folds ASCII letters.
    return m_caseSensitive ? 1 : 2;
}

QStringList ZipReader::fileNames()
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return QStringList();
    }
    return entriesList(QDir::Files);
}

QStringList ZipReader::folderNames()
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return QStringList();
    }
    return entriesList(QDir::Dirs);
}

void ZipReader::close()
{
    // The path is kept, so a later query opens the archive again.
    zrClose();
}

bool ZipReader::exists(const QString &fileName)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return false;
    }
    // The look-up leaves the cursor on the entry when it is found.
    return locateFile(fileName, caseSensitivity());
}

ZipFileInfo *ZipReader::fileInfo(const QString &fileName)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return nullptr;
    }
    if (!locateFile(fileName, caseSensitivity())) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found" << fileName;
        return nullptr;
    }
    // The name is the caller's spelling, which may differ in case from the stored one. The object
    // has no parent, so a C++ caller must delete it, while QML takes ownership of the returned
    // object.
    return new ZipFileInfo(fileName, currentFileInfo(), nullptr);
}

bool ZipReader::extractFile(const QString &fileName, const QString &outputFilePath)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return false;
    }
    if (!extractFile(fileName, caseSensitivity(), outputFilePath)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Extracting:" << fileName << "->" << outputFilePath;
        return false;
    }
    return true;
}

bool ZipReader::extractAll(const QString &outputPath, const QString &basePath)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return false;
    }
    QDir dir(outputPath);
    return extractAll(dir, basePath);
}

void ZipReader::refresh()
{
    // Dropping the handle makes the next listing reopen the file and so pick up changes on disk;
    // the signals prompt bindings to ask again.
    zrClose();
    emit fileNamesChanged();
    emit folderNamesChanged();
}

QString ZipReader::readTextFile(const QString &fileName)
{
    if (!zrOpen()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return QString();
    }
    if (!locateFile(fileName, caseSensitivity())) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to locate file" << fileName;
        return QString();
    }
    const QByteArray bytes = readFile();
    // Text ends at the first NUL byte: the bytes "ab\0cd" give "ab". An entry without one is
    // decoded whole.
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

QVariantMap ZipReader::readJsonFile(const QString &fileName)
{
    return JsonUtility::toVariantMap(readTextFile(fileName));
}

bool ZipReader::zrOpen(const QString &path)
{
    return m_engine->open(path);
}

bool ZipReader::zrOpen()
{
    if (m_engine->isOpen())
        return true;
    if (!exists())
        return false;
    if (!zrOpen(m_path)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to open:" << m_path;
        return false;
    }
    return true;
}

void ZipReader::zrClose()
{
    m_engine->close();
}

// Walks the whole archive. For Files it returns stored names that don't end in "/"; for Dirs it
// returns each distinct folder once, in order of first appearance.
QStringList ZipReader::entriesList(QDir::Filter filter)
{
    QStringList list;
    QSet<QString> seen;
    if (!gotoFirstFile())
        return list;
    do {
        const QString name = currentFileName();
        const bool folderEntry = name.endsWith(QLatin1Char('/'));
        if (filter & QDir::Dirs) {
            // Folders are also derived from file entries, but only the immediate parent:
            // "a/b/c.txt" yields "a/b" and not "a", and a top-level "c.txt" yields ".".
            const QString folder = folderEntry ? name.left(name.size() - 1) : QFileInfo(name).path();
            // Without case sensitivity, "Docs/" and "docs/x.txt" share one key and the first
            // spelling is the one listed.
            const QString key = m_caseSensitive ? folder : folder.toCaseFolded();
            if (!seen.contains(key)) {
                seen.insert(key);
                list.append(folder);
            }
        } else if ((filter & QDir::Files) && !folderEntry) {
            list.append(name);
        }
    } while (gotoNextFile());
    return list;
}

bool ZipReader::gotoFirstFile()
{
    return m_engine->gotoFirstFile();
}

bool ZipReader::gotoNextFile()
{
    return m_engine->gotoNextFile();
}

QString ZipReader::currentFileName()
{
    return m_engine->currentFileName();
}

bool ZipReader::locateFile(const QString &name, int caseSensitivity)
{
    return m_engine->locateFile(name, caseSensitivity);
}

bool ZipReader::extractFile(const QString &name, int caseSensitivity, const QString &outputPath)
{
    return locateFile(name, caseSensitivity) && extractCurrentFile(outputPath);
}

bool ZipReader::extractCurrentFile(const QString outputPath)
{
    return m_engine->extractCurrentFile(outputPath);
}

QDateTime ZipReader::currentFileDateTime()
{
    return m_engine->currentFileDateTime();
}

unz_file_info64 ZipReader::currentFileInfo()
{
    return m_engine->currentFileInfo();
}

bool ZipReader::extractAll(QDir &dir, const QString &basePath)
{
    // A call from this reader's own handler is refused, and tells of no completion.
    const bool nested = m_engine->isTelling();
    const bool ok = m_engine->extractAll(dir, basePath, m_caseSensitive);
    if (!nested)
        emit completed();
    return ok;
}

QByteArray ZipReader::readFile()
{
    return m_engine->readFile();
}

// Tests the archive file on disk, unlike the overload that looks for an entry inside it.
bool ZipReader::exists()
{
    return !m_path.isEmpty() && QFileInfo(m_path).isFile();
}
