#ifndef TMASTERSTATUS_H
#define TMASTERSTATUS_H

#include "TPopupWindow.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class TLabel;
class TMasterSwitchAlarmsWindow;

// Why the master switch (or a task) cannot start: one row per condition with a green
// (met), red (not met) or grey (cannot be judged yet) bar, re-evaluated every 100 ms,
// and a button with the number of pending alarm texts that opens them.
class TMasterStatus : public TPopupWindow
{
    Q_OBJECT

public:
    static constexpr int RowCount = 28;
    static constexpr int FirstComponentRow = 12;
    static constexpr int MaxComponentRows = 15;
    static constexpr int TaskStartedRow = 11;

    explicit TMasterStatus(QWidget *parent);
    ~TMasterStatus() override;

    void Setup() override;

    // A disabled row is never shown again.
    void SetIndicatorEnabled(int row, bool enabled);
    // Shows the row when it is enabled and on, else hides it.
    void SetIndicatorState(int row, bool on);
    void SetAlarmList(const QStringList &alarms);
    void SetAlarm(const QString &alarm);

    // The row's text, whether it is shown, and its bar: 0 grey, 1 green, 2 red.
    QString GetIndicatorText(int row) const;
    bool IsIndicatorShown(int row) const;
    int GetIndicatorColour(int row) const;
    QStringList GetAlarmList() const { return m_AlarmList; }
    QPushButton *GetAlarmsButton() const { return GetButton(1); }
    TMasterSwitchAlarmsWindow *GetAlarmsWindow() const { return m_AlarmsWindow; }

public slots:
    void OnRefresh();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void OnMasterSwitchShowAlarms();

private:
    enum EBar
    {
        GreyBar = 0,
        GreenBar = 1,
        RedBar = 2,
    };

    void UpdateIndicatorVisibility();
    void UpdateAlarmButton();
    void SetBar(int row, EBar bar);
    void SetBar(int row, bool green) { SetBar(row, green ? GreenBar : RedBar); }
    void RefreshComponents(int type);

    QList<QString> m_ComponentNames;
    QList<bool> m_ComponentStates;
    QWidget m_RowContainer;
    TLabel *m_BarLabels[RowCount] = {};
    TLabel *m_TextLabels[RowCount] = {};
    bool m_RowEnabled[RowCount] = {};
    EBar m_Bars[RowCount] = {};
    QStringList m_AlarmList;
    TMasterSwitchAlarmsWindow *m_AlarmsWindow = nullptr;
    QPixmap m_RedBar;
    QPixmap m_GreenBar;
    QPixmap m_GreyBar;
};

#endif
