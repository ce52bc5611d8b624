#ifndef TGPSCOORDINATOR_H
#define TGPSCOORDINATOR_H

#include "SSatelliteSummary.h"
#include "SSatelliteTable.h"
#include "TGPSDataEx.h"
#include "TGPSReferenceData.h"
#include "TGPSUTMPosition.h"
#include "TNMEAParser.h"
#include "TThreadedObject.h"

#include <QList>
#include <QMutex>

class QTimer;
class TAlarm;
class TQueue;

// The thread that turns the receiver's bytes into GPS epochs. The receiver port wakes
// it; it reads what arrived, parses it, publishes the GPS state after every block and
// completes an epoch when a position and a course have both come. The first ten epochs
// only warm up; the next one sets the local reference point. Each later epoch is posted
// to the registered coordinator queues. The GPS counts as lost after three 150 ms
// periods without an epoch, or at once when the receiver reports no fix. It also sets
// the console clock from the receiver's date and raises the correction fallback alarm.
class TGPSCoordinator : public TThreadedObject
{
    Q_OBJECT

public:
    // Flags of RegisterQueue.
    static constexpr unsigned int EpochQueue = 2;
    static constexpr unsigned int ReferenceQueue = 4;

    // Queue messages, all of domain 1, without payload.
    static constexpr quint16 GPSMessageDomain = 1;
    static constexpr quint16 EpochMessage = 1;
    static constexpr quint16 ReferenceMessage = 2;

    static constexpr int BlockSize = 4096;
    static constexpr int LostGPSInterval = 150; // ms
    static constexpr int WarmUpEpochs = 10;

    // Hands the fallback alarm to the central controller's alarm manager.
    TGPSCoordinator();
    ~TGPSCoordinator() override;

    // Adds the named queue to the epoch queues (flag EpochQueue) and to the reference
    // queues (flag ReferenceQueue). False when there is no such queue or neither flag
    // is given. Any thread.
    bool RegisterQueue(const QString &name, unsigned int flags);
    // The next complete epoch after the warm-up sets a new reference point. Any thread.
    void ResetReference();

signals:
    void GPSLost();
    void GPSReferencePointAcquiredSignal();
    void OnGPSData();
    void OnGPSSpeedHeading(float SpeedMetresPerSec, float HeadingRadians);

public slots:
    // Reads and processes what the receiver connection holds, block by block, as far
    // as the count signalled goes.
    void OnGPSDataAvailable(int NumberOfBytesTransferred);
    void OnTimeout();
    void GPSDriftNorthOffsetChanged();
    void GPSDriftEastOffsetChanged();

protected:
    void Initialise() override;
    void Finalise() override;

private:
    // The steps below run in the coordinator's thread with the mutex held.
    void ProcessGPSData(int count);
    // True when a record was taken.
    bool TakeRecord(bool &carriedVTG);
    void CompleteEpoch();

    void UpdateGGA(const TGGAData &gga);
    void UpdateAccuracy(float hdop);
    void UpdateVTG(const TVTGData &vtg);
    void UpdateGSA(const TGSAData &gsa);
    void UpdateGPSSatellites(const TGSVData &satellites);
    void AppendGlonassSatellites(const TGSVData &satellites);
    void UpdateDateTime(const TZDAData &zda);

    void PublishGPSInfo(bool carriedVTG);
    void OnReferenceData();
    void SetReferencePoint();
    void PublishEpoch();
    void UpdatePosition();
    void HandleLostGPS();

    QMutex m_Mutex;
    QList<TQueue *> m_EpochQueues;
    QList<TQueue *> m_ReferenceQueues;

    TGPSUTMPosition m_UTMPosition;
    TGPSDataEx m_GPSData;
    TSatelliteSummary m_SatelliteSummary;
    TSatelliteTable m_SatelliteTable;
    TGPSReferenceData m_ReferenceData;
    // Milliseconds of the UTC day of the previous accepted GGA; -1 before the first.
    qint64 m_PreviousGGATime = -1;

    TNMEAParser m_Parser;

    bool m_GPSLost = true;
    bool m_ReferenceHeld = false;
    bool m_GGASeen = false;
    bool m_VTGSeen = false;

    char m_ReadBuffer[BlockSize];

    QTimer *m_LostGPSTimer = nullptr;
    int m_TimeoutCount = 0;

    TAlarm *m_FallbackAlarm;
    bool m_FallbackReported = false;

    int m_WarmUpCount = 0;
    bool m_PreviousReversing = false;

    float m_DriftNorthOffset = 0.0f; // metres
    float m_DriftEastOffset = 0.0f;  // metres
};

#endif
