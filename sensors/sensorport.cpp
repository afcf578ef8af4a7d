/*
 * Turns a serial port into a source of text lines, CSV rows or NMEA sentences for QML. connect()
 * opens and configures the port; from then on readyRead drives onReadyRead(), which cuts the input
 * into lines, and handleLine() emits the signal for the current format. An error on an open port
 * closes it through disconnect(). Handlers may close, reopen or delete the port while a signal is
 * being emitted, so the code checks its state again after emitting.
 */
#include "sensorport.h"

#include "nmeaparser.h"
#include "stringutility.h"

#include <QDebug>
#include <QPointer>
#include <QSerialPortInfo>

SensorPort::SensorPort(QObject *parent)
    : QSerialPort(parent)
{
    // With this, close() leaves the device with the settings it has instead of putting back those
    // from before open().
    keepSettingsOnClose();
    // The qualification is needed: connect() and disconnect() of this class hide the QObject
    // functions of the same names.
    QObject::connect(this, &QSerialPort::readyRead, this, &SensorPort::onReadyRead);
    QObject::connect(this, &QSerialPort::errorOccurred, this, &SensorPort::onError);
}

SensorPort::~SensorPort()
{
    disconnect();
}

// The only use of the deprecated restore switch.
void SensorPort::keepSettingsOnClose()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    setSettingsRestoredOnClose(false);
    QT_WARNING_POP
}

SensorPort::DataFormat SensorPort::dataFormat() const
{
    return m_dataFormat;
}

void SensorPort::setDataFormat(DataFormat format)
{
    m_dataFormat = format;
    emit dataFormatChanged(m_dataFormat);
}

// While open, the value is refreshed from the port; while closed, it is the rate the next
// connect() will ask for.
int SensorPort::baudRate()
{
    if (isOpen())
        m_baudRate = QSerialPort::baudRate(AllDirections);
    return m_baudRate;
}

void SensorPort::setBaudRate(int baudRate)
{
    m_baudRate = baudRate;
    if (isOpen()) {
        QSerialPort::setBaudRate(m_baudRate, AllDirections);
        // Read back so that m_baudRate and the signal carry the rate in force, even if the port
        // refused the request.
        m_baudRate = QSerialPort::baudRate(AllDirections);
    }
    emit baudRateChanged(m_baudRate);
}

bool SensorPort::isConnected() const
{
    return isOpen();
}

QChar SensorPort::csvSeparator() const
{
    return m_csvSeparator;
}

void SensorPort::setCsvSeparator(QChar separator)
{
    m_csvSeparator = separator;
    emit csvSeparatorChanged(m_csvSeparator);
}

QString SensorPort::endOfLine() const
{
    return StringUtility::toString(m_endOfLine, StringUtility::TextEncodingUtf8);
}

void SensorPort::setEndOfLine(const QString &endOfLine)
{
    m_endOfLine = StringUtility::toStringData(endOfLine, StringUtility::TextEncodingLocal8Bit);
    emit endOfLineChanged(this->endOfLine());
}

void SensorPort::connect()
{
    qDebug() << "SensorPort:" << portName();
    if (!open(QIODevice::ReadWrite)) {
        qDebug() << "SensorPort:open() Error:" << errorString();
        return;
    }
    qDebug() << "Setting text mode";
    setTextModeEnabled(true);

    qDebug() << "Setting config";
    QSerialPort::setBaudRate(m_baudRate, AllDirections);
    m_baudRate = QSerialPort::baudRate(AllDirections);
    // Marks this opening. If it makes the count 5 and a handler reconnects, the inner connect()
    // makes it 6; the outer call then sees 6 instead of 5 and leaves the rest to the inner one.
    const quint64 opens = ++m_opens;
    emit baudRateChanged(m_baudRate);
    // A handler may have closed the port, or closed and connected it again.
    if (!isOpen() || m_opens != opens)
        return;
    setDataBits(Data8);
    setStopBits(OneStop);
    setParity(NoParity);
    setFlowControl(HardwareControl);

    qDebug() << "clearing buffer";
    // Drops bytes that arrived before the settings above were complete.
    clear(AllDirections);

    qDebug() << "BaudRate:" << m_baudRate;
    qDebug() << "DataBits:" << dataBits();
    qDebug() << "StopBits:" << stopBits();
    qDebug() << "Parity:" << parity();
    qDebug() << "FlowControl:" << flowControl();
    // Comes last, so handlers find the port fully configured.
    emit connectionStateChanged(true);
}

