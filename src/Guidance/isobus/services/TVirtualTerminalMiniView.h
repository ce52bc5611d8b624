#ifndef TVIRTUALTERMINALMINIVIEW_H
#define TVIRTUALTERMINALMINIVIEW_H

#include "Iso_vt_interface.h"
#include "TMiniWindow.h"

#include <QPixmap>
#include <QPointer>
#include <QElapsedTimer>

class TAppUserLevels;
class TPushButton;

// A live picture of one implement's current terminal mask, in the mini-view strip:
// scaled down, or zoomed to full scale and panned by dragging. One exists per
// connected working set; the terminal window makes and removes them.
class TVirtualTerminalMiniView : public TMiniWindow
{
    Q_OBJECT

public:
    // The terminal's masks are this many pixels square.
    static constexpr int MaskSize = 480;

    TVirtualTerminalMiniView(QWidget *parent, TAppUserLevels *userLevels);
    ~TVirtualTerminalMiniView() override;

    void Setup() override;
    // Set by the terminal window while it switches the shown working set.
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    void SetMaximiseEnabled(bool enabled) { m_maximiseEnabled = enabled; }

    bool IsAccessible() override;
    bool IsMaximiseAccessible() override;
    bool IsMaximiseEnabled() override { return m_maximiseEnabled; }
    bool CanMaximise() override;
    // The class name followed by the shown working set's NAME in 16 hex digits.
    QString GetIdentifier() const;

    Iso::rawname GetShownWorkingSet() const { return m_shownWorkingSet; }
    Iso::rawname GetPrimaryWorkingSet() const { return m_primaryWorkingSet; }
    bool IsZoomed() const { return m_zoomed; }
    QPoint GetPanOffset() const { return m_panOffset; }
    const QPixmap &GetPicture() const { return m_picture; }
    TPushButton *GetZoomHintButton() const { return m_zoomHint; }
    TPushButton *GetDataIndicatorButton() const { return m_dataIndicator; }
    TPushButton *GetDataMessageButton() const { return m_dataMessage; }

public slots:
    void ShowWindow(bool modal) override;
    void ShowWindow();
    void HideWindow() override;
    virtual void OnRefresh();
    virtual void OnFlashOn(bool FlashOn);
    virtual void OnDataMsgClicked();
    virtual void OnDataIndicatorClicked();
    void OnNotifyWorkingSetPrimary(Iso::rawname ws);
    void OnNotifyWorkingSetDisconnected(Iso::rawname ws);
    void OnNotifyWorkingSetVisualDelta(Iso::rawname ws);
    void OnSetWorkingSet(Iso::rawname ws);
    void OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Iso::rawname ws, bool supported);
    void OnMaximize() override;
    // Finds the terminal server's interface; answers whether it is known.
    bool SetupCorlixVT();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ToggleZoom();
    void SetRemoteUpdates(bool on);

    QPixmap m_picture;
    QPoint m_pressPosition;
    QPoint m_panOffset;
    QPoint m_releasedPanOffset;
    bool m_zoomed = false;
    TPushButton *m_zoomHint = nullptr;
    TPushButton *m_dataIndicator = nullptr;
    TPushButton *m_dataMessage = nullptr;
    bool m_messageAcknowledged = false;
    int m_msSincePreviousPress = 0;
    QElapsedTimer m_pressTimer;
    bool m_locked = false;
    bool m_maximiseEnabled = true;
    bool m_visible = false;
    Iso::rawname m_shownWorkingSet = 0;
    Iso::rawname m_primaryWorkingSet = 0;
    QPointer<Iso::VT_Interface> m_vtInterface;
    TAppUserLevels *m_userLevels;
};

#endif
