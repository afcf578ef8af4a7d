#include "ombrix.h"

#include "colorutility.h"
#include "fileutility.h"
#include "loggingcategories.h"
#include "macosutility.h"
#include "network.h"
#include "urlinfo.h"
#include "xmlutility.h"

#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMatrix4x4>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuaternion>
#include <QQuickWindow>
#include <QRegExp>
#include <QRegularExpression>
#include <QScreen>
#include <QSslSocket>
#include <QSysInfo>
#include <QUuid>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

namespace {

const qreal referenceDotsPerInch = 72.0;

QGuiApplication *guiApplication()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        qFatal("This is not a GUI application");
    return app;
}

// An object behind a script value. A singleton passed by its type name ("Ombrix") arrives as a type
// wrapper that only converts to the object.
QObject *objectOf(const QJSValue &value)
{
    if (value.isQObject())
        return value.toQObject();
    if (value.isObject() && !value.isCallable() && !value.isArray()) {
        const QVariant variant = value.toVariant();
        if (variant.userType() == QMetaType::QObjectStar)
            return variant.value<QObject *>();
    }
    return nullptr;
}

} // namespace

Ombrix::Ombrix(QObject *parent)
    : QObject(parent)
    , m_home(QString())
{
    QGuiApplication *application = guiApplication();
    QScreen *screen = QGuiApplication::primaryScreen();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "devicePixelRatio" << application->devicePixelRatio();
    if (screen) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "primaryScreen.physicalDotsPerInch" << screen->physicalDotsPerInch();
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "primaryScreen.logicalDotsPerInch" << screen->logicalDotsPerInch();
    }
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "referenceDotsPerInch" << referenceDotsPerInch;
    if (screen)
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Ombrix::onLogicalDotsPerInchChanged);

    m_network = new Network(this);
    connect(m_network, &Network::onlineStateChanged, this, &Ombrix::onlineStateChanged);
}

Ombrix::~Ombrix() = default;

Logging *Ombrix::logging() const
{
    return Logging::instance(false);
}

QString Ombrix::version() const
{
    return QStringLiteral("1.2.15");
}

QString Ombrix::sslLibraryVersion() const
{
    return QSslSocket::sslLibraryVersionString();
}

QString Ombrix::sslLibraryBuildVersion() const
{
    return QSslSocket::sslLibraryBuildVersionString();
}

QString Ombrix::osName() const
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("OS X");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::productType();
#endif
}

QString Ombrix::osDisplayName() const
{
    return QSysInfo::prettyProductName();
}

QString Ombrix::osVersion() const
{
    return QSysInfo::productVersion();
}

QString Ombrix::kernelType() const
{
    return QSysInfo::kernelType();
}

QString Ombrix::kernelVersion() const
{
    return QSysInfo::kernelVersion();
}

QString Ombrix::qtVersion() const
{
    return QString::fromLatin1(qVersion());
}

QString Ombrix::userHomePath()
{
    const QString cached = m_home.path();
    if (!cached.isEmpty() && cached != QLatin1String("."))
        return cached;

    QString path;
    if (QCoreApplication *application = QCoreApplication::instance()) {
        path = application->property("userHomePath").toString();
        if (!path.isEmpty()) {
            qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "App property:" << path;
            FileUtility::setHomePath(path);
        }
    }
    if (path.isEmpty()) {
        path = FileUtility::homePath();
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Default:" << path;
    }
    m_home.setPath(path);
    return m_home.path();
}

void Ombrix::setUserHomePath(const QString &path)
{
    if (path == m_home.path())
        return;
    m_home.setPath(path);
    FileUtility::setHomePath(path);
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << m_home;
    emit userHomePathChanged();
}

QString Ombrix::offlineStoragePath() const
{
    QQmlEngine *e = engine();
    return e ? e->offlineStoragePath() : QString();
}

void Ombrix::setOfflineStoragePath(const QString &path)
{
    QQmlEngine *e = engine();
    if (!e || e->offlineStoragePath() == path)
        return;
    e->setOfflineStoragePath(path);
    emit offlineStoragePathChanged();
}

