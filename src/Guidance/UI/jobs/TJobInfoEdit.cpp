/*
 * Shows the weather, crop and product pages as collapsible blocks in one scrolled column and sizes
 * the window to fit them. ShowWindow has the pages restore their values and OnOk has them store.
 * When a block is about to open or close, painting is toggled; the resize of the content then
 * reaches eventFilter, which sets the new window height and turns painting on again.
 * OnEnableUpdates is the common way back to the normal state and brings m_UpdatesEnabled in line
 * with it.
 */
#include "TJobInfoEdit.h"

#include "ScreenGlobals.h"
#include "TExpandingCollapsingBlock.h"
#include "TJobCropSummary.h"
#include "TJobProductSummary.h"
#include "TJobWeatherSummary.h"
#include "TScrollArea.h"
#include "TVerdaController.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room the window keeps around its scrolled column: its title and the standard buttons.
constexpr int ChromeHeight = 124;
// What the screen keeps free above and below the tallest window.
constexpr int ScreenAllowance = 146;

// eventFilter lets these through at all times, so a click or drag on the column is not swallowed
// while painting is off.
bool IsMouseEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

} // namespace

TJobInfoEdit::TJobInfoEdit(QWidget *parent)
    : TTaskWindow(parent)
{
    SetTitle(tr("Record Job Info"));
    SetTitleIcon(QStringLiteral("JobRecordDetails"));
    QWidget *client = GetContentWidget();
    auto *layout = qobject_cast<QVBoxLayout *>(client->layout());
    layout->setContentsMargins(5, 4, 5, TASK_WINDOW_CONTROLS_HEIGHT);

    m_ScrollArea = new TScrollArea(this, true, false);
    m_ScrollArea->setWidgetResizable(true);
    m_ScrollArea->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_ScrollArea, 0);

    m_Content = new QWidget(client);
    m_Content->installEventFilter(this);
    // The fixed vertical policy keeps the resizable scroll area from stretching a short column to
    // the viewport, so the height read in eventFilter is what the blocks need.
    m_Content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ScrollArea->setWidget(m_Content);
    m_Content->setAutoFillBackground(false);
    m_ContentLayout = new QVBoxLayout(m_Content);
    m_ContentLayout->setContentsMargins(0, 0, 0, 0);
    m_ContentLayout->setSpacing(0);

    m_Pages.append(new TJobWeatherSummary);
    m_Pages.append(new TJobCropSummary);
    m_Pages.append(new TJobProductSummary);
}

TJobInfoEdit::~TJobInfoEdit()
{
    // The pages' blocks are children of the window and go with it.
    for (TSummary *page : m_Pages) {
        if (QWidget *block = page->GetWidgetBlock())
            block->setParent(nullptr);
    }
    // The pages were made without a parent, so the window has to delete them.
    qDeleteAll(m_Pages);
}

// Setup's maximum and the clamp in eventFilter both use this value. A screen height of 600 would
// give 600 - 146 = 454.
int TJobInfoEdit::HeightLimit()
{
    return SCREEN_HEIGHT - ScreenAllowance;
}

void TJobInfoEdit::Setup()
{
    setMaximumHeight(HeightLimit());
    TTaskWindow::Setup();
    for (TSummary *page : m_Pages) {
        page->CreateWidgetBlock();
        auto *block = new TExpandingCollapsingBlock(this, 0);
        block->SetTitle(page->Name(), page->UntranslatedName());
        block->SetDescription(page->Description());
        block->AddWidget(page->GetWidgetBlock());
        block->SetEnglishName(page->UntranslatedName());
        m_ContentLayout->addWidget(block, 0, Qt::AlignTop);
        connect(block, &TExpandingCollapsingBlock::AboutToExpand, this, &TJobInfoEdit::OnToggleUpdates);
        connect(block, &TExpandingCollapsingBlock::AboutToCollapse, this, &TJobInfoEdit::OnToggleUpdates);
        connect(block, &TExpandingCollapsingBlock::enableUpdates, this, &TJobInfoEdit::OnEnableUpdates);
        m_Blocks.append(block);
    }
}

void TJobInfoEdit::MakeSystemConnections()
{
    if (!VerdaControllerPtr)
        return;
    connect(this, &TWindow::WindowShown, VerdaControllerPtr, &TVerdaController::OnJobFieldOrTaskDataOperationStarted);
    connect(this, &TWindow::WindowHidden, VerdaControllerPtr,
            &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
}

void TJobInfoEdit::ShowWindow(bool modal)
{
    SetupIfRequired();
    for (TSummary *page : m_Pages)
        page->Restore();
    TTaskWindow::ShowWindow(modal);
    // Painting may still be off from an earlier toggle, and the window must open with it on.
    OnEnableUpdates();
}

void TJobInfoEdit::OnOk()
{
    // Stored before the base class handles OK, so whatever follows from that finds the new values.
    for (TSummary *page : m_Pages)
        page->Store();
    TTaskWindow::OnOk();
}

// This flips the state instead of clearing it: painting that is on goes off, and a second call
// before OnEnableUpdates turns it on again.
void TJobInfoEdit::OnToggleUpdates()
{
    QWidget *viewport = m_ScrollArea->viewport();
    m_UpdatesEnabled = !viewport->updatesEnabled();
    viewport->setUpdatesEnabled(m_UpdatesEnabled);
}

void TJobInfoEdit::OnEnableUpdates()
{
    for (TExpandingCollapsingBlock *block : m_Blocks)
        block->ToggleUpdates(true);
    m_ScrollArea->verticalScrollBar()->setUpdatesEnabled(true);
    m_ScrollArea->viewport()->setUpdatesEnabled(true);
    m_ContentLayout->setEnabled(true);
    m_UpdatesEnabled = true;
}

bool TJobInfoEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_Content || IsMouseEvent(event))
        return false;
    // While painting is off, any event except a mouse event starts the sizing, not just a resize.
    if (event->type() != QEvent::Resize && m_UpdatesEnabled)
        return false;
    m_ScrollArea->viewport()->setUpdatesEnabled(false);
    m_ScrollArea->verticalScrollBar()->setUpdatesEnabled(false);
    for (TExpandingCollapsingBlock *block : m_Blocks)
        block->ToggleUpdates(false);

    // With a limit of 454, a need of 500 gives 454 and a scroll bar, and a need of 300 gives 300
    // without one. MinimumHeight is applied last, so it wins over both.
    const int needed = m_Content->height() + TASK_WINDOW_FRAME_BORDER_WIDTH + TASK_WINDOW_FRAME_Y_OFFSET + ChromeHeight;
    const int limit = HeightLimit();
    const int height = std::max(std::min(needed, limit), MinimumHeight);
    // The layout is held still while the window changes height; OnEnableUpdates enables it again.
    m_ContentLayout->setEnabled(false);
    if (this->height() != height) {
        setFixedHeight(height);
        m_ContentLayout->invalidate();
        // The bar follows the window's height only when that changes, so opening a block
        // of a window already at its limit leaves the bar as it is.
        QScrollBar *bar = m_ScrollArea->verticalScrollBar();
        if (needed > limit) {
            m_ScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (bar->isHidden())
                bar->show();
        } else {
            m_ScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (bar->isVisible())
                bar->hide();
        }
    }
    // Needed even when the height stayed the same, because painting and the layout were switched
    // off above. Returning true then keeps the event from m_Content itself.
    OnEnableUpdates();
    return true;
}
