#ifndef TASCCOORDINATOR_H
#define TASCCOORDINATOR_H

#include "TBoomSectionState.h"
#include "TConfigManager.h"
#include "TGPSDataEx.h"
#include "TLookAheadPredictor.h"
#include "TThreadedObject.h"
#include "TVehImplementState.h"
#include "TWorldPoint.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QTimer;
class TBoomSectionEngine;
class TWorkedAreaTracker;

// Automatic section control: once per GPS epoch it looks ahead along the vehicle's
// path, decides for every boom which sections must be on and hands the delayed
// decisions to the implement's section logic; while a job is recorded it writes the
// applied rates and areas into the job information, coverage and rates into the
// coverage paths, and crop-sensor readings into the field value map. It also watches
// the headland and owns the rules of the section-control limit mode. Every slot runs in
// its own thread, "ASCCoordinator".
class TASCCoordinator : public TThreadedObject
{
    Q_OBJECT

public:
    // Section-control limit modes.
    enum ELimitMode
    {
        UnlimitedMode = 0,
        FieldBoundaryMode = 1,
        SafetyZoneMode = 2,
        HeadlandMode = 3,
    };

    // One boom's engines: the main decision, and with the implement-depth feature one
    // placed behind it and one held to the field's inclusion region.
    struct TBoomController
    {
        int BoomIndex = 0;
        std::unique_ptr<TBoomSectionEngine> MainEngine;
        std::unique_ptr<TBoomSectionEngine> RearEngine;
        std::unique_ptr<TBoomSectionEngine> LimitEngine;
    };

    // (on, off) delays in seconds.
    using TDelays = std::pair<float, float>;

    using TClock = std::chrono::steady_clock;

    // One GPS epoch as the GPS coordinator left it: its GPS record, the vehicle and
    // implement state placed at its position, when it was taken and whether the master
    // switch was on then.
    struct TEpoch
    {
        TGPSDataEx GPSData;
        TVehImplementState Vehicle;
        TClock::time_point TakenAt;
        bool MasterOn = false;
    };

    TASCCoordinator();
    ~TASCCoordinator() override;

    // The vehicle state at which the boom's last decision was taken; a default state for
    // an index beyond the booms. Any thread.
    TVehImplementState GetLookAheadState(unsigned boom) const;

    // The limit modes the implement of the given controller variant (parameter 6564)
    // supports; the first one is the fallback.
    static void GetSupportedLimitModes(int variant, QList<int> &modes);
    // Whether the requested mode may be used now; result receives the mode to use (the
    // fallback when it may not) and message, when given, the reason.
    static bool ValidateLimitMode(int mode, int *result, QString *message);

    static TDelays GetChannelDelays(int channel);
    // One pair per configured section of the boom.
    static std::vector<TDelays> GetSectionDelays(int boom);
    // The widths of the boom's configured sections, metres.
    static std::vector<float> GetSectionWidths(int boom);
    // Automatic section control is on for the boom and not overridden.
    static bool IsAutoControlActive(int boom);
    // The boom's requested sections go off with the master switch.
    static bool IsRequestGatedByMasterSwitch(int boom);

    // Rebuilds whatever the configuration made stale: the boom records, the section
    // widths, the delays and the order of the booms.
    void UpdateBoomGeometry();
    // One section decision for every boom, from the vehicle as it is now.
    void UpdateSections(bool gpsValid, float speed, bool reversing);

    // Returns once every epoch taken before the call has been handled, so that what they
    // record is in the job before it is stored and closed. Called from another thread;
    // returns at once while the coordinator's thread does not run.
    void FinishTakenEpochs();

    // The booms in processing order, for reading on the coordinator's thread.
    const std::vector<TBoomController> &GetBoomControllers() const { return m_BoomControllers; }
    const std::vector<std::vector<std::uint32_t>> &GetChannelLists() const { return m_ChannelLists; }

signals:
    // The look-ahead point left the work area.
    void EnterHeadland();
    // The look-ahead point entered the work area.
    void LeaveHeadland();
    // The operator's section states limit the automatic decision (true) or no longer do.
    void ManualStateLimited(bool limited);

public slots:
    // Handles the epoch that the GPS information and the vehicle state hold now.
    void OnGPSData();
    // Connected directly to the GPS coordinator's epoch signal, so that it runs on the
    // GPS thread before the next epoch replaces the shared state: takes the epoch there
    // and queues it to the coordinator's thread. Epochs that wait there while this
    // thread is busy are each handled with their own record, position, time and master
    // switch.
    void PostEpoch();
    void OnConfigManagerChanged(EParamID param);
    void OnNoGPSTimer();
    void UpdateBoundaryLimitSlot();
    void OnJobLoadedSlot();
    void OnHeadlandChanged();
    void OnInclusionChanged();

protected:
    void Initialise() override;
    void Finalise() override;

private:
    static TEpoch CaptureEpoch();
    void HandleEpoch(const TEpoch &epoch);
    void UpdateSections(bool gpsValid, float speed, bool reversing, const TVehImplementState &vehicle,
                        TClock::time_point at);
    void BuildBoomRecords();
    void BuildSectionWidths();
    void BuildDelays();
    void DecideBoom(TBoomController &record, bool gpsValid, bool reversing, bool masterOn, float lookSpeed, float dt,
                    bool &limited);
    float TakeEpochStep(TClock::time_point at);
    void UpdateImplementWorking();
    void UpdateWorkedAreas();
    void UpdateHeadlandState();
    void RecordJobRates();
    void RecordCoverage(const TVehImplementState &vehicle);
    void RecordRates();
    void RecordBoundaryPoint();
    void RecordCropSensor();

    bool m_BoomsBuilt = false;
    bool m_DelaysBuilt = false;
    bool m_WidthsBuilt = false;
    bool m_ImplementWorking = false;
    TWorldPoint m_ImplementPoint;
    TWorldPoint m_ImplementHeading;
    TWorldPoint m_SteerPoint;
    float m_GPSHeading = 0.0f;
    TLookAheadPredictor m_Predictor;
    // When the last decision's epoch was taken; none before the first decision, whose step
    // is then measured from midnight, far longer than any delay, so that it passes at once.
    bool m_DecidedBefore = false;
    TClock::time_point m_LastDecisionAt;
    std::vector<TBoomController> m_BoomControllers;
    std::vector<std::vector<std::uint32_t>> m_ChannelLists;
    QTimer *m_NoGPSTimer;
    std::int64_t m_NoGPSTicks = 0;
    mutable QReadWriteLock m_LookAheadLock;
    std::vector<TVehImplementState> m_LookAheadStates;
    std::vector<std::unique_ptr<TWorkedAreaTracker>> m_WorkedAreaTrackers;
    std::vector<std::vector<TWorldPoint>> m_HeadlandPolygons;
    std::vector<bool> m_BoomWasOn;
    // When the booms' coverage was last flushed together, and how often it is.
    static constexpr qint64 CoverageFlushIntervalMs = 1000;
    qint64 m_LastCoverageFlush = 0;
    bool m_InsideWorkArea = false;
    bool m_SuppressNextHeadlandSignal = false;
    float m_InclusionArea = 0.0f;
    TGPSDataEx m_GPSData;
    // Epochs since the worked areas were last updated.
    int m_EpochCount = 0;
    // Negative crop-sensor readings in a row, and the value last recorded.
    int m_SensorMisses = 0;
    float m_LastSensorValue = 0.0f;
};

// Orders boom records by the look-ahead time of their main engines.
bool compareBoomDelays(const TASCCoordinator::TBoomController &left, const TASCCoordinator::TBoomController &right);

#endif
