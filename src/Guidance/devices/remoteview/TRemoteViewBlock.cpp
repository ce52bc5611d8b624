#include "TRemoteViewBlock.h"

#include "DevicesNumbers.h"

#include "ScreenGlobals.h"
#include "TCustomizeEditWidget.h"
#include "TDeviceControllerServices.h"
#include "TRemoteViewManager.h"
#include "TRenderUtils.h"
#include "UIColors.h"

#include <QPainter>

namespace {

constexpr int BlockWidth = 110;
const QRect FrameRect(0, 6, BlockWidth, 75);

} // namespace

TRemoteViewBlock::TRemoteViewBlock()
    : TDashboardBlock(BlockWidth, DASHBOARD_PANEL_STANDARD_HEIGHT, BlockWidth, tr("Remote View"), false)
{
    SetMaximumSelection(0);
    connect(GetCustomizeEditWidget(), &TCustomizeEditWidget::EditingFinished, this, &TRemoteViewBlock::OnDoneEditing);
}

TRemoteViewBlock::~TRemoteViewBlock() = default;

TRemoteViewManager *TRemoteViewBlock::Manager()
{
    return DeviceControllerServices ? DeviceControllerServices->GetRemoteViewManager() : nullptr;
}

void TRemoteViewBlock::SetNumber(int number)
{
    m_Number = number;
    ConnectClient();
    if (TRemoteViewManager *manager = Manager()) {
        connect(manager, &TRemoteViewManager::DashBoardDataAdded, this, &TRemoteViewBlock::OnDashBoardDataAdded);
        connect(manager, &TRemoteViewManager::DashBoardDataMaxChange, this,
                &TRemoteViewBlock::OnDashBoardDataMaxChange);
        connect(manager, &TRemoteViewManager::DashBoardTitleChange, this, &TRemoteViewBlock::OnDashBoardTitleChange);
    }
}

void TRemoteViewBlock::OnDashBoardDataAdded(int number, const QString &data)
{
    if (number != m_Number)
        return;
    for (int i = 0; i < GetInfoCount(); ++i) {
        if (GetInfo(i).label == data)
            return;
    }
    TRemoteViewManager *manager = Manager();
    const bool selected = manager && manager->IsDashDataSelected(number, GetInfoCount());
    TInfo item;
    item.label = data;
    item.id = FirstDashDataSelectedParam + number;
    // The editor starts from what the manager holds, so that closing it unchanged
    // reports nothing.
    item.selected = selected;
    item.showGauge = false;
    item.showIcon = false;
    AppendInfo(item);
    m_Selections.append(selected);
    if (manager)
        manager->SetDashDataSelected(number, data, selected);
}

void TRemoteViewBlock::OnDashBoardDataMaxChange(int number, int max)
{
    if (number == m_Number)
        SetMaximumSelection(max);
}

void TRemoteViewBlock::OnDashBoardTitleChange(int number, const QString &title)
{
    if (number == m_Number)
        SetBlockName(title);
}

void TRemoteViewBlock::OnDoneEditing()
{
    TRemoteViewManager *manager = Manager();
    for (int i = 0; i < GetInfoCount() && i < m_Selections.size(); ++i) {
        const TInfo item = GetInfo(i);
        if (item.selected == m_Selections.at(i))
            continue;
        m_Selections[i] = item.selected;
        if (manager)
            manager->SetDashDataSelected(m_Number, item.label, item.selected);
    }
    ClearError();
}

void TRemoteViewBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(DASHBOARD_OPACITY);
    painter.drawPixmap(QRect(0, 0, width(), GetHeight()), GetDashboardBackground());
    painter.setOpacity(1);
    TRenderUtils::RenderSunkenRect(&painter, FrameRect, DashboardLowlightFrameColor, DashboardHighlightFrameColor,
                                   DashboardFrameColor);
}