qreal Ombrix::displayScaleFactor() const
{
    if (m_displayScaleFactor > 0)
        return m_displayScaleFactor;
    guiApplication();
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / referenceDotsPerInch : 1.0;
}

void Ombrix::setDisplayScaleFactor(qreal factor)
{
    m_displayScaleFactor = factor;
    if (!(factor > 0)) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Reset to default scale factor";
        m_displayScaleFactor = 0;
    }
    emit displayScaleFactorChanged();
}

void Ombrix::onLogicalDotsPerInchChanged(qreal dpi)
{
    QGuiApplication *application = guiApplication();
    QScreen *screen = QGuiApplication::primaryScreen();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << dpi;
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "devicePixelRatio" << application->devicePixelRatio();
    if (screen) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "primaryScreen.physicalDotsPerInch" << screen->physicalDotsPerInch();
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "primaryScreen.logicalDotsPerInch" << screen->logicalDotsPerInch();
    }
    if (!(m_displayScaleFactor > 0))
        emit displayScaleFactorChanged();
}

QStringList Ombrix::importPathList() const
{
    QQmlEngine *e = engine();
    return e ? e->importPathList() : QStringList();
}

void Ombrix::setImportPathList(const QStringList &paths)
{
    QQmlEngine *e = engine();
    if (!e)
        return;
    e->setImportPathList(paths);
    emit importPathListChanged();
}

QString Ombrix::resolvedPath(const QString &path) const
{
    return FileUtility::resolvedPath(path);
}

QString Ombrix::resolvedPath(const QUrl &pathUrl) const
{
    return FileUtility::resolvedPath(pathUrl);
}

QUrl Ombrix::resolvedPathUrl(const QString &pathUrl) const
{
    return FileUtility::resolvedPathUrl(pathUrl);
}

QString Ombrix::pathVariable(const QString &name) const
{
    return FileUtility::pathVariable(name, QString(), true);
}

void Ombrix::setPathVariable(const QString &name, const QString &value)
{
    FileUtility::setPathVariable(name, value);
}

QUrl Ombrix::resolvedUrl(const QUrl &url) const
{
    return MacOSUtility::isFileId(url) ? MacOSUtility::resolvedPathUrl(url) : url;
}

QColor Ombrix::contrastColor(const QColor &color, const QColor &tintColor) const
{
    return ColorUtility::contrastColor(color, tintColor);
}

QColor Ombrix::alphaColor(const QColor &color, double alpha) const
{
    return ColorUtility::alphaColor(color, alpha);
}

QString Ombrix::createId() const
{
    QString id = QUuid::createUuid().toString();
    id.remove(QLatin1Char('-')).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return id;
}

QString Ombrix::createUuidString(int format) const
{
    const QUuid uuid = QUuid::createUuid();
    if (format <= 0)
        return uuid.toString(QUuid::WithBraces);
    if (format == 1)
        return uuid.toString(QUuid::WithoutBraces);
    return uuid.toString(QUuid::Id128);
}

void Ombrix::clearComponentCache() const
{
    QQmlEngine *e = engine();
    if (!e) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null engine";
        return;
    }
    e->clearComponentCache();
}

void Ombrix::trimComponentCache() const
{
    if (QQmlEngine *e = engine())
        e->trimComponentCache();
}

void Ombrix::addImportPath(const QString &path)
{
    QQmlEngine *e = engine();
    if (!e)
        return;
    e->addImportPath(path);
    emit importPathListChanged();
}

void Ombrix::removeImportPath(const QString &path)
{
    QQmlEngine *e = engine();
    if (!e)
        return;
    QStringList paths = e->importPathList();
    if (paths.removeAll(path) > 0) {
        e->setImportPathList(paths);
        emit importPathListChanged();
    }
}

void Ombrix::collectGarbage()
{
    QQmlEngine *e = engine();
    if (!e)
        return;
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    e->collectGarbage();
}

