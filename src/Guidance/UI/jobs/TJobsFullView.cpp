#include "TJobsFullView.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TExpandingCollapsingBlock.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TInfoBlock.h"
#include "TJobs.h"
#include "TScreen.h"
#include "TScrollArea.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace TaskElements = TC::Task_data::Elements::Client;

namespace {

constexpr int RefreshInterval = 1000;
constexpr int Margin = 10;
constexpr int ShadowHeight = 13;
constexpr int JobsFullViewSmallScreenHeight = 272;
// Left and vertically centred.
constexpr int TitleAlignment = 129;

} // namespace

int TJobsFullView::ms_ScrollBarWidth = 0;

TJobsFullView::TJobsFullView(QWidget *parent)
    : TFullWindow(parent)
    , m_Placeholder(QStringLiteral("---"))
{
    UseTimer(RefreshInterval);
}

void TJobsFullView::Setup()
{
    TFullWindow::Setup();
    connect(GetTimer(), &QTimer::timeout, this, &TJobsFullView::OnRefreshTimeout);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, FULL_WINDOW_TITLEBAR_HEIGHT, Margin, Margin);
    m_ScrollArea = new TScrollArea(this, true, false);
    m_ScrollArea->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_ScrollArea, 0);

    m_Content = new QWidget(GetContentArea());
    m_Content->installEventFilter(this);
    m_ScrollArea->setWidget(m_Content);
    m_ScrollArea->setWidgetResizable(true);
    m_Content->setAutoFillBackground(false);
    m_ContentLayout = new QVBoxLayout(m_Content);
    m_ContentLayout->setContentsMargins(0, 0, 0, 0);
    m_ContentLayout->setSpacing(0);
    m_ContentLayout->addStretch(0);

    // The content fades out above the window's bottom edge.
    QPixmap shadow(1, ShadowHeight);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        QLinearGradient gradient(QPointF(0, 0), QPointF(0, ShadowHeight - 1));
        gradient.setColorAt(0.0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 255));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRect(shadow.rect());
    }
    m_BottomShadow = new QLabel(this);
    m_BottomShadow->setAutoFillBackground(false);
    m_BottomShadow->setFixedSize(FULL_WINDOW_WIDTH, ShadowHeight);
    m_BottomShadow->move(1, height() - ShadowHeight);
    m_BottomShadow->setScaledContents(true);
    m_BottomShadow->setPixmap(shadow);
    m_BottomShadow->raise();
}

void TJobsFullView::ShowWindow(bool modal)
{
    TFullWindow::ShowWindow(modal);
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    ShowTask(iso ? iso->GetSelectedTask() : TaskElements::Task());
    Refresh();
}

void TJobsFullView::HideWindow()
{
    TFullWindow::HideWindow();
}

void TJobsFullView::OnRefreshTimeout()
{
    Refresh();
}

void TJobsFullView::Refresh()
{
    SetupIfRequired();
    RefreshTaskInformation();
    RefreshJobStatistics();
}

TExpandingCollapsingBlock *TJobsFullView::NewBlock(const QString &title, const QString &description)
{
    auto *block = new TExpandingCollapsingBlock(this, 0);
    block->SetTitle(title, QString());
    block->SetDescription(description);
    return block;
}

void TJobsFullView::InsertBlock(QWidget *block)
{
    // Above the closing stretch.
    m_ContentLayout->insertWidget(m_ContentLayout->count() - 1, block, 0, Qt::AlignTop);
}

TInfoBlock *TJobsFullView::FreshInfoBlock(TExpandingCollapsingBlock *block, TInfoBlock *old)
{
    if (old) {
        old->hide();
        old->deleteLater();
    }
    auto *info = new TInfoBlock(block);
    block->AddWidget(info);
    return info;
}

TInfoBlock *TJobsFullView::GetDeviceTotals(int index) const
{
    return m_DeviceTotals.value(index, nullptr);
}

