#ifndef TJOBSFULLVIEW_H
#define TJOBSFULLVIEW_H

#include "Task.h"
#include "TFullWindow.h"

#include <QList>
#include <QString>

class QEvent;
class QLabel;
class QResizeEvent;
class QVBoxLayout;
class TExpandingCollapsingBlock;
class TInfoBlock;
class TScrollArea;

// The selected task of the task controller over the whole screen: its information, the
// job's statistics, the totals of each of its devices and its comments, one block under
// the other. The information and statistics follow every second; the totals and
// comments are read when the view is shown.
class TJobsFullView : public TFullWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 7;

    explicit TJobsFullView(QWidget *parent);

    void Setup() override;
    void ShowWindow(bool modal) override;
    void HideWindow() override;
    void Refresh() override;

    void ShowTask(const TC::Task_data::Elements::Client::Task &task);
    void RefreshTaskInformation();
    void RefreshJobStatistics();

    TInfoBlock *GetTaskInformation() const { return m_TaskInformation; }
    TInfoBlock *GetJobStatistics() const { return m_JobStatistics; }
    TExpandingCollapsingBlock *GetCommentsBlock() const { return m_CommentsBlock; }
    // The comments' lines; null before the first task.
    TInfoBlock *GetComments() const { return m_Comments; }
    const QList<TExpandingCollapsingBlock *> &GetDeviceBlocks() const { return m_DeviceBlocks; }
    // The totals' lines of device block index; null when it has none.
    TInfoBlock *GetDeviceTotals(int index) const;
    TScrollArea *GetScrollArea() const { return m_ScrollArea; }
    QLabel *GetBottomShadow() const { return m_BottomShadow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void OnRefreshTimeout();

private:
    TExpandingCollapsingBlock *NewBlock(const QString &title, const QString &description);
    void InsertBlock(QWidget *block);
    // Replaces the info block inside the block by a new, empty one.
    TInfoBlock *FreshInfoBlock(TExpandingCollapsingBlock *block, TInfoBlock *old);
    int ScrollBarWidth() const;

    TC::Task_data::Elements::Client::Task m_Task;
    QWidget *m_Content = nullptr;
    QVBoxLayout *m_ContentLayout = nullptr;
    TScrollArea *m_ScrollArea = nullptr;
    TInfoBlock *m_TaskInformation = nullptr;
    TInfoBlock *m_JobStatistics = nullptr;
    TExpandingCollapsingBlock *m_CommentsBlock = nullptr;
    TInfoBlock *m_Comments = nullptr;
    QList<TExpandingCollapsingBlock *> m_DeviceBlocks;
    QList<TInfoBlock *> m_DeviceTotals;
    QLabel *m_BottomShadow = nullptr;
    const QString m_Placeholder;
    int m_CustomerEntry = -1;
    int m_FarmEntry = -1;
    int m_PartfieldEntry = -1;
    int m_WorkerEntry = -1;
    int m_BoundaryAreaEntry = -1;
    int m_AreaRemainingEntry = -1;
    int m_AreaWorkedEntry = -1;
    int m_TimeToFinishEntry = -1;

    static int ms_ScrollBarWidth;
};

#endif
