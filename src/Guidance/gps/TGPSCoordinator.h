#ifndef TGPSCOORDINATOR_H
#define TGPSCOORDINATOR_H

#include "SSatelliteSummary.h"
#include "SSatelliteTable.h"
#include "TGPSDataEx.h"
#include "TGPSReferenceData.h"
#include "TGPSUTMPosition.h"
#include "TNMEAParser.h"
#include "TThreadedObject.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>

#include <array>
#include <functional>

class QTimer;
class TAlarm;
class TGPSJumpAlarm;
class TQueue;

// The thread that turns the receiver's bytes into GPS epochs. The receiver port wakes
// it; it reads what arrived, parses it, publishes the GPS state after every block and
// completes an epoch when a position (GGA) and the course (VTG) of the same receiver
// cycle have both come. The first ten epochs only warm up; the next one sets the local
// reference point. Each later epoch is posted to the registered coordinator queues. The
// GPS counts as lost after three 150 ms periods without an epoch, or at once when the
// receiver reports no fix. A cycle that brings nothing new beyond what the receiver's own
// rhythm allows is no epoch: a time that stands still for more cycles than the receiver
// gives one time (a clock that froze); a receiver that prints its time to the second may
// send one time for as many cycles as it was seen to give a second, as it does standing
// still. Nor is a position the vehicle cannot be at: further from the last epoch's than
// its speed allows in the console's time since and the receiver's stated accuracy explains
// (after a jump, than it allowed when the receiver jumped, while the receiver sends on, until
// its new place has held for JumpHoldTime: that place is then taken, and the jump raised for
// the operator to acknowledge before anything steers on it), an
// alternation between two places by one offset (two receivers on one line), or an old
// position played again (a receiver replaying old cycles, which stays refused until its
// time runs past the one it had reached and its position is where the vehicle can be). A
// time that steps away from the receiver's clock with the positions running on is taken
// once a few cycles keep to it, whichever way the vehicle drives. It also
// sets the console clock from the receiver's date and raises the correction fallback
// alarm.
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
    // A receiver sends each cycle's sentences in one burst; a pause this long between two
    // reads is the receiver's pause between cycles.
    static constexpr qint64 CyclePause = 20; // ms
    // The most epochs a receiver gives with one time: one that prints its time to the
    // second at 20 Hz.
    static constexpr int MaxHeldEpochs = 20;
    // The furthest the time of one epoch runs ahead of the last one's: a second, and the
    // loss time-out's silence before it; further by the time that passed on the console
    // since, and by two of the receiver's cycles lost on the line.
    static constexpr qint64 MaxClockAdvance = 1000 + 3 * LostGPSInterval; // ms
    // The cycles that must keep to a time that stepped before it is taken.
    static constexpr int StepEpochs = 3;
    // Where a position may be, from the last epoch's: as far as the speed reported or
    // driven (the faster), by this much more, and speeding up by this much, no faster
    // than the fastest a vehicle drives; and a few decimetres more, as a receiver's
    // position moves when its correction changes (DGPS, RTK float and fixed).
    static constexpr double SpeedMargin = 1.25;
    static constexpr double SpeedAllowance = 1.0; // m/s
    static constexpr double Acceleration = 3.0; // m/s², for at most AccelerationTime
    static constexpr double AccelerationTime = 2.0; // s
    static constexpr double TopSpeed = 25.0; // m/s
    static constexpr double CorrectionShift = 0.5; // m
    // A position further beyond where the vehicle can be than this is no correction change
    // (an RTK base switch moves it 2-5 m): the receiver jumped.
    static constexpr double CorrectionJump = 5.0; // m
    // A receiver that jumped and sends on from its new place for this long, each position
    // within reach of the one before, is there: its place is taken as the vehicle's, the
    // operator told of the jump.
    static constexpr qint64 JumpHoldTime = 3000; // ms
    // A position set back against the way the vehicle drives by more than this, with a
    // time set back, is an old one.
    static constexpr double BackStep = 0.1; // m
    // A position of an epoch this old sent again is an old one.
    static constexpr qint64 PlayedAgainAge = 1000; // ms
    // A change of the step between two positions beyond this, one way and back again by
    // the same vector (to within this part of it), is an alternation; so many steps in a
    // row alternating are two receivers, and the line is theirs until that many steps in
    // a row do not.
    static constexpr double AlternationStep = 0.5; // m
    static constexpr double RecurrenceTolerance = 0.15;
    // A step shorter than this holds the position.
    static constexpr double HeldStep = 0.05; // m
    static constexpr int AlternationsOfTwins = 4;
    static constexpr int AlternationWindow = 8;
    static constexpr int SteadySteps = 16;

    // Why the last position refused was no epoch.
    enum class EPositionFault { None, Jump, Replay, Twins };

    // Hands the fallback alarm to the central controller's alarm manager.
    TGPSCoordinator();
    ~TGPSCoordinator() override;

    // Adds the named queue to the epoch queues (flag EpochQueue) and to the reference
    // queues (flag ReferenceQueue). False when there is no such queue or neither flag
    // is given. Any thread.
    bool RegisterQueue(const QString &name, unsigned int flags);
    // The next complete epoch after the warm-up sets a new reference point. Any thread.
    void ResetReference();
    // The console's monotonic time in ms, by which the receiver's pauses and the time
    // since its last epoch are told (by default a clock started with the coordinator).
    // Before the coordinator runs.
    void SetClock(std::function<qint64()> clock);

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
    // Which of the two sentences a cycle needs was the last one taken, while it still
    // waits for its partner.
    enum class ECycleSentence { None, Position, Course };

    // The steps below run in the coordinator's thread with the mutex held.
    void ProcessGPSData(int count);
    // True when a record was taken.
    bool TakeRecord();
    // A GGA whose fix from satellites names too few of them, judged with the cycle's RMC
    // and GSA; time: the GGA's, in milliseconds of the UTC day; satellites: those of the
    // cycle's fix, this GGA's and its other talkers'.
    bool IsSatelliteFixRefused(const TGGAData &gga, qint64 time, qint32 satellites) const;
    // The satellites of the cycle's fix once the GGA is counted: a receiver that sends a
    // GGA per constellation counts in each only that constellation's. Each talker's GGA
    // counts once, its last one; a combined (GN) GGA already names them all.
    qint32 CountCycleSatellites(const TGGAData &gga, qint64 time);
    // Where a GGA puts the receiver: its time (ms of the UTC day) and position as sent.
    struct SEpochMark
    {
        qint64 time = -1;
        double latitude = 0.0;
        double longitude = 0.0;
        double altitude = 0.0;
        char talker = 0;
        // How far it may lie from where the receiver is, by the receiver's HDOP and fix
        // quality (m; -1: no bound, a fix from too few satellites).
        double error = 0.0;
    };
    // Whether a GGA with a fix brings a new epoch, judged by the receiver's clock as its
    // epochs so far show it; a GGA of a stepped time counts towards taking the step.
    bool IsNewEpoch(const SEpochMark &mark);
    // Whether a GGA's time keeps to a step of the receiver's clock long enough to take it.
    bool TakesStep(const SEpochMark &mark);
    // The most epochs the receiver has been seen to give with one time.
    int HeldEpochLimit() const;
    // A GGA with a fix and a position of its own counts towards the cycles its time held.
    void NoteTimeRun(const SEpochMark &mark);
    // The completed epoch's GGA moves the receiver's clock and its track on.
    void NoteEpochTime(const SEpochMark &mark);
    // Whether a GGA's position can be where the vehicle is, by the last epoch's and the
    // way the receiver's positions move; why not is noted.
    bool IsPlausiblePlace(const SEpochMark &mark);
    // Whether the GGA's position alternates with the ones before it, as two receivers'
    // would.
    bool IsAlternating(const SEpochMark &mark, double latitude, double longitude);
    // Whether the position before the one a step of (north, east) metres led to lay off the
    // receiver's track by the same offset as the last such position, a moment ago.
    bool IsRecurringSpike(double north, double east);
    // Whether the GGA's position (degrees) is one of an earlier epoch's, sent again; moving:
    // the vehicle's positions move on; jumped: the receiver jumped away and sends on.
    bool IsPlayedAgain(const SEpochMark &mark, double latitude, double longitude, bool moving, bool jumped) const;
    void NoteFault(EPositionFault fault);
    // Whether the jumped receiver's position (degrees) keeps to its new place long enough
    // to be taken: within reach (m) of the last one there; distance: how far it lies from
    // the last epoch's (m).
    bool HoldsNewPlace(const SEpochMark &mark, double latitude, double longitude, double reach, double distance);
    // The new place is the vehicle's: the operator is told how far it jumped (m).
    void TakeJump();
    // Before a record of the next cycle is applied, the epoch of the block so far is
    // published.
    void TakeCycleSentence(ECycleSentence kind);
    // time: the GGA's, in milliseconds of the UTC day.
    void PairPosition(bool accepted, qint64 time);
    void PairCourse(bool withCourse);
    bool IsPartnerRecent() const;
    // kind waits for its partner; a course that leads its cycle, and the time of that
    // cycle when a timed sentence told it (else -1).
    void Wait(ECycleSentence kind, bool leads, qint64 cycleTime);
    // A timed sentence (RMC, GLL, GNS, ZDA) with its hhmmss.ss time.
    void NoteCycleTime(double time);
    // A timed sentence of the last GGA's cycle.
    void NoteSameCycle();
    // Which of GGA and VTG leads the receiver's cycle, as the cycles so far show it.
    bool CourseLeads() const;
    void VoteOrder(bool courseLeads);
    void NoteBlockArrival();
    // Publishes what was taken since the last step, declares a loss, completes the epoch.
    void FinishStep();
    void CompleteEpoch();

    // satellites: those of the cycle's fix.
    void UpdateGGA(const TGGAData &gga, qint32 satellites);
    void UpdateAccuracy(float hdop);
    // False when the sentence carries no course: it says so, or gives no speed.
    bool UpdateVTG(const TVTGData &vtg);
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
    // Takes up to that many bytes of what the receiver sent; m_Mutex held.
    void ReadReceiver(int NumberOfBytesTransferred);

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

    // Pairing of a position with its own cycle's course.
    ECycleSentence m_Unpaired = ECycleSentence::None;
    bool m_UnpairedLeads = false;
    qint64 m_UnpairedCycleTime = -1; // ms of the UTC day
    qint64 m_UnpairedTime = 0; // ms of m_Clock
    // The last GGA's time and, when a timed sentence of a later cycle came since, that
    // cycle's (ms of the UTC day, -1 for none).
    qint64 m_LastPositionTime = -1;
    qint64 m_NextCycleTime = -1;
    // An epoch paired its GGA with the VTG after it, by the order learned so far; a timed
    // sentence of the next cycle before the next GGA confirms that order.
    bool m_TrailingCourseUnconfirmed = false;
    // The course waiting as the next cycle's came straight after a GGA still unpaired.
    bool m_CourseAfterPosition = false;
    bool m_EpochReady = false;
    // Since the last GGA: the time of an RMC that reports a fix (ms of the UTC day, -1 for
    // none), and whether the last GSA reports a 2D or 3D fix.
    qint64 m_CycleRMCFixTime = -1;
    bool m_CycleGSAFix = false;
    // The cycle whose GGAs are being counted (ms of the UTC day, -1 for none) and the
    // satellites they named, by talker: GPS, GLONASS, Galileo, BeiDou, combined (-1 for
    // no GGA).
    qint64 m_CountedCycleTime = -1;
    std::array<qint32, 5> m_CycleSatellites {{-1, -1, -1, -1, -1}};
    // The GGA time of the last epoch completed with a fix (ms of the UTC day, -1 for none,
    // as after a declared loss), and how many epochs in a row had it.
    qint64 m_LastEpochTime = -1;
    int m_HeldEpochs = 0;
    // The cycles with a position of their own that the receiver's last time had, taken
    // or not, since its clock moved on to it; whether it moved on from a time seen. A run
    // of a whole second that began and ended with the clock moving on shows how many
    // cycles the receiver gives one second when it prints its time to the second: the
    // last two (0 for none yet).
    // A GGA of the run's time in a later burst than the run's last one is a further cycle,
    // also with the same position.
    SEpochMark m_RunMark;
    quint64 m_RunBurst = 0;
    int m_RunCycles = 0;
    bool m_RunWhole = false;
    // When the last epoch's block came (ms of m_Clock) and how far its time was ahead of
    // the epoch's before (a cycle of the receiver).
    qint64 m_LastEpochArrival = 0;
    qint64 m_LastAdvance = 0;
    std::array<int, 2> m_HeldRuns {{0, 0}};
    // What the accepted GGA of the cycle under way sent, and in which burst; the burst of
    // the last epoch's GGA.
    SEpochMark m_CycleMark;
    quint64 m_CycleBurst = 0;
    quint64 m_LastEpochBurst = 0;
    // The receiver's track, kept through a loss: the last epoch's time and position (in
    // degrees, with the cosine of a latitude near it, and that latitude), when it came (ms
    // of m_Clock), the speed its positions drove (m/s), and the way they went (a unit
    // vector north and east) since the point they last moved on from, while they move.
    qint64 m_ReachedTime = -1;
    double m_TrackError = 0.0; // m, as SEpochMark's
    double m_TrackLatitude = 0.0;
    double m_TrackLongitude = 0.0;
    double m_TrackCosine = 1.0;
    double m_CosineLatitude = 0.0;
    qint64 m_TrackArrival = 0;
    double m_TrackSpeed = 0.0;
    double m_WayNorth = 0.0;
    double m_WayEast = 0.0;
    double m_WayFromLatitude = 0.0;
    double m_WayFromLongitude = 0.0;
    qint64 m_WayFromArrival = -1;
    qint64 m_WayArrival = -1;
    // The positions as sent, taken or not: the last one (degrees, its time and talker,
    // when it came), the step to it (m north and east), the alternations of the last
    // steps (a bit a step, the newest lowest) and the steps since the last; the last
    // change of the step, and whether it was large.
    double m_RawLatitude = 0.0;
    double m_RawLongitude = 0.0;
    qint64 m_RawTime = -1;
    char m_RawTalker = 0;
    qint64 m_RawArrival = -1;
    double m_RawStepNorth = 0.0;
    double m_RawStepEast = 0.0;
    bool m_RawStepHeld = false;
    double m_RawChangeNorth = 0.0;
    double m_RawChangeEast = 0.0;
    bool m_RawChangeLarge = false;
    quint32 m_Alternations = 0;
    // The two steps before the last one (m north and east), how many of the last three
    // steps are known; the last position off the track: its offset (m) and when it was
    // told (ms of m_Clock, -1 for none).
    std::array<std::pair<double, double>, 3> m_Steps {};
    int m_StepsHeld = 0;
    double m_SpikeNorth = 0.0;
    double m_SpikeEast = 0.0;
    qint64 m_SpikeArrival = -1;
    int m_SteadySteps = 0;
    // A receiver taken for replaying old cycles, or for two receivers on one line: no
    // epoch until its data is new again. The fault last noted, until an epoch is taken.
    bool m_Replaying = false;
    // When a receiver jumped away and when it sent its last position since (ms of m_Clock;
    // -1: no jump).
    qint64 m_JumpStart = -1;
    qint64 m_JumpArrival = -1;
    // The jumped receiver's run of positions at one new place: the last one (degrees, its
    // error as SEpochMark's, when it came), when the run began (ms of m_Clock, -1 for none)
    // and how far its first position lay from the last epoch's (m).
    double m_PlaceLatitude = 0.0;
    double m_PlaceLongitude = 0.0;
    double m_PlaceError = 0.0;
    qint64 m_PlaceArrival = -1;
    qint64 m_PlaceSince = -1;
    double m_PlaceDistance = 0.0;
    TGPSJumpAlarm *m_JumpAlarm;
    // The last epochs: time (ms of the UTC day), position (degrees) and arrival (ms of
    // m_Clock), the newest at m_PlayedCount - 1.
    struct SPlayedEpoch
    {
        qint64 time = -1;
        double latitude = 0.0;
        double longitude = 0.0;
        qint64 arrival = 0;
    };
    std::array<SPlayedEpoch, 1024> m_Played {};
    quint64 m_PlayedCount = 0;
    bool m_Twins = false;
    EPositionFault m_Fault = EPositionFault::None;
    // The time the receiver stood at when the loss was declared: it is no fix again until
    // its clock moves on (-1 for none).
    qint64 m_LostAtTime = -1;
    // The cycles so far of a time that stepped away from the last epoch's; the last one.
    int m_StepEpochs = 0;
    SEpochMark m_StepMark;
    // Taken since the last publishing: any record, a course.
    bool m_DataTaken = false;
    bool m_CourseTaken = false;
    // The burst being received: its GGAs and VTGs, which came first, whether one of them
    // was unusable and whether a timed sentence placed its course. A burst of one usable
    // GGA and VTG tells the receiver's order; the evidence is counted either way
    // (positive: the VTG leads), bounded, so that one odd cycle does not turn it.
    QElapsedTimer m_ElapsedClock;
    std::function<qint64()> m_Clock;
    qint64 m_LastBlockTime = -1; // ms of m_Clock
    // The bursts so far, the one under way included.
    quint64 m_Bursts = 0;
    int m_BurstPositions = 0;
    int m_BurstCourses = 0;
    ECycleSentence m_BurstLeader = ECycleSentence::None;
    bool m_BurstUnusable = false;
    bool m_BurstTimed = false;
    int m_OrderEvidence = 0;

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
