/*
 * Gives QML a QFile through properties and invokable methods. The path can be changed while the
 * file is closed; open then sets the mode, and reads and writes move one common position.
 * Properties that change together share a signal: path, url and exists one, the mode flags
 * another, position and atEnd a third. The line methods and write convert text with the chosen
 * encoding, while read and readAll hand out bytes undecoded.
 */
#ifndef FILE_H
#define FILE_H

#include "ombrixobject.h"

#include <QFile>
#include <QJSValue>
#include <QUrl>
#include <QVariant>

// A file QML opens, reads and writes by lines in a text encoding, by blocks or as a whole.
class File : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY pathChanged)
    Q_PROPERTY(int openMode READ openMode NOTIFY openModeChanged)
    Q_PROPERTY(bool isReadable READ isReadable NOTIFY openModeChanged)
    Q_PROPERTY(bool isWritable READ isWritable NOTIFY openModeChanged)
    Q_PROPERTY(bool textMode READ textMode WRITE setTextMode NOTIFY openModeChanged)
    Q_PROPERTY(int textEncoding READ textEncoding WRITE setTextEncoding NOTIFY textEncodingChanged)
    Q_PROPERTY(int error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)
    Q_PROPERTY(qint64 position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY positionChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY pathChanged)

public:
    // open casts its int straight to QIODevice::OpenMode, so the values must equal Qt's flags.
    // They combine with a bitwise or.
    enum OpenMode {
        NotOpen = QIODevice::NotOpen,
        OpenModeReadOnly = QIODevice::ReadOnly,
        OpenModeWriteOnly = QIODevice::WriteOnly,
        OpenModeReadWrite = QIODevice::ReadWrite,
        OpenModeAppend = QIODevice::Append,
        OpenModeTruncate = QIODevice::Truncate,
        OpenModeText = QIODevice::Text,
        OpenModeUnbuffered = QIODevice::Unbuffered
    };
    Q_ENUM(OpenMode)

    enum Error {
        // error() returns the device's code unchanged, so these values have to match QFileDevice.
        NoError = QFileDevice::NoError,
        ErrorRead = QFileDevice::ReadError,
        ErrorWrite = QFileDevice::WriteError,
        ErrorFatal = QFileDevice::FatalError,
        ErrorResource = QFileDevice::ResourceError,
        ErrorOpen = QFileDevice::OpenError,
        ErrorAbort = QFileDevice::AbortError,
        ErrorTimeOut = QFileDevice::TimeOutError,
        ErrorUnspecified = QFileDevice::UnspecifiedError,
        ErrorRemove = QFileDevice::RemoveError,
        ErrorRename = QFileDevice::RenameError,
        ErrorPosition = QFileDevice::PositionError,
        ErrorResize = QFileDevice::ResizeError,
        ErrorPermissions = QFileDevice::PermissionsError,
        ErrorCopy = QFileDevice::CopyError
    };
    Q_ENUM(Error)

    explicit File(QObject *parent = nullptr);
    explicit File(const QString &path, QObject *parent = nullptr);
    explicit File(const QUrl &url, QObject *parent = nullptr);
    ~File() override;

    QString path() const;
    void setPath(const QString &path);
    QUrl url() const;
    void setUrl(const QUrl &url);
    int openMode() const;
    bool isReadable() const;
    bool isWritable() const;
    bool textMode() const;
    void setTextMode(bool on);
    int textEncoding() const;
    void setTextEncoding(int encoding);
    int error() const;
    QString errorString() const;
    qint64 position() const;
    void setPosition(qint64 position);
    bool atEnd() const;
    bool exists() const;

    // Success also emits pathChanged, so that exists is read again after an open that created the
    // file.
    Q_INVOKABLE bool open(int openMode = OpenModeReadOnly | OpenModeText);
    Q_INVOKABLE void close();
    Q_INVOKABLE bool flush();
    Q_INVOKABLE bool reset();
    Q_INVOKABLE QString readLine();
    // The line feed is added before encoding, so it is written in the units of the chosen
    // encoding.
    Q_INVOKABLE void writeLine(const QString &text);
    Q_INVOKABLE QVariant read(qint64 length);
    Q_INVOKABLE QVariant readAll();
    Q_INVOKABLE void write(const QJSValue &data);

signals:
    void pathChanged();
    void openModeChanged();
    void errorChanged();
    void positionChanged();
    void textEncodingChanged();

protected slots:
    void onBytesWritten(qint64 bytes);

private:
    void connectSignals();
    void emitOpenModeChanged();
    // In little-endian UTF-16, U+010A is stored as the bytes 0A 01; a search for the byte 0A would
    // end the line in the middle of that character.
    QByteArray readUtf16Line();
    void writeBytes(const QByteArray &bytes);

    // Mode, position and last error live here alone, and the getters ask the device each time.
    QFile m_File;
    // Read at each call, so a change applies from the next line on.
    int m_TextEncoding = 0;
};

#endif
