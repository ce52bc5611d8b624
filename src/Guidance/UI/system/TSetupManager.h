#ifndef TSETUPMANAGER_H
#define TSETUPMANAGER_H

#include "TWindow.h"

class TAppFeatures;
class TAppUserLevels;

// The one setup window: the parent of every setup page and the menus that lead to them.
class TSetupManager : public TWindow
{
    Q_OBJECT

public:
    // What the setup manager is asking the current setup screen about.
    enum EPendingAction
    {
        NoAction = 0,
        LeaveAction = 1,
        StayAction = 2,
        ExitAction = 3,
        PowerDownAction = 4,
    };

    TSetupManager(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features);

    // Run once every screen exists: the two profile choosers learn their kind.
    virtual void FinishScreenSetup();
    // Whether the operator may open the setup now: not while the master switch is on
    // where parameter 12673 keeps the setup closed during application.
    virtual bool IsSetupAvailable() const;
    // The console is about to power down: true when nothing in the setup holds it back.
    bool CanPowerDown();
    int GetPendingAction() const { return m_PendingAction; }

public slots:
    void UpdateMenus();
    void OnShowScreen(int id);
    void OnSetupTaskWindow(int id);
    void OnAlarmSetupScreen(int id);

private:
    TAppFeatures *m_Features;
    int m_PendingAction = NoAction;
};

#endif
