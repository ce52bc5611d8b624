/*
 * Builds the field and boundary elements and keeps them in step with the active field, the GPS,
 * the recording state and task-data mode. Signals from the boundary and console controllers end in
 * RefreshMenu, which works out each element's state afresh, so the handlers carry no state of
 * their own. Presses go to slots that call the boundary controller or the field functions, or open
 * a screen. Creating boundaries from coverage runs across two slots that share one progress
 * dialog: the first shows it and the second writes the result into it.
 */
#include "TFieldMenu.h"

#include "ConsoleAccess.h"
#include "MenuDialogs.h"
#include "MenuFunctionsShared.h"
#include "TActivationConfig.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBoundaryController.h"
#include "TCommonFieldFunctions.h"
#include "TConfigManager.h"
#include "TFileChooserScreen.h"
#include "TGPSInfoProxy.h"
#include "TMapViewSettings.h"
#include "TPath.h"
#include "TProgressDialog.h"
#include "TScreenNavigator.h"
#include "TTaskFunctions.h"
#include "TVerdaController.h"
#include "TViewManager.h"
#include "TWindow.h"

#include <QtDebug>

namespace {

// Screen number looked up both when RefreshMenu decides whether New Field is enabled and when the
// press opens the window, so the two stay in agreement.
constexpr int NewFieldScreen = 31;
constexpr int LanguageParam = 12823;
constexpr int JobMenuFeature = 3;
// Recording states are compared as plain integers, so this value must match what the boundary
// controller reports for a paused recording.
constexpr int Paused = 0;

// A paused recording still counts as in progress: it can be completed or resumed, so the record
// and complete elements stay shortcuts during a pause.
bool InProgress(int state)
{
    return state == Paused || state == Recording;
}

} // namespace

TFieldMenu::TFieldMenu(TCanvas *canvas, TBoundaryController *boundaries, TCommonFieldFunctions *fieldFunctions,
                       TTaskFunctions *taskFunctions, TAppFeatures *features, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("FieldMenu"), userLevels)
    , m_boundaryController(boundaries)
    , m_fieldFunctions(fieldFunctions)
    , m_taskFunctions(taskFunctions)
{
    // The controller passed in reports changes of the active boundary, while the global
    // BoundaryControllerPtr further down reports the recording state and the coverage result. Both
    // paths refresh the menu.
    if (boundaries)
        connect(boundaries, &TBoundaryController::ActiveBoundaryChanged, this, &TFieldMenu::OnBoundaryChanged);

    // Takes the group and the receiver as arguments, so an element can belong to the task-data
    // group or call another object than this menu.
    const auto add = [this](int control, const char *icon, const char *text, const char *key, bool flag,
                            const TMMIDef &group, QObject *receiver, const char *slot) {
        return AddRecipeElement(EControl(control), group, text, key, flag, QLatin1String(icon),
                                TActivationConfig(receiver, slot, EElementHideMode(2), -1));
    };
    // For the elements that carry a separate translated name beside their text; they belong to the
    // field group and call a slot of this menu. RefreshMenu later replaces that name for the
    // record and complete elements.
    const auto toolTip = [this](int control, const char *icon, const QString &name, const char *text,
                                const char *key, bool flag, const char *slot) {
        return AddRecipeElement(EControl(control), FieldMMIGroup(), text, key, flag, QLatin1String(icon), name,
                                TActivationConfig(this, slot, EElementHideMode(2), -1));
    };
    m_selectFieldId = add(50, "Select", QT_TR_NOOP("Select Field"), "SelectField", false, FieldMMIGroup(), this,
                          "OnSelectFieldPressed");
    // Without a features object the flag is false, the same as when the feature is not available.
    m_newFieldId = add(51, "FieldNew", QT_TR_NOOP("New Field"), "NewField",
                       features && features->IsAvailable(EFeature(JobMenuFeature)), FieldMMIGroup(), this,
                       "OnNewFieldPressed");
    // Counterpart of New Field for task-data mode, sent directly to the task functions.
    // RefreshMenu shows one of the two at a time.
    m_newFieldTaskDataId = add(52, "FieldNew", QT_TR_NOOP("New Field"), "NewFieldTaskData", true, TaskDataMMIGroup(),
                               taskFunctions, "OnNewFieldTaskData");
    m_unloadFieldId = add(60, "FieldUnload", QT_TR_NOOP("Unload Field"), "UnloadField", false, FieldMMIGroup(), this,
                          "OnUnloadFieldPressed");
    m_flagPointId = add(53, "NewFlagPoint", QT_TR_NOOP("Set Flag Point"), "AddFlagPoint", true, FieldMMIGroup(), this,
                        "OnAddFlagPointPressed");
    m_boundaryRecordId = toolTip(54, "BoundaryRecord", tr("Record field boundary", "ToolTip"),
                                 QT_TR_NOOP("Record Field Boundary"), "RecordFieldBoundary", true,
                                 "OnBoundaryRecordPressed");
    m_boundaryCompleteId = toolTip(55, "BoundaryComplete", tr("Complete field boundary recording", "ToolTip"),
                                   QT_TR_NOOP("Complete Field Boundary"), "CompleteFieldBoundary", true,
                                   "OnBoundaryCompletePressed");
    m_boundaryOffsetId = toolTip(56, "BoundaryOffsetNew", tr("Boundary recording offset", "ToolTip"),
                                 QT_TR_NOOP("Boundary Recording Offset"), "BoundaryRecordingOffset", true,
                                 "OnBoundaryOffsetPressed");
    m_boundaryClearId = toolTip(57, "Clear", tr("Clear field boundaries", "ToolTip"),
                                QT_TR_NOOP("Clear Field Boundaries"), "ClearFieldBoundary", true,
                                "OnBoundaryClearPressed");
    m_boundaryShapefileId = add(58, "LoadBoundaryFromShapefile", QT_TR_NOOP("Create Boundary from Shapefile"),
                                "CreateBoundaryFromShapefile", false, FieldMMIGroup(), this,
                                "OnBoundaryLoadFromShapefilePressed");
    m_boundaryFromCoverageId = add(59, "BoundaryFromCoverage", QT_TR_NOOP("Create Boundary from Coverage"),
                                   "CreateBoundaryFromCoverage", true, FieldMMIGroup(), this,
                                   "OnCreateBoundaryFromCoverage");

    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::TaskDataModeChanged, this, &TFieldMenu::OnTaskDataModeChanged);
    if (BoundaryControllerPtr) {
        connect(BoundaryControllerPtr, &TBoundaryController::BoundaryRecordingStateChanged, this,
                &TFieldMenu::OnBoundaryChanged);
        connect(BoundaryControllerPtr, &TBoundaryController::BoundaryFromCoverageComplete, this,
                &TFieldMenu::OnBoundaryFromCoverageComplete);
    }
}

