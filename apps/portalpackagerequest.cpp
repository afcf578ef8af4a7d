#include "portalpackagerequest.h"

#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"
#include "networkredaction.h"
#include "ombrixerror.h"
#include "portalobject.h"
#include "portalrequest.h"
#include "unzipfile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// A data or thumbnail body this small may be the portal's JSON error reply.
constexpr qint64 kErrorBodyLimit = 64 * 1024;

// Item folders that a run of this process is building.
QSet<QString> &heldFolders()
{
    // Shared by all instances of the class and without a lock, so they must work in the same
    // thread.
    static QSet<QString> folders;
    return folders;
}

// Base 36 gives digits and lower-case letters, the characters that the pattern in
// recoverLeftovers() accepts. A 32-bit number takes at most seven of them.
QString randomSuffix()
{
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

// Returns false for a path that does not exist, since QFile::remove() fails on it.
bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    // A link is removed itself; removeRecursively would empty its target.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

PortalPackageRequest::PortalPackageRequest(QObject *parent)
    : QObject(parent)
    , m_infoRequest(new PortalRequest(this))
    , m_dataRequest(new PortalRequest(this))
    , m_thumbnailRequest(new PortalRequest(this))
{
    // Progress and errors of the three requests share one slot each, which finds out the request
    // through sender().
    for (PortalRequest *request : {m_infoRequest, m_dataRequest, m_thumbnailRequest}) {
        request->setMethod(QStringLiteral("POST"));
        request->setTransferTimeout(m_transferTimeout);
        connect(request, &NetworkRequest::progressChanged, this, &PortalPackageRequest::onProgressChanged);
        connect(request, &PortalRequest::error, this, &PortalPackageRequest::onError);
    }
    // The info reply arrives as a parsed map through the overload with an argument. Data and
    // thumbnail use the one without, and their bodies are read from files.
    m_infoRequest->setResponseType(QStringLiteral("json"));
    connect(m_infoRequest, qOverload<const QVariantMap &>(&PortalRequest::completed), this,
            &PortalPackageRequest::onItemInfoCompleted);
    connect(m_dataRequest, qOverload<>(&PortalRequest::completed), this, &PortalPackageRequest::onDataCompleted);
    connect(m_thumbnailRequest, qOverload<>(&PortalRequest::completed), this,
            &PortalPackageRequest::onThumbnailCompleted);
}

// A run cut short by destruction still removes its staging folder and frees the item for other
// instances, but emits no error.
PortalPackageRequest::~PortalPackageRequest()
{
    if (m_running)
        endRun();
}

void PortalPackageRequest::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    for (PortalRequest *request : {m_infoRequest, m_dataRequest, m_thumbnailRequest})
        request->setNetworkAccessManager(manager);
}

// The portal is not owned. request() reports an error when it is null.
void PortalPackageRequest::setPortal(PortalObject *portal)
{
    m_portal = portal;
}

void PortalPackageRequest::setTransferTimeout(int milliseconds)
{
    m_transferTimeout = milliseconds;
    for (PortalRequest *request : {m_infoRequest, m_dataRequest, m_thumbnailRequest})
        request->setTransferTimeout(milliseconds);
}

// fail() makes each error a child of this object, so an error outlives its signal and stays
// readable until the next request() clears it here.
void PortalPackageRequest::clearErrors()
{
    // Later: a new run may start from a receiver of the last error, with that error still being
    // handed to the receivers after it.
    const QList<OmbrixError *> errors = findChildren<OmbrixError *>(QString(), Qt::FindDirectChildrenOnly);
    for (OmbrixError *error : errors)
        error->deleteLater();
}

void PortalPackageRequest::request(const QString &itemId, bool itemInfoOnly)
{
    if (m_portal)
        request(itemId, itemInfoOnly, m_portal->restUrl(), m_portal->token());
    else
        request(itemId, itemInfoOnly, QString(), QString());
}

