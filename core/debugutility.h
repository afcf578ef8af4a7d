#ifndef DEBUGUTILITY_H
#define DEBUGUTILITY_H

#include <QString>

#include <atomic>

class QObject;

// Debugging helpers for host programs: object dumps to the debug log, logging rules from Qt's
// configuration file, and the two process-wide logging switches kept as application properties.
class DebugUtility
{
public:
    DebugUtility() = delete;

    static void dumpObject(const char *label, const QObject *object);
    static void dumpProperties(const QObject *object);
    static void dumpDynamicProperties(const QObject *object);
    static void loadLoggingFilterRules(const QString &filter);
    static void setAllEnabled(const QString &family, const bool &enabled);

private:
    static std::atomic<bool> m_RuntimeLogging;
    static std::atomic<bool> m_ExtrasLogging;
};

#endif
