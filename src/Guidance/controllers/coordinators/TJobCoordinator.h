#ifndef TJOBCOORDINATOR_H
#define TJOBCOORDINATOR_H

#include "Iso_position.h"
#include "TCoordinator.h"
#include "TWorldPoint.h"

// The coordinator thread "JobCoordinator". Per GPS epoch it adds the distance, working
// time and fuel of the current job while the master switch is on, and hands the
// console's position, speed, heading, time and satellites to the ISOBUS manager for the
// task controller.
class TJobCoordinator : public TCoordinator
{
    Q_OBJECT

public:
    static const QString QueueName;
    static constexpr QThread::Priority ThreadPriority = QThread::LowPriority;

    TJobCoordinator();

    QString GetQueueName() const override;
    void HandlePosition(const TGPSUTMPosition &position) override;
    void HandleGPSData(const TGPSDataEx &data) override;
    void HandleSatelliteSummary(const TSatelliteSummary &summary) override;

private:
    // The implement point and the monotonic clock (ms) at the previous epoch with a fix.
    TWorldPoint m_lastImplementPoint;
    qint64 m_lastTime = 0;
    // Whether those two hold an epoch already.
    bool m_baselineRecorded = false;
    Iso::Position m_position;
    // Filled from the GPS record, waiting for the epoch's satellites.
    bool m_positionPending = false;
};

#endif
