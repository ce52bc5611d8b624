#ifndef TSYSTEMSETTINGSPROXY_H
#define TSYSTEMSETTINGSPROXY_H

#include <QString>

// Short-lived access to the console's one TSystemSettings from any thread; each call
// holds the settings' lock for itself alone.
class TSystemSettingsProxy
{
public:
    QString GetActiveJobFolder() const;
    void SetActiveJobFolder(const QString &folder);

    // The active job's per-point data file: the job folder's own name with "_PPD" and
    // the per-point data extension, inside that folder. Empty while no job is active.
    QString GetActivePerPointDataJobPath() const;
};

#endif
