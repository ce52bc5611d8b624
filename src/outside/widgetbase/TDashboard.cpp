#include "TDashboard.h"

#include "ScreenGlobals.h"
#include "TCustomizeEditWidget.h"
#include "TDashboardBlock.h"
#include "TScreen.h"
#include "TSerializer.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor StripColour(28, 32, 38);

} // namespace

TDashboard::TDashboard(QWidget *parent)
    : QWidget(parent)
    , m_BlockList(new TCustomizeEditWidget(this))
{
    connect(m_BlockList, &TCustomizeEditWidget::ElementStateChanged, this, [this](int index, bool shown) {
        if (index >= m_Blocks.size())
            return;
        TDashboardBlock *block = m_Blocks.at(index).first;
        if (shown) {
            m_LeftOut.remove(block);
            // Hidden by the dashboard, not by its owner.
            m_LaidOut.insert(block);
        } else {
            m_LeftOut.insert(block);
        }
        LayOutBlocks();
    });
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TDashboard::RefreshBlocks);
    m_RefreshTimer.start(RefreshInterval);
}

TDashboard::~TDashboard()
{
    // The list of blocks stands on the screen while it is open.
    if (m_BlockList->parentWidget() != this)
        delete m_BlockList;
}

void TDashboard::RegisterBlock(TDashboardBlock *block, EParamID id)
{
    block->setParent(this);
    if (block->objectName().isEmpty())
        block->setObjectName(QStringLiteral("DashboardBlock%1").arg(int(id)));
    block->installEventFilter(this);
    m_Blocks.append({block, id});
}

void TDashboard::SetBlockVisibility(TDashboardBlock *block, bool visible)
{
    for (const auto &registered : qAsConst(m_Blocks)) {
        if (registered.first == block)
            block->setVisible(visible);
    }
}

QList<EParamID> TDashboard::GetBlockIds() const
{
    QList<EParamID> ids;
    for (const auto &registered : m_Blocks)
        ids.append(registered.second);
    return ids;
}

namespace {
constexpr int DashboardStateVersion = 1;
}

void TDashboard::SaveDashboardStateSnapshot(TSerializer &serializer) const
{
    serializer.WriteVersion(DashboardStateVersion);
    serializer.Write(int(m_Blocks.size()));
    for (const auto &block : m_Blocks)
        serializer.Write(!block.first->isHidden());
}

bool TDashboard::RestoreDashboardStateFromSnapshot(TSerializer &serializer)
{
    int version = 0;
    int count = 0;
    if (!serializer.ReadVersion(version) || version != DashboardStateVersion || !serializer.Read(count)
        || count != m_Blocks.size())
        return false;
    QList<bool> shown;
    for (int index = 0; index < count; ++index) {
        bool visible = false;
        if (!serializer.Read(visible))
            return false;
        shown.append(visible);
    }
    for (int index = 0; index < count; ++index)
        SetBlockVisibility(m_Blocks[index].first, shown[index]);
    return true;
}

void TDashboard::UnRegisterBlock(TDashboardBlock *block)
{
    for (int i = 0; i < m_Blocks.size(); ++i) {
        if (m_Blocks.at(i).first == block) {
            m_Blocks.removeAt(i);
            m_LaidOut.remove(block);
            m_LeftOut.remove(block);
            block->removeEventFilter(this);
            block->setParent(nullptr);
            return;
        }
    }
}

bool TDashboard::SetMainScreenBlock(TDashboardBlock *block, EParamID id, bool registered)
{
    TDashboard *dashboard = MainScreen ? MainScreen->GetDashboard() : nullptr;
    if (!dashboard)
        return false;
    if (registered)
        dashboard->RegisterBlock(block, id);
    else
        dashboard->UnRegisterBlock(block);
    return true;
}

void TDashboard::RefreshBlocks()
{
    for (const QPair<TDashboardBlock *, EParamID> &entry : m_Blocks)
        entry.first->refreshData();
}

