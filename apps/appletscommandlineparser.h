#ifndef APPLETSCOMMANDLINEPARSER_H
#define APPLETSCOMMANDLINEPARSER_H

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The player's command line: an app folder or file, and how to show it. Accessors that fall
// back to a setting read the player's settings store.
class AppletsCommandLineParser : public QCommandLineParser
{
public:
    AppletsCommandLineParser();

    QString appletPath() const;
    int showState() const;
    bool showSplash() const;
    QStringList importPaths() const;
    bool frameless() const;
    QString homePath() const;

    // The plain show() marker of showState(), the value of Qt::WindowActive.
    static constexpr int ShowPlain = 8;
};

#endif
