#ifndef TPERMANENTTOOLBAR_H
#define TPERMANENTTOOLBAR_H

#include "EVantaSteeringEngageSourceType.h"
#include "TBaseToolBar.h"
#include "TGuidanceToolBar.h"
#include "TMasterSwitchIcon.h"

#include <QTimer>

class TLabel;
class TMessageDialog;
class TPushButton;

// The toolbar that stays on the main screen whatever window is shown: start and stop
// of the simulated vehicle, manual forward/reverse, the virtual master switch and the
// auto-steer engage switch, each offered only while the console can use it. Every
// button shows its function's state by its background, polled every 50 ms; a countdown
// number lies over the master switch while a counted master-switch state runs.
// Switching the master on and engaging go through the remote-assistance confirmation
// where that feature is available.
class TPermanentToolBar : public TSystemToolBar, public TGuidanceToolBar, public TMasterSwitchIcon
{
    Q_OBJECT

public:
    explicit TPermanentToolBar(QWidget *parent);

    int GetMMIBehaviour() const override;
    QWidget *GetToolBarWidget() override { return this; }

    // The master-switch icon of the configured implement kind.
    static QString GetMasterSwitchIconName();
    QString MasterSwitchIconName() const override { return GetMasterSwitchIconName(); }

    // Where each function's button stands; -1 while it is not offered.
    int GetSimulationPosition() const { return m_SimulationPosition; }
    int GetManualReversePosition() const { return m_ManualReversePosition; }
    int GetMasterSwitchPosition() const { return m_MasterSwitchPosition; }
    int GetEngagePosition() const { return m_EngagePosition; }
    bool IsRefreshTimerActive() const { return m_RefreshTimer.isActive(); }
    // Whether the engage button tells single from double presses, as it is wired.
    bool IsEngageDoubleClickMode() const { return m_AppliedDoubleClickMode; }
    TLabel *GetCountdownLabel() const { return m_CountdownLabel; }
    TMessageDialog *GetMasterSwitchRefusal() const { return m_MasterSwitchRefusal; }
    TMessageDialog *GetSteeringRefusal() const { return m_SteeringRefusal; }

signals:
    void EngageStateChanged();
    void SteeringEngageToggleRequest(EVantaSteeringEngageSourceType source);
    void SteeringEngageDoubleClickToggleRequest();
    // A touch made while engaging was not possible, still waiting to be told from a
    // double one when the button stopped telling them apart.
    void SteeringEngageUnavailableRequest();

public slots:
    void OnUpdateToolBar();
    void OnUpdateMasterSwitchIcon();
    // The argument changes nothing.
    void OnUpdateMasterSwitchIcon(bool);
    void OnUpdateEngageIcon();
    void OnUpdateManualReverseIcon();
    void OnUpdateSableSim();
    // The master-switch and engage presses are also made by the hard keys.
    void OnMasterSwitch() override;
    void OnMasterSwitchConfirm(bool accepted);
    void OnVirtualEngage();
    void OnVirtualEngageConfirm(bool accepted);
    void OnDoubleClickEngage() override;
    void OnDoubleClickEngageConfirm(bool accepted);
    void OnExternalEngage() override;
    void OnManualReverseButtonClicked();
    void OnSableSimButtonClicked();
    void OnSteeringStatusWindowDisplayRequested();
    void OnVirtualSteeringDisallowedDisplayRequest();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum ELook
    {
        LookNormal,
        LookActive,
        LookUnavailable,
        LookAlert,
        LookAttention,
    };

    static void SetLook(TPushButton *button, ELook look);
    // Reads the counter and moves it on: bright while bit 2 of the read value is set.
    static ELook Blink(int &counter, ELook bright);
    void WireEngageButton(TPushButton *button, bool doubleClickMode);
    // Ends the button's double-click handling; a touch it still held is answered.
    void EndDoubleClickHandling(TPushButton *button);
    void UnwireButtons();

    QTimer m_RefreshTimer;
    TMessageDialog *m_MasterSwitchRefusal;
    TMessageDialog *m_SteeringRefusal;
    int m_MasterSwitchPosition = -1;
    int m_EngagePosition = -1;
    int m_ManualReversePosition = -1;
    int m_SimulationPosition = -1;
    bool m_DoubleClickMode = false;
    bool m_AppliedDoubleClickMode = true;
    int m_EngageBlinkCounter = 0;
    int m_MasterSwitchBlinkCounter = 0;
    int m_LastEngageState = -1;
    bool m_EngageRewireRequested = false;
    bool m_LastSimulationAvailable = false;
    TLabel *m_CountdownLabel;
};

#endif
