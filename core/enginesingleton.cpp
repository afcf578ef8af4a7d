#include "enginesingleton.h"

#include <QQmlEngine>

EngineSingleton::EngineSingleton(QObject *parent)
    : QObject(parent)
{
}

QObject *EngineSingleton::object() const
{
    return m_object.data();
}

QObject *EngineSingleton::instance(QQmlEngine *engine, const std::function<QObject *(QQmlEngine *)> &make)
{
    m_engines.removeAll(nullptr);
    if (!m_engines.contains(engine)) {
        m_engines.append(engine);
        connect(engine, &QObject::destroyed, this, &EngineSingleton::onEngineDestroyed);
    }

    if (!m_object) {
        m_object = make(engine);
        QQmlEngine::setObjectOwnership(m_object, QQmlEngine::CppOwnership);
    }
    return m_object;
}

void EngineSingleton::onEngineDestroyed(QObject *engine)
{
    // Qt clears the dying engine's guarded pointers before it emits destroyed().
    m_engines.removeAll(nullptr);
    // Children go after destroyed() is emitted, so the object can still move to another engine.
    if (m_object && m_object->parent() == engine && !m_engines.isEmpty())
        m_object->setParent(m_engines.first());
}
