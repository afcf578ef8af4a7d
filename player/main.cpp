// ombrix-player: shows one QML app in a window.
//   ombrix-player <folder> | <filename> [--show=<state>] [--import <path>]... [--frameless] [--home <path>]

#include "appletsplayer.h"
#include "appview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <memory>

namespace {

// An uninstalled or installed player finds its own module beside it: <bin>/../qml.
void prependOwnImportPath()
{
    const QString qmlPath = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    if (!QFileInfo::exists(qmlPath + QStringLiteral("/Velmora/Ombrix/qmldir")))
        return;
    QByteArray value = QFile::encodeName(qmlPath);
    const QByteArray current = qgetenv("QML2_IMPORT_PATH");
    if (!current.isEmpty())
        value += ':' + current;
    qputenv("QML2_IMPORT_PATH", value);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationName(QStringLiteral("ombrix-player"));
    prependOwnImportPath();

    auto player = std::make_unique<AppletsPlayer>();
    AppletsCommandLineParser *parser = player->commandLineParser();
    parser->parse(QCoreApplication::arguments());

    int exitCode = player->start(application, parser->appletPath());
    if (exitCode == 0)
        exitCode = QGuiApplication::exec();

    // An app's settings reach their file only when its objects are destroyed: views first, while
    // the player they refer to still exists. The views are collected first, because deleting one
    // also deletes the windows its app made.
    QList<QPointer<AppView>> views;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (auto *view = qobject_cast<AppView *>(window))
            views.append(view);
    }
    for (const QPointer<AppView> &view : qAsConst(views))
        delete view.data();
    player.reset();
    return exitCode;
}
