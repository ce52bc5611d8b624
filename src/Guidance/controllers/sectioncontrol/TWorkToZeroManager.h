#ifndef TWORKTOZEROMANAGER_H
#define TWORKTOZEROMANAGER_H

#include <QObject>
#include <QPointer>

class TMessageDialog;
class TDashboardBlock;

// The GUI-thread front of work to zero: passes the job, boundary and central
// controllers' requests to switch it on or off to the controller, tells the operator
// when such a request switched it off, and keeps its dashboard block.
class TWorkToZeroManager : public QObject
{
    Q_OBJECT

public:
    // The process-wide manager, created on first use in the GUI thread.
    static TWorkToZeroManager *Instance();

    // Whether the work-to-zero block belongs on the dashboard. Taken only while the main
    // screen has a dashboard to put it on, so a later call with the same value registers it.
    void SetBlockRegistered(bool registered);
    bool IsBlockRegistered() const { return m_blockRegistered; }

    TDashboardBlock *GetBlock() const;
    // The notice's dialog, a child of the main screen: made afresh when recreated screens
    // took the last one with them.
    TMessageDialog *GetMessageDialog();

signals:
    void SetActive(bool active);

public slots:
    // A request that matches the controller's state is dropped.
    void OnSetActive(bool isActive);

private:
    TWorkToZeroManager();

    // Belongs to the main screen.
    QPointer<TMessageDialog> m_messageDialog;
    bool m_blockRegistered = false;
    // Belongs to the dashboard while registered; lives as long as the process otherwise.
    QPointer<TDashboardBlock> m_block;
};

#endif
