#ifndef TSTEERINGSTATUS_H
#define TSTEERINGSTATUS_H

#include "TPopupWindow.h"
#include "TSteeringStatusScreen.h"
#include "TTroubleCodeManager.h"

#include <QVector>

class QResizeEvent;
class QShowEvent;
class TSteeringStatusWidget;

// The steering status pop-up: condition by condition why auto-steering cannot engage,
// the connected controller, and a button with the number of active steering alarms
// that opens their list. Opened by hand, or by itself when an engage request fails;
// then, with automatic closing, it goes again once steering is ready or engaged.
class TSteeringStatus : public TPopupWindow, public TSteeringStatusScreen
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 61;
    static constexpr int AlarmsScreen = 62;

    explicit TSteeringStatus(QWidget *parent = nullptr);
    ~TSteeringStatus() override;

    void Setup() override;

    // Whether the window closes by itself once steering is ready or engaged; callers set
    // it before every showing.
    void SetAutomaticPopupEnabled(bool enabled) override { m_AutomaticPopup = enabled; }
    bool IsAutomaticPopupEnabled() const { return m_AutomaticPopup; }

    // A trouble code counts as a steering alarm when it is of class 1 and not one of
    // 8500 to 8509; code 1055 counts, while a steering interface exists, only when the
    // connected controller is a "PVED".
    static bool IsSteeringAlarm(const TComponentCodePair &code);

    int GetAlarmCount() const { return m_AlarmCount; }
    TSteeringStatusWidget *GetStatusWidget() const { return m_StatusWidget; }

public slots:
    void OnOK();
    void OnRefresh();
    void OnAlarms();
    void UpdateNumErrors(QVector<TComponentCodePair> newErrorCodes);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TSteeringStatusWidget *m_StatusWidget = nullptr;
    int m_AlarmCount = 0;
    bool m_AutomaticPopup = false;
};

#endif