// Reads the conditions first and then applies them in one ChangeElements call. The callbacks
// capture these locals by reference, so they may run only while this method is still active.
void TFieldMenu::RefreshMenu()
{
    // A field counts as active when the parameter holds a non-empty text.
    const bool fieldActive = !ConsoleParam(ActiveFieldParam).toString().isEmpty();
    const bool gpsLost = TGPSInfoProxy().IsGPSLost();
    // Without a boundary controller the state falls back to 2, which differs from Paused (0).
    const int state = m_boundaryController ? m_boundaryController->GetRecordingState() : 2;
    ChangeElements([&] {
        // Applies a change only if the element exists, so one missing element does not stop the
        // others from being updated.
        const auto change = [this](int key, auto &&apply) {
            if (TElementState *element = GetElementState(key))
                apply(*element);
        };
        change(m_boundaryCompleteId, [&](TElementState &e) {
            e.SetIconName(QStringLiteral("BoundaryComplete"));
            e.SetName(tr("Complete field boundary recording", "ToolTip"));
            e.SetEnabled(fieldActive && InProgress(state));
        });
        // One element serves as both record and pause. While recording it shows the pause icon and
        // name; in another state, a pause included, it offers recording again, matching the branch
        // taken in OnBoundaryRecordPressed. It needs an active field and a GPS that is not lost in
        // both roles.
        change(m_boundaryRecordId, [&](TElementState &e) {
            if (state == Recording) {
                e.SetIconName(QStringLiteral("BoundaryPause"));
                e.SetName(tr("Pause field boundary recording", "ToolTip"));
            } else {
                e.SetIconName(QStringLiteral("BoundaryRecord"));
                e.SetName(tr("Record field boundary", "ToolTip"));
            }
            e.SetEnabled(fieldActive && !gpsLost);
        });
        change(m_boundaryClearId, [&](TElementState &e) {
            e.SetEnabled(fieldActive && BoundaryControllerPtr && BoundaryControllerPtr->HasActiveBoundary());
        });
        change(m_boundaryShapefileId, [&](TElementState &e) { e.SetEnabled(fieldActive && !gpsLost); });
        change(m_boundaryFromCoverageId, [&](TElementState &e) { e.SetEnabled(fieldActive); });
        // Without field functions nothing is taken to be recording. Changing the field or the
        // offset is blocked while this is false, so a running recording keeps the field and offset
        // it began with.
        const bool idle = !m_fieldFunctions || m_fieldFunctions->IsBoundaryRecordingIdle(nullptr);
        const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
        // HasWindow keeps the element disabled where its screen does not exist, since the press
        // would then have nothing to open.
        change(m_boundaryOffsetId,
               [&](TElementState &e) { e.SetEnabled(fieldActive && idle && HasWindow(BoundaryOffsetScreen)); });
        // In task-data mode New Field, Select Field and Unload Field are hidden and the task-data
        // New Field takes their place. Enabled and visible are set separately, so a hidden element
        // still has a current enabled state.
        change(m_newFieldId, [&](TElementState &e) {
            e.SetEnabled(idle && HasWindow(NewFieldScreen));
            e.SetVisible(!taskData);
        });
        change(m_selectFieldId, [&](TElementState &e) {
            e.SetEnabled(idle && HasWindow(SelectFileScreen));
            e.SetVisible(!taskData);
        });
        change(m_unloadFieldId, [&](TElementState &e) {
            e.SetEnabled(fieldActive && idle);
            e.SetVisible(!taskData);
        });
        change(m_newFieldTaskDataId, [&](TElementState &e) {
            e.SetEnabled(idle);
            e.SetVisible(taskData);
        });
        change(m_flagPointId, [&](TElementState &e) { e.SetEnabled(fieldActive); });
        // Both elements become shortcuts while a recording is paused or running and lose that role
        // when it ends. With Paused (0) both are shortcuts, so the operator can resume or
        // complete.
        change(m_boundaryCompleteId, [&](TElementState &e) { e.SetShortcut(InProgress(state)); });
        change(m_boundaryRecordId, [&](TElementState &e) { e.SetShortcut(InProgress(state)); });
        return true;
    });
}

