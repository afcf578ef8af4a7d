/*
 * Defines the category accessors from one macro: each holds its category in a function-local
 * static, so it is built on the first call, once even if several threads race, and also serves
 * code that logs during static initialization.
 */
#include "loggingcategories.h"

#define OMBRIX_CATEGORY(accessor, name)            \
    const QLoggingCategory &accessor()             \
    {                                              \
        static const QLoggingCategory category(name); \
        return category;                           \
    }

// The string is what Qt's filter rules match: "Velmora.Ombrix.*" covers every category here but
// the last.
OMBRIX_CATEGORY(FRAMEWORK_PLUGIN, "Velmora.Ombrix.Plugin")
OMBRIX_CATEGORY(FRAMEWORK_CORE, "Velmora.Ombrix.Core")
OMBRIX_CATEGORY(FRAMEWORK_FILE, "Velmora.Ombrix.File")
OMBRIX_CATEGORY(FRAMEWORK_PLAYER, "Velmora.Ombrix.Player")
OMBRIX_CATEGORY(FRAMEWORK_PROJECT, "Velmora.Ombrix.Project")
OMBRIX_CATEGORY(FRAMEWORK_PACKAGE, "Velmora.Ombrix.Package")
OMBRIX_CATEGORY(FRAMEWORK_MANAGER, "Velmora.Ombrix.Manager")
OMBRIX_CATEGORY(FRAMEWORK_NETWORK, "Velmora.Ombrix.Network")
OMBRIX_CATEGORY(FRAMEWORK_DEVICE, "Velmora.Ombrix.Device")
OMBRIX_CATEGORY(FRAMEWORK_UTILITY, "Velmora.Ombrix.Utility")
OMBRIX_CATEGORY(FRAMEWORK_IMAGE, "Velmora.Ombrix.Image")
OMBRIX_CATEGORY(FRAMEWORK_MULTIMEDIA, "Velmora.Ombrix.Multimedia")
OMBRIX_CATEGORY(CATEGORY_UTILITY, "Velmora.Runtime.Utility")
