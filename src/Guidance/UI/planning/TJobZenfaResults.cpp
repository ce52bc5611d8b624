/*
 * Presents the computed plan in four collapsible sections and runs the export of the report. The
 * constructor creates the result blocks and the connections, and Setup later wraps each block in
 * its section. An export goes from the control button through OnPrintReport to the controller,
 * whose completion signal comes back to OnZenfaJobExportComplete. That closes the progress notice
 * and then either shows the completion dialog or emits JobExportFailed.
 */
#include "TJobZenfaResults.h"

#include "ConsoleNumbers.h"
#include "JobFieldOrTaskDataOperationWindow.h"
#include "ScreenGlobals.h"
#include "TExpandingCollapsingBlock.h"
#include "TJobExportFailedMessage.h"
#include "TJobZenfa.h"
#include "TProductRefillBlock.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TScrollArea.h"
#include "TSharedPixmapManager.h"
#include "TVerdaController.h"
#include "TZenfaResultBlocks.h"

#include <QEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int ExportButton = 0;

} // namespace

// Both dialogs are members that are given this window. C++ destroys members before the QWidget
// base deletes its remaining children, so neither is deleted twice.
TJobZenfaResults::TJobZenfaResults(QWidget *parent)
    : TTaskWindow(parent),
      m_ProgressDialog(this, tr("Exporting Zenfa Report"), tr("Export In Progress.\nPlease Wait..."),
                       TMessageDialog::NoticeDialog, false, QPixmap()),
      m_CompletionDialog(this, tr("Export Complete"), tr("Zenfa report has been exported successfully"),
                         TMessageDialog::OkDialog, false, QPixmap())
{
    SetTitle(tr("Zenfa Planning Results"));
    TPushButton *exportButton = AddControlButton(ExportButton, QStringLiteral("USBExportZenfaReport"),
                                                 tr("Export ZENFA Report to PDF", "ToolTip"));
    exportButton->SetPictureStandIn(tr("Export"), QColor(225, 228, 232), QColor(40, 40, 40));
    connect(GetControlButton(ExportButton), &TPushButton::clicked, this, &TJobZenfaResults::OnPrintReport);
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::ZenfaJobExportComplete, this,
                &TJobZenfaResults::OnZenfaJobExportComplete);
    // The screen is looked up once, here, so it must exist before this window is constructed for
    // the connection to be made.
    if (auto *failed = qobject_cast<TJobExportFailedMessage *>(TScreenNavigator::GetScreen(ExportFailedScreen)))
        connect(this, &TJobZenfaResults::JobExportFailed, failed, &TJobExportFailedMessage::OnJobExportFailedError);

    // Created here and not in Setup, so the getters return them as soon as the window exists. They
    // have no parent until Setup puts them into their sections.
    m_PurchaseBlock = new TProductPurchaseBlock;
    m_RefillBlock = new TProductRefillBlock;
    m_LastFillBlock = new TLastFillBlock;
    m_PlanningBlock = new TZenfaPlanningBlock;
    connect(m_RefillBlock, &TProductRefillBlock::CustomRateButtonClicked, this, &TJobZenfaResults::OnScrollToTop);
}

// Runs before the base destructor deletes the child widgets, so the blocks are still alive here.
// If Setup never ran they have no parent, and these deletes are the only ones they get.
TJobZenfaResults::~TJobZenfaResults()
{
    // The sections hold the blocks once the window is set up; a block deleted here
    // leaves its section.
    delete m_PurchaseBlock;
    m_PurchaseBlock = nullptr;
    delete m_RefillBlock;
    m_RefillBlock = nullptr;
    delete m_LastFillBlock;
    m_LastFillBlock = nullptr;
    delete m_PlanningBlock;
    m_PlanningBlock = nullptr;
}

