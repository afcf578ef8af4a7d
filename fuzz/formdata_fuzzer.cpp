// The multipart device streams exactly the concatenation of its parts, through any mix of
// reads and seeks.
#include "networkfilepart.h"
#include "networkformdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Dropping Qt's messages keeps warnings about odd input out of the run's output.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QTemporaryDir *g_dir = nullptr;
QByteArray g_fileBytes;
QString g_path;

// A cursor over the raw input. Reads past the end give 0 instead of failing, so a truncated input
// still decodes to a complete form.
struct Input
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    // Spans -32768 to 32767, so offsets and lengths can be negative or lie beyond the 3000-byte
    // file.
    int16_t word() { return int16_t(byte() | (byte() << 8)); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    g_dir = new QTemporaryDir;
    // 7 shares no factor with 256, so the pattern repeats only after 256 bytes and a slightly
    // shifted read shows up as wrong content.
    for (int i = 0; i < 3000; ++i)
        g_fileBytes += char(i * 7);
    g_path = g_dir->filePath(QStringLiteral("part.bin"));
    QFile f(g_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(g_fileBytes) != g_fileBytes.size())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    NetworkFormData form;
    QByteArray expected;
    const int parts = in.byte() % 8;
    for (int i = 0; i < parts; ++i) {
        const uint8_t kind = in.byte() % 3;
        if (kind == 0) {
            const int n = in.byte();
            QByteArray bytes;
            for (int k = 0; k < n; ++k)
                bytes += char(in.byte());
            form.append(bytes);
            expected += bytes;
        } else if (kind == 1) {
            form.appendPath(g_path);
            expected += g_fileBytes;
        } else {
            const qint64 offset = in.word();
            const qint64 length = in.word();
            form.appendPath(g_path, offset, length);
            // Models the range rules: a negative offset counts as 0, length -1 means up to the
            // end, and a lower length means nothing. Offset 2990 with length 20 yields the last 10
            // bytes, because mid() stops at the end.
            const qint64 from = qMax<qint64>(offset, 0);
            const qint64 len = length < -1 ? 0 : length;
            if (from < g_fileBytes.size())
                expected += len == -1 ? g_fileBytes.mid(int(from)) : g_fileBytes.mid(int(from), int(len));
        }
    }
    if (form.size() != expected.size())
        std::abort();
    qint64 pos = 0;
    while (in.more()) {
        const uint8_t op = in.byte();
        if (op & 1) {
            // The modulus is size + 1 so that the end itself is a legal target: 10 bytes allow 0
            // to 10.
            const qint64 target = expected.isEmpty() ? 0 : qint64(uint16_t(in.word())) % (expected.size() + 1);
            if (!form.seek(target))
                std::abort();
            pos = target;
        } else {
            char buffer[512];
            // An even op asks for 1 to 509 bytes (254 gives 1 + 127 * 4), which fits the buffer.
            const qint64 want = 1 + (op >> 1) * 4;
            const qint64 got = form.read(buffer, qMin<qint64>(want, sizeof buffer));
            const qint64 expectGot = qMin<qint64>(qMin<qint64>(want, sizeof buffer), expected.size() - pos);
            // The count is compared first, so an error result of -1 never reaches the QByteArray
            // constructor. A short read is accepted only at the end.
            if (got != expectGot || QByteArray(buffer, int(got)) != expected.mid(int(pos), int(got)))
                std::abort();
            pos += got;
        }
    }
    return 0;
}