void PortalPackageRequest::request(const QString &itemId, bool itemInfoOnly, const QString &restUrl,
                                   const QString &token)
{
    if (m_running) {
        qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Download in progress" << m_itemId;
        return;
    }
    clearErrors();
    ++m_run;
    m_running = true;
    m_itemId = itemId;
    m_itemInfoOnly = itemInfoOnly;
    m_itemInfo.clear();
    m_stagingPath.clear();
    m_dataPath.clear();
    m_dataInStaging = false;
    m_thumbnailPath.clear();

    if (!PortalObject::isValidItemId(itemId)) {
        qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Invalid item id:" << itemId;
        const int run = m_run;
        QTimer::singleShot(0, this, [this, run, itemId]() {
            if (run == m_run)
                fail(0, QStringLiteral("Invalid item id:"), itemId);
        });
        return;
    }
    if (restUrl.isEmpty()) {
        QTimer::singleShot(0, this, [this, run = m_run]() {
            if (run == m_run)
                fail(0, QStringLiteral("No portal"), m_itemId);
        });
        return;
    }

    m_itemUrl = restUrl + QStringLiteral("/content/items/") + itemId;
    m_token = token;
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << NetworkRedaction::url(QUrl(m_itemUrl));
    m_infoRequest->setUrl(QUrl(m_itemUrl));
    m_infoRequest->send(PortalObject::formFields(m_token, QStringLiteral("pjson")), QVariantMap());
}

void PortalPackageRequest::onItemInfoCompleted(const QVariantMap &response)
{
    if (!m_running)
        return;
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << response;
    m_itemInfo = response;
    emit itemInfoReady();
    // A receiver of itemInfoReady() may have called fail(), so m_running is tested again. It may
    // also have called requestData(false) to keep the archive packed; the call here then returns
    // at once, because a staging folder exists.
    if (m_running && !m_itemInfoOnly)
        requestData(true);
}

// Absolute and cleaned, so that equal folders give equal strings. heldFolders() uses the result as
// its key, and requestData() compares the download folder with it.
QString PortalPackageRequest::itemFolderPath() const
{
    return QDir::cleanPath(m_outputFolder.absoluteFilePath(m_itemId));
}

QString PortalPackageRequest::stagingFilePath(const QString &name) const
{
    return m_stagingPath + QLatin1Char('/') + name;
}

// A hidden name inside the staging folder, used until the body is known not to be an error reply.
QString PortalPackageRequest::thumbnailDownloadPath() const
{
    return stagingFilePath(QStringLiteral(".thumbnail.download"));
}

// Creates the staging folder as a sibling of the item folder, so that install() can swap it in
// with a plain rename. On failure it has already ended the run through fail(), and the caller just
// returns.
bool PortalPackageRequest::makeStagingFolder()
{
    const QString output = m_outputFolder.absolutePath();
    if (!FileUtility::mkpath(output)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Unable to create:" << output;
        fail(0, QStringLiteral("Error creating:"), output);
        return false;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = output + QStringLiteral("/.") + m_itemId + QLatin1Char('.') + randomSuffix();
        // mkdir() fails on an existing name, so success means that the folder is new and belongs
        // to this run alone. A clash draws another suffix, up to eight times.
        if (QDir().mkdir(path)) {
            m_stagingPath = path;
            return true;
        }
    }
    qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Unable to create:" << output;
    fail(0, QStringLiteral("Error creating:"), output);
    return false;
}

// A run that died leaves its staging folder and, between its two renames, the old version aside.
// Ids hold no '.', so these names never match another item's.
void PortalPackageRequest::recoverLeftovers()
{
    // For the id "abc", ".abc.1x9k" is a staging folder and ".abc.old.1x9k" a version set aside;
    // only the second fills group 1. The item must be held before this runs, or the live staging
    // folder of another instance would match as well.
    const QRegularExpression pattern(
        QStringLiteral("^\\.%1\\.(old\\.)?[0-9a-z]+$").arg(QRegularExpression::escape(m_itemId)));
    // The names start with a dot, so they are listed only with the Hidden flag.
    const QFileInfoList entries = QDir(m_outputFolder.absolutePath())
                                      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QFileInfoList aside;
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        if (match.capturedLength(1) > 0) {
            aside << entry;
        } else if (!removeEntry(entry.absoluteFilePath())) {
            qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error removing:" << entry.absoluteFilePath();
        }
    }
    // With no item folder in its place, the version renamed aside last goes back.
    const QString item = itemFolderPath();
    const QFileInfo current(item);
    // exists() follows links and is false for a dangling one, which still occupies the name. Hence
    // the extra test for a link.
    if (!current.exists() && !current.isSymLink() && !aside.isEmpty()) {
        // Newest first. On common Unix file systems a rename updates the change time of the folder
        // but not its modification time, so the change time tells when a version was set aside.
        std::sort(aside.begin(), aside.end(), [](const QFileInfo &a, const QFileInfo &b) {
            return a.metadataChangeTime() > b.metadataChangeTime();
        });
        const QString restored = aside.takeFirst().absoluteFilePath();
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Restoring:" << restored << item;
        if (!QDir().rename(restored, item))
            qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error renaming:" << restored;
    }
    // A version put back has left this list. With an item folder in place, the remaining ones are
    // outdated.
    for (const QFileInfo &entry : qAsConst(aside)) {
        if (!removeEntry(entry.absoluteFilePath()))
            qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error removing:" << entry.absoluteFilePath();
    }
}