void TJobZenfaResults::Setup()
{
    setFixedHeight(MAX_TASK_WINDOW_HEIGHT);
    // The narrower screen gets the wider window.
    SetPresetSize(SCREEN_WIDTH > 800 ? MAX_TASK_WINDOW_WIDTH : MAX_TASK_WINDOW_WIDTH + MINI_WINDOW_CONTENT_WIDTH);
    TTaskWindow::Setup();
    UseScrollingContent();

    // The order of this table is the order of the sections on screen.
    const struct
    {
        QString title;
        QString description;
        QWidget *block;
    } sections[] = {
        {tr("Purchase Quantities"), tr("Purchase Quantity"), m_PurchaseBlock},
        {tr("Refill Quantities"), tr("Refill Quantity"), m_RefillBlock},
        {tr("Last Filling"), tr("Last Filling"), m_LastFillBlock},
        {tr("Planning Block"), tr("Planning Block"), m_PlanningBlock},
    };
    for (const auto &section : sections) {
        auto *block = new TExpandingCollapsingBlock(this, 0);
        block->SetTitle(section.title, QString());
        block->SetDescription(section.description);
        block->AddWidget(section.block);
        connect(block, &TExpandingCollapsingBlock::AboutToExpand, this, &TJobZenfaResults::OnToggleUpdates);
        connect(block, &TExpandingCollapsingBlock::AboutToCollapse, this, &TJobZenfaResults::OnToggleUpdates);
        connect(block, &TExpandingCollapsingBlock::enableUpdates, this, &TJobZenfaResults::OnEnableUpdates);
        AddWidgetToLayout(block);
    }
    // Closed sections stay together at the top.
    if (auto *content = qobject_cast<QVBoxLayout *>(GetContentWidget()->layout()))
        content->addStretch(1);

    // The dialogs are set up once here; the export slots only show and close them.
    m_ProgressDialog.Setup();
    m_CompletionDialog.Setup();

    // Only the look of the cancel button changes. Its action stays the base's, and the planning
    // record is left open behind this window.
    QPushButton *back = GetCancelButton();
    back->setText(QString());
    back->setIcon(QIcon(TSharedPixmapManager::GetNamedPixmapOrStandIn(QStringLiteral("icon-back-larger"),
                                                                       QStringLiteral("\u25C0"), 24)));
    back->setToolTip(tr("Return to data input view", "ToolTip"));
}

void TJobZenfaResults::MakeSystemConnections()
{
    TTaskWindow::MakeSystemConnections();
    if (VerdaControllerPtr)
        ConnectJobFieldOrTaskDataOperationWindow(this, VerdaControllerPtr);
}

void TJobZenfaResults::ShowWindow(bool modal)
{
    TTaskWindow::ShowWindow(modal);
    OnEnableUpdates();
}

void TJobZenfaResults::OnPrintReport()
{
    // Posted first: the modal notice below must not hold the request back.
    if (VerdaControllerPtr)
        VerdaControllerPtr->RequestZenfaJobExport();
    // The notice stays this window's sign of a running export until OnZenfaJobExportComplete
    // closes it.
    m_ProgressDialog.ShowWindow(true);
}

// The progress notice is closed first, so it does not stay open under the next message. Code 12
// shows the completion dialog; any other code, 0 included, is passed on as the error, so 3 emits
// JobExportFailed(3).
void TJobZenfaResults::OnZenfaJobExportComplete(int success)
{
    m_ProgressDialog.OnCancel();
    if (success == ExportSucceeded)
        m_CompletionDialog.ShowWindow(true);
    else
        emit JobExportFailed(success);
}

// The planning record does not hide itself when it opens the results, so accepting them has to
// close both windows. If the record's screen is not found, only this one closes.
void TJobZenfaResults::OnOk()
{
    TTaskWindow::OnOk();
    if (TWindow *record = TScreenNavigator::GetScreen(TJobZenfa::ScreenId))
        record->HideWindow();
}

// Runs when the refill block's custom rate button is clicked. The point it delivers is not used:
// the view goes to the top wherever the click was.
void TJobZenfaResults::OnScrollToTop(QPoint)
{
    if (QScrollBar *bar = GetContentScrollBar())
        bar->setValue(0);
}

void TJobZenfaResults::OnToggleUpdates() {}

void TJobZenfaResults::OnEnableUpdates() {}

// Events other than a resize go to the base. A resize calls ToggleUpdates(false) on every section
// and ends here: returning true keeps it from the watched object, and the base's filter does not
// see it.
bool TJobZenfaResults::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Resize)
        return TTaskWindow::eventFilter(watched, event);
    QLayout *content = GetContentWidget()->layout();
    // Starts at 0, since no terms label comes before the sections here. The stretch at the end has
    // no widget and fails the cast.
    for (int index = 0; content && index < content->count(); ++index) {
        if (auto *block = qobject_cast<TExpandingCollapsingBlock *>(content->itemAt(index)->widget()))
            block->ToggleUpdates(false);
    }
    OnEnableUpdates();
    return true;
}

// As with the other three getters, the pointer is valid from construction until the window is
// destroyed. The window keeps ownership, so callers must not delete the block.
QWidget *TJobZenfaResults::GetPurchaseBlock() const
{
    return m_PurchaseBlock;
}

QWidget *TJobZenfaResults::GetRefillBlock() const
{
    return m_RefillBlock;
}

QWidget *TJobZenfaResults::GetLastFillBlock() const
{
    return m_LastFillBlock;
}

QWidget *TJobZenfaResults::GetPlanningBlock() const
{
    return m_PlanningBlock;
}
