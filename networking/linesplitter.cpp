#include "linesplitter.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Bytes of a UTF-8 sequence announced by its lead byte; 0 for a continuation byte, 1 for ASCII or
// a byte that starts no sequence.
int sequenceLength(uchar byte)
{
    if ((byte & 0xC0) == 0x80)
        return 0;
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    if ((byte & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

LineSplitter::LineSplitter(int cap)
    : m_cap(std::max(cap, MinimumCap))
{
}

QByteArray LineSplitter::next(QIODevice *device, bool utf8) const
{
    if (!device->canReadLine() && device->bytesAvailable() < m_cap)
        return QByteArray();

    // readLine(n) reads at most n - 1 bytes; in text mode it folds a CR LF end into a line feed.
    QByteArray piece = device->readLine(qint64(m_cap) + 1);
    // A failed read must not look like a piece, or the caller would ask again forever.
    if (piece.isEmpty())
        return QByteArray();
    if (piece.endsWith('\n'))
        return piece;

    const int keep = cutLength(piece, utf8);
    if (keep == 0)
        return piece;
    for (int i = piece.size() - 1; i >= keep; --i)
        device->ungetChar(piece.at(i));
    piece.truncate(keep);
    return piece;
}

int LineSplitter::cutLength(const QByteArray &piece, bool utf8)
{
    const int size = piece.size();
    if (size > 0 && piece.at(size - 1) == '\r')
        return size - 1;
    if (!utf8)
        return size;
    for (int i = size - 1; i >= 0 && i >= size - 3; --i) {
        const int length = sequenceLength(uchar(piece.at(i)));
        if (length == 0)
            continue;
        return i + length > size ? i : size;
    }
    return size;
}
