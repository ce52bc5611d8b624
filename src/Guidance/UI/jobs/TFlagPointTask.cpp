/*
 * Gives a flag point its icon and name, either from a preset button or through the custom editor.
 * Both ways write straight into the manager's flag points, so changes take effect before they are
 * confirmed. OnOk then stores the points, while cancelling in add mode removes the point again.
 * Cancelling just the custom editor puts the saved type and name back and leaves this window's own
 * OK and Cancel untouched. While the window is shown, picking on the flag point layer is blocked.
 * The flag point id ties these steps together and goes back to -1 when the window is accepted or
 * cancelled.
 */
#include "TFlagPointTask.h"

#include "FlagPointIcons.h"
#include "ScreenGlobals.h"
#include "TFlagPoint.h"
#include "TFlagPointEditor.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TVerdaController.h"

#include <QButtonGroup>
#include <QPixmap>

namespace {

constexpr SharedPixmapId FlagPointTaskButtonBackground = SharedPixmapId(0);
constexpr SharedPixmapId FlagPointTaskButtonSelected = SharedPixmapId(1);
// Where a preset's icon sits from the button's left edge.
constexpr int PresetIconX = 15;

// The wider panels give the preset names more room.
int ExtraWidth()
{
    // Worked out once: 100 extra pixels on a screen 1024 wide, 50 on one 800 wide and none on
    // other widths.
    static const int extra = SCREEN_WIDTH == 1024 ? 100 : SCREEN_WIDTH == 800 ? 50 : 0;
    return extra;
}

// Returns a reference to the manager's own data, not a copy, so edits made through it change the
// live flag points.
TFlagPointsData &FlagPointTaskFlagPoints()
{
    return TFlagPointManager::Instance()->m_FlagPoints;
}

TPushButton *TaskButton(QWidget *parent)
{
    auto *button = new TPushButton(parent, QString(), FlagPointTaskButtonBackground, FlagPointTaskButtonSelected, -1, QString());
    button->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    button->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter, false);
    return button;
}

} // namespace

TFlagPointTask::TFlagPointTask(QWidget *parent)
    : TTaskWindow(parent), m_PresetGroup(new QButtonGroup(this))
{
    // The editor has its icons before its Setup runs. It belongs to the main screen and can be
    // shown independently of this window.
    m_Icons = FlagPointIcons::Scaled(TFlagPointManager::Instance()->GetFlagPointIcons());
    m_Editor = new TFlagPointEditor(MainScreen);
    m_Editor->SetIcons(m_Icons);
}

// An editor with a parent is deleted by that parent. Without a main screen it has none, and this
// window has to delete it.
TFlagPointTask::~TFlagPointTask()
{
    if (m_Editor && !m_Editor->parent())
        delete m_Editor;
}

// The editor takes the same title and icon, so both windows name the same operation. The mode also
// decides what OnCancel does with the point.
void TFlagPointTask::SetMode(int mode)
{
    m_Mode = mode;
    const bool change = mode == ChangeMode;
    const QString title = change ? tr("Change Flag Point") : tr("Add Flag Point");
    const QString icon =
        change ? QStringLiteral(":/Icons/Resources/EditFlagPoint.png") : QStringLiteral(":/Icons/Resources/NewFlagPoint.png");
    SetTitle(title);
    SetTitleIcon(icon);
    m_Editor->SetTitle(title);
    m_Editor->SetTitleIcon(icon);
}

// The type and name kept here are what the custom editor opens with and what its cancellation
// restores.
void TFlagPointTask::SetFlagPoint(const TFlagPoint &point)
{
    m_FlagPointId = point.m_Id;
    m_SavedType = point.m_Type;
    m_SavedName = point.m_Name;
}

void TFlagPointTask::Setup()
{
    m_Editor->Setup();
    setMinimumWidth(sizeHint().width() + ExtraWidth());
    TTaskWindow::Setup();
    m_Presets = TFlagPointManager::Instance()->GetFlagPointPresets();
    for (int i = 0; i < m_Presets.size(); ++i) {
        TPushButton *button = TaskButton(GetContentWidget());
        button->SetToolTip(tr("Preset %1", "ToolTip").arg(i + 1));
        // The group id is the preset's index, which HandlePresetFlagPointClicked and
        // RefreshPresetButtons rely on.
        m_PresetGroup->addButton(button, i);
        // Two buttons to a row: preset 3 goes to row 1, column 1.
        AddWidgetToGridLayout(button, i / 2, i % 2, 1, 1);
    }
    m_CustomButton = TaskButton(GetContentWidget());
    m_CustomButton->SetText(tr("Custom"), QStringLiteral("Custom"), true, QString(), false);
    m_CustomButton->SetToolTip(tr("Create a flag point with customized name and icon", "ToolTip"));
    // The custom button takes the cell after the last preset: with nine presets that is row 4,
    // column 1. It stays out of the preset group, so a press on it does not reach the preset
    // handler.
    const int next = m_Presets.size();
    AddWidgetToGridLayout(m_CustomButton, next / 2, next % 2, 1, 1);
    connect(m_CustomButton, &QPushButton::clicked, this, &TFlagPointTask::EditCustomFlagPoint);
    RefreshPresetButtons();
    // A preset press or the editor's OK ends the window.
    SetButtonVisibility(GetOkButton(), false);
    connect(m_PresetGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &TFlagPointTask::HandlePresetFlagPointClicked);
    connect(m_Editor, &TFlagPointEditor::ButtonChecked, this, &TFlagPointTask::OnFlagPointEditButtonChecked);
    connect(m_Editor, &TFlagPointEditor::TextChanged, this, &TFlagPointTask::OnFlagPointEditTextChanged);
    connect(m_Editor, &TFlagPointEditor::Accepted, this, &TFlagPointTask::HandleCustomFlagPointAccepted);
    connect(m_Editor, &TFlagPointEditor::Rejected, this, &TFlagPointTask::OnFlagPointEditRejected);
}