void PortalPackageRequest::requestData(bool unpack)
{
    if (!m_running || !m_stagingPath.isEmpty())
        return;
    m_unpack = unpack;

    const QString item = itemFolderPath();
    if (heldFolders().contains(item)) {
        qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Download in progress:" << item;
        fail(0, QStringLiteral("Download in progress:"), m_itemId);
        return;
    }
    heldFolders().insert(item);
    m_heldPath = item;
    recoverLeftovers();
    if (!makeStagingFolder())
        return;

    const QString fileName = m_dataFileName.isEmpty() ? m_itemId + QStringLiteral(".zip") : m_dataFileName;
    m_dataInStaging = QDir::cleanPath(m_downloadFolder.absolutePath()) == item;
    m_dataPath = m_dataInStaging ? stagingFilePath(fileName) : m_downloadFolder.absoluteFilePath(fileName);
    // An older archive or error body of the same name is never taken for this download.
    if (!m_dataInStaging && QFileInfo::exists(m_dataPath) && !QFile::remove(m_dataPath)) {
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Error removing:" << m_dataPath;
        fail(0, QStringLiteral("Error writing:"), m_dataPath);
        return;
    }

    m_dataRequest->setUrl(QUrl(m_itemUrl + QStringLiteral("/data")));
    m_dataRequest->setResponsePath(m_dataPath);
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_dataPath;
    m_dataRequest->send(PortalObject::formFields(m_token), QVariantMap());
}

// A portal can send an error as a JSON body with status 200. PortalRequest looks for that only
// with the json response type, so file downloads are tested here. The size limit keeps large
// archives from being read into memory; a file of exactly 65536 bytes is still examined. message
// is set only when the result is true.
bool PortalPackageRequest::isErrorBody(const QString &path, QString &message) const
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kErrorBodyLimit)
        return false;
    const QVariantMap map = JsonUtility::toVariantMap(FileUtility::readFile(path), false);
    if (!map.contains(QStringLiteral("error")))
        return false;
    message = map.value(QStringLiteral("error")).toMap().value(QStringLiteral("message")).toString();
    return true;
}

void PortalPackageRequest::onDataCompleted()
{
    if (!m_running)
        return;
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_dataPath;

    QString message;
    if (isErrorBody(m_dataPath, message)) {
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Error reply:" << message;
        QFile::remove(m_dataPath);
        fail(0, message, QString());
        return;
    }
    if (m_unpack && !unpack(m_dataPath)) {
        fail(0, QStringLiteral("Error unpacking:"), m_itemId);
        return;
    }
    // Written after unpacking, so that the portal's info is not overwritten by a file of the same
    // name in the archive.
    if (!saveItemInfo()) {
        fail(0, QStringLiteral("Error writing:"), stagingFilePath(QStringLiteral("iteminfo.json")));
        return;
    }
    // The item is still in the staging folder at this point, and the item folder holds the older
    // version, if there is one. After requestData(false) with a separate download folder,
    // receivers must use the archive during this signal, since endRun() deletes it.
    emit dataReady();
    if (m_running)
        requestThumbnail();
}

// Extracts into the staging folder. On failure the archive is left for endRun(), which removes it
// together with what was extracted so far.
bool PortalPackageRequest::unpack(const QString &path)
{
    QDir folder(m_stagingPath);
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Unpackaging to:" << folder.path();

    UnZipFile zip;
    if (!zip.open(path)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error opening package:" << path;
        return false;
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Package files:" << zip.entryList();
    const bool extracted = zip.extractAll(folder);
    // Closed before the removal below, since some platforms refuse to delete an open file.
    zip.close();
    if (!extracted) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error extracting from package:" << path;
        return false;
    }
    // An archive that was downloaded into the staging folder would otherwise be installed with the
    // item. Failing to delete it is only a warning, as its content is already out.
    if (!QFile::remove(path))
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error removing package:" << path;
    return true;
}

