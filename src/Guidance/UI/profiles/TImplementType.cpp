/*
 * Offers four hitch types and starts the setup of a new implement of the chosen one. OnOk is a
 * chain of gates: steering has to be disengaged, no job may be in progress, and then the restart
 * warning asks for consent. The warning's Ok signal leads to ReadyForNewImplement, which
 * disconnects the current implement, notes it as the previous one and opens the new-file window
 * with the selected type. Engaging is held off from the page's show event to its hide event.
 */
#include "TImplementType.h"

#include "ConsoleNumbers.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TNewFile.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QPixmap>

namespace {

constexpr EParamID ImplementTypeControllerTypeParam = EParamID(6565);

} // namespace

TImplementType::TImplementType(QWidget *parent)
    : TTypeConfiguration(parent)
    , m_restartWarning(MainScreen, false)
{
    setWindowTitle(tr("New Implement Type"));
}

void TImplementType::Setup()
{
    // The numbers do not follow the order of the entries: the double pivot is added last but
    // carries 1, so an entry's position must not be taken for its type.
    AddType(QStringLiteral("RigidImplementType"), 0);
    AddType(QStringLiteral("PivotImplementType"), 2);
    AddType(QStringLiteral("FrontImplementType"), 3);
    AddType(QStringLiteral("DoublePivotImplementType"), 1);
    TSetupWindow::Setup();
    // A unique connection keeps a repeated Setup from running ReadyForNewImplement twice for one
    // Ok.
    connect(&m_restartWarning, &TWindow::Ok, this, &TImplementType::ReadyForNewImplement, Qt::UniqueConnection);
}

void TImplementType::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Preselects the hitch type held in the configuration, so the page opens on the present one.
    if (ConfigManager)
        SetCurrentType(ConfigManager->GetParam(HitchTypeParam).toInt());
    TTypeConfiguration::showEvent(event);
}

void TImplementType::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TSetupWindow::hideEvent(event);
}

void TImplementType::OnOk()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    // A new implement would change the configuration the running job records with.
    if (JobInfoPtr && JobInfoPtr->IsJobInProgress()) {
        // QT_TR_NOOP only marks the text for translation; tr() translates it where the message is
        // set.
        const char *refusal = JobInfoPtr->IsVRCJob()
            ? QT_TR_NOOP("Cannot change implement configuration while a VRC job is in progress. Create a new job.")
            : QT_TR_NOOP("Cannot change implement configuration while a job is in progress. Create a new job or "
                         "clear the coverage data from the current job.");
        if (!m_Refusal)
            m_Refusal = new TMessageDialog(this, tr("Operation Not Permitted"), QString(), TMessageDialog::OkDialog,
                                           false, QPixmap());
        // The dialog is built once and kept, so the text is set on each refusal: the job may be of
        // the other kind by then.
        m_Refusal->SetMessage(tr(refusal));
        m_Refusal->ShowWindow(false);
        return;
    }
    m_restartWarning.SetupIfRequired();
    // With NoController stored the restart is only announced as possible. Any other value, and
    // also a missing configuration manager, takes the branch that says it will be needed.
    if (ConfigManager && ConfigManager->GetParam(ImplementTypeControllerTypeParam).toInt() == NoController) {
        m_restartWarning.SetTitle(tr("Operation May Require Restart"));
        m_restartWarning.SetMessage(tr("The system may need to be restarted once the implement has been configured. "
                                       "Click \"OK\" to continue, or \"Cancel\" to abort."));
    } else {
        TRestartWarningMessage::PrepareRestartWarningDialog(&m_restartWarning);
        m_restartWarning.SetMessage(tr("The system will need to be restarted once the implement has been configured. "
                                       "Click \"OK\" to continue, or \"Cancel\" to abort."));
    }
    m_restartWarning.ShowWindow(false);
}

void TImplementType::ReadyForNewImplement()
{
    if (TVerdaController *controller = VerdaControllerPtr) {
        if (TFeatureManager *features = controller->GetFeatureManager())
            features->DisconnectImplement();
    }
    if (ConfigManager) {
        ConfigManager->SetParam(PreviousControllerTypeParam, ConfigManager->GetParam(ImplementTypeControllerTypeParam).toInt(),
                                true);
        ConfigManager->SetParam(PreviousImplementParam, TSystemSettingsProxy().GetActiveImplement(), true);
    }
    if (auto *newFile = qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(NewFileScreen))) {
        // Kind and type have to be set before the window is shown.
        newFile->SetFileType(TNewFile::ImplementKind, GetSelectedType());
        newFile->ShowWindow(false);
    }
}

void TImplementType::OnCancel()
{
    emit NewImplementCancel();
}
