#ifndef TCAMERAWIDGET_H
#define TCAMERAWIDGET_H

#include "TCameraViewer.h"
#include "TXvWidget.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

class QFont;
class TCameraManager;
class TEditWidget;
class TPushButton;

// Diagnostic switches: the frame-rate overlay and the reports of what holds a widget on
// painted frames. Nothing in the console sets them.
extern bool showFrameIds;
extern bool showOverlayStatus;

// The bar over a camera picture: pick a camera, step to the previous or next one, and
// toggle between the single and the split view.
class TCameraControls : public QWidget
{
    Q_OBJECT

public:
    TCameraControls(QWidget *parent, bool splitView);

    bool IsGridLayout() const { return m_GridLayout; }
    bool IsSplitView() const { return m_SplitView; }
    QString GetNumberText() const { return m_NumberText; }
    TPushButton *GetButton(int index) const;

    virtual void LayoutButtons();

signals:
    void SelectCameraNumber();
    void ChangeToPreviousCamera();
    void ChangeToNextCamera();
    void SplitView();

public slots:
    void OnViewModeChanged(bool split);
    void OnCameraNumberChanged(unsigned cameraNumber);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TPushButton *m_CameraSelectButton;
    TPushButton *m_PreviousButton;
    TPushButton *m_NextButton;
    TPushButton *m_SplitButton;
    bool m_GridLayout = false;
    bool m_SplitView;
    QString m_NumberText;
};

// The picture of one camera number (0 to 15) with its controls bar. It takes raw frames
// through XVideo, or painted images while anything must be drawn over the picture (one of
// twelve reasons) and always as a thumbnail. It is a viewer of the camera manager while
// shown.
class TCameraWidget : public TXvWidget, public TCameraViewer
{
    Q_OBJECT

public:
    // What holds the widget on painted frames.
    enum EFrameBlock : unsigned
    {
        ControlsShownBlock = 0,
        MiniViewChangingBlock = 1,
        MiniViewObscuredBlock = 2,
        DraggingBlock = 3,
        ScreenLockBlock = 4,
        ScreenShotBlock = 5,
        PopupBlock = 6,
        TaskWindowBlock = 7,
        ToolTipBlock = 8,
        AlarmBlock = 9,
        BrightnessDialogBlock = 10,
        QuickStartBlock = 11,
        FrameBlockCount = 12,
    };
    static constexpr int ControlsShownMs = 3000;
    static constexpr int ControlsHideMs = 300;
    static constexpr int ThumbnailWidth = 160;

    TCameraWidget(QWidget *parent, TCameraManager *manager, bool splitView);
    ~TCameraWidget() override;

    static QFont *NoSignalFont;

    void SetCameraNumber(unsigned n);
    unsigned GetCameraNumber() const { return m_CameraNumber; }
    bool IsRegistered() const { return m_Registered; }
    bool IsPausedShown() const { return m_PausedShown; }
    unsigned long GetFrameId() const { return m_FrameId; }
    TCameraControls *GetControls() const { return m_Controls; }
    TEditWidget *GetNumberEditor() const { return m_NumberEditor; }
    bool IsHideTimerActive() const { return m_HideTimer->isActive(); }
    void SetControlsEnabled(bool enabled);

    virtual void StartVideo(bool force);
    virtual void StopVideo(bool closeXv);
    virtual bool IsThumbnail() const;
    virtual void AddFrameBlock(unsigned reason);
    virtual void RemoveFrameBlock(unsigned reason);
    virtual bool IsFrameBlocked() const;
    virtual void ReportFrameBlock(unsigned reason) const;

    // Pictures from the camera manager: a converted image (paused: the still picture of
    // an input the camera does not capture now), or a raw frame for XVideo.
    void ShowFrame(QImage *image, unsigned long frameId, bool paused) override;
    void ShowVideoFrame(unsigned char *yuyv, unsigned long frameId) override;

signals:
    void ShowingCameraControls();
    void CameraNumberChanged(unsigned cameraNumber);
    void SplitView(TCameraWidget *widget);
    void ViewModeChanged(bool splitView);
    void CameraWidgetSelected(unsigned cameraNumber);

public slots:
    void OnNextCamera();
    void OnPreviousCamera();
    void OnSelectCameraNumber();
    void OnCameraNumberSelected(double value);
    void OnSplitView();
    void OnShowControls(bool show);
    void OnCameraPlugged(unsigned n);
    void OnCameraUnplugged(unsigned n);
    void OnShowingCameraControls();
    void OnHidingCameraControls();
    void OnNotifyScreenLock(bool locked);
    void OnNotifyScreenShot(bool started);
    void OnNotifyToolTipsToggled();
    void OnPopupOpened();
    void OnAllPopupsClosed();
    void OnFrameRateTimeout();
    void SetFrameBlock(unsigned reason, bool blocked);
    void ClearFrameBlock(unsigned reason, bool cleared);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void StepCamera(int step);
    void PlaceControls();

    int m_LastWidth;
    int m_LastHeight;
    bool m_Registered = false;
    unsigned m_CameraNumber = 0;
    unsigned long m_FrameId = 0;
    int m_ShownFrameRate = 0;
    int m_FrameCount = 0;
    QTimer m_FrameRateTimer;
    QPixmap m_Picture;
    QImage m_HaloImage;
    TCameraControls *m_Controls;
    TCameraManager *m_Manager;
    TEditWidget *m_NumberEditor = nullptr;
    unsigned m_PickList[16] = {};
    QTimer *m_HideTimer;
    bool m_FrameBlock[FrameBlockCount] = {};
    bool m_FrameBlocked = false;
    bool m_PausedShown = false;
};

#endif
