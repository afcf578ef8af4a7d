#ifndef DEBUG_H
#define DEBUG_H

// Process-wide switches of the framework's logging categories, for host programs.
class Debug
{
public:
    static void setAllEnabled(bool enabled);
    static void loadFilterRules();
};

#endif
