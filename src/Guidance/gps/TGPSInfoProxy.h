#ifndef TGPSINFOPROXY_H
#define TGPSINFOPROXY_H

#include "TGPSDataEx.h"
#include "TGPSReferenceData.h"
#include "TGPSUTMPosition.h"
#include "TWorldPoint.h"

#include <QMutex>
#include <QString>

class TGPSInfo;
struct TGeographicPoint;
struct TGPSHeadingTuning;

// Short-lived stack object through which any thread reads and writes the GPS part of
// the information object. Each call holds the class-wide mutex for exactly one
// forwarded call; calls with a lock argument skip it when lock is false, for code
// that already holds it (Lock/Unlock, or code reached from SetGPSDataEx). The mutex
// is not recursive: anything else called while it is held blocks forever.
class TGPSInfoProxy
{
public:
    TGPSInfoProxy();
    virtual ~TGPSInfoProxy() = default;

    static QMutex Mutex;

    TGPSDataEx GetGPSDataEx() const;
    TGPSUTMPosition GetUTMPosition() const;
    TGPSReferenceData GetReferenceData() const;
    TGeographicPoint GetReferencePosition() const;
    bool IsReferenceDataReceived() const;
    TWorldPoint GetPosition() const;
    TWorldPoint GetHeadingVector() const;
    float GetHeading() const;
    float GetCompassHeading() const;
    // The current and previous reverse-detection headings.
    float GetLastHeading(bool lock = true) const;
    float GetPreviousHeading(bool lock = true) const;
    float GetSpeed() const;
    float GetSpeedKph() const;
    int GetFixQuality() const;
    int GetAccuracyPercent() const;
    // The record's fix interval, milliseconds.
    int GetGGAInterval() const;
    float GetDistanceMoved() const;
    bool IsMovingWithValidHeading(bool lock = true, bool *headingReliable = nullptr) const;
    bool IsAboveReverseDetectionSpeed(bool lock = true) const;
    bool IsTurning() const;
    // A U-turn has begun / has turned the heading round.
    bool IsHeadingCheckPending() const;
    bool IsHeadingReversed() const;
    bool IsGPSLost() const;
    QString GetLossCause() const;
    // The fix has held since it was acquired for FixSettleTime: a receiver that is lost
    // and found again and again never has one to steer on. Nor has one whose position
    // jumped to a place the operator has not acknowledged.
    static constexpr qint64 FixSettleTime = 1500; // ms
    bool IsFixSettled() const;
    // The distance of a jump of the position taken but not yet acknowledged by the
    // operator (m; -1 for none).
    double GetUnacknowledgedJump() const;
    float GetGPSUpdateRate() const;
    void GetHeadingTuning(TGPSHeadingTuning &tuning) const;

    // Both answer false and leave their outputs alone while no reference is held.
    bool LatLonToWorldPoint(TWorldPoint &point, double latitude, double longitude) const;
    bool WorldPointToLatLon(const TWorldPoint &point, double &latitude, double &longitude) const;

    // The epoch update; vtgFresh: the block that produced the record carried a VTG.
    void SetGPSDataEx(const TGPSDataEx &record, bool vtgFresh);
    void SetUTMPosition(const TGPSUTMPosition &position);
    void SetReferenceData(const TGPSReferenceData &reference);
    void ClearReferenceData();
    void MarkVTGReceived();
    void SetSpeed(float speed);
    // heldFor: a fix found again is taken as acquired that long ago (ms).
    void SetGPSLost(bool lost, qint64 heldFor = 0);
    void SetLossCause(const QString &cause);
    // The position jumped that far (m) to a place taken as the vehicle's; the operator
    // acknowledges it.
    void SetPositionJump(double metres);
    void AcknowledgePositionJump();
    void SetGPSUpdateRate(float rate);
    void SetFilterOptions(bool positionFilter, bool headingFilter, bool speedFilter);
    void SetHeadingTuning(const TGPSHeadingTuning &tuning);
    void CheckHeadingAfterFix();
    void Reset();

    void Lock();
    void Unlock();

    // UnwrapAngles: both headings (radians) into 0..2 pi and then b to within pi of
    // a, so that b - a is the short way round. Takes no lock.
    static void NormaliseHeadingPair(float &a, float &b);

private:
    TGPSInfo *m_Target;
};

// Tells the central controller, when there is one, that the receiver runs an alpha
// firmware.
void NotifyReceiverAlphaFirmware();

#endif
