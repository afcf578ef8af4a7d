#ifndef ENVIRONMENT_H
#define ENVIRONMENT_H

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

// The process environment for QML. Names and values pass to the system as UTF-8.
class Environment : public QObject
{
    Q_OBJECT

public:
    explicit Environment(QObject *parent = nullptr);

    Q_INVOKABLE QVariant value(const QString &name, const QVariant &defaultValue = QString()) const;
    Q_INVOKABLE QJSValue setValue(const QString &name, const QJSValue &value);
    Q_INVOKABLE QJSValue remove(const QString &name);
    Q_INVOKABLE bool isSet(const QString &name) const;
    Q_INVOKABLE bool isEmpty(const QString &name) const;

    // Applies a map of variables; with overwrite false, variables already set are kept.
    static void setValues(const QVariantMap &values, bool overwrite);

signals:
    void valueChanged(const QString &name, const QJSValue &value);

private:
    // A name the system can hold: not empty and without "=".
    static bool isValidName(const QString &name);
};

#endif
