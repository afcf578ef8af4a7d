#ifndef APPVIEW_H
#define APPVIEW_H

#include <QList>
#include <QQmlError>
#include <QQuickView>
#include <QVariantList>

class App;
class AppletsPlayer;

// The window in which the player shows one app.
class AppView : public QQuickView
{
    Q_OBJECT

public:
    explicit AppView(AppletsPlayer *player, QWindow *parent = nullptr);
    ~AppView() override;

    bool loadApplet(const QString &path);
    void addImportPath(const QString &path, bool mustExist);
    static QString adjustPath(const QString &path);
    void showExpanded();
    void addAppletImports();
    App *appComponent() const;

    // The latest batch of QML warnings, one map per warning.
    QVariantList warnings() const;

    virtual void showView();

public slots:
    virtual void onWarnings(const QList<QQmlError> &warnings);

private:
    AppletsPlayer *m_player;
    QVariantList m_warnings;
};

#endif
