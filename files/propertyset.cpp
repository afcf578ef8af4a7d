/*
 * Keeps named values in a QQmlPropertyMap and adds import and export as a whole map, search by
 * value and placeholder replacement. The base class emits valueChanged just for writes made in
 * QML, so the methods here that change the map from C++ emit it themselves. Export descends into
 * nested sets, while import stores a nested map as a plain value and builds no set from it.
 */
#include "propertyset.h"

#include "loggingcategories.h"

#include <QJSEngine>
#include <QMetaMethod>

// Passing this to the base constructor makes QML see the members declared on PropertySet as well
// as the keys. A derived class has to use the protected template constructor for the same effect.
PropertySet::PropertySet(QObject *parent)
    : QQmlPropertyMap(this, parent)
{
}

// The base class calls this for a write from QML and stores what it returns; insert() does not
// pass through here.
QVariant PropertySet::updateValue(const QString &key, const QVariant &input)
{
    Q_UNUSED(key)
    return input;
}

void PropertySet::classBegin()
{
}

void PropertySet::componentComplete()
{
}

// Only members declared on PropertySet itself count: "json" and "clear" are reserved, while the
// inherited "objectName" passes this check.
bool PropertySet::isReservedKey(const QString &key)
{
    // A map key named like a declared member shadows it for QML reads and writes.
    const QMetaObject &meta = PropertySet::staticMetaObject;
    const QByteArray name = key.toUtf8();
    if (meta.indexOfProperty(name.constData()) >= meta.propertyOffset())
        return true;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).name() == name)
            return true;
    }
    return false;
}

QVariantMap PropertySet::json() const
{
    QSet<const PropertySet *> path;
    return json(path);
}

QVariantMap PropertySet::json(QSet<const PropertySet *> &path) const
{
    QVariantMap map;
    // The path holds the sets on the current descent, not every set seen. A set stored under two
    // keys is therefore exported in full twice, and only a real loop is cut to an empty map.
    path.insert(this);
    const QStringList names = keys();
    for (const QString &key : names) {
        const QVariant v = QQmlPropertyMap::value(key);
        auto *set = v.canConvert<QObject *>() ? qobject_cast<PropertySet *>(v.value<QObject *>()) : nullptr;
        if (!set) {
            map.insert(key, v);
        } else if (path.contains(set)) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Set contains itself under" << key;
            map.insert(key, QVariantMap());
        } else {
            map.insert(key, set->json(path));
        }
    }
    path.remove(this);
    return map;
}

// Merges rather than replaces: keys absent from the map keep their values, and equal values cause
// no signal.
void PropertySet::setJson(const QVariantMap &map)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (isReservedKey(it.key())) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Reserved key refused:" << it.key();
            continue;
        }
        if (QQmlPropertyMap::value(it.key()) != it.value()) {
            insert(it.key(), it.value());
            emit valueChanged(it.key(), it.value());
        }
    }
}

void PropertySet::clear()
{
    const QStringList names = keys();
    for (const QString &key : names) {
        // This empties the value but keeps the key, so containsKey() stays true and value() falls
        // back to its default.
        QQmlPropertyMap::clear(key);
        emit valueChanged(key, QVariant());
    }
}

QVariant PropertySet::value(const QString &key, const QVariant &defaultValue) const
{
    if (contains(key)) {
        const QVariant v = QQmlPropertyMap::value(key);
        if (v.isValid())
            return v;
    }
    return defaultValue;
}

QString PropertySet::replaceVariables(const QString &text, bool caseSensitive, const QString &variableFormat) const
{
    QString pattern = variableFormat.isEmpty() ? QStringLiteral("@key@") : variableFormat;
    // With the format "${key}" the pattern becomes "${%1}", and the key "name" then looks for
    // "${name}".
    pattern.replace(QLatin1String("key"), QLatin1String("%1"));
    QString result = text;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringList names = keys();
    // A pattern without the word "key" is one placeholder for every key.
    const bool perKey = pattern.contains(QLatin1String("%1"));
    for (const QString &key : names)
        result.replace(perKey ? pattern.arg(key) : pattern, QQmlPropertyMap::value(key).toString(), cs);
    return result;
}

QString PropertySet::replaceVariablesWithDefaults(const QString &text, const QVariant &caseSensitive,
                                                  const QVariant &variableFormat) const
{
    return replaceVariables(text, caseSensitive.isValid() && caseSensitive.toBool(),
                            variableFormat.isValid() ? variableFormat.toString() : QString());
}

QJSValue PropertySet::replaceVariablesFunction() const
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return QJSValue();
    // A QJSValue belongs to one engine, so another engine needs its own function. The QPointer
    // turns null when its engine is destroyed, which forces a new one.
    if (m_functionEngine != engine) {
        // "this" rather than a captured set: a function kept here that held the set's wrapper
        // would keep a set owned by JavaScript alive for ever.
        m_replaceVariablesFunction = engine->evaluate(QStringLiteral(
            "(function (text, caseSensitive, variableFormat) {"
            " return this.replaceVariablesWithDefaults(text, caseSensitive, variableFormat); })"));
        m_functionEngine = engine;
    }
    return m_replaceVariablesFunction;
}

bool PropertySet::containsKey(const QString &key) const
{
    return contains(key);
}

QStringList PropertySet::containsValue(const QVariant &value) const
{
    QStringList result;
    const QStringList names = keys();
    for (const QString &key : names) {
        if (QQmlPropertyMap::value(key) == value)
            result << key;
    }
    return result;
}
