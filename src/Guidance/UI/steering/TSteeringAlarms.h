#ifndef TSTEERINGALARMS_H
#define TSTEERINGALARMS_H

#include "TPopupWindow.h"

class QShowEvent;
class TSteeringAlarmsWidget;

// The steering alarms pop-up: the active trouble codes that keep steering from
// engaging, each with its severity and text. Opened from the steering status pop-up.
class TSteeringAlarms : public TPopupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 62;

    explicit TSteeringAlarms(QWidget *parent);
    ~TSteeringAlarms() override;

    void Setup() override;
    // Also keeps the adjust-on-show flag off on the small panel, where the pop-up places
    // itself.
    void AdjustForShow() override;

    TSteeringAlarmsWidget *GetAlarmsWidget() const { return m_AlarmsWidget; }

public slots:
    void OnBack();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TSteeringAlarmsWidget *m_AlarmsWidget = nullptr;
};

#endif
