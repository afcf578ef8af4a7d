/*
 * Hands archive work to one ZipReaderEngine that lives as long as this object. The engine holds
 * the current entry: the goto and locate calls move it, and the current-file calls act on it.
 * Listing and extraction by name are built from those steps.
 */
#include "unzipfile.h"

#include "zipreaderengine_p.h"

// This class's lines begin as they always have: its name, and for extraction the operation too.
static const ZipReaderEngine::Names engineNames = {
    "UnZipFile::",
    "UnZipFile::",
    "UnZipFile::",
    "UnZipFile::extractFile:",
    "UnZipFile::extractCurrentFile:",
    "UnZipFile::",
    "UnZipFile::currentFileInfo:",
    "UnZipFile::extractAll:",
    "UnZipFile::readFile:",
};

UnZipFile::UnZipFile(QObject *parent)
    : QObject(parent)
    , m_engine(std::make_unique<ZipReaderEngine>(engineNames, 4096))
{
}

// Defined here because unique_ptr needs the complete engine type to delete it, and the header only
// declares that type.
UnZipFile::~UnZipFile() = default;

bool UnZipFile::open(const QString &path)
{
    return m_engine->open(path);
}

void UnZipFile::close()
{
    m_engine->close();
}

QStringList UnZipFile::entryList()
{
    // Listing moves the current entry, so a caller must locate its entry again afterwards. Without
    // a first entry the list is empty.
    QStringList list;
    if (!gotoFirstFile())
        return list;
    do {
        list.append(currentFileName());
    } while (gotoNextFile());
    return list;
}

bool UnZipFile::gotoFirstFile()
{
    return m_engine->gotoFirstFile();
}

bool UnZipFile::gotoNextFile()
{
    return m_engine->gotoNextFile();
}

QString UnZipFile::currentFileName()
{
    return m_engine->currentFileName();
}

bool UnZipFile::locateFile(const QString &name, int caseSensitivity)
{
    return m_engine->locateFile(name, caseSensitivity);
}

bool UnZipFile::extractFile(const QString &name, int caseSensitivity, const QString &outputPath)
{
    // When the name is not found, nothing is extracted.
    return locateFile(name, caseSensitivity) && extractCurrentFile(outputPath);
}

bool UnZipFile::extractCurrentFile(QString outputPath)
{
    return m_engine->extractCurrentFile(outputPath);
}

QDateTime UnZipFile::currentFileDateTime()
{
    return m_engine->currentFileDateTime();
}

bool UnZipFile::extractAll(QDir &dir)
{
    return m_engine->extractAll(dir, QString(), false);
}
