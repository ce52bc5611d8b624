#ifndef TSTEERINGMANAGER_H
#define TSTEERINGMANAGER_H

#include "EVantaSteeringEngageSourceType.h"

#include <QObject>
#include <QTimer>

class TAlarm;
class TSteeringAPI;

// Turns the toolbar's engage requests into engage and disengage commands on the
// steering interface, refuses an engage that cannot succeed with the alarm "Steering
// Unable To Engage" and the reason (or by asking for the steering status window, also
// when that alarm is switched off): every request is answered. It watches the
// controller's reason code after an engage to report one that did not take. Once the
// legal notice is acknowledged it polls for a connected controller every 200 ms, and
// watches the reason code every 200 ms while one is connected. GUI thread only.
class TSteeringManager : public QObject
{
    Q_OBJECT

public:
    static TSteeringManager *Instance();

    TSteeringManager();
    ~TSteeringManager() override;

signals:
    void SteeringStatusWindowDisplayRequest();
    void VirtualSteeringDisallowedDisplayRequest();

public slots:
    void OnSteeringEngageToggleRequested(EVantaSteeringEngageSourceType source);
    void OnSteeringEngageDoubleClickToggleRequested();
    // A touch made while engaging was not possible, which the toolbar could no longer
    // tell from a double one: refused as such.
    void OnSteeringEngageUnavailableRequested();
    void OnFailedSteeringEngageRequest();
    void DisableUnableToEngageAlarm();
    void OnLegalAcknowledged();
    void CheckForSteeringDeviceConnected();

private:
    // reason: why, as the operator is told; the conditions now without one.
    void ReportUnableToEngage(const QString &reason = QString());
    // Engages, and refuses when the fix did not hold up to the engage.
    void Engage(TSteeringAPI *steering);
    // Why nothing can be engaged now, as the operator is told.
    QString RefusalReason() const;

    friend class TSteeringManagerTestAccess;

    TAlarm *m_UnableToEngageAlarm;
    bool m_OwnsAlarm = false;
    QTimer m_HideTimer;
    QTimer *m_PollTimer;
    QTimer m_WatchTimer;
    int m_LastReasonCode = 0;
    // Set by an engage the double click issued, until the reason code next changes.
    bool m_EngageRequested = false;
    bool m_LegalAcknowledged = false;
};

#endif
