#ifndef TJOBINFOEDIT_H
#define TJOBINFOEDIT_H

#include "TTaskWindow.h"

#include <QList>

class QVBoxLayout;
class TExpandingCollapsingBlock;
class TScrollArea;
class TSummary;

// The current job's record: weather, crop and products, each page in a block that opens
// and closes, one under the other in a scrolling column. Showing the window reads every
// page from the job information; OK writes every page back, Cancel leaves it as it was.
// The window grows with its open blocks up to the screen's limit and scrolls beyond it.
class TJobInfoEdit : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int MinimumHeight = 360;

    explicit TJobInfoEdit(QWidget *parent);
    ~TJobInfoEdit() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void Setup() override;
    void MakeSystemConnections() override;
    void ShowWindow(bool modal) override;

    // Weather, crop and product, in this order.
    const QList<TSummary *> &GetPages() const { return m_Pages; }
    const QList<TExpandingCollapsingBlock *> &GetBlocks() const { return m_Blocks; }
    TScrollArea *GetScrollArea() const { return m_ScrollArea; }
    // The scrolled column that holds the blocks.
    QWidget *GetRecordColumn() const { return m_Content; }
    bool AreUpdatesEnabled() const { return m_UpdatesEnabled; }
    // The tallest the window grows.
    static int HeightLimit();

public slots:
    void OnOk() override;
    void ShowWindow() { ShowWindow(false); }
    void OnEnableUpdates();
    void OnToggleUpdates();

private:
    TScrollArea *m_ScrollArea;
    QWidget *m_Content;
    QVBoxLayout *m_ContentLayout;
    QList<TSummary *> m_Pages;
    QList<TExpandingCollapsingBlock *> m_Blocks;
    bool m_UpdatesEnabled = true;
};

#endif
