#ifndef SENSORPORT_H
#define SENSORPORT_H

#include <QSerialPort>
#include <QVariantList>

// A serial port for instruments that send lines of text: delivers each line as text, as
// comma-separated fields or as an NMEA 0183 sentence, and writes text back.
class SensorPort : public QSerialPort
{
    Q_OBJECT
    Q_PROPERTY(DataFormat dataFormat READ dataFormat WRITE setDataFormat NOTIFY dataFormatChanged)
    Q_PROPERTY(QString portName READ portName WRITE setPortName)
    Q_PROPERTY(int baudRate READ baudRate WRITE setBaudRate NOTIFY baudRateChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionStateChanged)
    Q_PROPERTY(QChar csvSeparator READ csvSeparator WRITE setCsvSeparator NOTIFY csvSeparatorChanged)
    Q_PROPERTY(QString endOfLine READ endOfLine WRITE setEndOfLine NOTIFY endOfLineChanged)
    Q_PROPERTY(QString errorString READ errorString)

public:
    enum DataFormat : qint32 { Text = 0, Csv = 1, Nmea = 2 };
    Q_ENUM(DataFormat)

    // readLine's size limit: a line holds at most one byte less.
    static constexpr int LineLimit = 2048;

    explicit SensorPort(QObject *parent = nullptr);
    ~SensorPort() override;

    DataFormat dataFormat() const;
    void setDataFormat(DataFormat format);
    int baudRate();
    void setBaudRate(int baudRate);
    bool isConnected() const;
    QChar csvSeparator() const;
    void setCsvSeparator(QChar separator);
    QString endOfLine() const;
    void setEndOfLine(const QString &endOfLine);

    Q_INVOKABLE void connect();
    Q_INVOKABLE void disconnect();
    Q_INVOKABLE void send(const QString &data);
    Q_INVOKABLE void sendLine(const QString &line);
    Q_INVOKABLE QVariantList availablePorts() const;

signals:
    void dataFormatChanged(SensorPort::DataFormat dataFormat);
    void baudRateChanged(int baudRate);
    void connectionStateChanged(bool isConnected);
    void csvSeparatorChanged(QChar separator);
    void endOfLineChanged(const QString &endOfLine);
    void textReceived(const QString &text);
    void csvReceived(const QStringList &csv);
    void nmeaReceived(const QString &talker, const QString &type, const QStringList &fields, bool checksumValid);

private slots:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError serialPortError);

private:
    void keepSettingsOnClose();
    void handleLine(const QByteArray &line);

    DataFormat m_dataFormat = Text;
    int m_baudRate = QSerialPort::Baud9600;
    QByteArray m_endOfLine = QByteArrayLiteral("\r\n");
    QChar m_csvSeparator = QLatin1Char(',');
    quint64 m_opens = 0;
};

#endif
