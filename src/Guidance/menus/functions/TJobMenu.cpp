/*
 * Builds the job elements of the map menu and enables them by the active field, the loaded job,
 * the available features and the screens that exist. Changes of the job, its exports or the active
 * boundary queue a refresh, which reads everything again. A press opens a screen by id, calls the
 * job functions or opens the data exchange menu. In task-data mode the menu reports itself
 * inactive.
 */
#include "TJobMenu.h"

#include "ConsoleAccess.h"
#include "MenuFunctionsShared.h"
#include "TActivationConfig.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBoundaryController.h"
#include "TCommonJobFunctions.h"
#include "TConfigManager.h"
#include "TFileChooserScreen.h"
#include "TFileNameScreen.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobController.h"
#include "TJobInfo.h"
#include "MenuDialogs.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"
#include "TWindow.h"

#include <QReadLocker>
#include <QWriteLocker>

namespace {

// Screen ids, used twice each: the refresh enables an element only if its screen exists, and the
// press handler opens that same screen. Both places have to change together.
constexpr int JobInfoEditScreen = 32;
constexpr int JobRegionsScreen = 40;
constexpr int JobZenfaScreen = 170;
constexpr int ZenfaHiddenParam = 6564;

// A screen that isn't there is passed over without a message.
void Show(int screen)
{
    if (TWindow *window = TScreenNavigator::GetScreen(screen))
        window->ShowWindow(false);
}

} // namespace

TJobMenu::TJobMenu(TCanvas *canvas, TCommonJobFunctions *jobFunctions, TAppFeatures *features,
                   TAppUserLevels *userLevels, int dataExchangeMenuID)
    : TMapCanvasMenu(canvas, QStringLiteral("JobMenu"), userLevels)
    , m_jobFunctions(jobFunctions)
    , m_features(features)
{
    // The method is named in a string and belongs to the receiver given with it, so a rename there
    // isn't caught when compiling.
    const auto slot = [](QObject *receiver, const char *method) {
        return TActivationConfig(receiver, method, EElementHideMode(2), -1);
    };
    const auto add = [this](int control, const char *icon, const QString &toolTip, const char *text, const char *key,
                            bool flag, const TActivationConfig &activation) {
        return AddRecipeElement(EControl(control), JobMMIGroup(), text, key, flag, QLatin1String(icon), toolTip,
                                activation);
    };
    m_selectId = add(61, "Select", tr("Select Job", "ToolTip"), QT_TR_NOOP("Select Job"), "Select", false,
                     slot(this, "OnSelectPressed"));
    m_newJobId = add(62, "NewJob", tr("Create New Job", "ToolTip"), QT_TR_NOOP("Create New Job"), "New", true,
                     slot(this, "OnNewPressed"));
    // Headland and VRC call the job functions directly; no slot of this menu takes part in those
    // presses.
    m_headlandId = add(63, "HeadlandManagement", tr("Configure headland for this job", "ToolTip"),
                       QT_TR_NOOP("Configure Headland"), "HeadlandSettings", true,
                       slot(jobFunctions, "ShowHeadlandSettingsWindow"));
    m_regionsId = add(64, "JobRegions", tr("Configure Job Regions", "ToolTip"),
                      QT_TR_NOOP("Configure Job Boundary Types"), "BoundaryRegions", false,
                      slot(this, "ShowBoundaryRegionsWindow"));
    m_vrcId = add(65, "VRCMappingWizard", tr("Configure Variable Rate Control (VRC) for this job", "ToolTip"),
                  QT_TR_NOOP("Configure VRC"), "VRC", false, slot(jobFunctions, "TryShowVRCWizard"));
    m_recordDetailsId = add(66, "JobRecordDetails", tr("Record Job Details", "ToolTip"),
                            QT_TR_NOOP("Record Job Details"), "RecordJobDetails", false, slot(this, "OnEditPressed"));
    m_clearId = add(67, "Clear", tr("Clear Job Data", "ToolTip"), QT_TR_NOOP("Clear Job"), "Clear", false,
                    slot(this, "OnClearPressed"));
    m_zenfaId = add(68, "Zenfa", tr("ZENFA Agent Manager", "ToolTip"), QT_TR_NOOP("Zenfa Agent Manager"), "Zenfa",
                    true, slot(this, "OnZenfaPressed"));
    m_dataExchangeId = add(69, "DataExchange", tr("Data Exchange Menu", "ToolTip"), QT_TR_NOOP("Data Exchange Menu"),
                           "DataExchangeMenu", true, TActivationConfig(dataExchangeMenuID, EElementHideMode(0)));

    // Queued, here and below, so that the refresh runs later from the menu's event loop and not
    // inside the emitting call. RefreshMenu takes the read lock of the job info and would block if
    // run directly by code holding that lock for writing.
    if (JobControllerPtr)
        connect(JobControllerPtr, &TJobController::JobChanged, this, &TJobMenu::RefreshMenu, Qt::QueuedConnection);
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::JobExportComplete, this, &TJobMenu::RefreshMenu,
                Qt::QueuedConnection);
        connect(VerdaControllerPtr, &TVerdaController::CropvaneJobExportComplete, this, &TJobMenu::RefreshMenu,
                Qt::QueuedConnection);
    }
    if (BoundaryControllerPtr)
        connect(BoundaryControllerPtr, &TBoundaryController::ActiveBoundaryChanged, this, &TJobMenu::RefreshMenu,
                Qt::QueuedConnection);
}

