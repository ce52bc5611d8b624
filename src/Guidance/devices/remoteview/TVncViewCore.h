#ifndef TVNCVIEWCORE_H
#define TVNCVIEWCORE_H

#include "TRemoteViewManager.h"
#include "TRemoteViewScheme.h"
#include "TVncClientThread.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class QEvent;
class QPaintEvent;
class QTimer;
class QWidget;

// What the full view and the mini view of a remote view share: the picture copied from
// the client thread's frame, its state, the size handshake with the application and the
// touches passed on to it. Each view gives its own figures.
class TVncViewCore
{
public:
    struct SFigures
    {
        RemoteViewScheme::EArea area;
        // Where pixel (0, 0) of the picture is painted in the window.
        QPoint origin;
        int sizeCode;
        // How long the view waits for the application's redraw after asking for its size,
        // after the application reports the size ready, and after validity returns.
        int showWaitMs;
        int resizeReadyWaitMs;
        int initialRedrawMs;
    };
    enum EPictureState
    {
        Detached = -2,
        Attached = 0,
        Showing = 3,
        WaitingForRedraw = 4,
    };

    TVncViewCore(QWidget *window, const SFigures &figures, QTimer *redrawTimer);

    // Repaints the window whenever its client connects or loses its connection; a picture
    // of the connection before is taken anew, whole, from the next update. A server that
    // stalls or answers again only repaints it: the connection is the same one, and so is
    // the picture, which the window shows again once the server answers, hidden meanwhile
    // or not.
    static void FollowConnection(TVncClientThread *client, QWidget *window, int *pictureState);

    // The client the view may attach to when it is detached; null otherwise.
    TVncClientThread *ClientToAttach() const;
    void AttachTo(TVncClientThread *client);
    void Detach();

    QRect Area(int number) const;
    static TRemoteViewManager *Manager();

    // Steps of showing: true when the base may show the window and the caller must ask
    // for a whole-area update afterwards (the application already draws at the view's
    // size). Otherwise the view waits for the redraw.
    enum EShow
    {
        ShowOnly,
        ShowAndFetch,
        ShowAndWait,
    };
    EShow PrepareShow(int number);
    void UpdateScreen(int number, int x, int y, int w, int h);
    // True when the redraw wait was started (the tool tips go while it lasts).
    bool OnResizeReady(int number, int viewNumber, int size);
    // True when the tool tips may show again.
    bool OnRedrawTimeout(int number);
    // Validity checked anew: true when it was regained and a redraw is awaited (the
    // tool tips go while it lasts).
    bool OnValidity(int number);
    void OnInitialRedrawTimeout() { m_InitialRedraw = false; }
    void Paint(QPaintEvent *event);
    bool ForwardPointer(QEvent *event, int number);

    int GetPictureState() const { return m_PictureState; }
    bool IsInitialRedraw() const { return m_InitialRedraw; }
    QRect GetLastUpdate() const { return m_LastUpdate; }
    const QImage &GetPicture() const { return m_Picture; }
    const SFigures &Figures() const { return m_Figures; }
    // The window's content moved within it.
    void SetOrigin(QPoint origin) { m_Figures.origin = origin; }

private:
    template <class TView>
    friend void AttachVncView(TView *view, TVncViewCore &core);
    void CopyArea(int number);

    QWidget *const m_Window;
    SFigures m_Figures;
    QTimer *const m_RedrawTimer;
    TVncClientThread *m_Client = nullptr;
    QImage m_Picture;
    int m_PictureState = Detached;
    bool m_Valid = true;
    bool m_InitialRedraw = true;
    int m_ButtonMask = 0;
    QRect m_LastUpdate;
};

// Attaches a full or mini view to the controller's client thread while it is detached.
template <class TView>
void AttachVncView(TView *view, TVncViewCore &core)
{
    TVncClientThread *client = core.ClientToAttach();
    if (!client)
        return;
    // The thread ends in its own thread; the view hears it in the GUI thread.
    QObject::connect(client, &QThread::finished, view, &TView::OnTVncClientThreadFinishing, Qt::QueuedConnection);
    // The client waits until the view has copied what changed.
    QObject::connect(client, &TVncClientThread::ScreenUpdated, view, &TView::UpdateScreen,
                     Qt::BlockingQueuedConnection);
    if (TRemoteViewManager *manager = TVncViewCore::Manager()) {
        QObject::connect(manager, &TRemoteViewManager::RemoteViewValidationWarning, view,
                         &TView::OnValidationWarning);
        QObject::connect(manager, &TRemoteViewManager::RemoteViewValidationCaution, view,
                         &TView::OnValidationCaution);
        QObject::connect(manager, &TRemoteViewManager::RemoteViewResizeReady, view,
                         &TView::OnRemoteViewResizeReady);
    }
    TVncViewCore::FollowConnection(client, view, &core.m_PictureState);
    view->setAttribute(Qt::WA_StaticContents);
    view->setAttribute(Qt::WA_OpaquePaintEvent);
    view->installEventFilter(view);
    view->setAttribute(Qt::WA_MouseTracking);
    view->setFocusPolicy(Qt::WheelFocus);
    core.AttachTo(client);
}

#endif
