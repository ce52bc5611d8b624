#ifndef TTASKWINDOWGLOBALHOMESCREENMENU_H
#define TTASKWINDOWGLOBALHOMESCREENMENU_H

#include "TTaskWindow.h"

class TPushButton;

// The small menu that pops up over a saved screen's thumbnail: switch the screen between
// active and inactive, or delete it.
class TTaskWindowGlobalHomeScreenMenu : public TTaskWindow
{
    Q_OBJECT

public:
    explicit TTaskWindowGlobalHomeScreenMenu(QWidget *parent);
    ~TTaskWindowGlobalHomeScreenMenu() override;

    // Opens the menu with its corner at (x, y) in the parent, kept inside the parent;
    // show is handed to ShowWindow.
    virtual void ShowAt(QString title, int x, int y, bool show);
    // The list index and active state of the screen the menu acts on.
    virtual void SetScreen(int index, int state);

    void Setup() override;

    int GetScreenIndex() const { return m_ScreenIndex; }
    TPushButton *GetActivateButton() const { return m_ActivateButton; }
    TPushButton *GetDeleteButton() const { return m_DeleteButton; }

signals:
    void ActivateButtonClicked(int buttonIndex);
    void DeleteButtonClicked(int buttonIndex);

public slots:
    void OnActivateButtonClicked();
    void OnDeleteButtonClicked();
    void GlobalHomeScreenToggled(int buttonIndex, int state);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetClampedPosition(int x, int y);
    void RefreshActivateButton();

    int m_ScreenIndex = 0;
    int m_State = 0;
    TPushButton *m_DeleteButton = nullptr;
    TPushButton *m_ActivateButton = nullptr;
};

#endif