void TFlagPointTask::RefreshPresetButtons()
{
    for (int i = 0; i < m_Presets.size(); ++i) {
        auto *button = static_cast<TPushButton *>(m_PresetGroup->button(i));
        // Buttons are created in Setup alone, so a refresh before it, or a preset list that has
        // grown since, finds indexes without a button.
        if (!button)
            continue;
        // A preset may name a type without an icon: it shows none.
        const QPixmap icon = QPixmap::fromImage(FlagPointIcons::ForType(m_Icons, m_Presets[i].icon));
        button->SetIconPosition(QPoint(PresetIconX, (button->height() - icon.height()) / 2));
        button->SetIconPixmaps(icon, icon);
        button->SetText(m_Presets[i].name, QStringLiteral("Flag Point Presets %1").arg(i), true, QString(), false);
        button->update();
    }
}

void TFlagPointTask::MakeSystemConnections()
{
    connect(TFlagPointManager::Instance(), &TFlagPointManager::FlagPointPresetsChanged, this,
            &TFlagPointTask::OnFlagPointPresetsChanged);
    // The connection to the presets above is needed in either case; the ones below need the
    // controller to exist.
    if (!VerdaControllerPtr)
        return;
    connect(this, &TWindow::WindowShown, VerdaControllerPtr, &TVerdaController::OnJobFieldOrTaskDataOperationStarted);
    connect(this, &TWindow::WindowHidden, VerdaControllerPtr,
            &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
}

bool TFlagPointTask::IsVisible() const
{
    // The window counts as visible while its editor is open, even if it is hidden itself.
    return TTaskWindow::IsVisible() || (m_Editor && m_Editor->IsVisible());
}

void TFlagPointTask::ShowToAddFlagPoint(int flagPointId)
{
    SetMode(AddMode);
    SetFlagPointId(flagPointId);
    ShowForPlacement();
}

void TFlagPointTask::ShowForPlacement()
{
    TTaskWindow::ShowWindow(false);
    // The flag pairs the two signals: showing the window twice blocks once, and hiding it without
    // a block sends no unblock.
    if (!m_PickBlocked) {
        m_PickBlocked = true;
        emit BlockPickForLayer(TLayer::FlagPointLayer);
    }
}

void TFlagPointTask::HideWindow()
{
    TTaskWindow::HideWindow();
    if (m_PickBlocked) {
        m_PickBlocked = false;
        emit UnblockPickForLayer(TLayer::FlagPointLayer);
    }
}

// Ends both a preset choice and an accepted custom edit. The point already carries its new values
// and just needs storing. The id is reset before the signal, so a receiver of Accepted finds no
// flag point being edited.
void TFlagPointTask::OnOk()
{
    TTaskWindow::OnOk();
    TVerdaController::StoreFlagPoints();
    m_FlagPointId = -1;
    emit Accepted();
}

void TFlagPointTask::OnCancel()
{
    TTaskWindow::OnCancel();
    // In add mode the point is already in the live data, so it has to be taken out and the removal
    // stored. This must happen while the id is still known. In change mode the point stays.
    if (m_Mode == AddMode) {
        FlagPointTaskFlagPoints().RemoveFlagPoint(m_FlagPointId);
        TVerdaController::StoreFlagPoints();
    }
    m_FlagPointId = -1;
    emit Rejected();
}

void TFlagPointTask::HandlePresetFlagPointClicked(int index)
{
    if (index < 0 || index >= m_Presets.size())
        return;
    // Type and name are written before OnOk, which stores them and then clears the id these calls
    // need.
    FlagPointTaskFlagPoints().SetFlagPointType(m_FlagPointId, m_Presets[index].icon);
    FlagPointTaskFlagPoints().SetFlagPointName(m_FlagPointId, m_Presets[index].name);
    OnOk();
}

void TFlagPointTask::EditCustomFlagPoint()
{
    // Starts from the saved values. Checking the icon this way sends no signal, so it does not
    // write to the flag point.
    m_Editor->SelectIcon(m_SavedType);
    m_Editor->SetName(m_SavedName);
    m_Editor->ShowWindow(false);
}

// Applied on the press itself, without waiting for the editor's OK; storing waits for OnOk.
void TFlagPointTask::OnFlagPointEditButtonChecked(int type)
{
    FlagPointTaskFlagPoints().SetFlagPointType(m_FlagPointId, type);
}

void TFlagPointTask::OnFlagPointEditTextChanged(QString text)
{
    FlagPointTaskFlagPoints().SetFlagPointName(m_FlagPointId, text);
}

// The editor's changes are already in the flag point, so nothing is copied here.
void TFlagPointTask::HandleCustomFlagPointAccepted()
{
    OnOk();
}

// Undoes the edits that were applied while the editor was open. The id is kept and Rejected is not
// emitted, so the operator can still choose a preset or open the editor again.
void TFlagPointTask::OnFlagPointEditRejected()
{
    FlagPointTaskFlagPoints().SetFlagPointType(m_FlagPointId, m_SavedType);
    FlagPointTaskFlagPoints().SetFlagPointName(m_FlagPointId, m_SavedName);
}

// Updates the existing buttons in place; none are added or removed for a list of another length.
void TFlagPointTask::OnFlagPointPresetsChanged()
{
    m_Presets = TFlagPointManager::Instance()->GetFlagPointPresets();
    RefreshPresetButtons();
}
