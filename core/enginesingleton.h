#ifndef ENGINESINGLETON_H
#define ENGINESINGLETON_H

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QQmlEngine;

// One QML singleton object handed to every engine of the process. An engine deletes the singletons
// it was handed, so the object is owned by C++ and parented to an engine that uses it: when that
// engine dies the object moves to the oldest engine still holding it, or dies with it when there
// is none, and the next request makes a new one. Each plug-in keeps its own instance.
class EngineSingleton : public QObject
{
    Q_OBJECT

public:
    explicit EngineSingleton(QObject *parent = nullptr);

    // The object now held; null before the first request and after it died with its last engine.
    QObject *object() const;

    // The live object for `engine`, made by `make(engine)` (with the engine as its parent) when none
    // lives. The engine is recorded as a holder.
    QObject *instance(QQmlEngine *engine, const std::function<QObject *(QQmlEngine *)> &make);

private:
    void onEngineDestroyed(QObject *engine);

    QPointer<QObject> m_object;
    // Engines that were handed the object, oldest first.
    QList<QPointer<QQmlEngine>> m_engines;
};

#endif
