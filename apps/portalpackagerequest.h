#ifndef PORTALPACKAGEREQUEST_H
#define PORTALPACKAGEREQUEST_H

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class OmbrixError;
class PortalObject;
class PortalRequest;
class QNetworkAccessManager;

// Downloads one portal item (info, data, thumbnail) and installs it as the folder named after the
// item id in the output folder. A run builds the item in a hidden staging folder beside it and
// swaps it into place at the end, so a failed run leaves an older version whole.
class PortalPackageRequest : public QObject
{
    Q_OBJECT

public:
    explicit PortalPackageRequest(QObject *parent = nullptr);
    ~PortalPackageRequest() override;

    void setNetworkAccessManager(QNetworkAccessManager *manager);
    void setPortal(PortalObject *portal);
    PortalObject *portal() const { return m_portal; }

    QDir downloadFolder() const { return m_downloadFolder; }
    void setDownloadFolder(const QDir &folder) { m_downloadFolder = folder; }
    QString dataFileName() const { return m_dataFileName; }
    void setDataFileName(const QString &name) { m_dataFileName = name; }
    QDir outputFolder() const { return m_outputFolder; }
    void setOutputFolder(const QDir &folder) { m_outputFolder = folder; }
    QString itemId() const { return m_itemId; }
    QVariantMap itemInfo() const { return m_itemInfo; }
    bool isRunning() const { return m_running; }

    // Milliseconds without data after which a transfer fails; 60 s by default.
    int transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(int milliseconds);

    // Starts a run. The portal's REST address and token are read together, once, and serve the
    // whole run: a portal that changes meanwhile never gets this run's token, nor this run's host
    // another token. The second form takes a pair the owner read at the start of a run of its own.
    void request(const QString &itemId, bool itemInfoOnly);
    void request(const QString &itemId, bool itemInfoOnly, const QString &restUrl, const QString &token);
    void requestData(bool unpack);

    // Ends the run with an error of the owner's making.
    void fail(int code, const QString &message, const QString &details);

signals:
    void progress(double progress);
    void itemInfoReady();
    void dataReady();
    void thumbnailReady();
    void ready();
    void error(OmbrixError *error);

private slots:
    void onDataCompleted();
    void onItemInfoCompleted(const QVariantMap &response);
    void onThumbnailCompleted();
    void onProgressChanged();
    void onError(OmbrixError *error);

private:
    bool unpack(const QString &path);
    bool saveItemInfo();
    void stampModified(const QString &path) const;
    void requestThumbnail();
    bool convertThumbnail();
    void thumbnailFailed();
    void finish();
    void endRun();
    bool install();
    QString itemFolderPath() const;
    QString stagingFilePath(const QString &name) const;
    QString thumbnailDownloadPath() const;
    QString dataFilePath() const;
    bool isErrorBody(const QString &path, QString &message) const;
    bool makeStagingFolder();
    void recoverLeftovers();
    void clearErrors();

    PortalRequest *m_infoRequest;
    PortalRequest *m_dataRequest;
    PortalRequest *m_thumbnailRequest;
    QPointer<PortalObject> m_portal;
    QDir m_downloadFolder;
    QString m_dataFileName;
    QDir m_outputFolder;
    QString m_itemId;
    QString m_itemUrl;
    QString m_token;
    QVariantMap m_itemInfo;
    bool m_itemInfoOnly = false;
    bool m_unpack = true;
    bool m_running = false;
    int m_run = 0;
    int m_transferTimeout = 60000;
    QString m_stagingPath;
    QString m_heldPath;
    QString m_dataPath;
    bool m_dataInStaging = false;
    QString m_thumbnailPath;
};

#endif