void TJobMenu::RefreshMenu()
{
    QString jobName;
    // The lock covers only the copying of the name and is released before any element changes.
    // Without job info the name stays empty, which counts as no job loaded.
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        jobName = JobInfoPtr->GetJobName();
    }
    const bool fieldActive = !ConsoleParam(ActiveFieldParam).toString().isEmpty();
    // Both are needed: a named job without reference data still counts as not loaded, and most
    // elements stay disabled.
    const bool loaded = TGPSInfoProxy().IsReferenceDataReceived() && !jobName.isEmpty();
    ChangeElements([&] {
        // Visibility has three values: -1, the default, leaves it alone, 0 hides and 1 shows. The
        // conditions passed below are bools and turn into 0 or 1.
        const auto enable = [&](int key, bool enabled, int visible = -1) {
            if (TElementState *element = GetElementState(key)) {
                element->SetEnabled(enabled);
                if (visible >= 0)
                    element->SetVisible(visible != 0);
            }
        };
        // Needs an active field but no loaded job, as choosing one is how a job gets loaded.
        enable(m_selectId, fieldActive && HasWindow(SelectFileScreen));
        // The parameter hides: 0 shows the element, any other value removes it, whatever the
        // enabling says.
        enable(m_zenfaId, loaded && HasWindow(JobZenfaScreen), ConsoleParam(ZenfaHiddenParam).toInt() == 0);
        enable(m_vrcId, loaded, m_jobFunctions && m_jobFunctions->IsVRCAvailable(nullptr));
        enable(m_headlandId, loaded, m_features && m_features->IsAvailable(EFeature(HeadlandFeature)));
        // Doesn't depend on a loaded job either; the job functions decide, and the null means that
        // no reason for a refusal is wanted.
        enable(m_newJobId, m_jobFunctions && m_jobFunctions->CanCreateNewJob(nullptr) && HasWindow(NewFileScreen));
        enable(m_recordDetailsId, loaded && HasWindow(JobInfoEditScreen));
        enable(m_clearId, loaded);
        // The pointer is tested before the categories are read, and at least one category must
        // exist for the regions to be configured.
        enable(m_regionsId, loaded && HasWindow(JobRegionsScreen) && BoundaryControllerPtr
                                && !BoundaryControllerPtr->GetBoundaryCategories().isEmpty());
        enable(m_dataExchangeId, loaded);
        // While a job operation of the controller runs the whole menu is off.
        const bool allowed = VerdaControllerPtr && VerdaControllerPtr->IsSectionControlAllowed();
        // m_menuEnabled holds the value last applied, so the whole menu is switched only on a
        // change and not on each refresh. Without a controller, allowed is false and the menu is
        // off.
        if (allowed != m_menuEnabled) {
            m_menuEnabled = allowed;
            SetEnabledInternal(allowed);
        }
        return true;
    });
}

// Task-data mode overrules the base class; otherwise, and also without a controller, the base
// class decides.
bool TJobMenu::IsMenuActive() const
{
    if (VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled())
        return false;
    return TMapCanvasMenu::IsMenuActive();
}

void TJobMenu::OnEditPressed()
{
    Show(JobInfoEditScreen);
}

// Sets the job kind before showing, because the guideline menu opens the same screen for its own
// files.
void TJobMenu::OnNewPressed()
{
    TWindow *window = TScreenNavigator::GetScreen(NewFileScreen);
    if (auto *newFile = dynamic_cast<TFileNameScreen *>(window)) {
        newFile->SetFileType(TFileNameScreen::JobKind, 0);
        window->ShowWindow(false);
    }
}

void TJobMenu::OnSelectPressed()
{
    TWindow *window = TScreenNavigator::GetScreen(SelectFileScreen);
    if (auto *chooser = dynamic_cast<TFileChooserScreen *>(window)) {
        chooser->SetFileType(TFileChooserScreen::JobKind);
        window->ShowWindow(false);
    }
}

// On success nothing is shown. On a refusal the notice carries the text passed back in reason,
// which is why its address is handed over here, unlike in the refresh.
void TJobMenu::OnClearPressed()
{
    QString reason;
    if (m_jobFunctions && m_jobFunctions->TryClearJob(&reason))
        return;
    ShowPassingNotice(tr("Operation Not Permitted"), reason);
}

void TJobMenu::OnZenfaPressed()
{
    Show(JobZenfaScreen);
}

void TJobMenu::ShowBoundaryRegionsWindow()
{
    Show(JobRegionsScreen);
}
