#ifndef TFULLVIEWSIDETOOLBAR_H
#define TFULLVIEWSIDETOOLBAR_H

#include "TBaseToolBar.h"

// The column of tab buttons down the right side of a full view, below its title bar; it
// keeps to that edge when the view is resized. The view makes its buttons itself and
// hands each to the bar under its number; numbers without a button leave no gap. On a
// view too short for the buttons at their height the buttons get lower, so that every
// one of them stays on the view.
class TFullViewSideToolBar : public TBaseToolBar
{
    Q_OBJECT

public:
    // vertical false lays the buttons out top to bottom along the view's side, as the
    // makers' side bars do; the last option is kept for who asks.
    TFullViewSideToolBar(QWidget *parent, bool vertical, bool icons);

    // The bar takes the button over and shows it under the number; a number that has a
    // button keeps it.
    using TBaseToolBar::AssignButton;
    void AssignButton(int number, TPushButton *button);
    // The makers' one-number setting of the bar; this library draws no differently.
    void SetSetting(int value) { m_Setting = value; }
    int GetSetting() const { return m_Setting; }
    // The height the buttons take where the view has room for them.
    void ArrangeButtons(int buttonWidth, int buttonHeight);
    bool ShowsIcons() const { return m_Icons; }

protected:
    TPushButton *CreateButton(int number) override;
    void ArrangeButtons() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void KeepToTheEdge();
    int FittedButtonHeight() const;

    TPushButton *m_Pending = nullptr;
    int m_Setting = 0;
    int m_FullHeight;
    bool m_Icons;
};

#endif
