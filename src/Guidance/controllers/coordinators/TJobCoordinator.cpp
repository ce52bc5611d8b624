/*
 * Adds up the job's distance, working time and fuel between successive epochs, and builds the
 * position report for the ISOBUS manager in two stages. HandleGPSData fills m_position from a fix
 * and raises m_positionPending; HandleSatelliteSummary then adds the satellites and the clock,
 * sends the report and lowers the flag, so a summary without a fresh fix sends nothing.
 * HandlePosition works apart from that pair and keeps its own baseline of last point and last
 * time.
 */
#include "TJobCoordinator.h"

#include "ConsoleIsoManager.h"

#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLocalTime.h"
#include "TRegionSettingsProxy.h"
#include "TSteeringAPI.h"
#include "TVerdaController.h"

#include <QDate>
#include <QTime>
#include <QWriteLocker>

#include <cmath>

const QString TJobCoordinator::QueueName = QStringLiteral("JobCoordinator");

namespace {

bool IsMasterSwitchOn()
{
    // Without a central controller the switch counts as on, so the job totals keep growing.
    return !VerdaControllerPtr || VerdaControllerPtr->IsMasterSwitchOn();
}

} // namespace

TJobCoordinator::TJobCoordinator() = default;

QString TJobCoordinator::GetQueueName() const
{
    return QueueName;
}

void TJobCoordinator::HandleGPSData(const TGPSDataEx &data)
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso)
        return;
    if (data.FixQuality == 0) {
        // The stack hears at once that the fix is gone; the rest stays as it was.
        m_position.fix_quality = 0;
        iso->HandleManualPosition(&m_position);
        // Lowering the flag keeps this epoch's satellite summary from sending the record a second
        // time.
        m_positionPending = false;
        return;
    }
    // Without a reference point the last converted position stays.
    TGPSInfoProxy().WorldPointToLatLon(TGlobalVehImplementState().GetGPSPosition(), m_position.latitude,
                                       m_position.longitude);
    m_position.altitude = data.Height;
    m_position.fix_quality = quint8(data.FixQuality);
    // Reversing shows as a negative speed: 2.5 while backing up becomes -2.5.
    m_position.speed = data.Reversing ? -double(data.Speed) : double(data.Speed);
    m_position.heading = data.CompassHeading * 180.0 / M_PI;
    const TSteeringAPI *steering = VerdaControllerPtr->m_steeringAPI;
    m_position.pitch = steering ? steering->GetPitch() : 0.0;
    m_position.roll = steering ? steering->GetRoll() : 0.0;
    m_positionPending = true;
}

void TJobCoordinator::HandlePosition(const TGPSUTMPosition &)
{
    if (TGPSInfoProxy().GetFixQuality() == 0)
        return;
    const TWorldPoint implementPoint = TGlobalVehImplementState().GetImplementPoint();
    const qint64 now = TLocalTime::getCurrentTime();
    const bool masterOn = IsMasterSwitchOn();

    QWriteLocker locker(&JobInfoPtr->GetLock());
    // A gap left by dropped epochs is covered by the next difference.
    if (m_baselineRecorded && masterOn) {
        JobInfoPtr->AddDistanceTravelled(implementPoint.DistanceTo(m_lastImplementPoint));
        // A clock that did not advance adds no time and no fuel; the distance above still counts.
        if (now > m_lastTime) {
            const qint64 elapsed = now - m_lastTime;
            // Milliseconds become seconds and then hours: a consumption of 18 per hour over 200 ms
            // adds 18 * 0.2 / 3600 = 0.001.
            JobInfoPtr->AddFuelUsed(JobInfoPtr->GetFuelConsumption() * (double(elapsed) / 1000.0) / 3600.0);
            JobInfoPtr->AddElapsedTime(elapsed);
        }
    }
    JobInfoPtr->SetRunning(masterOn);
    // The baseline moves also while the switch is off, so that switching on later adds
    // nothing for the time spent off.
    m_lastTime = now;
    m_lastImplementPoint = implementPoint;
    m_baselineRecorded = true;
}

void TJobCoordinator::HandleSatelliteSummary(const TSatelliteSummary &summary)
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!m_positionPending || !iso)
        return;
    m_position.pdop = summary.PDOP;
    m_position.hdop = summary.HDOP;
    m_position.satellites = summary.SatellitesUsed;
    m_position.time = quint32(TRegionSettingsProxy::GetTime().msecsSinceStartOfDay());
    // Whole days since the start of 1970, so 2 January 1970 gives 1.
    m_position.date = quint16(QDate(1970, 1, 1).daysTo(TRegionSettingsProxy::GetDate()));
    iso->HandleManualPosition(&m_position);
    m_positionPending = false;
}
