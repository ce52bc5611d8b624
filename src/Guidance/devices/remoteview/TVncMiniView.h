#ifndef TVNCMINIVIEW_H
#define TVNCMINIVIEW_H

#include "TRemoteViewMiniView.h"
#include "TVncViewCore.h"

class QTimer;

// The mini view of a remote view drawn from the remote display: it asks the application
// for its own size when shown, copies its area of the frame where it changes, blanks it
// while the application is not valid and passes the operator's touches on to it.
class TVncMiniView : public TRemoteViewMiniView
{
    Q_OBJECT

public:
    explicit TVncMiniView(QWidget *parent);
    ~TVncMiniView() override;

    void Setup() override;
    const TVncViewCore &GetCore() const { return m_Core; }

public slots:
    virtual void OnRemoteViewResizeReady(int number, int size);
    virtual void OnInitialRedrawTimeout();
    virtual void OnValidationWarning(int number, bool valid);
    virtual void OnValidationCaution(bool valid);
    void HideWindow() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }

private slots:
    void UpdateScreen(int x, int y, int w, int h);
    void OnTVncClientThreadFinishing();
    void OnRedrawTimeout();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void OnContentOriginChanged(QPoint origin) override;

private:
    template <class TView>
    friend void AttachVncView(TView *view, TVncViewCore &core);

    QTimer *m_RedrawTimer;
    TVncViewCore m_Core;
};

#endif
