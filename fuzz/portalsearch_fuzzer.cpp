// A search page of any shape never crashes the app list, and every collected entry has a valid id
// and a thumbnail address.
#include "appinfo.h"
#include "appinfolist.h"
#include "fileutility.h"
#include "jsonutility.h"
#include "portalobject.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Static, so the home folder exists until the process ends and is shared by all inputs.
    static QTemporaryDir home;
    qInstallMessageHandler(quiet);
    FileUtility::setPathVariable(QStringLiteral("HOME"), home.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // The input itself picks the null handling: text containing "null" in any letter case turns
    // conversion on. A page that is not a JSON object, such as "[1]", becomes an empty map.
    const QVariantMap page = JsonUtility::toVariant(bytes, bytes.toLower().contains("null")).toMap();
    {
        AppInfoList list;
        list.setSigninRequired(false);
        list.processResponse(page);
        for (AppInfo *info : list.appList()) {
            if (!PortalObject::isValidItemId(info->itemId()) || info->thumbnail().isEmpty())
                std::abort();
            // The results are ignored; calling the getters makes them work through whatever types
            // the page supplied.
            info->type();
            info->dependencies();
            info->modified();
            info->tags();
            info->avgRating();
            info->numRatings();
            info->created();
        }
        // No event loop runs here, so objects released with deleteLater() would pile up from one
        // input to the next. The second call, after the scope, catches those queued while the list
        // is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
