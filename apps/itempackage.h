#ifndef ITEMPACKAGE_H
#define ITEMPACKAGE_H

#include "ombrixobject.h"
#include "portalobject.h"

#include <QDateTime>
#include <QQmlParserStatus>
#include <QStringList>

class OmbrixError;
class PortalPackageRequest;
class QNetworkAccessManager;

// Downloads an item that an app depends on (data, a module or a tile package) into the Data or
// Modules folder, as the folder named after its item id.
class ItemPackage : public OmbrixObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QObject *portal READ portal WRITE setPortal NOTIFY portalChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    // AppPackage uses these states for its own status too, so a change here affects both QML
    // types.
    enum Status {
        Null = 0,
        Ready = 1,
        Downloading = 2,
        Error = 3
    };
    Q_ENUM(Status)

    explicit ItemPackage(QObject *parent = nullptr);
    ~ItemPackage() override;

    void classBegin() override;
    void componentComplete() override;

    QString itemId() const { return m_itemId; }
    void setItemId(const QString &itemId);
    QObject *portal() const { return m_portal->portal(); }
    void setPortal(QObject *portal);
    Status status() const { return m_status; }
    // Filled from the item's description before downloadStarted is emitted; until then it holds
    // the title of the previous run, if there was one.
    QString title() const { return m_title; }
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    void setNetworkAccessManager(QNetworkAccessManager *manager);

    Q_INVOKABLE bool exists(const QString &itemId) const;
    Q_INVOKABLE void download(const QString &itemId);
    // With the portal's REST address and token that the owner read at the start of its own run.
    void download(const QString &itemId, const QString &restUrl, const QString &token);

    bool isItemTypeOf(const QString &type, const QStringList &typeKeywords, const QStringList &tags) const;
    static int differenceToCurrentTimeSeconds(const QDateTime &dateTime);

signals:
    void itemIdChanged();
    void portalChanged();
    void statusChanged();
    void downloadStarted();
    void downloadComplete();
    void downloadProgress(int percentage, int secondsRemainingEstimate);
    void downloadError(OmbrixError *error);

private slots:
    void onPackageItemInfoReady();
    void onPackageDataReady();
    void onPackageReady();
    void onPackageProgress(double progress);
    void onPackageError(OmbrixError *error);

private:
    void setStatus(Status status);
    bool prepareDownload(const QString &itemId);

    Status m_status = Null;
    QString m_itemId;
    // Parent folder of the item, not the item's own folder. It may switch from Data to Modules
    // during a run, once the tags are known.
    QString m_path;
    PortalObject *m_portal;
    PortalPackageRequest *m_request;
    QString m_title;
    bool m_isData = false;
    bool m_isTilePackage = false;
};

#endif
