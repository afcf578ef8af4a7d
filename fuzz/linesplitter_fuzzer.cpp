// Lines cut from a device in text mode that receives the input in random chunks: the pieces
// joined are the input with each CR LF folded into a line feed (so no piece parts a CR from its
// line feed), no piece is empty or exceeds the cap, and less than the cap without a line end waits.
#include "linesplitter.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A sequential device fed by hand, as a socket is fed by the network. Lines are read raw, as a
// socket reads them from its buffer; QIODevice folds their CR LF end in text mode.
class ChunkDevice : public QIODevice
{
public:
    ChunkDevice() { open(QIODevice::ReadOnly | QIODevice::Text); }

    void feed(const QByteArray &bytes) { m_pending += bytes; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + m_pending.size(); }
    bool canReadLine() const override { return QIODevice::canReadLine() || m_pending.contains('\n'); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int size = int(qMin<qint64>(maxSize, m_pending.size()));
        std::memcpy(data, m_pending.constData(), size_t(size));
        m_pending.remove(0, size);
        return size;
    }
    qint64 readLineData(char *data, qint64 maxSize) override
    {
        const int end = m_pending.indexOf('\n');
        return readData(data, end < 0 ? maxSize : qMin<qint64>(maxSize, end + 1));
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the cap and the encoding, the second seeds the chunk sizes.
    const int cap = LineSplitter::MinimumCap + (data[0] >> 1) % 57;
    const bool utf8 = data[0] & 1;
    uint32_t seed = data[1] | 1u;
    const QByteArray input(reinterpret_cast<const char *>(data + 2), int(size - 2));

    const LineSplitter splitter(cap);
    ChunkDevice device;
    QByteArray joined;
    auto drain = [&]() {
        for (QByteArray piece = splitter.next(&device, utf8); !piece.isNull(); piece = splitter.next(&device, utf8)) {
            if (piece.isEmpty() || piece.size() > cap)
                std::abort();
            joined += piece;
        }
    };
    for (int offset = 0; offset < input.size();) {
        seed = seed * 1103515245u + 12345u;
        const int chunk = 1 + int((seed >> 16) % uint32_t(2 * cap));
        device.feed(input.mid(offset, chunk));
        offset += chunk;
        drain();
    }
    // What waits is less than the cap and holds no line end; read it raw.
    if (device.bytesAvailable() >= cap || device.canReadLine())
        std::abort();
    device.setTextModeEnabled(false);
    joined += device.readAll();

    QByteArray expected = input;
    expected.replace("\r\n", "\n");
    if (joined != expected)
        std::abort();
    return 0;
}
