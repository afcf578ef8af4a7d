#ifndef SETTINGSBASE_H
#define SETTINGSBASE_H

#include <QColor>
#include <QSettings>
#include <QVariant>

// The lean key-value store for native code: blank texts count as absent, no signals.
class SettingsBase : public QSettings
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path CONSTANT)

public:
    // The forms of QSettings; a file path is checked before QSettings opens it.
    using QSettings::QSettings;
    SettingsBase(const QString &fileName, Format format, QObject *parent = nullptr);
    ~SettingsBase() override;

    QString path() const;

    Q_INVOKABLE void synchronize();

    // Hides the base method rather than overriding it, so a call through a QSettings pointer skips
    // the blank check.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value, const QVariant &defaultValue = QVariant());
    // Not const, because opening and closing a group changes the object's state.
    QVariant groupValue(const QString &group, const QString &key, const QVariant &defaultValue = QVariant());
    void setGroupValue(const QString &group, const QString &key, const QVariant &value);
    void setColorValue(const QString &key, const QColor &color);

private:
    // The file asked for, which QSettings holds a stand-in for when it must not open it.
    QString m_path = fileName();
};

#endif
