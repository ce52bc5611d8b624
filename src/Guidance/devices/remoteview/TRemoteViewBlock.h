#ifndef TREMOTEVIEWBLOCK_H
#define TREMOTEVIEWBLOCK_H

#include "TDashboardBlock.h"

#include <QVector>

class TRemoteViewManager;

// The dashboard block of one remote-view application: its background and frame, and the
// application's dashboard data items, which the operator picks in the dashboard's
// customise editor and which the block reports to the remote view manager.
class TRemoteViewBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    // The number no remote view has.
    static constexpr int NoNumber = 0xFFFFFF;

    TRemoteViewBlock();
    ~TRemoteViewBlock() override;

    // Attaches the block to the client thread.
    virtual void ConnectClient() = 0;
    // The remote view (0 or 1) the block shows; set once, straight after construction.
    virtual void SetNumber(int number);
    virtual int GetNumber() const { return m_Number; }

public slots:
    // The operator has closed the customise editor: the items whose choice changed are
    // reported.
    void OnDoneEditing();
    void OnDashBoardDataAdded(int number, const QString &data);
    void OnDashBoardDataMaxChange(int number, int max);
    void OnDashBoardTitleChange(int number, const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;
    static TRemoteViewManager *Manager();

private:
    int m_Number = NoNumber;
    // What the block last knew the manager to hold for each item.
    QVector<bool> m_Selections;
};

#endif