void TFieldMenu::OnBoundaryCompletePressed()
{
    if (m_boundaryController)
        m_boundaryController->CompleteBoundaryRecording();
}

// Works as a toggle: a running recording is paused, and any other state, a pause included, goes
// through StartBoundaryRecording. That call may refuse, and the reason it fills in becomes the
// text of the dialog.
void TFieldMenu::OnBoundaryRecordPressed()
{
    if (!m_boundaryController)
        return;
    if (m_boundaryController->GetRecordingState() == Recording) {
        m_boundaryController->SetRecordingState(Paused);
        return;
    }
    QString reason;
    if (!m_boundaryController->StartBoundaryRecording(reason)) {
        TMessageDialog *dialog = MakePassingDialog(tr("Operation Not Permitted"), QString(), TMessageDialog::OkDialog);
        dialog->SetMessage(reason);
        dialog->ShowWindow(false);
    }
}

// Nothing is cleared here; the boundaries go only when the operator answers Yes, through
// OnBoundaryClearConfirmed.
void TFieldMenu::OnBoundaryClearPressed()
{
    TMessageDialog *question = MakePassingDialog(
        tr("Clear All Boundaries"), tr("Are you sure you want to clear all boundaries?"), TMessageDialog::YesNoDialog);
    TVerdaController *controller = VerdaControllerPtr;
    // Connected before the controller's slot below. Qt runs direct connections in the order they
    // were made, so the boundaries are cleared before the controller hears that the operation is
    // finished.
    connect(question, &TMessageDialog::Yes, this, &TFieldMenu::OnBoundaryClearConfirmed);
    // Both answers report the operation as finished, because it is announced as started whichever
    // answer follows. Without the No connection a declined question would leave it open.
    if (controller) {
        connect(question, &TMessageDialog::Yes, controller, &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
        connect(question, &TMessageDialog::No, controller, &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
    }
    question->ShowWindow(true);
    QMetaObject::invokeMethod(controller, "OnJobFieldOrTaskDataOperationStarted");
}

void TFieldMenu::OnBoundaryLoadFromShapefilePressed()
{
    TWindow *window = TScreenNavigator::GetScreen(SelectFileScreen);
    // TFileChooserScreen is an interface apart from TWindow, so the cast goes across to it while
    // the showing goes through the window pointer. A missing screen, or one without the interface,
    // gives null and nothing opens.
    if (auto *chooser = dynamic_cast<TFileChooserScreen *>(window)) {
        // The same window also serves Select Field, so the kind must be set before each showing;
        // otherwise it would still be prepared for the kind last asked for.
        chooser->SetFileType(TFileChooserScreen::BoundaryShapefileKind);
        window->ShowWindow(false);
    }
}

void TFieldMenu::OnBoundaryOffsetPressed()
{
    if (m_fieldFunctions)
        m_fieldFunctions->ShowBoundaryOffsetWindow(nullptr);
}

// NewFlagPoint answers true when the point was accepted, and then there is nothing to tell. Only a
// refusal goes on to the dialog, with the reason it wrote.
void TFieldMenu::OnAddFlagPointPressed()
{
    QString reason;
    if (!m_fieldFunctions || m_fieldFunctions->NewFlagPoint(&reason))
        return;
    TMessageDialog *dialog = MakePassingDialog(tr("Operation Not Permitted"), QString(), TMessageDialog::OkDialog);
    dialog->SetMessage(reason);
    dialog->ShowWindow(false);
}

void TFieldMenu::OnNewFieldPressed()
{
    if (TWindow *window = TScreenNavigator::GetScreen(NewFieldScreen))
        window->ShowWindow(false);
}

void TFieldMenu::OnSelectFieldPressed()
{
    TWindow *window = TScreenNavigator::GetScreen(SelectFileScreen);
    if (auto *chooser = dynamic_cast<TFileChooserScreen *>(window)) {
        chooser->SetFileType(TFileChooserScreen::FieldKind);
        window->ShowWindow(false);
    }
}

void TFieldMenu::OnSelectFieldTaskDataPressed()
{
    HideMenu(GetMenuID());
    ShowPassingNotice(tr("Task Data Enabled"),
                      tr("You cannot select a field while in task data mode. Export task data to exit task data mode."));
}

void TFieldMenu::OnTaskDataModeChanged()
{
    RefreshMenu();
}

// Takes the coverage path that the first map view shows as its layer data, starts the boundary
// creation on it and shows the progress. OnBoundaryFromCoverageComplete later writes the outcome
// into the same dialog.
void TFieldMenu::OnCreateBoundaryFromCoverage()
{
    if (!m_boundaryController || !VerdaControllerPtr || !VerdaControllerPtr->GetViewManager())
        return;
    const int index = VerdaControllerPtr->GetViewManager()->GetViewSettings(0).GetLayerData();
    // The index comes from the configuration: only the six coverage paths may be reached.
    if (index < 0 || index >= TPath::BoomCount) {
        qWarning() << "No coverage path for the map's layer data" << index;
        return;
    }
    m_boundaryController->CreateBoundariesFromCoverage(PathPtr[index]);
    // The dialog is made on the first request and used again afterwards. The progress signal is
    // connected only at that moment, since connecting on each request would deliver every step
    // several times. As the pointer is kept, the dialog must survive being closed.
    if (!m_coverageProgressDialog) {
        m_coverageProgressDialog = new TProgressDialog(nullptr, QStringLiteral("Creating Boundaries"), 0);
        if (BoundaryControllerPtr)
            connect(BoundaryControllerPtr, &TBoundaryController::BoundaryFromCoverageProgress,
                    m_coverageProgressDialog, &TProgressDialog::SetProgress);
    }
    // Removes the result text that an earlier run left in the reused dialog.
    m_coverageProgressDialog->SetMessage(QString());
    m_coverageProgressDialog->ShowWindow(false);
    m_coverageProgressDialog->SetButtonVisibility(1, false);
}

void TFieldMenu::OnUnloadFieldPressed()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->CloseTaskData();
}

void TFieldMenu::OnBoundaryChanged()
{
    RefreshMenu();
}

void TFieldMenu::OnBoundaryClearConfirmed()
{
    if (m_boundaryController)
        m_boundaryController->ClearBoundaries();
}

// Receives the number of boundaries added, or -1 when the coverage yielded none. Without a dialog
// no request was made from this menu, so there is nothing to update.
void TFieldMenu::OnBoundaryFromCoverageComplete(int num)
{
    if (!m_coverageProgressDialog)
        return;
    // The unsigned cast turns a negative setting into a large number, so -1 fails the test for at
    // most 2 just as 3 does.
    const unsigned language = unsigned(ConsoleParam(LanguageParam).toInt());
    QString text;
    // For languages 0 to 2 the results -1 and 0 have sentences of their own. A count such as 3
    // goes to the last text, where Qt puts it in place of %n and picks the plural form from the
    // translation; higher language numbers use that form for each result.
    if (language <= 2u && num == -1)
        text = tr("No new boundaries could be generated from the coverage");
    else if (language <= 2u && num == 0)
        text = tr("All new boundaries matched existing boundaries - no new boundaries added");
    else
        text = tr("%n Boundar(y/ies) added to Field", "", num);
    m_coverageProgressDialog->SetTitle(tr("Complete"));
    m_coverageProgressDialog->SetMessage(text);
}
