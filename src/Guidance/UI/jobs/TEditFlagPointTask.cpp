/*
 * Handles one flag point picked on the map. The pick copies the point into m_Current, and the
 * actions then reach the stored list through its id, while the window title holds the present
 * name. Changes to the list are written out at once with StoreFlagPoints. Accepting a change,
 * renaming, deleting and clearing end in OnOk, which closes the window and emits PickHandled; a
 * rejected change and the drift correction leave it open.
 */
#include "TEditFlagPointTask.h"

#include "ConsoleAccess.h"
#include "FlagPointIcons.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TFlagPointManager.h"
#include "TGPSInfoProxy.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSteeringAPI.h"
#include "TTextEditWidget.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QLineEdit>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr EParamID DriftNorthParam = EParamID(12731);
constexpr EParamID DriftEastParam = EParamID(12732);
constexpr SharedPixmapId ButtonBackground = SharedPixmapId(0);
constexpr SharedPixmapId ButtonSelected = SharedPixmapId(1);

// Returned by reference, so that edits act on the manager's own list and not on a copy.
TFlagPointsData &FlagPoints()
{
    return TFlagPointManager::Instance()->m_FlagPoints;
}

// Both limits are included: 100.0 passes and 100.5 does not. A NaN fails both comparisons and so
// counts as out of range.
bool InDriftRange(double offset)
{
    return offset >= -TEditFlagPointTask::MaximumDrift && offset <= TEditFlagPointTask::MaximumDrift;
}

} // namespace

TEditFlagPointTask::TEditFlagPointTask(QWidget *parent)
    : TTaskWindow(parent),
      m_DriftFailed(new TMessageDialog(this, tr("GPS Drift Failed"), QString(), TMessageDialog::OkDialog, false,
                                       QPixmap()))
{
    m_Icons = FlagPointIcons::Scaled(TFlagPointManager::Instance()->GetFlagPointIcons());
    m_ChangeWindow = new TFlagPointTask(MainScreen);
    m_ChangeWindow->SetMode(TFlagPointTask::ChangeMode);
    m_ChangeWindow->MakeSystemConnections();
    connect(m_ChangeWindow.data(), &TFlagPointTask::Accepted, this, &TEditFlagPointTask::OnFlagPointEditAccepted);
    connect(m_ChangeWindow.data(), &TFlagPointTask::Rejected, this, &TEditFlagPointTask::OnFlagPointEditRejected);
    // Only Yes is connected to an action here, so any other way out of a question changes nothing.
    const auto question = [this](const QString &title, const QString &text, void (TEditFlagPointTask::*yes)()) {
        auto *dialog = new TMessageDialog(this, title, text, TMessageDialog::YesNoDialog, false, QPixmap());
        connect(dialog, &TMessageDialog::Yes, this, yes);
        return dialog;
    };
    m_DeleteConfirmation = question(tr("Delete Flag Point"), tr("Are you sure you want to delete this flag point?"),
                                    &TEditFlagPointTask::OnDeleteFlagPointConfirmed);
    m_ClearAllConfirmation = question(tr("Clear All Flag Points"), tr("Are you sure you want to clear all flag points?"),
                                      &TEditFlagPointTask::OnDeleteAllFlagPointsConfirmed);
    m_DriftConfirmation =
        question(tr("Apply GPS Drift Correction"),
                 tr("Are you sure you want to apply GPS drift correction to this flag point?"),
                 &TEditFlagPointTask::OnApplyGPSDriftCorrectionConfirmed);
    m_RenameEditor = new TTextEditWidget(MainScreen);
    m_RenameEditor->SetAllowEmpty(true);
    m_RenameEditor->SetMaxLength(MaxNameLength);
    m_RenameEditor->hide();
    connect(m_RenameEditor.data(), &TTextEditWidget::NewText, this, &TEditFlagPointTask::OnTextEditNewText);
}

