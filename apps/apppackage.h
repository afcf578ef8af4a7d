#ifndef APPPACKAGE_H
#define APPPACKAGE_H

#include "itempackage.h"
#include "ombrixobject.h"

#include <QDir>
#include <QQmlParserStatus>

class AppInfo;
class OmbrixError;
class PortalObject;
class PortalPackageRequest;

// Installs an app from the portal into the Apps, Templates or Tools folder, then the items it
// depends on, one at a time.
class AppPackage : public OmbrixObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(AppInfo *appInfo READ _appInfo WRITE _setAppInfo NOTIFY appInfoChanged)
    Q_PROPERTY(QObject *portal READ portal WRITE _setPortal NOTIFY portalChanged)
    Q_PROPERTY(ItemPackage::Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(OmbrixError *error READ error NOTIFY errorChanged)

public:
    explicit AppPackage(QObject *parent = nullptr);
    ~AppPackage() override;

    void classBegin() override;
    void componentComplete() override;

    // Stays the same object for the life of the package; writing the property changes its
    // contents, not the pointer.
    AppInfo *_appInfo() const { return m_appInfo; }
    void _setAppInfo(AppInfo *appInfo);
    QObject *portal() const;
    void _setPortal(QObject *portal);
    ItemPackage::Status status() const { return m_status; }
    QString statusMessage() const { return m_statusMessage; }
    OmbrixError *error() const { return m_error; }
    QString itemId() const { return m_itemId; }

    void setPath(const QString &path);
    void setItemId(const QString &itemId);
    void updateError();
    bool downloadCompleted();

public slots:
    void download();

signals:
    void appInfoChanged();
    void portalChanged();
    void statusChanged();
    void statusMessageChanged();
    void errorChanged();
    // The percentage belongs to the item being fetched, so it starts again with each dependency.
    void progress(int percentage, int secondsRemainingEstimate);

private slots:
    void onPackageItemInfoReady();
    void onPackageDataReady();
    void onPackageReady();
    void onPackageProgress(double progress);
    void onPackageError(OmbrixError *error);
    void onItemDownloadStarted();
    void onItemDownloadProgress(int percentage, int secondsRemainingEstimate);
    void onItemDownloadComplete();
    void onItemDownloadError(OmbrixError *error);

private:
    void setStatus(ItemPackage::Status status);
    void setStatusMessage(const QString &statusMessage);
    void applyAppInfo(const QVariantMap &description);
    void checkDependencies();
    void endRun();
    void takeError(const OmbrixError *error);

    ItemPackage::Status m_status = ItemPackage::Null;
    QString m_statusMessage;
    QString m_itemId;
    AppInfo *m_appInfo;
    PortalObject *m_portal;
    PortalPackageRequest *m_request;
    OmbrixError *m_error;
    ItemPackage *m_itemPackage;
    int m_dependencyIndex = 0;
    QDir m_outputFolder;
    // A run lasts from download() to Ready or Error and keeps what it started with: the item id,
    // the output folder, the installed app's dependency list, and the portal's address and token.
    bool m_running = false;
    QVariantList m_dependencies;
    QString m_restUrl;
    QString m_token;
    // A description given during a run, taken up by the next download().
    bool m_hasNextAppInfo = false;
    QVariantMap m_nextAppInfo;
};

#endif