QString Ombrix::typeOf(const QJSValue &value, bool displayName) const
{
    if (value.isUndefined())
        return QStringLiteral("undefined");
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isString())
        return QStringLiteral("string");

    if (QObject *object = objectOf(value)) {
        QString name = QString::fromLatin1(object->metaObject()->className());
        if (displayName) {
            static const QRegularExpression typeSuffix(QStringLiteral("_QMLTYPE_\\d+"));
            static const QRegularExpression instanceSuffix(QStringLiteral("_QML_\\d+"));
            name.remove(typeSuffix).remove(instanceSuffix);
            if (name.startsWith(QLatin1String("QQuick")))
                name.remove(0, 6);
            else if (name.startsWith(QLatin1String("QQml")))
                name.remove(0, 4);
        }
        return name;
    }

    if (value.isCallable())
        return QStringLiteral("function");

    const QVariant variant = value.toVariant();
    const int type = variant.userType();
    switch (type) {
    case QMetaType::Bool: return QStringLiteral("bool");
    case QMetaType::Int: return QStringLiteral("int");
    case QMetaType::Double: return QStringLiteral("double");
    case QMetaType::QVariantMap: return QStringLiteral("object");
    case QMetaType::QStringList: return QStringLiteral("array");
    case QMetaType::QDateTime: return QStringLiteral("date");
    case QMetaType::QUrl: return QStringLiteral("url");
    case QMetaType::QRectF: return QStringLiteral("rect");
    case QMetaType::QSizeF: return QStringLiteral("size");
    case QMetaType::QPointF: return QStringLiteral("point");
    case QMetaType::QRegExp:
    case QMetaType::QRegularExpression: return QStringLiteral("regexp");
    case QMetaType::QFont: return QStringLiteral("font");
    case QMetaType::QColor: return QStringLiteral("color");
    case QMetaType::QMatrix4x4: return QStringLiteral("matrix4x4");
    case QMetaType::QVector2D: return QStringLiteral("vector2d");
    case QMetaType::QVector3D: return QStringLiteral("vector3d");
    case QMetaType::QVector4D: return QStringLiteral("vector4d");
    case QMetaType::QQuaternion: return QStringLiteral("quaternion");
    default: break;
    }

    if (type != QMetaType::QVariantList && type == qMetaTypeId<QQmlListReference>())
        return QStringLiteral("list");
    if (value.isNumber())
        return QStringLiteral("number");
    if (value.isArray())
        return QStringLiteral("array");

    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << variant << type << variant.typeName() << variant.userType();
    return QString::fromLatin1(variant.typeName());
}

bool Ombrix::instanceOf(const QJSValue &value, const QJSValue &type) const
{
    const QString typeName = type.isString() ? type.toString() : typeOf(type);
    if (typeName.isEmpty())
        return false;
    if (typeOf(value) == typeName)
        return true;

    QObject *object = objectOf(value);
    if (!object)
        return false;
    const QByteArray name = typeName.toUtf8();
    if (object->qt_metacast(name.constData()))
        return true;
    for (const QMetaObject *meta = object->metaObject()->superClass(); meta; meta = meta->superClass()) {
        if (name == meta->className())
            return true;
    }
    return false;
}

QQmlEngine *Ombrix::engine() const
{
    if (QQmlEngine *e = qmlEngine(this))
        return e;
    if (auto *e = qobject_cast<QQmlEngine *>(parent()))
        return e;
    qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null engine";
    return nullptr;
}

QQuickWindow *Ombrix::window() const
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *w : windows) {
        if (auto *quickWindow = qobject_cast<QQuickWindow *>(w))
            return quickWindow;
    }
    qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "No QuickWindow found";
    return nullptr;
}

QImage Ombrix::grabWindow(const QRect &rect) const
{
    QQuickWindow *w = window();
    if (!w)
        return QImage();

    QImage image = w->grabWindow();
    // The software scene graph grabs nothing itself; the screen has the pixels.
    if (image.isNull() && w->screen())
        image = w->screen()->grabWindow(w->winId()).toImage();
    if (image.isNull())
        return image;
    return rect.isValid() ? image.copy(rect) : image;
}

QGuiApplication *Ombrix::app() const
{
    return guiApplication();
}

