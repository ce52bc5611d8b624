#ifndef TIMPLEMENTPROFILEMANAGER_H
#define TIMPLEMENTPROFILEMANAGER_H

#include <QHash>
#include <QString>
#include <QVector>

// One tank of an implement profile.
struct TImplementTank
{
    int type = 0;
};

// What the set-up pages read of a stored implement: the name it is shown under, the
// kind of its implement controller (parameter 6565 of its profile file), whether its
// calibration factors are kept per revolution, and its tanks by index.
struct TImplementProfile
{
    QString displayName;
    int controlKind = 0;
    bool calibrationPerRevolution = false;
    QVector<TImplementTank> tanks;

    // Null for an index outside the tanks.
    const TImplementTank *GetTank(int index) const
    {
        return index >= 0 && index < tanks.size() ? &tanks[index] : nullptr;
    }
};

// The implement profiles stored on the internal drive, one folder each below the
// implements folder. The manager knows a profile only while its folder exists: every
// load forgets those whose folder is gone. The tanks and the display name of a profile
// are given by whoever sets the implement up (SetImplementDetails); the controller kind
// is read from the profile file at each load. GUI thread.
class TImplementProfileManager
{
public:
    static TImplementProfileManager &GetInstance();

    void LoadAllImplementProfiles();
    // Null for a name the last load did not find.
    const TImplementProfile *GetImplementProfile(const QString &name) const;

    // The details of the implement of that name; its display name is its own name until
    // one is given.
    void SetImplementDetails(const QString &name, const TImplementProfile &details);
    // Forgets every profile and its details.
    void Clear();

private:
    TImplementProfileManager() = default;

    QHash<QString, TImplementProfile> m_details;
    QHash<QString, TImplementProfile> m_profiles;
};

#endif
