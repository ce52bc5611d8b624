#ifndef TCAMERAFULLVIEW_H
#define TCAMERAFULLVIEW_H

#include "TFullWindow.h"
#include "TMMICapableWidget.h"
#include "TMMIFunctionKey.h"

#include <QString>
#include <QTimer>

class TCameraContainerWidget;
class TCameraRibbon;
class TSerializer;

// The camera full view: the camera picture at 640 x 480 and, on 768-line screens, the
// ribbon of thumbnails below it. The cameras' hard-key functions belong to it.
class TCameraFullView : public TFullWindow, public TMMIFunctionKey, public TMMICapableWidget
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 13;
    static constexpr int MiniViewId = 19;
    static constexpr unsigned NoCamera = 0xFFFFFF;
    static constexpr int SnapshotVersion = 1;

    explicit TCameraFullView(QWidget *parent);

    void Setup() override;
    bool SaveStateSnapshot(TSerializer &stream) override;
    bool RestoreStateSnapshot(TSerializer &stream) override;

    // Selects camera number camera for the view; numbers outside the table are ignored.
    virtual void ShowCamera(int camera);
    virtual void ShowNextCamera();
    virtual void ShowPreviousCamera();
    int GetSelectedCamera() const;

    void OnMMIFunctionPress(const QString &module, const QString &function) override;
    void OnMMIWheelLeft() override;
    void OnMMIWheelRight() override;
    void OnMMIBack() override;
    void OnMMIEnter() override;
    int GetMMIBehaviour() const override;

    TCameraContainerWidget *GetContainer() const { return m_Container; }
    TCameraRibbon *GetRibbon() const { return m_Ribbon; }
    bool IsAlarmTimerActive() const { return m_AlarmTimer.isActive(); }

public slots:
    void OnDropCompleted(unsigned cameraNumber);
    void OnDropStarted();
    void OnDropCancelled();
    void OnNotifyAlarmDisplayed(bool displayed);
    void OnNotifyAlarmDisplayedTimeout();
    void OnNotifyBrightnessMessageDialog(bool visible);
    void OnTaskWindowOpened();
    void OnAllTaskWindowsClosed();
    void OnChangeTitle(QString title);

private:
    TCameraContainerWidget *m_Container;
    TCameraRibbon *m_Ribbon = nullptr;
    QTimer m_AlarmTimer;
    unsigned m_LastKeyCamera = NoCamera;
};

#endif
