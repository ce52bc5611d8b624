#ifndef TREMOTEVIEWMINIVIEW_H
#define TREMOTEVIEWMINIVIEW_H

#include "TMiniWindow.h"
#include "TRemoteViewToolTips.h"

#include <QImage>
#include <QString>

// The mini view of a remote view: one of the main screen's small windows, showing the
// application at mini size, with its tool-tip buttons. Open to every user level.
class TRemoteViewMiniView : public TMiniWindow
{
    Q_OBJECT

public:
    explicit TRemoteViewMiniView(QWidget *parent);

    // Until its application names it, the view (and the navigation button that opens it)
    // is called by its number.
    virtual void SetNumber(int number);
    virtual int GetNumber() const { return m_Number; }
    virtual void SetToolTipsVisible(bool visible) { m_ToolTips.SetVisible(visible); }
    const TRemoteViewToolTips &GetToolTips() const { return m_ToolTips; }
    bool IsAccessible() override { return true; }

public slots:
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void HideWindow() override;
    // The application of the view's number names itself.
    virtual void OnRemoteViewTitleChange(int number, const QString &title);
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip);
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip,
                              const QImage &icon);
    virtual void OnNotifyToolTipsToggled();
    virtual void OnClearAllToolTips(int number);

    // Where the picture's pixel (0, 0) lies in the window: the content's place in the
    // mini window's square, less the title row that the square shows above the window.
    QPoint ContentOrigin() const;

protected:
    static constexpr int NoNumber = 0xFFFFFF;
    // The window moved into or within its place: the content and its tool tips follow.
    void moveEvent(QMoveEvent *event) override;
    virtual void OnContentOriginChanged(QPoint origin) { m_ToolTips.SetOrigin(origin); }
    TRemoteViewToolTips &ToolTips() { return m_ToolTips; }

private:
    int m_Number = NoNumber;
    TRemoteViewToolTips m_ToolTips;
};

#endif