void TJobsFullView::ShowTask(const TaskElements::Task &task)
{
    SetupIfRequired();
    m_Task = task;
    SetTitle(TTaskDataHelper::GetDisplayName(task), TitleAlignment);

    if (!m_TaskInformation) {
        m_TaskInformation = new TInfoBlock(this);
        m_CustomerEntry = m_TaskInformation->AddEntry(tr("Customer"), QString(), QString(), nullptr);
        m_FarmEntry = m_TaskInformation->AddEntry(tr("Farm"), QString(), QString(), nullptr);
        m_PartfieldEntry = m_TaskInformation->AddEntry(tr("Partfield"), QString(), QString(), nullptr);
        m_WorkerEntry = m_TaskInformation->AddEntry(tr("Worker"), QString(), QString(), nullptr);
        TExpandingCollapsingBlock *block = NewBlock(tr("Task Information"), tr("Task Information"));
        block->AddWidget(m_TaskInformation);
        InsertBlock(block);
    }
    if (!m_JobStatistics) {
        m_JobStatistics = new TInfoBlock(this);
        m_BoundaryAreaEntry = m_JobStatistics->AddEntry(tr("Boundary area"), QString(), QString(), nullptr);
        m_AreaRemainingEntry = m_JobStatistics->AddEntry(tr("Area remaining"), QString(), QString(), nullptr);
        m_AreaWorkedEntry = m_JobStatistics->AddEntry(tr("Area Worked"), QString(), QString(), nullptr);
        m_TimeToFinishEntry = m_JobStatistics->AddEntry(tr("Time to finish"), QString(), QString(), nullptr);
        TExpandingCollapsingBlock *block = NewBlock(tr("Job Statistics"), tr("Job Statistics"));
        block->AddWidget(m_JobStatistics);
        InsertBlock(block);
    }

    const TTaskDataHelper::TDeviceTotalsMap devices = TTaskDataHelper::GetDeviceTotals(task, {});
    int index = 0;
    for (auto device = devices.constBegin(); device != devices.constEnd(); ++device, ++index) {
        if (m_DeviceBlocks.size() < index + 1) {
            TExpandingCollapsingBlock *block = NewBlock(QString(), QString());
            InsertBlock(block);
            m_DeviceBlocks.append(block);
            m_DeviceTotals.append(nullptr);
        }
        TExpandingCollapsingBlock *block = m_DeviceBlocks[index];
        block->SetTitle(tr("Totals - %1").arg(device.key().Name), QString());
        block->SetDescription(tr("Device Totals"));
        block->show();
        TInfoBlock *totals = FreshInfoBlock(block, m_DeviceTotals[index]);
        m_DeviceTotals[index] = totals;
        const auto &elements = device.value();
        for (const auto &element : elements.uniqueKeys()) {
            QList<TTaskDataHelper::SDeviceTotal> values = elements.values(element);
            TTaskDataHelper::SortDeviceTotals(values);
            for (const TTaskDataHelper::SDeviceTotal &value : qAsConst(values))
                totals->AddEntry(value.Title, TJobs::DeviceTotalText(value), QString(), nullptr);
        }
    }
    // A block beyond this task's devices would show the totals of an earlier task under
    // this one's title: it waits hidden until a task with as many devices comes.
    for (int surplus = index; surplus < m_DeviceBlocks.size(); ++surplus)
        m_DeviceBlocks[surplus]->hide();

    if (!m_CommentsBlock) {
        m_CommentsBlock = NewBlock(tr("Comments"), tr("Comments"));
        InsertBlock(m_CommentsBlock);
    }
    m_Comments = FreshInfoBlock(m_CommentsBlock, m_Comments);
    const int count = task.num_comment_allocations();
    for (int i = 0; i < count; ++i) {
        const TaskElements::Comment_allocation allocation = task.get_comment_allocations(i);
        QString time;
        if (allocation.num_allocation_stamps() > 0)
            time = allocation.get_allocation_stamps(0).start().get().toString(Qt::TextDate);
        QString comment;
        const TaskElements::Coded_comment coded(allocation.coded_comment_id().target());
        if (coded.valid()) {
            comment = coded.designator().get();
            const TaskElements::Coded_comment_list_value listValue(allocation.coded_comment_list_value_id().target());
            if (listValue.valid() && !listValue.designator().get().isEmpty())
                comment += QStringLiteral(": ") + listValue.designator().get();
        } else {
            comment = allocation.free_comment_text().get();
        }
        if (!comment.isEmpty())
            m_Comments->AddEntry(time, comment, QString(), nullptr);
    }
    m_CommentsBlock->setVisible(count > 0);
}