// Called a second time by onThumbnailCompleted() when the thumbnail has got another name.
bool PortalPackageRequest::saveItemInfo()
{
    const QString path = stagingFilePath(QStringLiteral("iteminfo.json"));
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Writing" << path;
    if (!JsonUtility::writeFile(path, m_itemInfo))
        return false;
    // Stamped after the write, which itself sets a new modification time.
    stampModified(path);
    return true;
}

// Files this request writes carry the item's time, so a fresh install compares as unchanged.
void PortalPackageRequest::stampModified(const QString &path) const
{
    // "modified" counts milliseconds since the epoch in UTC. A missing value reads as 0, the epoch
    // itself.
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(
        m_itemInfo.value(QStringLiteral("modified")).toLongLong(), Qt::UTC);
    if (!FileUtility::setDateTime(path, modified, modified))
        qWarning() << Q_FUNC_INFO << "Error setting date/time" << path << modified;
}

void PortalPackageRequest::requestThumbnail()
{
    const QString thumb = m_itemInfo.value(QStringLiteral("thumbnail")).toString();
    if (thumb.isEmpty()) {
        finish();
        return;
    }
    const QString suffix = QFileInfo(thumb).suffix();
    const QString url = m_itemUrl + QStringLiteral("/info/") + thumb;
    if (!PortalObject::isValidThumbnailName(thumb) || thumb.contains(QChar(0))) {
        qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail download failed:" << NetworkRedaction::url(QUrl(url));
        finish();
        return;
    }
    m_thumbnailPath = stagingFilePath(QStringLiteral("thumbnail.") + suffix);
    m_thumbnailRequest->setUrl(QUrl(url));
    m_thumbnailRequest->setResponsePath(thumbnailDownloadPath());
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << NetworkRedaction::url(QUrl(url)) << m_thumbnailPath;
    m_thumbnailRequest->send(PortalObject::formFields(m_token), QVariantMap());
}

void PortalPackageRequest::onThumbnailCompleted()
{
    if (!m_running)
        return;
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_thumbnailPath;

    // The body lands aside: an error reply must not replace a file of that name from the archive.
    const QString downloaded = thumbnailDownloadPath();
    QString message;
    if (isErrorBody(downloaded, message)) {
        QFile::remove(downloaded);
        thumbnailFailed();
        return;
    }
    // QFile::rename() does not overwrite, so a thumbnail from the archive has to go first.
    if (QFileInfo::exists(m_thumbnailPath))
        QFile::remove(m_thumbnailPath);
    if (!QFile::rename(downloaded, m_thumbnailPath)) {
        QFile::remove(downloaded);
        thumbnailFailed();
        return;
    }
    const QString thumb = m_itemInfo.value(QStringLiteral("thumbnail")).toString();
    const QString suffix = QFileInfo(thumb).suffix();
    // The info names the file with a "thumbnail/" prefix, although it lies at the top of the item
    // folder. The stamping below cuts the prefix off again: the slash is at index 9, and mid(10)
    // leaves "thumbnail.png".
    QString name = QStringLiteral("thumbnail/thumbnail.") + suffix;
    // Only the exact "jpg" suffix is converted; "JPG" and "jpeg" stay as delivered.
    if (suffix == QLatin1String("jpg") && convertThumbnail())
        name = QStringLiteral("thumbnail/thumbnail.png");
    stampModified(stagingFilePath(name.mid(name.indexOf(QLatin1Char('/')) + 1)));
    // "thumbnail/pic.jpg" has become "thumbnail/thumbnail.png", so the info is written again. A
    // name that is already "thumbnail/thumbnail.png" needs no second write.
    if (name != thumb) {
        m_itemInfo.insert(QStringLiteral("thumbnail"), name);
        if (!saveItemInfo())
            qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Error writing:" << stagingFilePath(QStringLiteral("iteminfo.json"));
    }
    finish();
}

