#ifndef TSYSTEMSETTINGS_H
#define TSYSTEMSETTINGS_H

#include <QString>

// The console's system settings: where the active job lies and how its files are named.
// Reached through TSystemSettingsProxy.
class TSystemSettings
{
public:
    // File-name extensions, dot included.
    static const QString PbzExtension;
    static const QString CSVExtension;
    static const QString IniExtension;

    // The active job's folder on the internal drive; empty while no job is active.
    QString m_ActiveJobFolder;
};

#endif
