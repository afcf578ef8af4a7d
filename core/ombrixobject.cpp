/*
 * Marks objects as JavaScript-owned and returns them, so a call fits inside a return statement.
 */
#include "ombrixobject.h"

#include <QQmlEngine>

OmbrixObject::OmbrixObject(QObject *parent)
    : QObject(parent)
{
}

QObject *OmbrixObject::setJavaScriptOwnership(QObject *object)
{
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}
