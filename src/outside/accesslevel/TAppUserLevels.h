#ifndef TAPPUSERLEVELS_H
#define TAPPUSERLEVELS_H

#include <QHash>
#include <QObject>
#include <QSet>

#include "TUserLevelManager.h"

class TAppFeatures;

// A control of the console that the access level can lock.
enum EControl : int
{
};

inline uint qHash(EControl control, uint seed = 0)
{
    return ::qHash(int(control), seed);
}

// Who is using the console and which controls that user is offered. Five access
// levels, lowest first: three operator levels, the dealer's and the technician's. The
// dealer and technician levels are always protected; an operator level is protected once
// a password is set for it. Passwords are kept only as salted PBKDF2-SHA256 hashes in
// "UserLevels.ini" on the internal drive, a file for the console's user alone, so that no
// file (nor a USB backup of it) holds one in clear, and the program holds none of its own:
// the protected levels open only with a password provisioned into that file.
//
// A backup of the user settings carries that file, so the file is also outside input once
// a drive brings it back. The console seals its password records with a key of its own
// (random, made once, kept owner-only on the internal drive and in no backup): a restored
// file's records are taken only under that seal, that is only onto the console that made
// the backup, and only for the levels the operator who restores can reach; nor does a
// restore lower a control into that operator's reach.
class TAppUserLevels : public QObject
{
    Q_OBJECT

public:
    enum EUserLevel
    {
        Easy = 0,
        Standard = 1,
        Expert = 2,
        DealerLevel = 3,
        TechnicianLevel = 4,
    };
    static constexpr int LevelCount = 5;

    // The levels and control levels are read from "UserLevels.ini" on the internal drive;
    // a console without that file runs at the lowest level with every control offered
    // from it.
    explicit TAppUserLevels(TAppFeatures *features, QObject *parent = nullptr);
    ~TAppUserLevels() override;

    // The file the levels are kept in.
    static QString GetStoreFile();

    // The level in force, and the one displayed (equal while no preview runs).
    EUserLevel GetCurrentUserLevel() const;
    EUserLevel GetCurrentDisplayLevel() const;
    // Setting the current level ends a preview.
    void SetCurrentDisplayLevel(EUserLevel level);
    // The level in force, as the older callers ask for it.
    int GetUserLevel() const { return GetCurrentUserLevel(); }

    // Whether text is the level's password; a level without a password takes only the
    // empty text; a protected level without a provisioned password takes none.
    bool PasswordMatches(EUserLevel level, const QString &text) const;
    // The level becomes the one in force when the password matches or the level is
    // authorised; a level opened by its password is authorised from then on.
    bool SetCurrentUserLevel(EUserLevel level, const QString &password);
    bool IsLevelAuthorised(EUserLevel level) const;
    void ResetAuthorisation();
    bool HasPassword(EUserLevel level) const;
    // The lowest level has no password and cannot be given one: the console must always
    // start somewhere.
    bool IsPasswordModifiable(EUserLevel level) const;
    // Only for a level without a password or one authorised now.
    bool CanChangePasswordWithoutOld(EUserLevel level) const;
    // False when the level's password cannot be changed or oldPassword is wrong (not
    // asked when the level may change without it). An empty new password takes an
    // operator level's protection away; a protected level refuses an empty one.
    bool SetPassword(EUserLevel level, const QString &newPassword, const QString &oldPassword);

    // Whether the current user is offered the control at the displayed level.
    bool IsControlAccessible(EControl control) const;
    // Keeps the control levels in the file.
    void SaveControls();

    // A restore of the user settings from a drive begins: the level the operator who
    // starts it can reach (his own, and every level open to him without a password) is
    // kept in the file until the next start takes the restored file in. Restores of
    // operators of different reach before that start count as none.
    void RecordRestoringOperator() const;
    // At the start, before anything reads the levels: rewrites a restored copy of the file
    // into what this console takes from it. Its password records of the levels within
    // the restorer's reach stay when this console sealed them; every other level keeps
    // the console's own record. A control level it holds is taken where it raises the
    // control, and where it lowers one only down to the level just above the restorer's
    // reach (a control within that reach is not lowered at all). With no restorer
    // recorded, no record is taken and nothing is lowered. True when the copy may replace
    // the file (or there is none); false when it could not be rewritten and must not be
    // used.
    static bool VetRestoredStore(const QString &restoredFile);
    TUserLevelManager *GetUserLevelManager() const;
    // Tells the listeners of changed control levels.
    void NotifyControlsChanged(const QSet<EControl> &controls) { emit ControlLevelChanged(controls); }

    // The feature a control belongs to, which must be available for the control to be
    // offered; NoParentFeature when it belongs to none (every control until told).
    static constexpr int NoParentFeature = 107;
    virtual int GetControlFeatureParent(EControl control) const;
    void SetControlFeatureParent(EControl control, int feature) { m_FeatureParents.insert(int(control), feature); }
    // The id under which a control is known to the menus: its own number.
    static int GetID(EControl control) { return int(control); }
    // The level manager's id of a level, and back (-1 for an id that is no level).
    static int GetID(EUserLevel level) { return int(level) + 1; }
    static int GetLevel(int levelId);
    // Locks the control for the current user, or opens it again, over what its level
    // says; a test does this by hand.
    void SetControlLocked(EControl control, bool locked);

signals:
    void UserLevelChanged();
    void ControlLevelChanged(QSet<EControl> controls);

private:
    void Load();
    void SavePasswords() const;
    EUserLevel GetReachableLevel() const;
    QString StoredHash(EUserLevel level) const;

    TAppFeatures *const m_Features;
    TUserLevelManager *const m_Manager;
    QString m_Hashes[LevelCount];
    QSet<int> m_Authorised;
    QHash<int, int> m_FeatureParents;
    QSet<int> m_LockedControls;
};

namespace TUserLevelManagerHelpers {

// The level records from the lowest to the highest.
QList<SUserLevel> GetUserLevelsSorted(const TUserLevelManager &manager);
// The shown controls whose feature the features make available (a control without a
// feature of its own always is).
QList<SUserControl> GetControlsFilteredAvailable(const TAppUserLevels &levels, const TAppFeatures *features);

} // namespace TUserLevelManagerHelpers

Q_DECLARE_METATYPE(QSet<EControl>)

#endif