// Both windows are held through QPointer: if the main screen has already deleted them, the
// pointers are null here and nothing is deleted twice.
TEditFlagPointTask::~TEditFlagPointTask()
{
    // Without a main screen the two belong to no one else.
    if (m_ChangeWindow && !m_ChangeWindow->parent())
        delete m_ChangeWindow;
    if (m_RenameEditor && !m_RenameEditor->parent())
        delete m_RenameEditor;
}

void TEditFlagPointTask::Setup()
{
    TTaskWindow::Setup();
    m_ChangeWindow->Setup();
    m_DeleteConfirmation->Setup();
    m_ClearAllConfirmation->Setup();
    // The texts are only marked for translation here; tr() looks them up when the buttons are
    // made.
    const struct
    {
        const char *text;
        void (TEditFlagPointTask::*action)();
    } actions[] = {
        {QT_TR_NOOP("Change"), &TEditFlagPointTask::EditFlagPoint},
        {QT_TR_NOOP("Rename"), &TEditFlagPointTask::RenameFlagPoint},
        {QT_TR_NOOP("Delete"), &TEditFlagPointTask::DeleteFlagPoint},
        {QT_TR_NOOP("Clear All"), &TEditFlagPointTask::DeleteAllFlagPoints},
        {QT_TR_NOOP("GPS Drift Correction"), &TEditFlagPointTask::ApplyGPSDriftCorrection},
    };
    for (const auto &action : actions) {
        auto *button =
            new TPushButton(GetContentWidget(), QString(), ButtonBackground, ButtonSelected, -1, QString());
        button->SetText(tr(action.text), QLatin1String(action.text), true, QString(), false);
        button->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        AddWidgetToLayout(button);
        m_Actions.append(button);
    }
    // Every way to finish is an action button or Cancel, so OK has no use here.
    SetButtonVisibility(GetOkButton(), false);
    // Button i belongs to action i because the loop above filled m_Actions from empty in the
    // table's order.
    for (int i = 0; i < m_Actions.size(); ++i)
        connect(m_Actions[i], &QPushButton::clicked, this, actions[i].action);
}

// The item id is an index into the list as it is now. It is used just once, to copy the point;
// later edits go by m_Id, which does not shift when other points are removed.
void TEditFlagPointTask::OnLayerItemPicked(int itemID)
{
    const QList<TFlagPoint> points = FlagPoints().GetFlagPoints();
    // The list may have changed between the tap and its arrival here.
    if (itemID < 0 || itemID >= points.size())
        return;
    m_Current = points[itemID];
    SetTitle(m_Current.m_Name);
    const QImage icon = FlagPointIcons::ForType(m_Icons, m_Current.m_Type);
    // Types count from 0 and the resource names from 1: type 0 shows flagpoint1. A type without an
    // icon gets an empty name.
    SetTitleIcon(icon.isNull() ? QString() : QStringLiteral(":/FlagPoints/flagpoint%1").arg(m_Current.m_Type + 1));
    m_ChangeWindow->SetFlagPoint(m_Current);
    ShowWindow(false);
}

void TEditFlagPointTask::OnOk()
{
    TTaskWindow::OnOk();
    emit PickHandled();
}

void TEditFlagPointTask::OnCancel()
{
    TTaskWindow::OnCancel();
    emit PickHandled();
}

void TEditFlagPointTask::EditFlagPoint()
{
    // The change window lets go of its flag point whenever it closes; a second Change
    // after a rejected one must still work on this point, under its present name.
    TFlagPoint point = m_Current;
    point.m_Name = GetTitle();
    m_ChangeWindow->SetFlagPoint(point);
    m_ChangeWindow->ShowForPlacement();
}

void TEditFlagPointTask::OnFlagPointEditAccepted()
{
    TVerdaController::StoreFlagPoints();
    // The window's own OnOk, so that the map's pick ends as well.
    OnOk();
}

// Puts back the type from the copy made at the pick and the name from the title, whatever was set
// in the meantime, and leaves this window open for another action.
void TEditFlagPointTask::OnFlagPointEditRejected()
{
    FlagPoints().SetFlagPointType(m_Current.m_Id, m_Current.m_Type);
    FlagPoints().SetFlagPointName(m_Current.m_Id, GetTitle());
    TVerdaController::StoreFlagPoints();
}

