#ifndef PROPERTYSET_H
#define PROPERTYSET_H

#include <QJSValue>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQmlPropertyMap>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

// A key-value map that QML sees as an object whose properties are the keys, with whole-map
// access as a JSON-like map and "@key@" placeholder replacement.
class PropertySet : public QQmlPropertyMap, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QVariantMap json READ json WRITE setJson)
    // QML calls replaceVariables with one, two or three arguments. On a property map QML does
    // not choose among overloads or the clones of default arguments (it always calls the last
    // one declared) and refuses a call with fewer arguments than declared, so QML reaches it
    // through a function that passes every argument on, left-out ones as undefined.
    Q_PROPERTY(QJSValue replaceVariables READ replaceVariablesFunction CONSTANT)

public:
    explicit PropertySet(QObject *parent = nullptr);

    QVariantMap json() const;
    void setJson(const QVariantMap &map);

    Q_INVOKABLE void clear();
    // One invokable form each: on a property map QML does not choose among overloads or the
    // clones of default arguments; it always calls the last one declared.
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue) const;
    QVariant value(const QString &key) const { return value(key, QVariant()); }
    QString replaceVariables(const QString &text, bool caseSensitive = false,
                             const QString &variableFormat = QString()) const;
    // The form behind QML's replaceVariables: an undefined argument takes its default.
    Q_INVOKABLE QString replaceVariablesWithDefaults(const QString &text, const QVariant &caseSensitive,
                                                     const QVariant &variableFormat) const;
    Q_INVOKABLE bool containsKey(const QString &key) const;
    Q_INVOKABLE QStringList containsValue(const QVariant &value) const;

    // Whether a key would shadow one of this class's own members and is therefore refused.
    static bool isReservedKey(const QString &key);

protected:
    template<class DerivedType>
    PropertySet(DerivedType *derived, QObject *parent)
        : QQmlPropertyMap(derived, parent)
    {
    }

    QVariant updateValue(const QString &key, const QVariant &input) override;

public:
    void classBegin() override;
    void componentComplete() override;

private:
    QVariantMap json(QSet<const PropertySet *> &path) const;
    QJSValue replaceVariablesFunction() const;

    // Made in the engine that reads it; it holds no reference to this set.
    mutable QPointer<QJSEngine> m_functionEngine;
    mutable QJSValue m_replaceVariablesFunction;
};

#endif
