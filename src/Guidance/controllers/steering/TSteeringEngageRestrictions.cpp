/*
 * Answers whether steering, a job or a data service login forbids an edit at the moment, and shows
 * the matching refusal. The tests are static and read the current state on each call, with no
 * cached result. The message methods go through Instance, whose first call builds all four
 * dialogs, and through Dialog, which rebuilds one that has been destroyed. The tests block nothing
 * themselves; the caller has to ask before it applies an edit.
 */
#include "TSteeringEngageRestrictions.h"

#include "ControllersNumbers.h"

#include "FeatureQueries.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSteeringAPI.h"
#include "TThessorLink.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QReadLocker>

namespace {

constexpr EFeature ThessorFeature = EFeature(12);

bool IsCropvaneLoggedIn()
{
    return IsFeatureEnabled(CropvaneFeature) && VerdaControllerPtr && VerdaControllerPtr->IsCropvaneLoggedIn();
}

// A login still under way already counts as a session here, and a disabled feature counts as
// logged out whatever the link reports.
bool IsThessorLoggedIn()
{
    const TThessorLink *thessor = VerdaControllerPtr ? VerdaControllerPtr->m_thessorLink : nullptr;
    return IsFeatureEnabled(ThessorFeature) && thessor && (thessor->IsLoggedIn() || thessor->IsLoginInProgress());
}

// Only marked for translation at this point; Dialog looks the text up through tr when it builds
// the window.
const char SteeringEngagedText[] =
    QT_TRANSLATE_NOOP("TSteeringEngageRestrictions", "This operation is not possible whilst Auto-Steering is engaged.");
const char EngagedOrJobText[] = QT_TRANSLATE_NOOP(
    "TSteeringEngageRestrictions",
    "This operation is not possible whilst Auto-Steering is engaged or a job is in progress.");
const char JobInProgressText[] =
    QT_TRANSLATE_NOOP("TSteeringEngageRestrictions", "This operation is not possible whilst a job is in progress.");

void Show(TMessageDialog *dialog)
{
    dialog->ShowWindow(true);
}

} // namespace

TSteeringEngageRestrictions::TSteeringEngageRestrictions()
{
    Dialog(m_SteeringEngagedDialog, SteeringEngagedText);
    Dialog(m_EngagedOrJobDialog, EngagedOrJobText);
    Dialog(m_JobInProgressDialog, JobInProgressText);
    Dialog(m_DataServiceDialog, "");
}

// The dialogs belong to the main screen.
TSteeringEngageRestrictions::~TSteeringEngageRestrictions() = default;

TMessageDialog *TSteeringEngageRestrictions::Dialog(QPointer<TMessageDialog> &slot, const char *text)
{
    // A QPointer turns null when its object is deleted, so this one test covers both the first use
    // and a dialog destroyed with the main screen. A surviving dialog is reused as it is.
    if (!slot) {
        slot = new TMessageDialog(MainScreen, tr("Operation Not Permitted"), *text ? tr(text) : QString(),
                                  TMessageDialog::OkDialog, false, QPixmap());
        slot->Setup();
    }
    return slot;
}

TSteeringEngageRestrictions *TSteeringEngageRestrictions::Instance()
{
    static TSteeringEngageRestrictions instance;
    return &instance;
}

bool TSteeringEngageRestrictions::IsSteeringDisengaged()
{
    const TSteeringAPI *steering = VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
    return !steering || !steering->IsEngaged();
}

bool TSteeringEngageRestrictions::IsSteeringDisengagedAndJobNotInProgress()
{
    return IsSteeringDisengaged() && IsJobNotInProgress();
}

bool TSteeringEngageRestrictions::IsJobNotInProgress()
{
    if (!JobInfoPtr)
        return true;
    // The guard lives until the return value has been computed, so the job state is read under the
    // lock.
    QReadLocker locker(&JobInfoPtr->GetLock());
    return !JobInfoPtr->IsJobInProgress();
}

bool TSteeringEngageRestrictions::IsDataServiceLoggedOut()
{
    return !IsCropvaneLoggedIn() && !IsThessorLoggedIn();
}

void TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage()
{
    Show(Dialog(Instance()->m_SteeringEngagedDialog, SteeringEngagedText));
}

void TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedOrJobInProgressMessage()
{
    Show(Dialog(Instance()->m_EngagedOrJobDialog, EngagedOrJobText));
}

void TSteeringEngageRestrictions::ShowItemNotEditableWhileJobInProgressMessage()
{
    Show(Dialog(Instance()->m_JobInProgressDialog, JobInProgressText));
}

// Cropvane is named first when both services hold a session.
void TSteeringEngageRestrictions::ShowDataServiceLoggedInMessage()
{
    QString message;
    if (IsCropvaneLoggedIn())
        message = tr("This operation is not possible when Cropvane is logged in, logout first.");
    else if (IsThessorLoggedIn())
        message = tr("This operation is not possible when logged in to THESSOR or login is in progress, logout first.");
    // The services' logins can change between two showings, so the message is set anew each time
    // instead of when the dialog is built.
    TMessageDialog *dialog = Dialog(Instance()->m_DataServiceDialog, "");
    dialog->SetMessage(message);
    Show(dialog);
}