void TEditFlagPointTask::RenameFlagPoint()
{
    m_RenameEditor->SetValue(GetTitle());
    // Over the window's title, which it renames, so the operator sees what is typed.
    QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // The editor is placed in its parent's coordinates; without a parent it is a top-level window
    // and the global ones are right.
    if (QWidget *screen = m_RenameEditor->parentWidget())
        topLeft = screen->mapFromGlobal(topLeft);
    m_RenameEditor->SetGeometry(QRect(topLeft, QSize(std::max(width(), 1), TASK_WINDOW_BUTTON_HEIGHT)));
    m_RenameEditor->SetPrompt(tr("Flag Name"));
    m_RenameEditor->show();
    m_RenameEditor->raise();
    m_RenameEditor->GetLineEdit()->setFocus();
}

void TEditFlagPointTask::OnTextEditNewText(QString text)
{
    SetTitle(text);
    FlagPoints().SetFlagPointName(m_Current.m_Id, text);
    TVerdaController::StoreFlagPoints();
    OnOk();
}

void TEditFlagPointTask::DeleteFlagPoint()
{
    m_DeleteConfirmation->ShowWindow(true);
}

void TEditFlagPointTask::OnDeleteFlagPointConfirmed()
{
    FlagPoints().RemoveFlagPoint(m_Current.m_Id);
    TVerdaController::StoreFlagPoints();
    OnOk();
}

void TEditFlagPointTask::DeleteAllFlagPoints()
{
    m_ClearAllConfirmation->ShowWindow(true);
}

void TEditFlagPointTask::OnDeleteAllFlagPointsConfirmed()
{
    FlagPoints().Clear();
    TVerdaController::StoreFlagPoints();
    OnOk();
}

// Stored offsets already shift the current position, so the remaining distance is added to them.
// With the position at (7, 25), the flag at (10, 20) and 1 m north stored, north is 1 + 5 = 6 and
// east is 0 + 3 = 3.
void TEditFlagPointTask::ComputeGPSDriftOffsets(double &north, double &east) const
{
    // Both points in the field plane, y pointing south. The GPS input moves a position
    // by (+east, -north), so these offsets move the current position onto the flag.
    const TWorldPoint position = TGPSInfoProxy().GetPosition();
    const TWorldPoint flag = m_Current.m_LocalPosition;
    north = ConsoleParam(DriftNorthParam).toDouble() + (double(position.y) - double(flag.y));
    east = ConsoleParam(DriftEastParam).toDouble() + (double(flag.x) - double(position.x));
}

void TEditFlagPointTask::ApplyGPSDriftCorrection()
{
    double north = 0;
    double east = 0;
    ComputeGPSDriftOffsets(north, east);
    // The limit holds for the total offset, not for this step alone: 98 m stored plus 5 m more is
    // 103 m and is refused.
    if (InDriftRange(north) && InDriftRange(east)) {
        m_DriftConfirmation->ShowWindow(true);
        return;
    }
    const QString limit = TUnits::GetValueString(MaximumDrift, EUnitsType(1), 0, TUnits::NoThreshold, 1.0f);
    m_DriftFailed->SetMessage(tr("Selected flag point is too far, maximum allowed drift is -%1 to %2").arg(limit, limit));
    m_DriftFailed->TPopupWindow::ShowWindow(true);
}

void TEditFlagPointTask::OnApplyGPSDriftCorrectionConfirmed()
{
    // Leaving before the parameters are set keeps them from differing from what the steering was
    // given.
    if (!VerdaControllerPtr || !VerdaControllerPtr->m_steeringAPI)
        return;
    // Worked out again, because the vehicle may have moved while the question was open.
    double north = 0;
    double east = 0;
    ComputeGPSDriftOffsets(north, east);
    if (ConfigManager) {
        ConfigManager->SetParam(DriftNorthParam, north, true);
        ConfigManager->SetParam(DriftEastParam, east, true);
    }
    VerdaControllerPtr->m_steeringAPI->SetControllerOffsets(float(north), float(east));
}
