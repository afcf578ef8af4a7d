/*
 * Declares the categories as functions rather than objects because qCDebug and its siblings call
 * the name they are given, as in FRAMEWORK_CORE(); each call returns a reference to the same
 * long-lived category, never a copy.
 */
#ifndef LOGGINGCATEGORIES_H
#define LOGGINGCATEGORIES_H

#include <QLoggingCategory>

// One category per component, "Velmora.Ombrix.<component>"; the static utilities log under
// "Velmora.Runtime.Utility".
const QLoggingCategory &FRAMEWORK_PLUGIN();
const QLoggingCategory &FRAMEWORK_CORE();
const QLoggingCategory &FRAMEWORK_FILE();
const QLoggingCategory &FRAMEWORK_PLAYER();
const QLoggingCategory &FRAMEWORK_PROJECT();
const QLoggingCategory &FRAMEWORK_PACKAGE();
const QLoggingCategory &FRAMEWORK_MANAGER();
const QLoggingCategory &FRAMEWORK_NETWORK();
const QLoggingCategory &FRAMEWORK_DEVICE();
const QLoggingCategory &FRAMEWORK_UTILITY();
const QLoggingCategory &FRAMEWORK_IMAGE();
const QLoggingCategory &FRAMEWORK_MULTIMEDIA();
const QLoggingCategory &CATEGORY_UTILITY();

#endif
