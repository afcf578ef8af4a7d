#ifndef PROPERTYSET_H
#define PROPERTYSET_H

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

public:
    explicit PropertySet(QObject *parent = nullptr);

    QVariantMap json() const;
    void setJson(const QVariantMap &map);

    Q_INVOKABLE void clear();
    // One invokable form each: on a property map QML does not choose among overloads or the
    // clones of default arguments; it always calls the last one declared.
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue) const;
    QVariant value(const QString &key) const { return value(key, QVariant()); }
    Q_INVOKABLE QString replaceVariables(const QString &text, bool caseSensitive,
                                         const QString &variableFormat) const;
    QString replaceVariables(const QString &text, bool caseSensitive = false) const
    {
        return replaceVariables(text, caseSensitive, QString());
    }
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
};

#endif
