#ifndef TPATH_H
#define TPATH_H

#include "TCoverageLevel.h"
#include "TCoverageSegment.h"
#include "TGeographicPoint.h"
#include "TRect.h"
#include "TSegmentFilter.h"
#include "TWorldPoint.h"

#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QVector>

#include <array>
#include <deque>
#include <memory>
#include <vector>

class TBaseParamGetter;
class TBaseQuadBuffer;
class TBoomSectionState;
class TCellPoint;
class TCelledQuadBuffer;
class TCoverageFile;
class TGuidelock;
class TQuadBuffer;

// A sample held back by the delay line, and how long it stays current.
struct TDelayedSample
{
    TCoverageSegment sample;
    qint64 durationMs = 0;
};

// Figures of one value column over the full-detail coverage of a path.
struct TValueStatistics
{
    double totalArea = 0.0;   // square metres
    double appliedArea = 0.0; // where the value is above zero
    double minimum = 0.0;     // never above 0
    double maximum = 0.0;     // never below 0
    // The value range that holds the focused share of the area.
    double lowerFocusLimit = 0.0;
    double upperFocusLimit = 0.0;
    double mean = 0.0;        // area-weighted; 0 without area
};

// The worked-area record of one boom of the active implement for the open job: takes
// the boom line and values of every section-control tick, keeps the samples that show
// something new, draws them into coverage quads at one to three levels of detail and
// stores them in the boom's coverage file; reads a stored job back and redraws it.
//
// The path never locks itself: callers hold `lock`, for writing around the recording and
// job operations, for reading around the queries. Several readers may run at once, so no
// query changes the path. Signals are emitted while the caller holds the write lock, so
// receivers connect queued.
class TPath : public QObject
{
    Q_OBJECT

public:
    static constexpr int BoomCount = 6;
    // Floats handed to the buffers per quad, of which each takes its values per quad.
    static constexpr int QuadValueCount = 11;

    explicit TPath(int index);
    ~TPath() override;

    // Job and storage.
    void SetProfile(const QString &name1, const QString &name2);
    // Keeps the old width when no widths are given.
    void SetSectionWidths(const std::vector<float> &widths);
    // Gives this boom its own file when the job was stored with one file for all booms.
    void SetFileName(const QString &fileName, int boomCount);
    // Opens the job's coverage and redraws it, feeding the guide-lock when one is given.
    // Returns (and sets hadCoverage) whether at least one sample was read.
    bool Open(const QString &fileName, const QString &implementName, const QString &vehicleName,
              const TGeographicPoint &reference, int version, bool &hadCoverage, TGuidelock *guide);
    void Close();
    // Removes the coverage and its files; the job stays open and the next sample starts
    // new files.
    void DeleteCoverage();
    // Writes the pending samples. On a failure the samples not written stay pending for
    // the next flush, and the answer is false; false too when there is nothing to write.
    // Without sync the samples are handed to the system and SyncSegments puts them on the
    // medium.
    bool FlushSegments(bool closeFiles, bool sync = true);
    // Puts what a flush without sync wrote on the medium; false when that failed (which is
    // logged as a failed flush is) or nothing waited.
    bool SyncSegments();
    void ClearCoverage();
    // Whether the boom's coverage file is large enough to report loading progress.
    static bool IsLargeCoverageFile(const QString &fileName, int boom);
    // Whether the job of the settings file holds coverage beyond the file header.
    static bool HasCoverageFile(const QString &jobSettingsPath);

    // Recording.
    void SetBoomLine(const TWorldPoint &centre, const TWorldPoint &direction, const TBoomSectionState &state);
    // Records the boom's tick: its sample when the filter keeps it, and its own flush once
    // a second.
    void Update(const float values[TCoverageSegment::ValueCount], float gpsQuality, float delaySeconds);
    // The same for one of several booms flushed together: with flush, the sample due at a
    // flush is taken and the pending samples are left to the caller, which writes every
    // boom's without sync (FlushSegments) and then syncs them all.
    void Update(const float values[TCoverageSegment::ValueCount], float gpsQuality, float delaySeconds, bool flush);
    void RecordGuidelockPoint(const TWorldPoint &point, double heading, bool sectionsOff);

    // Queries.
    const TRect *GetCoverageBounds() const { return &bounds; }
    int GetLevelCount() const { return int(levels.size()); }
    float GetLevelThreshold(int level) const { return levels[level].threshold; }
    TCelledQuadBuffer *GetQuadBufferRoot() const { return sharedBuffer.get(); }
    TCelledQuadBuffer *GetSectionQuadBuffer(int level) const { return levels[level].buffer.get(); }
    TQuadBuffer *GetCellBuffer(const TCellPoint &cell) const;
    TQuadBuffer *GetSectionCellBuffer(const TCellPoint &cell, int level) const;
    // The quad-value column of a rate channel; 0 when the path does not draw it.
    int GetSectionState(int channel) const
    {
        return channel >= 0 && channel < TCoverageSegment::ValueCount ? valueColumns[channel] : 0;
    }
    static int GetFlagValueIndex() { return 0; }
    static int GetGpsQualityValueIndex() { return 1; }
    int GetClearCount() const { return clearCount; }

