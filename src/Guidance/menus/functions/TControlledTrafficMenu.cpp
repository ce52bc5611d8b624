#include "TControlledTrafficMenu.h"

#include "FeatureQueries.h"
#include "MenuFunctionsShared.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TFileChooserScreen.h"
#include "TFileNameScreen.h"
#include "TGuidelineController.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TWindow.h"

namespace {

constexpr int ProjectLinesConfigScreen = 178;
constexpr int NewProjectLinesScreen = 179;
constexpr int ImportOptimalLinesScreen = 193;
constexpr EParamID OffsetLinesParam = EParamID(12628);
// The file chooser's and the new-file window's kind of the current mode's guideline.
constexpr int GuidelineKind = 1;

TControlledTrafficManager *Manager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager : nullptr;
}

} // namespace

TControlledTrafficMenu::TControlledTrafficMenu(TCanvas *canvas, TGuidelineController *guidelines, int modeMenuID,
                                               int optimalLinesModeMenuID, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ControlledTrafficMenu"), userLevels)
    , m_guidelineController(guidelines)
{
    m_changeGuidanceModeId = AddRecipeElement(EControl(5), GuidelinesMMIGroup(),
                                              QT_TR_NOOP("Change Guidance Mode Menu"), "ChangeGuidanceModeMenu", true,
                                              QString(), tr("Change Guidance Mode", "ToolTip"),
                                              TActivationConfig(modeMenuID, ElementHideNone));
    m_selectLinesShapefileId = AddRecipeElement(EControl(8), GuidelinesMMIGroup(), QT_TR_NOOP("Select Lines Shapefile"),
                                                "SelectLinesShapefile", false, QStringLiteral("Select"),
                                                TActivationConfig(this, "OnSelectFile", ElementHideAllMenus));
    m_newId = AddRecipeElement(EControl(9), GuidelinesMMIGroup(), QT_TR_NOOP("New Controlled Traffic Line"), "New",
                               false, QString(), QString(), TActivationConfig(this, "OnNew", ElementHideAllMenus));
    m_configId = AddRecipeElement(EControl(10), GuidelinesMMIGroup(), QT_TR_NOOP("Project Lines Configuration"),
                                  "Config", false, QString(), QString(),
                                  TActivationConfig(this, "OnConfig", ElementHideAllMenus));
    m_changeOptimalLinesModeId = AddRecipeElement(EControl(11), GuidelinesMMIGroup(),
                                                  QT_TR_NOOP("Change Optimal Lines Mode"), "ChangeOptimalLinesMode",
                                                  true, QString(),
                                                  TActivationConfig(optimalLinesModeMenuID, ElementHideNone));
    m_recordId = AddRecipeElement(EControl(14), GuidelinesMMIGroup(), QT_TR_NOOP("Record Controlled Traffic Line"),
                                  "Record", false, QStringLiteral("CurveAPoint"), tr("Set A Point", "ToolTip"),
                                  TActivationConfig(this, "OnRecord", ElementHideAllMenus));
    m_cancelRecordId =
        AddRecipeElement(EControl(15), GuidelinesMMIGroup(), QT_TR_NOOP("Abort Line"), "CancelRecord", false,
                         QString(), TActivationConfig(this, "OnCancelRecord", ElementHideAllMenus));
    m_toggleAutoSelectionId = AddRecipeElement(
        EControl(16), GuidelinesMMIGroup(), QT_TR_NOOP("Toggle Auto Selection"), "ToggleAutoSelection", false,
        QStringLiteral("ControlledTraffic-AutoLineSelectionEnabled"), tr("Toggle Auto Line Selection", "ToolTip"),
        TActivationConfig(this, "OnToggleAutoSelection", ElementHideAllMenus));
    m_toggleOffsetLinesId = AddRecipeElement(EControl(17), GuidelinesMMIGroup(), QT_TR_NOOP("Toggle Offset Lines"),
                                             "ToggleOffsetLines", false,
                                             QStringLiteral("ControlledTraffic-ToggleOffsetLines"),
                                             TActivationConfig(this, "OnToggleOffsetLines", ElementHideAllMenus));
    m_lockToLineId = AddRecipeElement(EControl(18), GuidelinesMMIGroup(), QT_TR_NOOP("Lock To Selected Line"),
                                      "LockToLine", false, QStringLiteral("lock"),
                                      TActivationConfig(this, "OnLockToLine", ElementHideAllMenus));

    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::EngageStateChanged, this, &TControlledTrafficMenu::RefreshMenu);
    if (TControlledTrafficManager *manager = Manager()) {
        connect(manager, &TControlledTrafficManager::LineSelectionChanged, this, &TControlledTrafficMenu::RefreshMenu);
        connect(manager, &TControlledTrafficManager::OptimalLinesModeChanged, this,
                &TControlledTrafficMenu::RefreshMenu);
    }
    if (GuidelineControllerPtr)
        connect(GuidelineControllerPtr, &TGuidelineController::GuidelineModeChanged, this,
                &TControlledTrafficMenu::RefreshMenu);
}