void TJobsFullView::RefreshTaskInformation()
{
    if (!m_TaskInformation)
        return;
    QString customer = m_Placeholder;
    QString farm = m_Placeholder;
    QString partfield = m_Placeholder;
    QString worker = m_Placeholder;
    if (m_Task.valid()) {
        STaskNames names {QStringLiteral("NoClient"), m_Placeholder, QStringLiteral("NoFarm"),  m_Placeholder,
                          QStringLiteral("NoField"),  m_Placeholder, QStringLiteral("NoJob"),   m_Placeholder};
        TTaskDataHelper::GetTaskClientFarmFieldNames(m_Task, names);
        customer = names.ClientName;
        farm = names.FarmName;
        partfield = names.FieldName;
        const TaskElements::Worker person(m_Task.worker().target());
        if (person.valid()) {
            worker = person.designator().get();
            const QString firstName = person.first_name().get();
            if (!firstName.isEmpty())
                worker += QStringLiteral(", ") + firstName;
        }
    }
    m_TaskInformation->ChangeEntry(m_CustomerEntry, customer, QString());
    m_TaskInformation->ChangeEntry(m_FarmEntry, farm, QString());
    m_TaskInformation->ChangeEntry(m_PartfieldEntry, partfield, QString());
    m_TaskInformation->ChangeEntry(m_WorkerEntry, worker, QString());
}

void TJobsFullView::RefreshJobStatistics()
{
    if (!m_JobStatistics)
        return;
    QString boundary = m_Placeholder;
    QString remaining = m_Placeholder;
    QString worked = m_Placeholder;
    QString toFinish = m_Placeholder;
    if (!ConsoleParam(ActiveJobParam).toString().isEmpty() && TGPSInfoProxy().IsReferenceDataReceived()) {
        QStringList statistics;
        QStringList fuel;
        TJobs::FormatFigures(TJobs::ReadJobFigures(ConsoleParam(CoverageBoomParam).toInt()), true, false, statistics, fuel);
        worked = statistics.value(TJobs::WorkedAreaStatistic);
        boundary = statistics.value(TJobs::BoundaryAreaStatistic);
        remaining = statistics.value(TJobs::RemainingAreaStatistic);
        toFinish = statistics.value(TJobs::TimeToFinishStatistic);
    }
    m_JobStatistics->ChangeEntry(m_BoundaryAreaEntry, boundary, QString());
    m_JobStatistics->ChangeEntry(m_AreaRemainingEntry, remaining, QString());
    m_JobStatistics->ChangeEntry(m_AreaWorkedEntry, worked, QString());
    m_JobStatistics->ChangeEntry(m_TimeToFinishEntry, toFinish, QString());
}

int TJobsFullView::ScrollBarWidth() const
{
    const QScrollBar *bar = m_ScrollArea ? m_ScrollArea->verticalScrollBar() : nullptr;
    return bar && bar->isVisible() ? bar->width() : 0;
}

void TJobsFullView::resizeEvent(QResizeEvent *event)
{
    TFullWindow::resizeEvent(event);
    if (!m_ScrollArea)
        return;
    m_Content->setFixedWidth(width() - 2 * Margin - ScrollBarWidth());
    m_ScrollArea->setFixedWidth(width() - 2 * Margin);
    if (SCREEN_HEIGHT > JobsFullViewSmallScreenHeight)
        m_ScrollArea->setFixedHeight(std::max(0, height() - FULL_WINDOW_TITLEBAR_HEIGHT - Margin));
    if (m_BottomShadow)
        m_BottomShadow->move(1, height() - ShadowHeight);
}

bool TJobsFullView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_Content || (type != QEvent::Paint && type != QEvent::Resize && type != QEvent::Move))
        return TFullWindow::eventFilter(watched, event);
    if (type == QEvent::Paint)
        ms_ScrollBarWidth = ScrollBarWidth();
    else if (type == QEvent::Resize && m_BottomShadow)
        m_BottomShadow->setFixedWidth(width());
    const int blockWidth = width() - 2 * Margin - ms_ScrollBarWidth;
    for (TExpandingCollapsingBlock *block : qAsConst(m_DeviceBlocks)) {
        if (block->width() != blockWidth)
            block->setFixedWidth(blockWidth);
    }
    if (m_Content->width() != blockWidth)
        m_Content->setFixedWidth(blockWidth);
    updateGeometry();
    // Passed on: the content's layout must see its resizes too.
    return false;
}
