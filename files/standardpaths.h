/*
 * Gives QML the lookups of QStandardPaths as invokable methods that hold no state of their own.
 * The enums repeat Qt's numbers, which lets the source file convert them with a plain cast. Path
 * calls return text or lists, while the folder calls return a new FileFolder, or null where there
 * is no path.
 */
#ifndef STANDARDPATHS_H
#define STANDARDPATHS_H

#include "ombrixobject.h"

#include <QStandardPaths>
#include <QStringList>

// Pointers are all this header needs, so the full class is included in the source file.
class FileFolder;

// Qt's standard locations for QML, with folder objects for them.
class StandardPaths : public OmbrixObject
{
    Q_OBJECT

public:
    // A fixed underlying type keeps values from QML that are no location defined.
    enum StandardLocation : int {
        // A new entry must take its value from Qt's enumerator as these do, or the cast would ask
        // for another location.
        DesktopLocation = QStandardPaths::DesktopLocation,
        DocumentsLocation = QStandardPaths::DocumentsLocation,
        FontsLocation = QStandardPaths::FontsLocation,
        ApplicationsLocation = QStandardPaths::ApplicationsLocation,
        MusicLocation = QStandardPaths::MusicLocation,
        MoviesLocation = QStandardPaths::MoviesLocation,
        PicturesLocation = QStandardPaths::PicturesLocation,
        TempLocation = QStandardPaths::TempLocation,
        HomeLocation = QStandardPaths::HomeLocation,
        DataLocation = QStandardPaths::DataLocation,
        CacheLocation = QStandardPaths::CacheLocation,
        GenericDataLocation = QStandardPaths::GenericDataLocation,
        RuntimeLocation = QStandardPaths::RuntimeLocation,
        ConfigLocation = QStandardPaths::ConfigLocation,
        DownloadLocation = QStandardPaths::DownloadLocation,
        GenericCacheLocation = QStandardPaths::GenericCacheLocation,
        GenericConfigLocation = QStandardPaths::GenericConfigLocation,
        AppDataLocation = QStandardPaths::AppDataLocation,
        // Qt 5 gives this the same number as DataLocation, so one switch cannot list both.
        AppLocalDataLocation = QStandardPaths::AppLocalDataLocation
    };
    Q_ENUM(StandardLocation)

    enum LocateOption : int {
        // This is zero in Qt: it adds nothing to a combination, and files are looked for whenever
        // LocateDirectory is absent.
        LocateFile = QStandardPaths::LocateFile,
        LocateDirectory = QStandardPaths::LocateDirectory
    };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    Q_FLAG(LocateOptions)

    explicit StandardPaths(QObject *parent = nullptr);

    Q_INVOKABLE QString displayName(StandardLocation type) const;
    Q_INVOKABLE QString locate(StandardLocation type, const QString &fileName,
                               LocateOptions options = LocateFile) const;
    Q_INVOKABLE QStringList locateAll(StandardLocation type, const QString &fileName,
                                      LocateOptions options = LocateFile) const;
    Q_INVOKABLE QString writableLocation(StandardLocation type) const;
    Q_INVOKABLE QStringList standardLocations(StandardLocation type) const;
    Q_INVOKABLE FileFolder *writableFolder(StandardLocation type) const;
    Q_INVOKABLE FileFolder *defaultFolder(StandardLocation type) const;
};

// Lets C++ join two options with | into LocateOptions instead of a plain int.
Q_DECLARE_OPERATORS_FOR_FLAGS(StandardPaths::LocateOptions)

#endif
