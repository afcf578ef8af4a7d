// The geo provider's zip reader on any archive: listing, whole-entry reads, and seeks and reads
// of each entry at positions taken from the input never crash, and agree with each other.
#include "zippackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

static QString g_archive;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    g_archive = QDir::tempPath() + QStringLiteral("/zip_package_fuzz-")
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".zip");
    // Hostile sizes must not turn into allocations: libFuzzer reads its flags after this call.
    static std::vector<char *> args(*argv, *argv + *argc);
    static char limit[] = "-malloc_limit_mb=64";
    args.insert(args.begin() + 1, limit);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(g_archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    // Positions from the input's last bytes, some of them far past any entry's end.
    quint64 positions[6] = {0, 0, 0, 0, 0, quint64(1) << 40};
    for (size_t i = 0; i < 5 && size >= 2 * (i + 1); ++i)
        positions[i] = quint64(data[size - 2 * i - 1]) << (i * 3) | data[size - 2 * i - 2];

    ZipPackage zip;
    if (!zip.open(g_archive))
        return 0;
    const QStringList names = zip.entryList();
    for (const QString &name : names) {
        const QByteArray whole = zip.readFile(name, -1);
        const QByteArray head = zip.readFile(name, 64);
        if (!whole.isEmpty() && !head.isEmpty() && !whole.startsWith(head))
            std::abort();
        if (!zip.openFile(name))
            continue;
        for (quint64 position : positions) {
            if (!zip.seekCurrentFile(position))
                break;
            const QByteArray bytes = zip.readCurrentFile(16);
            if (bytes.size() > 16)
                std::abort();
            // Bytes read after a seek are the entry's bytes at that place.
            if (!whole.isEmpty() && !bytes.isEmpty() && position < quint64(whole.size())
                && bytes != whole.mid(int(position), 16))
                std::abort();
            char four[4];
            zip.readCurrentFile(four, 4);
        }
        zip.closeCurrentFile();
    }
    zip.currentFileDateTime();
    return 0;
}
