#ifndef TAPPUSERLEVELS_H
#define TAPPUSERLEVELS_H

#include <QHash>
#include <QObject>
#include <QSet>

class TAppFeatures;

// A control of the console that the access level can lock.
enum EControl : int
{
};

inline uint qHash(EControl control, uint seed = 0)
{
    return ::qHash(int(control), seed);
}

// Who is using the console (operator, dealer, technician) and which controls that
// user may change.
class TAppUserLevels : public QObject
{
    Q_OBJECT

public:
    // The user levels, lowest first.
    enum EUserLevel
    {
        Operator = 0,
        Dealer = 1,
        Technician = 2,
    };

    // Every control is open to every level here, whatever the features.
    explicit TAppUserLevels(TAppFeatures *features, QObject *parent = nullptr);

    // A fresh console runs at the operator level.
    int GetUserLevel() const { return m_UserLevel; }
    // Whether the current user may use the control.
    bool IsControlAccessible(EControl control) const;

    // The feature a control belongs to, which must be available for the control to be
    // offered; NoParentFeature when it belongs to none (every control until told).
    static constexpr int NoParentFeature = 107;
    virtual int GetControlFeatureParent(EControl control) const;
    void SetControlFeatureParent(EControl control, int feature) { m_FeatureParents.insert(int(control), feature); }
    // The id under which a control is known to the menus: its own number.
    static int GetID(EControl control) { return int(control); }
    // Locks the control for the current user, or opens it again; the access-level set-up
    // decides this on a console, a test by hand.
    void SetControlLocked(EControl control, bool locked);

signals:
    void UserLevelChanged();
    void ControlLevelChanged(QSet<EControl> controls);

private:
    int m_UserLevel = Operator;
    QHash<int, int> m_FeatureParents;
    QSet<int> m_LockedControls;
};

Q_DECLARE_METATYPE(QSet<EControl>)

#endif
