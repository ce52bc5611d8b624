#ifndef TSYSTEMSETTINGS_H
#define TSYSTEMSETTINGS_H

#include <QString>

// Folder names and file extensions that the console's files share.
class TSystemSettings
{
public:
    // A recorded curve's data file.
    static const QString CurveExtension;
    // Settings files written in Qt's INI format.
    static const QString IniExtension;
};

#endif
