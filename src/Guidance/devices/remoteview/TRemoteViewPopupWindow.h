#ifndef TREMOTEVIEWPOPUPWINDOW_H
#define TREMOTEVIEWPOPUPWINDOW_H

#include "TWindow.h"

#include <QImage>

// A pop-up window of a remote view: it shows the part of the application's popup area
// that the application asks for.
class TRemoteViewPopupWindow : public TWindow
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

    int GetContentWidth() const { return m_ContentWidth; }
    int GetContentHeight() const { return m_ContentHeight; }
    bool IsSizePending() const { return m_SizePending; }

public slots:
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip);
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip,
                              const QImage &icon);
    virtual void OnClearAllToolTips(int number);
    // The mini view of the view's number takes the application's title.
    virtual void OnRemoteViewTitleChange(int number, const QString &title);
    // The application of the view's number asks to be shown full: its mini view is
    // maximised, which shows the full view. Nothing while the window already shows.
    virtual void OnMaximizeFullView(int number);

private:
    static constexpr int NoNumber = 0xFFFFFF;
    int m_Number = NoNumber;
    int m_ContentWidth = 260;
    int m_ContentHeight = 200;
    bool m_SizePending = false;
};

#endif
