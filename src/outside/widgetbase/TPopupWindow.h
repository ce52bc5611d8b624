#ifndef TPOPUPWINDOW_H
#define TPOPUPWINDOW_H

#include "SharedPixmapId.h"
#include "TWindow.h"

#include <QVector>

class QBoxLayout;
class QLabel;
class QPushButton;

// A window over the main screen: a title, the content and a row of numbered buttons.
class TPopupWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TPopupWindow(QWidget *parent);

    // Shown modal, the pop-up takes every input until it is hidden.
    void ShowWindow(bool modal) override;
    void ClearModal();

    void SetTitle(const QString &title);
    QString GetTitle() const;
    // The button of that number; null when the pop-up has none.
    QPushButton *GetButton(int index) const;

    // Whether the pop-up hides and comes back with the canvases (the default) or stays
    // up on its own.
    void SetFollowCanvasVisibility(bool follow) { m_FollowCanvasVisibility = follow; }
    bool GetFollowCanvasVisibility() const { return m_FollowCanvasVisibility; }

    // Caption, icon and visibility of a button; numbers without a button are ignored. The two
    // shared pictures are the makers' backgrounds of the button, drawn plainly here.
    void SetText(int button, const QString &text);
    void SetIcon(int button, const QString &iconName, SharedPixmapId background, SharedPixmapId selected);
    void SetButtonVisibility(int button, bool visible);
    // Takes button 0 or 1's icon away.
    void RemoveIcon(int button);
    // Puts the pop-up in the middle of the widget (its parent when null), in the
    // parent's coordinates.
    void ReCentre(QWidget *over);
    // Fits the pop-up to its content and centres it over its parent. With the
    // adjust-on-show flag set, every ShowWindow does it first.
    virtual void AdjustForShow();
    void SetAdjustOnShow(bool adjust) { m_AdjustOnShow = adjust; }
    bool GetAdjustOnShow() const { return m_AdjustOnShow; }
    // The room the content has inside a pop-up of that outer size: the size less the
    // frame, the title and the button row.
    QSize GetContentSizeForWindowSize(const QSize &windowSize) const;
    // The makers' background picture of the pop-up by number (0 none), and whether it is
    // left out: this library keeps the choice for whoever asks and draws the plain face.
    void SetBackground(int picture) { m_BackgroundPicture = picture; }
    int GetBackground() const { return m_BackgroundPicture; }
    void HideBackground(bool hidden, bool update)
    {
        m_BackgroundHidden = hidden;
        if (update)
            this->update();
    }
    bool IsBackgroundHidden() const { return m_BackgroundHidden; }

protected:
    QPushButton *AddButton(const QString &text);
    // Where a pop-up puts its content, above the buttons.
    QBoxLayout *GetContentLayout() const { return m_Content; }

private:
    // A pop-up inside its parent that its owner has not sized would show as a sliver in
    // the parent's corner: until the owner gives it a size, it fits its content and
    // stands in the middle at every show.
    bool NeedsOwnSize() const;

    QLabel *m_Title;
    QBoxLayout *m_Content;
    QBoxLayout *m_ButtonRow;
    QVector<QPushButton *> m_Buttons;
    bool m_FollowCanvasVisibility = true;
    bool m_AdjustOnShow = false;
    QSize m_OwnSize;
    int m_BackgroundPicture = 0;
    bool m_BackgroundHidden = false;
};

#endif