bool PortalPackageRequest::convertThumbnail()
{
    const QImage image(m_thumbnailPath);
    if (image.isNull()) {
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail load failed" << m_thumbnailPath;
        return false;
    }
    // Encoded in memory and written whole: a write that fails (a full disk) leaves no partial
    // thumbnail.png for the item's description to show.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")
        || !FileUtility::writeFile(stagingFilePath(QStringLiteral("thumbnail.png")), png)) {
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail convert failed" << m_thumbnailPath;
        return false;
    }
    if (!QFile::remove(m_thumbnailPath))
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail delete failed" << m_thumbnailPath;
    return true;
}

void PortalPackageRequest::thumbnailFailed()
{
    // A failed transfer writes nothing: a file of that name came with the archive and stays.
    qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail download failed:"
                                 << NetworkRedaction::url(m_thumbnailRequest->url());
    finish();
}

// Swaps the staging folder in with two renames: the old version goes aside, then the new one takes
// its name. If the second fails, the old version is renamed back. If the process dies between
// them, recoverLeftovers() restores it in the next run for this item.
bool PortalPackageRequest::install()
{
    const QString item = itemFolderPath();
    const QFileInfo old(item);
    QString aside;
    if (old.exists() || old.isSymLink()) {
        aside = m_outputFolder.absolutePath() + QStringLiteral("/.") + m_itemId + QStringLiteral(".old.") + randomSuffix();
        if (!QDir().rename(item, aside)) {
            qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error renaming:" << item;
            return false;
        }
    }
    if (!QDir().rename(m_stagingPath, item)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error renaming:" << m_stagingPath;
        if (!aside.isEmpty())
            QDir().rename(aside, item);
        return false;
    }
    // The folder is now the item, so endRun() must no longer have a path to remove.
    m_stagingPath.clear();
    // Only a warning, because the next run for this item removes the remains.
    if (!aside.isEmpty() && !removeEntry(aside))
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error removing:" << aside;
    return true;
}

// The run is closed before the signals go out, so that a receiver can start the next one.
// thumbnailReady() is emitted even if the item has no thumbnail or its download failed.
void PortalPackageRequest::finish()
{
    if (!install()) {
        fail(0, QStringLiteral("Error writing:"), itemFolderPath());
        return;
    }
    endRun();
    emit thumbnailReady();
    emit ready();
}

void PortalPackageRequest::endRun()
{
    m_running = false;
    m_token.clear();
    // A data file kept in the staging folder is part of the item; any other goes.
    if (!m_dataInStaging && !m_dataPath.isEmpty() && QFileInfo::exists(m_dataPath))
        QFile::remove(m_dataPath);
    if (!m_stagingPath.isEmpty()) {
        removeEntry(m_stagingPath);
        m_stagingPath.clear();
    }
    if (!m_heldPath.isEmpty()) {
        heldFolders().remove(m_heldPath);
        m_heldPath.clear();
    }
}

// Only the first failure of a run is reported, since endRun() clears m_running and later calls
// return at the top. Cleaning up before the signal lets a receiver call request() again from its
// error handler.
void PortalPackageRequest::fail(int code, const QString &message, const QString &details)
{
    if (!m_running)
        return;
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << code << message << details;
    endRun();
    emit error(new OmbrixError(code, message, details, this));
}

void PortalPackageRequest::onProgressChanged()
{
    auto *request = qobject_cast<NetworkRequest *>(sender());
    if (!m_running || !request)
        return;
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << NetworkRedaction::url(request->url()) << request->progress();
    emit progress(qBound(0.0, request->progress(), 1.0));
}

void PortalPackageRequest::onError(OmbrixError *error)
{
    auto *request = qobject_cast<PortalRequest *>(sender());
    if (!m_running || !request || !error)
        return;
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << error->code() << error->message();
    const int status = request->status();
    const bool transferFailed = status != 200 || request->errorCode() != 0;
    if (request == m_thumbnailRequest) {
        thumbnailFailed();
        return;
    }
    if (!transferFailed) {
        fail(error->code(), error->message(), error->details());
        return;
    }
    const bool httpStatus = status != 0 && status != 200;
    const int code = httpStatus ? status : request->errorCode();
    const QString text = httpStatus ? request->statusText() : request->errorText();
    fail(code, QStringLiteral("Error downloading:"), NetworkRedaction::url(request->url()) + QLatin1Char(' ') + text);
}