    // Coverage strips.
    void AddSegment(const TCoverageSegment &sample);
    // The points of the sample's edge offsets, measured from its end point.
    static std::vector<TWorldPoint> GetEdgePoints(const TCoverageSegment &sample);
    // Draws the not yet committed part of a level into the caller's buffer; with
    // includeLive also the piece up to the last sample offered.
    void AddCoverageQuad(TBaseQuadBuffer *buffer, int level, bool includeLive) const;
    // The same, with the live piece taken at the boom's current position.
    void AddLiveCoverage(TBaseQuadBuffer *buffer, int level, const TWorldPoint &centre,
                         const TWorldPoint &direction) const;

    // Statistics over the full-detail quads: the shared buffer and level 0.
    QVector<TQuadBuffer *> GetCoverageQuadBuffers() const;
    double GetCoveredArea() const;
    TValueStatistics GetValueStatistics(int channel, float focusPercent) const;
    void GetFocusedRangeLimits(int channel, float focusPercent, double &lower, double &upper) const;
    static void GetValueRange(const QVector<TQuadBuffer *> &buffers, int column, double &minimum, double &maximum);
    static TValueStatistics ComputeValueStatistics(const QVector<TQuadBuffer *> &buffers, int column,
                                                   float focusPercent);

signals:
    void CoverageAdded();
    void UpdateLoadingCoverageProgress(int boom, int percentComplete);

public:
    const int index;
    float width = 0.0f;
    // Empty while no job is open: recording is off.
    QString fileName;
    std::unique_ptr<TCoverageFile> coverageFile;
    TSegmentFilter filter;
    // Accepted samples not yet written.
    std::vector<TCoverageSegment> pending;
    // Readers that cache coverage compare it to notice a clear.
    int clearCount = 0;
    // Cumulative, n + 1 entries starting at 0.
    std::vector<float> sectionEdges;
    std::vector<float> sectionWidths;
    TRect bounds;
    std::array<int, TCoverageSegment::ValueCount> valueColumns {};
    // The rate channels drawn by this path, in column order.
    QVector<int> channels;
    std::unique_ptr<TCelledQuadBuffer> sharedBuffer;
    std::vector<TCoverageLevel> levels;
    // The boom line of the latest section-control tick.
    TCoverageSegment boomSample;
    // Newest at the front.
    std::deque<TDelayedSample> delayLine;
    int delayMs = -1;
    TCoverageSegment emptySample;
    std::unique_ptr<TBaseParamGetter> profile;
    TGeographicPoint reference;
    QReadWriteLock lock;
    // Not owned; set only on the path of the guide-lock boom.
    TGuidelock *guidelock = nullptr;
    bool guidelockRestart = true;
    TWorldPoint lastGuidelockPoint;
    double lastGuidelockHeading = 0.0;
    qint64 lastFlushTime = 0;
    // A flush without sync wrote samples that are not on the medium yet.
    bool unsynced = false;
    // The last flush failed to store; logged once per spell of failures.
    bool writeFailing = false;
    qint64 lastUpdateTime = 0;

private:
    // Logs the first of a run of failed flushes.
    void NoteStored(bool stored);
    TCoverageSegment NextDelayedSample(float delaySeconds, qint64 now, qint64 previous);
    void SetChannelValues(TCoverageSegment &sample, const float values[TCoverageSegment::ValueCount]) const;
    void AddGuidelockPoint(const TWorldPoint &point);
    void CreateCoverageFile(const QString &fileName, int version);
    void SetUpQuadValues();

    // Moves the level's start on to its last sample and answers the old start, both with
    // the carried-over gap.
    TCoverageSegment ShiftLevelSamples(TCoverageLevel &level);
    void EmitQuads(const TCoverageSegment &newer, const TCoverageSegment &older, TBaseQuadBuffer *buffer,
                   bool extensions, bool pendingSamples) const;
    void EmitStripQuads(const TCoverageSegment &newer, const TCoverageSegment &older, bool pendingSamples,
                        TBaseQuadBuffer *buffer, const float *values) const;
    void EmitExtensionQuads(const TCoverageSegment &newer, const TCoverageSegment &older, bool pendingSamples,
                            TBaseQuadBuffer *buffer, const float *values) const;
    void AddUncommitted(TBaseQuadBuffer *buffer, const TCoverageLevel &level, const TCoverageSegment *live) const;
};

// The six coverage paths, by boom number; the same objects as the world model's.
extern TPath *PathPtr[TPath::BoomCount];

#endif
