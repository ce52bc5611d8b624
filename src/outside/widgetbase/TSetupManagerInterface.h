#ifndef TSETUPMANAGERINTERFACE_H
#define TSETUPMANAGERINTERFACE_H

#include <QString>
#include <QtPlugin>

class TConfigMenu;
class TWindow;

// What outside libraries and plug-ins may do with the setup window: find its menus by
// their item handles, add menus and screens of their own, and take part in leaving a
// screen. Handle 0 is the table of contents, -1 none. Icons are resource paths.
class TSetupManagerInterface
{
public:
    virtual ~TSetupManagerInterface() = default;

    // 0 the table of contents, 1 User, 2 System, 3 Vehicle, 4 Implement, 5 Product.
    virtual int GetTopLevelMenuHandle(int kind) = 0;
    virtual int AddSubMenu(int parentHandle, const QString &icon, const QString &caption, const QString &key) = 0;
    virtual int AddSubMenu(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key) = 0;
    // 0 the implement's Geometry, 1 its ECU, 2 the operator inputs' switch item, 3 Alarms.
    virtual int GetSpecialMenuHandle(int kind) = 0;
    virtual int AddScreenItem(int parentHandle, const QString &icon, const QString &caption, const QString &key,
                              TWindow *window) = 0;
    virtual int AddScreenItem(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key,
                              TWindow *window) = 0;
    virtual int AttachScreen(int handle, TWindow *window) = 0;
    // Resumes a navigation the current screen held back: (-1, -1) repeats the last click.
    virtual void ContinueNavigation(int menuHandle, int itemIndex) = 0;
    virtual void SetItemState(int handle, bool state) = 0;
    // What the setup window is asking the current screen about (0 to 4).
    virtual int GetPendingAction() = 0;
    virtual bool RemoveItem(int handle) = 0;
    virtual void RestoreScreen() = 0;
    virtual int GetItemScreenId(int handle) = 0;
};

#define TSetupManagerInterface_iid "common.WidgetBase.TSetupManagerInterface"
Q_DECLARE_INTERFACE(TSetupManagerInterface, TSetupManagerInterface_iid)

#endif
