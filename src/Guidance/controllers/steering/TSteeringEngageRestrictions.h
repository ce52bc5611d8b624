#ifndef TSTEERINGENGAGERESTRICTIONS_H
#define TSTEERINGENGAGERESTRICTIONS_H

#include <QObject>
#include <QPointer>

class TMessageDialog;

// Whether settings that must not change under automatic steering or during a job may
// change now, and the refusal the operator sees when they may not. Screens ask a test
// before they apply an edit and, when it fails, show the matching message and drop the
// edit. The one instance and its dialogs exist from the first message on; the tests
// need neither. The operations marked exported are part of the program's interface to
// its plug-ins. GUI thread only.
class TSteeringEngageRestrictions : public QObject
{
    Q_OBJECT

public:
    // Exported. True without a steering interface.
    static bool IsSteeringDisengaged();
    // Exported.
    static bool IsSteeringDisengagedAndJobNotInProgress();
    static bool IsJobNotInProgress();
    // Neither farm-data service is logged in, nor logging in.
    static bool IsDataServiceLoggedOut();
    // Exported.
    static void ShowItemNotEditableWhileSteeringEngagedMessage();
    // Exported.
    static void ShowItemNotEditableWhileSteeringEngagedOrJobInProgressMessage();
    static void ShowItemNotEditableWhileJobInProgressMessage();
    // Says which service to log out of; callers test IsDataServiceLoggedOut first.
    static void ShowDataServiceLoggedInMessage();
    static TSteeringEngageRestrictions *Instance();

private:
    TSteeringEngageRestrictions();
    ~TSteeringEngageRestrictions() override;

    friend class TSteeringEngageRestrictionsTestAccess;

    // The dialog of a slot, made again should the main screen have taken it along.
    static TMessageDialog *Dialog(QPointer<TMessageDialog> &slot, const char *text);

    // Children of the main screen.
    QPointer<TMessageDialog> m_SteeringEngagedDialog;
    QPointer<TMessageDialog> m_EngagedOrJobDialog;
    QPointer<TMessageDialog> m_JobInProgressDialog;
    QPointer<TMessageDialog> m_DataServiceDialog;
};

#endif