bool TDashboard::ReclaimMainScreenBlock(TDashboardBlock *block)
{
    TDashboard *current = MainScreen ? MainScreen->GetDashboard() : nullptr;
    auto *holder = block ? qobject_cast<TDashboard *>(block->parentWidget()) : nullptr;
    if (holder && holder != current)
        holder->UnRegisterBlock(block);
    return holder && holder == current;
}

void TDashboard::LayOutBlocks()
{
    // Each block at its own width, a gap apart; a block that would reach past the strip's
    // end is hidden rather than cut or laid over its neighbour. The room that is left is
    // shared out among the blocks shown, so that a larger panel, or a view without a menu
    // column, has no empty stretch at the strip's end.
    int left = BlockGap;
    const int height = qMin(this->height() - 2 * BlockGap, DASHBOARD_PANEL_STANDARD_HEIGHT - 2 * BlockGap);
    QList<QPair<TDashboardBlock *, int>> shown;
    for (const auto &registered : qAsConst(m_Blocks)) {
        TDashboardBlock *block = registered.first;
        if (m_LeftOut.contains(block)) {
            block->hide();
            continue;
        }
        if (block->isHidden() && block->testAttribute(Qt::WA_WState_ExplicitShowHide) && !m_LaidOut.contains(block))
            continue;
        const int width = qBound(block->GetMinimumWidth(), block->GetMadeWidth(), block->GetMaximumWidth());
        if (left + width > this->width()) {
            block->hide();
            m_LaidOut.insert(block);
            continue;
        }
        shown.append({block, width});
        m_LaidOut.remove(block);
        left += width + BlockGap;
    }
    const int room = qMax(0, this->width() - left);
    left = BlockGap;
    for (int i = 0; i < shown.size(); ++i) {
        TDashboardBlock *block = shown.at(i).first;
        // The last block takes what the even shares leave over.
        const int share = i + 1 < shown.size() ? room / shown.size() : room - (shown.size() - 1) * (room / shown.size());
        const int width = shown.at(i).second + share;
        block->setFixedSize(width, height);
        block->move(left, (this->height() - height) / 2);
        block->show();
        left += width + BlockGap;
    }
}

void TDashboard::OpenCustomizeEditor(TDashboardBlock *block)
{
    TCustomizeEditWidget *editor = block->GetCustomizeEditWidget();
    if (m_OpenEditor && m_OpenEditor != editor)
        m_OpenEditor->Close();
    m_OpenEditor = editor;
    editor->SetMoreButton(tr("Blocks"));
    connect(editor, &TCustomizeEditWidget::MoreRequested, this, &TDashboard::OpenBlockList, Qt::UniqueConnection);
    block->OpenCustomizeEditor();
}

void TDashboard::OpenBlockList()
{
    if (m_OpenEditor && m_OpenEditor != m_BlockList)
        m_OpenEditor->Close();
    m_BlockList->ClearElements();
    for (const auto &registered : qAsConst(m_Blocks)) {
        TDashboardBlock *block = registered.first;
        const QString name = block->GetBlockName().isEmpty() ? block->GetTitle() : block->GetBlockName();
        m_BlockList->AppendElement(name, !m_LeftOut.contains(block));
    }
    m_OpenEditor = m_BlockList;
    m_BlockList->Open(tr("Dashboard Blocks"), -1);
}

TCustomizeEditWidget *TDashboard::GetOpenCustomizeEditor() const
{
    return m_OpenEditor && m_OpenEditor->IsOpen() ? m_OpenEditor.data() : nullptr;
}

bool TDashboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_Editable) {
        auto *release = static_cast<QMouseEvent *>(event);
        auto *block = qobject_cast<TDashboardBlock *>(watched);
        if (block && release->button() == Qt::LeftButton && block->rect().contains(release->pos())) {
            for (const auto &registered : qAsConst(m_Blocks)) {
                if (registered.first == block) {
                    OpenCustomizeEditor(block);
                    break;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDashboard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), StripColour);
}
