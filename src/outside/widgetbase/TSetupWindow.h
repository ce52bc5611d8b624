#ifndef TSETUPWINDOW_H
#define TSETUPWINDOW_H

#include "TWindow.h"

#include <QMap>

class TPushButton;

// A page of the setup window: it keeps the size the setup window gives its pages and
// may carry a strip of control buttons along its bottom edge, by index from the left.
class TSetupWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TSetupWindow(QWidget *parent = nullptr);

    // The page's fixed size; the control strip follows it.
    void SetFrameSize(int width, int height);
    // A second call for an index gives that button a new icon and tool tip.
    TPushButton *AddControlButton(int index, const QString &iconName, const QString &toolTip);
    // Null for an index without a button.
    TPushButton *GetControlButton(int index) const;
    // The page's own OK and Cancel at the right end of the bottom edge, made hidden on the
    // first call; a page that uses them shows them and connects their clicks.
    TPushButton *GetOkButton();
    TPushButton *GetCancelButton();

signals:
    // A scrolling page was moved: the share of its pages in view changed.
    void ScrollAreaPanned();
    // What the page changed alters which setup menu items apply: the setup manager
    // rebuilds its menus.
    void UpdateSetupMenus();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceControlButtons();

    TPushButton *MakeFrameButton(const QString &text);

    QMap<int, TPushButton *> m_ControlButtons;
    TPushButton *m_OkButton = nullptr;
    TPushButton *m_CancelButton = nullptr;
};

#endif
