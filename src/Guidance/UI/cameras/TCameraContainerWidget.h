#ifndef TCAMERACONTAINERWIDGET_H
#define TCAMERACONTAINERWIDGET_H

#include <QString>
#include <QWidget>

class QTimer;
class TCameraManager;
class TCameraWidget;
class TSerializer;

// The video area of the camera views: four camera widgets, either as four quarters (the
// split view) or one of them over the whole area. Each container keeps its view in
// parameters of its own, by the order in which the containers were made.
class TCameraContainerWidget : public QWidget
{
    Q_OBJECT

public:
    static int nextContainerId;
    // Containers with parameters of their own; later ones keep their view in memory.
    static constexpr int StoredContainers = 4;
    static constexpr int SnapshotVersion = 1;

    TCameraContainerWidget(QWidget *parent, TCameraManager *manager);

    virtual bool SaveStateSnapshot(TSerializer &stream);
    virtual bool RestoreStateSnapshot(TSerializer &stream);
    virtual void UpdateLayout();
    virtual void UpdateTitle();
    virtual void StoreSettings();

    void GetViewState(bool &split, int &selected, unsigned &camera0, unsigned &camera1, unsigned &camera2,
                      unsigned &camera3) const;
    void SetViewState(bool split, int selected, unsigned camera0, unsigned camera1, unsigned camera2,
                      unsigned camera3);
    void ShowCamera(unsigned cameraNumber);
    void ShowPreviousCamera();
    void ShowNextCamera();
    void SetFrameBlock(int reason, bool on);
    void ClearFrameBlock(int reason, bool clear);
    void HideCameraControls();
    // An alarm shown puts the widgets on painted frames at once; once it is gone they stay
    // so until the recheck timer finds no alarm displayed.
    static constexpr int AlarmRecheckMs = 1200;
    void FollowAlarm(bool displayed, QTimer &recheck);
    void RecheckAlarm(bool displayed, QTimer &recheck);

    bool IsSplit() const { return m_Split; }
    int GetSelected() const { return m_Selected; }
    int GetContainerId() const { return m_ContainerId; }
    TCameraWidget *GetCameraWidget(int i) const { return i >= 0 && i < 4 ? m_Widgets[i] : nullptr; }
    QString GetTitle() const { return m_Title; }

signals:
    void ViewModeChanged(bool split);
    void ChangeTitle(QString title);

public slots:
    void OnCameraNumberChanged(unsigned cameraNumber);
    void OnSplitView(TCameraWidget *camera);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowSingle();

    bool m_Split = false;
    int m_Selected = 0;
    TCameraWidget *m_Widgets[4];
    TCameraManager *m_Manager;
    int m_ContainerId;
    QString m_Title;
};

#endif
