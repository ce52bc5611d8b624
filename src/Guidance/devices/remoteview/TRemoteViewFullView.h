#ifndef TREMOTEVIEWFULLVIEW_H
#define TREMOTEVIEWFULLVIEW_H

#include "TFullWindow.h"
#include "TRemoteViewToolTips.h"

#include <QImage>
#include <QString>

// The full view of a remote view: the large window in the map's place that shows the
// application at full size, with its tool-tip buttons.
class TRemoteViewFullView : public TFullWindow
{
    Q_OBJECT

public:
    explicit TRemoteViewFullView(QWidget *parent);

    // The remote view (0 or 1) the window shows; set once before it is shown.
    virtual void SetNumber(int number) { m_Number = number; }
    virtual int GetNumber() const { return m_Number; }
    virtual void SetToolTipsVisible(bool visible) { m_ToolTips.SetVisible(visible); }
    const TRemoteViewToolTips &GetToolTips() const { return m_ToolTips; }

public slots:
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void HideWindow() override;
    // The application of the view's number asks to be shown full: its mini view is
    // maximised, which shows this view. Nothing while the view already shows.
    virtual void OnMaximizeFullView(int number);
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip);
    virtual void OnNewTooltip(int number, int size, int x, int y, int width, int height, const QString &tooltip,
                              const QImage &icon);
    virtual void OnNotifyToolTipsToggled();
    virtual void OnClearAllToolTips(int number);

protected:
    static constexpr int NoNumber = 0xFFFFFF;
    TRemoteViewToolTips &ToolTips() { return m_ToolTips; }

private:
    int m_Number = NoNumber;
    TRemoteViewToolTips m_ToolTips;
};

#endif
