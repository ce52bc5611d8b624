#ifndef TSYSTEMSETTINGS_H
#define TSYSTEMSETTINGS_H

#include <QString>

// The console's system settings: folder names and file extensions that the console's
// files share, and where the active job lies. Reached through TSystemSettingsProxy.
class TSystemSettings
{
public:
    // File-name extensions, dot included.
    static const QString CurveExtension; // a recorded curve's data file
    static const QString IniExtension;   // settings files in Qt's INI format
    static const QString PbzExtension;
    static const QString CSVExtension;

    // The active job's folder on the internal drive; empty while no job is active.
    QString m_ActiveJobFolder;
};

#endif
