#ifndef OMBRIX_H
#define OMBRIX_H

#include "appletsplayer.h"
#include "binarydata.h"
#include "device.h"
#include "environment.h"
#include "file.h"
#include "filefolder.h"
#include "fileinfo.h"
#include "logging.h"
#include "network.h"
#include "settings.h"
#include "standardpaths.h"
#include "urlinfo.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

class QGuiApplication;
class QQmlEngine;
class QQuickWindow;

// The QML singleton "Ombrix": facts about the framework and the platform, path resolution, the
// display scale factor, control of the app's QML engine, window grabs and type tests.
class Ombrix : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString sslLibraryVersion READ sslLibraryVersion CONSTANT)
    Q_PROPERTY(QString sslLibraryBuildVersion READ sslLibraryBuildVersion CONSTANT)
    Q_PROPERTY(QString osName READ osName CONSTANT)
    Q_PROPERTY(QString osDisplayName READ osDisplayName CONSTANT)
    Q_PROPERTY(QString osVersion READ osVersion CONSTANT)
    Q_PROPERTY(QString kernelType READ kernelType CONSTANT)
    Q_PROPERTY(QString kernelVersion READ kernelVersion CONSTANT)
    Q_PROPERTY(QString qtVersion READ qtVersion CONSTANT)
    Q_PROPERTY(QString userHomePath READ userHomePath WRITE setUserHomePath NOTIFY userHomePathChanged)
    Q_PROPERTY(QString offlineStoragePath READ offlineStoragePath WRITE setOfflineStoragePath NOTIFY offlineStoragePathChanged)
    Q_PROPERTY(qreal displayScaleFactor READ displayScaleFactor WRITE setDisplayScaleFactor NOTIFY displayScaleFactorChanged)
    Q_PROPERTY(QStringList importPathList READ importPathList WRITE setImportPathList NOTIFY importPathListChanged)
    Q_PROPERTY(Settings *settings READ settings CONSTANT)
    Q_PROPERTY(Environment *environment READ environment CONSTANT)
    Q_PROPERTY(Network *network READ network CONSTANT)
    Q_PROPERTY(Device *device READ device CONSTANT)
    Q_PROPERTY(StandardPaths *standardPaths READ standardPaths CONSTANT)
    Q_PROPERTY(FileFolder *userHomeFolder READ userHomeFolder NOTIFY userHomePathChanged)
    Q_PROPERTY(FileFolder *temporaryFolder READ temporaryFolder CONSTANT)
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY onlineStateChanged)
    Q_PROPERTY(AppletsPlayer *player READ player CONSTANT)
    Q_PROPERTY(Logging *logging READ logging CONSTANT)

public:
    explicit Ombrix(QObject *parent = nullptr);
    ~Ombrix() override;

    QString version() const;
    QString sslLibraryVersion() const;
    QString sslLibraryBuildVersion() const;
    QString osName() const;
    QString osDisplayName() const;
    QString osVersion() const;
    QString kernelType() const;
    QString kernelVersion() const;
    QString qtVersion() const;

    QString userHomePath();
    void setUserHomePath(const QString &path);
    QString offlineStoragePath() const;
    void setOfflineStoragePath(const QString &path);
    qreal displayScaleFactor() const;
    void setDisplayScaleFactor(qreal factor);
    QStringList importPathList() const;
    void setImportPathList(const QStringList &paths);
    Logging *logging() const;

    Q_INVOKABLE QString resolvedPath(const QString &path) const;
    Q_INVOKABLE QString resolvedPath(const QUrl &pathUrl) const;
    Q_INVOKABLE QUrl resolvedPathUrl(const QString &pathUrl) const;
    Q_INVOKABLE QString pathVariable(const QString &name) const;
    Q_INVOKABLE void setPathVariable(const QString &name, const QString &value);
    Q_INVOKABLE QUrl resolvedUrl(const QUrl &url) const;
    Q_INVOKABLE QColor contrastColor(const QColor &color, const QColor &tintColor = QColor()) const;
    Q_INVOKABLE QColor alphaColor(const QColor &color, double alpha) const;
    Q_INVOKABLE QString createId() const;
    Q_INVOKABLE QString createUuidString(int format = 0) const;
    Q_INVOKABLE void clearComponentCache() const;
    Q_INVOKABLE void trimComponentCache() const;
    Q_INVOKABLE void addImportPath(const QString &path);
    Q_INVOKABLE void removeImportPath(const QString &path);
    Q_INVOKABLE void collectGarbage();
    Q_INVOKABLE QString typeOf(const QJSValue &value, bool displayName = false) const;
    Q_INVOKABLE bool instanceOf(const QJSValue &value, const QJSValue &type) const;
    Q_INVOKABLE bool grabWindowToClipboard(const QRect &rect = QRect());
    Q_INVOKABLE bool grabWindowToFile(const QString &path, const QRect &rect = QRect());
    Q_INVOKABLE QVariantMap xmlToJson(const QString &xml, const QVariantMap &options = QVariantMap()) const;
    Q_INVOKABLE QString objectToString(QObject *object) const;
    Q_INVOKABLE File *file(const QString &path) const;
    Q_INVOKABLE File *file(const QUrl &pathUrl) const;
    Q_INVOKABLE FileFolder *fileFolder(const QString &path) const;
    Q_INVOKABLE FileFolder *fileFolder(const QUrl &pathUrl) const;
    Q_INVOKABLE FileInfo *fileInfo(const QString &path) const;
    Q_INVOKABLE FileInfo *fileInfo(const QUrl &pathUrl) const;
    Q_INVOKABLE UrlInfo *urlInfo(const QUrl &url) const;
    Q_INVOKABLE BinaryData *binaryData(const QJSValue &value = QJSValue()) const;

    QQmlEngine *engine() const;
    QQuickWindow *window() const;
    QImage grabWindow(const QRect &rect) const;
    QGuiApplication *app() const;

    // Children of the singleton, made on first read.
    Settings *settings();
    Environment *environment();
    Device *device();
    StandardPaths *standardPaths();
    Network *network() const { return m_network; }
    // New folder objects at every read, handed to the JavaScript engine.
    FileFolder *userHomeFolder();
    FileFolder *temporaryFolder() const;
    bool isOnline();
    // The player a host published as the root-context property "player".
    AppletsPlayer *player();

signals:
    void userHomePathChanged();
    void offlineStoragePathChanged();
    void displayScaleFactorChanged();
    void onlineStateChanged(bool online);
    void importPathListChanged();

private slots:
    void onLogicalDotsPerInchChanged(qreal dpi);

private:
    QDir m_home;
    Network *m_network = nullptr;
    Settings *m_settings = nullptr;
    Environment *m_environment = nullptr;
    Device *m_device = nullptr;
    StandardPaths *m_standardPaths = nullptr;
    qreal m_displayScaleFactor = 0;
};

#endif
