#ifndef APP_H
#define APP_H

#include "appdependency.h"
#include "appinfo.h"
#include "filefolder.h"
#include "settings.h"

#include <QList>
#include <QQmlListProperty>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QUrl>

// The root item of an app's main QML file: the app's description, folder, settings,
// dependencies and the process arguments.
class App : public QQuickPaintedItem
{
    Q_OBJECT

    Q_PROPERTY(FileFolder *folder READ folder CONSTANT)
    Q_PROPERTY(AppInfo *info READ info CONSTANT)
    Q_PROPERTY(Settings *settings READ settings CONSTANT)
    Q_PROPERTY(QQmlListProperty<AppDependency> dependencies READ dependencyList CONSTANT)
    Q_PROPERTY(QStringList arguments READ arguments CONSTANT)
    Q_PROPERTY(BackButtonAction backButtonAction READ backButtonAction WRITE setBackButtonAction)

public:
    enum BackButtonAction {
        BackButtonQuit = 0,
        BackButtonSignal = 1,
        BackButtonIgnore = 2
    };
    Q_ENUM(BackButtonAction)

    explicit App(QQuickItem *parent = nullptr);
    ~App() override;

    void classBegin() override;
    void componentComplete() override;
    void paint(QPainter *painter) override;

    FileFolder *folder();
    AppInfo *info();
    Settings *settings();
    QStringList arguments() const;
    BackButtonAction backButtonAction() const;
    void setBackButtonAction(BackButtonAction action);

    Q_INVOKABLE AppDependency *dependency(const QString &value);
    Q_INVOKABLE AppDependency *dependency(const QString &propertyName, const QString &value);

signals:
    void openUrl(const QUrl &url);
    void backButtonClicked();
    void colorChanged();

private slots:
    void onOpenUrl(const QUrl &url);

private:
    void initializeEnvironment();
    QQmlListProperty<AppDependency> dependencyList();
    static int dependencyCount(QQmlListProperty<AppDependency> *list);
    static AppDependency *dependencyAt(QQmlListProperty<AppDependency> *list, int index);

    FileFolder *m_folder = nullptr;
    AppInfo *m_info = nullptr;
    Settings *m_settings = nullptr;
    BackButtonAction m_backButtonAction = BackButtonQuit;
    QList<AppDependency *> m_dependencies;
};

#endif
