/*
 * Switches a whole family of logging categories on or off through one Qt wildcard rule.
 */
#include "debug.h"

#include <QLoggingCategory>
#include <QString>

void Debug::setAllEnabled(bool enabled)
{
    QLoggingCategory::setFilterRules(QStringLiteral("Velmora.Ombrix.* = %1")
                                         .arg(enabled ? QStringLiteral("true") : QStringLiteral("false")));
}

void Debug::loadFilterRules()
{
}
