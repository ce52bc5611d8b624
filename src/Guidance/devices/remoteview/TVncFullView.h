#ifndef TVNCFULLVIEW_H
#define TVNCFULLVIEW_H

#include "TMMICapableWidget.h"
#include "TRemoteViewFullView.h"
#include "TVncViewCore.h"

class QTimer;

// The full view of a remote view drawn from the remote display: it asks the application
// for its own size when shown, copies its area of the frame where it changes, blanks it
// while the application is not valid and passes the operator's touches on to it.
class TVncFullView : public TRemoteViewFullView, public TMMICapableWidget
{
    Q_OBJECT

public:
    explicit TVncFullView(QWidget *parent);
    ~TVncFullView() override;

    void Setup() override;
    const TVncViewCore &GetCore() const { return m_Core; }

    // The console's back, enter and rotary knob reach the application as key presses.
    int GetMMIBehaviour() const override;
    void OnMMIEnter() override;
    void OnMMIBack() override;
    void OnMMIWheelLeft() override;
    void OnMMIWheelRight() override;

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

private:
    template <class TView>
    friend void AttachVncView(TView *view, TVncViewCore &core);

    QTimer *m_RedrawTimer;
    TVncViewCore m_Core;
};

#endif