void TControlledTrafficMenu::RefreshMenu()
{
    TControlledTrafficManager *manager = Manager();
    if (!manager || !IsFeatureEnabled(ControlledTrafficFeature))
        return;
    const int mode = GetCurrentGuidanceMode();
    const int state = GuidelineControllerPtr ? GuidelineControllerPtr->GetGuidelineState() : 0;
    ChangeElements([&] {
        TElementState *select = GetElementState(m_selectLinesShapefileId);
        TElementState *changeMode = GetElementState(m_changeGuidanceModeId);
        TElementState *newLines = GetElementState(m_newId);
        TElementState *config = GetElementState(m_configId);
        TElementState *optimalMode = GetElementState(m_changeOptimalLinesModeId);
        TElementState *cancel = GetElementState(m_cancelRecordId);
        TElementState *record = GetElementState(m_recordId);
        TElementState *offsetLines = GetElementState(m_toggleOffsetLinesId);
        TElementState *autoSelection = GetElementState(m_toggleAutoSelectionId);
        TElementState *lock = GetElementState(m_lockToLineId);
        if (!select || !changeMode || !newLines || !config || !optimalMode || !cancel || !record || !offsetLines
            || !autoSelection || !lock)
            return false;

        changeMode->SetIconName(GuidanceModeIconName(mode));
        if (mode == OptimalLinesMode) {
            const bool curves = GetOptimalLinesSetting() == OPTIMAL_LINES_CURVES;
            select->SetName(tr("Select Optimal Lines File", "ToolTip"));
            optimalMode->SetVisible(true);
            config->SetVisible(state != Recording);
            config->SetName(tr("Insert Existing Guideline", "ToolTip"));
            config->SetIconName(QStringLiteral("ImportOptimalLines"));
            offsetLines->SetVisible(false);
            newLines->SetName(tr("Create New Optimal Lines File", "ToolTip"));
            newLines->SetIconName(QStringLiteral("ControlledTraffic-NewOptimalLines"));
            record->SetVisible(true);
            record->SetEnabled(!TSystemSettingsProxy().GetActiveOptimalLinesShapeFile().isEmpty());
            optimalMode->SetIconName(GuidanceModeIconName(curves ? 2 : 0));
            if (state == 0 || state == 2) {
                newLines->SetVisible(true);
                record->SetName(tr("Set A Point", "ToolTip"));
                record->SetIconName(curves ? QStringLiteral("CurveAPoint") : QStringLiteral("APoint"));
                cancel->SetVisible(false);
            } else if (state == Recording) {
                newLines->SetVisible(true);
                record->SetName(tr("Set B Point", "ToolTip"));
                record->SetIconName(curves ? QStringLiteral("CurveBPoint") : QStringLiteral("BPoint"));
                cancel->SetIconName(curves ? QStringLiteral("CancelCurveRecording")
                                           : QStringLiteral("CancelLineRecording"));
                cancel->SetVisible(true);
            }
        } else if (mode == ProjectLinesMode) {
            select->SetName(tr("Select Project Lines File", "ToolTip"));
            optimalMode->SetVisible(false);
            config->SetVisible(true);
            config->SetName(tr("Project Lines Configuration", "ToolTip"));
            config->SetIconName(QStringLiteral("ControlledTraffic-ProjectLinesConfig"));
            offsetLines->SetVisible(ConfigManager && ConfigManager->GetParam(OffsetLinesParam).toInt() == 1);
            newLines->SetName(tr("Create New Project Lines File", "ToolTip"));
            newLines->SetIconName(QStringLiteral("ControlledTraffic-NewProjectLines"));
            newLines->SetVisible(true);
            record->SetVisible(false);
            cancel->SetVisible(false);
        }

        const bool automatic = VerdaControllerPtr && VerdaControllerPtr->IsGuidanceSelectionAuto();
        autoSelection->SetName(automatic ? tr("Disable Auto Line Selection", "ToolTip")
                                         : tr("Enable Auto Line Selection", "ToolTip"));
        autoSelection->SetIconName(automatic ? QStringLiteral("ControlledTraffic-AutoLineSelectionEnabled")
                                             : QStringLiteral("ControlledTraffic-AutoLineSelectionDisabled"));

        const bool loaded = manager->AreLinesLoaded();
        autoSelection->SetEnabled(loaded);
        offsetLines->SetEnabled(loaded && manager->CanToggleOffsetLines());
        lock->SetEnabled(loaded && manager->CanLockToSelectedLine());

        autoSelection->SetVisible(state != Recording);
        lock->SetVisible(state != Recording);

        // A selected line takes the shortcut: locking onto it is what the operator wants.
        const bool selected = manager->GetSelectedLineIndex() >= 0;
        lock->SetShortcut(selected);
        record->SetShortcut(!selected && state == Recording);
        cancel->SetShortcut(!selected && state == Recording);
        return true;
    });
}

