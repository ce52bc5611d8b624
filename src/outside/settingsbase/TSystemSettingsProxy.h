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

    QString GetActiveImplement() const;
    // Makes the named implement active; its path getter answers the new path at once.
    void SetActiveImplement(const QString &name);
    // The active implement's profile file; empty while none is active, or when the name
    // would lead out of the implements folder.
    QString GetActiveImplementPath() const;

    // The folder below the internal drive that the client/farm/field tree is rooted in;
    // empty for the internal drive itself.
    QString GetCFFRoot() const;
    void SetCFFRoot(const QString &folder);
};

#endif
