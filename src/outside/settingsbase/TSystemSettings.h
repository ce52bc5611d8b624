#ifndef TSYSTEMSETTINGS_H
#define TSYSTEMSETTINGS_H

#include <QFileInfo>
#include <QString>

// Where the console keeps its data. The internal drive is the folder named by the
// environment variable AGTERM_INTERNAL_DRIVE; when it is not set, the console's own
// drive mount point (under the system root).
class TSystemSettings
{
public:
    static const QString FactoryVehiclesFolder;
    static const QString FactoryImplementsFolder;
    static const QString FactoryImplementsPartBFolder;
    static const QString FactoryProductsFolder;

    static QFileInfo GetInternalDrive();

    // The internal drive folder with a trailing "/", so that names append directly;
    // empty when no drive is named.
    static QString GetInternalDrivePath();
};

#endif
