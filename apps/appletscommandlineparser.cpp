/*
 * Declares the player's options and translates the parsed result into values the player can use.
 * Splash and frameless each combine a command line switch with a stored setting, while the applet
 * path, import paths and home come from the command line alone. process() or parse() must have run
 * before an accessor is called.
 */
#include "appletscommandlineparser.h"

#include "appletsplayersettings.h"

namespace {

// The names show, nosplash and frameless also serve as settings keys, so renaming one changes the
// option and the stored key together.
const QString showOption = QStringLiteral("show");
const QString importOption = QStringLiteral("import");
const QString nosplashOption = QStringLiteral("nosplash");
const QString framelessOption = QStringLiteral("frameless");
const QString homeOption = QStringLiteral("home");

} // namespace

AppletsCommandLineParser::AppletsCommandLineParser()
{
    // This only describes the argument in the help text; Qt does not enforce it, which is why
    // appletPath() handles an empty list.
    addPositionalArgument(QStringLiteral("source"), QStringLiteral("Applet to play"),
                          QStringLiteral("<folder> | <filename>"));
    addOption(QCommandLineOption(showOption,
                                 QStringLiteral("Show option maximized | minimized | fullscreen | normal | default"),
                                 QStringLiteral("showOption"), QStringLiteral("show")));
    addOption(QCommandLineOption(importOption, QStringLiteral("QML import path"), QStringLiteral("importPath")));
    addOption(QCommandLineOption(nosplashOption, QStringLiteral("Don't display splash screen")));
    addOption(QCommandLineOption(framelessOption, QStringLiteral("Show frameless window")));
    addOption(QCommandLineOption(homeOption, QStringLiteral("User home path"), QStringLiteral("home")));
}

QString AppletsCommandLineParser::appletPath() const
{
    const QStringList positional = positionalArguments();
    return positional.isEmpty() ? QString() : positional.first();
}

int AppletsCommandLineParser::showState() const
{
    QString show = value(showOption);
    if (show.isEmpty())
        show = AppletsPlayerSettings().value(showOption, QVariant()).toString();

    // Case is ignored, so "Maximized" works too.
    if (show.compare(QLatin1String("maximized"), Qt::CaseInsensitive) == 0)
        return Qt::WindowMaximized;
    if (show.compare(QLatin1String("minimized"), Qt::CaseInsensitive) == 0)
        return Qt::WindowMinimized;
    if (show.compare(QLatin1String("fullscreen"), Qt::CaseInsensitive) == 0)
        return Qt::WindowFullScreen;
    if (show.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0)
        return Qt::WindowNoState;
    // "default" and unknown words match no branch and give 8, which stays distinct from the 0
    // (Qt::WindowNoState) returned for "normal".
    return ShowPlain;
}

bool AppletsCommandLineParser::showSplash() const
{
    if (isSet(nosplashOption))
        return false;
    // The stored flag is negative, hence the inversion: true hides the splash, and a missing key
    // reads as false and shows it.
    return !AppletsPlayerSettings().value(nosplashOption, false).toBool();
}

QStringList AppletsCommandLineParser::importPaths() const
{
    // Collects repeated options in order: --import a --import b gives a, b.
    return values(importOption);
}

bool AppletsCommandLineParser::frameless() const
{
    // The switch can only turn frameless on; without it the stored value decides.
    if (isSet(framelessOption))
        return true;
    return AppletsPlayerSettings().value(framelessOption, false).toBool();
}

QString AppletsCommandLineParser::homePath() const
{
    // Empty when the option is absent, which AppletsPlayer::start() takes as leaving the home
    // property alone.
    return value(homeOption);
}
