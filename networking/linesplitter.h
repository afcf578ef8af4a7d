#ifndef LINESPLITTER_H
#define LINESPLITTER_H

#include <QByteArray>

class QIODevice;

// Takes text lines from a device in text mode, never more than a cap of bytes at a time. A line up
// to the cap comes whole, its CR LF end folded by the device. A longer line, buffered whole or not,
// comes in pieces without a line end, the last one carrying it; a piece never ends between a CR and
// its line feed, nor (for UTF-8) inside a character. Nothing is dropped.
class LineSplitter
{
public:
    static constexpr int DefaultCap = 1048576;
    // Room for a piece after the longest cut (a CR, or three bytes of a UTF-8 sequence).
    static constexpr int MinimumCap = 8;

    explicit LineSplitter(int cap = DefaultCap);

    int cap() const { return m_cap; }

    // The next whole line or piece; null bytes while neither is buffered.
    QByteArray next(QIODevice *device, bool utf8) const;

    // How many bytes of a piece without a line end go out now: a trailing CR waits for its line
    // feed, and with utf8 an incomplete trailing UTF-8 sequence for the rest of its character.
    static int cutLength(const QByteArray &piece, bool utf8);

private:
    int m_cap;
};

#endif
