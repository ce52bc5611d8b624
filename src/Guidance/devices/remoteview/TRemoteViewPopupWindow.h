#ifndef TREMOTEVIEWPOPUPWINDOW_H
#define TREMOTEVIEWPOPUPWINDOW_H

#include "TPopupWindow.h"
#include "TRemoteViewToolTips.h"

#include <QImage>

// A pop-up window of a remote view: it shows the part of the application's popup area
// that the application asks for, with its tool-tip buttons.
class TRemoteViewPopupWindow : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TRemoteViewPopupWindow(QWidget *parent);

    // The content shown, limited to the UI library's largest pop-up; applied the next
    // time the window is shown.
    virtual void SetContentSize(int width, int height);
    // The remote view (0 or 1) the window shows.
    virtual void SetNumber(int number) { m_Number = number; }
    virtual int GetNumber() const { return m_Number; }
    virtual void SetToolTipsVisible(bool visible) { m_ToolTips.SetVisible(visible); }
    const TRemoteViewToolTips &GetToolTips() const { return m_ToolTips; }

    // Where the picture's pixel (0, 0) lies in the window: below the title bar, inside
    // the frame.
    static QPoint ContentOrigin();
    int GetContentWidth() const { return m_ContentWidth; }
    int GetContentHeight() const { return m_ContentHeight; }
    bool IsSizePending() const { return m_SizePending; }

    // Sizes the window to a newly asked content size at its origin, with the frame's
    // border right of and below it, and centres it; nothing when no new size was asked for.
    void AdjustForShow() override;
    void Setup() override;

public slots:
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip);
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip,
                              const QImage &icon);
    virtual void OnNotifyToolTipsToggled();
    virtual void OnClearAllToolTips(int number);

private:
    static constexpr int NoNumber = 0xFFFFFF;
    int m_Number = NoNumber;
    int m_ContentWidth = 260;
    int m_ContentHeight = 200;
    bool m_SizePending = false;
    bool m_BaseSetUp = false;
    TRemoteViewToolTips m_ToolTips;
};

#endif
