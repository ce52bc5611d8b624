#ifndef TENDOFROW_H
#define TENDOFROW_H

#include "TAlarm.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class TWorldPoint;

// The "End Of Row" alarm. Acknowledging it only records when that happened: the warning
// stands until the end-of-row state changes.
class TEndOfRowAlarm : public TAlarm
{
    Q_OBJECT

public:
    TEndOfRowAlarm();

    void OnAlarmAck() override;
    qint64 GetLastAcknowledgeTime() const { return m_LastAcknowledgeTime; }

private:
    qint64 m_LastAcknowledgeTime;
};

// Warns the operator, once a second from the GUI thread, when the end of the row comes
// near: the work region's edge within the first or the second configured distance, or
// within a fixed 5 m, ahead in the direction of travel; "Exceeded" when the vehicle left
// the region while a warning stood.
class TEndOfRow
{
    Q_DECLARE_TR_FUNCTIONS(TEndOfRow)

public:
    enum EState : int
    {
        NoWarning = 0,
        WithinFirstDistance = 1,
        WithinSecondDistance = 2,
        WithinFinalDistance = 3,
        Exceeded = 4
    };

    // Creates the alarm and hands it to the central controller's alarm manager.
    TEndOfRow();
    // The alarm manager owns the alarm; without one the warning deletes it itself.
    virtual ~TEndOfRow();

    // heading in radians, speed in km/h.
    void Update(const TWorldPoint &position, double heading, double speed, bool reverse);
    int Evaluate(const TWorldPoint &position, double heading, double speed, bool reverse);
    QString GetDistanceText(int state) const;
    void ApplyAlarmDisplayTime();
    // After the operator stored the alarm settings.
    void ReloadSettings();

    int GetState() const { return m_State; }
    TEndOfRowAlarm *GetAlarm() const { return m_Alarm; }

private:
    void ReadDistances();

    // Null once the alarm manager has deleted it.
    QPointer<TEndOfRowAlarm> m_Alarm;
    double m_MinimumSpeed = 2.0;
    double m_FirstDistance = 50.0;
    double m_SecondDistance = 25.0;
    double m_FinalDistance = 5.0;
    int m_State = NoWarning;
};

#endif