bool Ombrix::grabWindowToClipboard(const QRect &rect)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null clipboard";
        return false;
    }
    const QImage image = grabWindow(rect);
    if (image.isNull())
        return false;
    clipboard->setImage(image, QClipboard::Clipboard);
    return true;
}

bool Ombrix::grabWindowToFile(const QString &path, const QRect &rect)
{
    const QImage image = grabWindow(rect);
    if (image.isNull())
        return false;

    // Encoded in memory first, so that the file is written whole or not at all.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.constData()))
        return false;
    return FileUtility::writeFile(FileUtility::resolvedPath(path), bytes);
}

QVariantMap Ombrix::xmlToJson(const QString &xml, const QVariantMap &options) const
{
    return XmlUtility::toVariantMap(xml, options);
}

QString Ombrix::objectToString(QObject *object) const
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << object;
    if (!object)
        return QStringLiteral("null");

    qCDebug(FRAMEWORK_CORE) << "static className" << QObject::staticMetaObject.className();
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        qCDebug(FRAMEWORK_CORE) << "property" << property.name() << "typeName" << property.typeName()
                                << "isEnumType" << (property.isEnumType() ? "true" : "false");
    }
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        qCDebug(FRAMEWORK_CORE) << "method" << method.name().constData() << "signature"
                                << method.methodSignature().constData();
    }
    QString indent;
    for (const QMetaObject *m = meta; m; m = m->superClass()) {
        qCDebug(FRAMEWORK_CORE).noquote() << indent + QStringLiteral("metaObject className") << m->className();
        indent += QStringLiteral("  ");
    }
    return QString();
}

bool Ombrix::isOnline()
{
    qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "*** Deprectated function ***";
    return m_network->isOnline();
}

AppletsPlayer *Ombrix::player()
{
    QQmlEngine *qmlEngine = engine();
    if (!qmlEngine)
        return nullptr;
    QQmlContext *context = qmlEngine->rootContext();
    if (!context) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null root context";
        return nullptr;
    }
    QObject *object = context->contextProperty(QStringLiteral("player")).value<QObject *>();
    if (!object) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Empty player property";
        return nullptr;
    }
    return qobject_cast<AppletsPlayer *>(object);
}


BinaryData *Ombrix::binaryData(const QJSValue &value) const
{
    return BinaryData::fromValue(value);
}

namespace {

template<typename T>
T *toJavaScript(T *object)
{
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}

} // namespace

Settings *Ombrix::settings()
{
    if (!m_settings)
        m_settings = new Settings(this);
    return m_settings;
}

Environment *Ombrix::environment()
{
    if (!m_environment)
        m_environment = new Environment(this);
    return m_environment;
}

Device *Ombrix::device()
{
    if (!m_device)
        m_device = new Device(this);
    return m_device;
}

StandardPaths *Ombrix::standardPaths()
{
    if (!m_standardPaths)
        m_standardPaths = new StandardPaths(this);
    return m_standardPaths;
}

FileFolder *Ombrix::userHomeFolder()
{
    return toJavaScript(new FileFolder(userHomePath()));
}

FileFolder *Ombrix::temporaryFolder() const
{
    return toJavaScript(new FileFolder(QDir(QDir::tempPath())));
}

File *Ombrix::file(const QString &path) const
{
    return toJavaScript(new File(path));
}

File *Ombrix::file(const QUrl &pathUrl) const
{
    return toJavaScript(new File(pathUrl));
}

FileFolder *Ombrix::fileFolder(const QString &path) const
{
    return toJavaScript(new FileFolder(path));
}

FileFolder *Ombrix::fileFolder(const QUrl &pathUrl) const
{
    return toJavaScript(new FileFolder(pathUrl));
}

FileInfo *Ombrix::fileInfo(const QString &path) const
{
    return toJavaScript(new FileInfo(path));
}

FileInfo *Ombrix::fileInfo(const QUrl &pathUrl) const
{
    return toJavaScript(new FileInfo(pathUrl));
}

UrlInfo *Ombrix::urlInfo(const QUrl &url) const
{
    return toJavaScript(new UrlInfo(url));
}
