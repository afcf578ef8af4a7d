#ifndef SETTINGS_H
#define SETTINGS_H

#include <QColor>
#include <QQmlParserStatus>
#include <QSettings>
#include <QVariant>

// The key-value store QML sees. As a QML element it persists the properties declared on it.
class Settings : public QSettings, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(bool fallbacksEnabled READ fallbacksEnabled WRITE setFallbacksEnabled)

public:
    // The forms of QSettings; a file path is checked before QSettings opens it.
    using QSettings::QSettings;
    Settings(const QString &fileName, Format format, QObject *parent = nullptr);
    ~Settings() override;

    void classBegin() override;
    // Called by the QML engine. An object constructed directly in C++ does not get this call, so
    // its properties are not loaded or tracked.
    void componentComplete() override;

    // Can be a constant property because a QSettings object keeps the same file for its whole
    // life.
    QString path() const;

    Q_INVOKABLE void synchronize();
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value, const QVariant &defaultValue = QVariant());
    Q_INVOKABLE QColor colorValue(const QString &key, const QColor &defaultValue = QColor()) const;
    Q_INVOKABLE void setColorValue(const QString &key, const QColor &value);
    Q_INVOKABLE bool boolValue(const QString &key, bool defaultValue = false) const;
    Q_INVOKABLE double numberValue(const QString &key, double defaultValue = 0) const;
    Q_INVOKABLE void remove(const QString &key);
    Q_INVOKABLE bool contains(const QString &key) const;

    // The id of the JSON settings format, registered on the first call.
    static Format jsonFormat();

    // The format's read and write functions, public for the fuzzer.
    static bool readJsonFormat(QIODevice &device, SettingsMap &map);
    static bool writeJsonFormat(QIODevice &device, const SettingsMap &map);

signals:
    // Emitted after a value is stored through setValue(), even if it equals the one stored before.
    void valueChanged(const QString &key);

private slots:
    // Looked up by its text signature when properties are connected, so renaming it or adding a
    // parameter breaks the saving of properties.
    void onPropertyChanged();

private:
    void connectProperties();
    void readProperties();

    // The file asked for, which QSettings holds a stand-in for when it must not open it.
    QString m_path = fileName();

    static Format m_JsonFormat;
};

#endif
