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
    // The setup menus that lead the operator to the pages are not built yet: without
    // them the setup window has nothing to show.
    bool IsOffered() const override { return false; }
    // The console is about to power down: true when nothing in the setup holds it back.
    bool CanPowerDown();
    int GetPendingAction() const { return m_PendingAction; }

public slots:
    void UpdateMenus();
    void OnShowScreen(int id);
    void OnSetupTaskWindow(int id);
    void OnAlarmSetupScreen(int id);

    // A setup page's title: the title, then with flag bit 0 " - " and the active
    // implement's name, then " - " and the category text when there is one. Plain texts
    // of their arguments and the live names; callers translate the title and the label.
    static QString GetScreenTitle(const QString &title, int categoryIndex = 0, int categoryFlags = 1,
                                  bool useProductAsTankName = false, const QString &categoryLabel = QString());
    // What a page works on: the label with a positive number ("Tank 2"), the label alone
    // for index -1; otherwise, for an index of 0 or more, the channel's name (flag bit 1),
    // replaced by the boom's configured name when it has one (flag bit 2). Empty when
    // nothing applies.
    static QString GetCategoryString(int categoryIndex = 0, int categoryFlags = 0, bool useProductAsTankName = false,
                                     const QString &categoryLabel = QString());

private:
    TAppFeatures *m_Features;
    int m_PendingAction = NoAction;
};

#endif
