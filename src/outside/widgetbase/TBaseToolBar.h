#ifndef TBASETOOLBAR_H
#define TBASETOOLBAR_H

#include "TMMICapableWidget.h"

#include <QMap>
#include <QWidget>

class TPushButton;

// A row or column of buttons kept by button number. A number is created on first use
// and keeps its button from then on; only the shown numbers are laid out, in ascending
// order, each button at the size the toolbar was given.
class TBaseToolBar : public QWidget, public TMMICapableWidget
{
    Q_OBJECT

public:
    TBaseToolBar(QWidget *parent, bool vertical);

    // What the operator may do with the toolbar: drag it along each edge and away,
    // resize it. Kept for the toolbars that offer it; this library moves nothing.
    void SetDragSettings(bool left, bool right, bool top, bool bottom, bool detach);
    void SetUserResizeButtons(bool resize);
    bool IsUserResizeEnabled() const { return m_UserResize; }
    // The drag settings as bits: left 1, right 2, top 4, bottom 8, detach 16.
    int GetDragSettings() const { return m_DragSettings; }

    // Shows or hides the button of the number; a hidden number keeps its button.
    void SetButtonVisibility(int number, bool shown);
    bool IsButtonShown(int number) const;
    // The button of the number; null for a number never used.
    TPushButton *GetButton(int number) const;
    // The number of shown buttons.
    int GetButtonCount() const;
    // Gives the number its icon (by resource name, at the picture's own size), caption
    // and tool tip and shows it; answers its button.
    TPushButton *AssignButton(int number, const QString &iconName, const QString &text, const QString &toolTip);
    bool IsButtonVisible(int number) const { return IsButtonShown(number); }

    // The size of every button; the toolbar lays them out again.
    void ArrangeButtons(int buttonWidth, int buttonHeight);
    int GetButtonWidth() const { return m_ButtonWidth; }
    int GetButtonHeight() const { return m_ButtonHeight; }

    // While disabled the toolbar's buttons take no presses.
    void DisableToolBar() { setEnabled(false); }
    void EnableToolBar() { setEnabled(true); }

protected:
    // The button of a number used for the first time; the toolbar owns it.
    virtual TPushButton *CreateButton(int number);
    // Places the shown buttons one after the other and fits the toolbar around them.
    virtual void ArrangeButtons();

    // The button of the number, created when missing.
    TPushButton *ButtonAt(int number);

private:
    struct SButton
    {
        TPushButton *button = nullptr;
        bool shown = false;
    };

    QMap<int, SButton> m_Buttons;
    bool m_Vertical;
    int m_ButtonWidth;
    int m_ButtonHeight;
    bool m_UserResize = false;
    int m_DragSettings = 0;
};

// The toolbar of machine functions that the console keeps on the main screen.
class TSystemToolBar : public TBaseToolBar
{
    Q_OBJECT

public:
    explicit TSystemToolBar(QWidget *parent);

    // Gives the number its icon (by resource name, at the picture's own size), caption
    // and tool tip and shows it; answers its button.
    TPushButton *AssignButton(int number, const QString &iconName, const QString &text, const QString &toolTip);
};

#endif