// Does nothing on a closed port, so repeated calls emit once. The port is closed before the
// signal, and isConnected() is already false in handlers.
void SensorPort::disconnect()
{
    if (!isOpen())
        return;
    qDebug() << "SensorPort::Closing";
    close();
    qDebug() << "SensorPort::Closed";
    emit connectionStateChanged(false);
}

void SensorPort::send(const QString &data)
{
    write(StringUtility::toStringData(data, StringUtility::TextEncodingLocal8Bit));
}

void SensorPort::sendLine(const QString &line)
{
    if (!line.isEmpty())
        send(line);
    write(m_endOfLine);
}

QVariantList SensorPort::availablePorts() const
{
    QVariantList ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        QVariantMap port;
        port.insert(QStringLiteral("portName"), info.portName());
        port.insert(QStringLiteral("description"), info.description());
        port.insert(QStringLiteral("manufacturer"), info.manufacturer());
        port.insert(QStringLiteral("systemLocation"), info.systemLocation());
        // A missing identifier becomes an invalid QVariant, so it cannot be mistaken for the
        // number 0.
        port.insert(QStringLiteral("vendorIdentifier"),
                    info.hasVendorIdentifier() ? QVariant(info.vendorIdentifier()) : QVariant());
        port.insert(QStringLiteral("productIdentifier"),
                    info.hasProductIdentifier() ? QVariant(info.productIdentifier()) : QVariant());
        ports.append(port);
    }
    return ports;
}

// A burst of lines comes with one notification: every whole line already buffered is delivered
// now, in order, and so is a piece of a line that has reached the size limit.
void SensorPort::onReadyRead()
{
    QPointer<SensorPort> self(this);
    // Each line is read into this buffer rather than a new array of the full limit.
    char buffer[LineLimit];
    // self is tested first because a handler may have deleted the port. readLine() stores at most
    // LineLimit - 1 bytes plus a NUL, hence the threshold; without it, input lacking a newline
    // would never be delivered.
    while (self && isOpen() && (canReadLine() || bytesAvailable() >= LineLimit - 1)) {
        const qint64 size = readLine(buffer, LineLimit);
        // fromRawData() does not copy, so the array is valid only until the next read and must not
        // be kept.
        handleLine(size > 0 ? QByteArray::fromRawData(buffer, int(size)) : QByteArray());
    }
}

// The format is looked up for each line, so a change takes effect from the next one. No member may
// be used after an emit here, as the port may be gone.
void SensorPort::handleLine(const QByteArray &line)
{
    switch (m_dataFormat) {
    case Text:
        emit textReceived(StringUtility::toString(line, StringUtility::TextEncodingUtf8));
        break;
    case Csv: {
        QStringList fields = StringUtility::toString(line, StringUtility::TextEncodingUtf8)
                                 .split(m_csvSeparator, Qt::KeepEmptyParts);
        // Splitting with KeepEmptyParts yields at least one field, so last() is valid even for an
        // empty line. Trimming removes the line end: "1, 2, 3\n" split at "," gives "1", " 2" and
        // "3".
        fields.last() = fields.last().trimmed();
        emit csvReceived(fields);
        break;
    }
    case Nmea: {
        NmeaParser::Sentence sentence;
        if (NmeaParser::parse(line, &sentence))
            emit nmeaReceived(sentence.talker, sentence.type, sentence.fields, sentence.checksumValid);
        break;
    }
    }
}

void SensorPort::onError(QSerialPort::SerialPortError serialPortError)
{
    // QSerialPort also emits this signal with NoError when its error is cleared, which must not
    // close the port.
    if (serialPortError == NoError)
        return;
    qDebug() << "SensorPort::Error" << serialPortError;
    if (isOpen())
        disconnect();
}
