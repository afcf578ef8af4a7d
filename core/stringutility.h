#ifndef STRINGUTILITY_H
#define STRINGUTILITY_H

#include <QByteArray>
#include <QJSValue>
#include <QString>

// Conversion between text and bytes in the encodings that QML objects offer, and whole UTF-8
// text files.
class StringUtility
{
public:
    StringUtility() = delete;

    // Callers pass any int; every value outside 0 to 3 is an undefined encoding.
    enum TextEncoding : int {
        TextEncodingUnknown = -1,
        TextEncodingUtf8 = 0,
        TextEncodingLatin1 = 1,
        TextEncodingLocal8Bit = 2,
        TextEncodingUtf16 = 3
    };

    static QString toString(const QByteArray &bytes, TextEncoding encoding);
    static QByteArray toStringData(const QString &text, TextEncoding encoding);
    static QByteArray toValueData(const QJSValue &value, TextEncoding encoding);

    // The file as UTF-8 up to its first NUL; a null string for an empty or missing file.
    static QString readFile(const QString &path);
    // Replaces the file with the text in UTF-8, without a byte-order mark.
    static bool writeFile(const QString &path, const QString &text);
};

#endif