void TControlledTrafficMenu::OnSelectFile()
{
    TWindow *window = TScreenNavigator::GetScreen(SelectFileScreen);
    auto *chooser = dynamic_cast<TFileChooserScreen *>(window);
    if (!chooser)
        return;
    chooser->SetFileType(GuidelineKind);
    window->ShowWindow(false);
}

void TControlledTrafficMenu::OnNew()
{
    if (GetCurrentGuidanceMode() != OptimalLinesMode) {
        ShowScreen(NewProjectLinesScreen);
        return;
    }
    TWindow *window = TScreenNavigator::GetScreen(NewFileScreen);
    auto *entry = dynamic_cast<TFileNameScreen *>(window);
    if (!entry)
        return;
    entry->SetFileType(GuidelineKind, 0);
    window->ShowWindow(false);
}

void TControlledTrafficMenu::OnConfig()
{
    ShowScreen(GetCurrentGuidanceMode() == OptimalLinesMode ? ImportOptimalLinesScreen : ProjectLinesConfigScreen);
}

void TControlledTrafficMenu::OnCancelRecord()
{
    if (TControlledTrafficManager *manager = Manager())
        manager->CancelLineRecording();
    RefreshMenu();
}

void TControlledTrafficMenu::OnRecord()
{
    if (TControlledTrafficManager *manager = Manager())
        manager->RecordLinePoint();
    RefreshMenu();
}

void TControlledTrafficMenu::OnToggleOffsetLines()
{
    // Rebuilding the lines belongs to the manager's thread.
    if (TControlledTrafficManager *manager = Manager())
        QMetaObject::invokeMethod(manager, "OnToggleOffsetLinesMode");
}

void TControlledTrafficMenu::OnToggleAutoSelection()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetGuidanceSelectionAuto(!VerdaControllerPtr->IsGuidanceSelectionAuto());
    RefreshMenu();
}

void TControlledTrafficMenu::OnToggleTouchSelection()
{
    RefreshMenu();
}

void TControlledTrafficMenu::OnLockToLine()
{
    // A lock announces the new selection, which refreshes the menu.
    if (TControlledTrafficManager *manager = Manager())
        manager->LockToSelectedLine();
}

void TControlledTrafficMenu::OnUnSelectLine()
{
    if (TControlledTrafficManager *manager = Manager())
        manager->ClearSelection();
    RefreshMenu();
}
