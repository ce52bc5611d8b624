#ifndef TBOOMSECTIONENGINE_H
#define TBOOMSECTIONENGINE_H

#include "TBoomSectionState.h"
#include "TCellPoint.h"
#include "TOnOffEventScheduler.h"
#include "TWorldPoint.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class TCelledQuadBuffer;
class TPath;
class TQuadBuffer;
class TQuadRasteriser;

// Decides which sections of one boom must be on at a footprint ahead of the implement:
// a rectangle across the sections, at a front point and reaching back along a direction
// by a depth. The permitted region and the covered ground are drawn into a small pixel
// grid, and a section stays on while the blocked share of its footprint is below its
// overlap percentage. The instant decision then goes through per-section delays, so
// that each valve gets its command early by its own switching delay.
//
// Reads no configuration. All calls on the section-control thread.
class TBoomSectionEngine
{
public:
    // (on, off) delays in seconds.
    using TDelays = std::pair<float, float>;

    // What every epoch reads of a section comes first, with the schedulers' own first
    // parts right after it.
    struct TSection
    {
        // Grid pixels inside the section's footprint.
        int FootprintPixels = 0;
        float Width = 0.0f;
        bool Requested = true;
        // The state held for the ground of the delay budget, and the seconds of ground
        // beyond it that must agree before it turns on, and before it turns off.
        bool Held = false;
        float BareToTurnOn = 0.0f;
        float CoveredToTurnOff = 0.0f;
        TOnOffEventScheduler DecisionScheduler;
        TOnOffEventScheduler RequestScheduler;
        std::vector<TOnOffEventScheduler> ChannelSchedulers;
    };

    TBoomSectionEngine();
    ~TBoomSectionEngine();
    TBoomSectionEngine(const TBoomSectionEngine &) = delete;
    TBoomSectionEngine &operator=(const TBoomSectionEngine &) = delete;

    // One width per section, metres; the section list follows the count.
    void SetSectionWidths(const std::vector<float> &widths);
    // One pair per section and one per product channel of the boom; ignored unless
    // there is a pair for every section.
    void SetSectionDelays(const std::vector<TDelays> &sectionDelays, const std::vector<TDelays> &channelDelays);
    // Percent of a footprint that may be blocked before the section goes off, for the
    // inner sections and for the first and last one.
    void SetOverlapPercentages(int inner, int outer);
    void SetEdgeMargin(float margin);
    // The footprint reaches back from point against the unit direction by depth; a
    // footprint shallower than 0.1 m is 0.1 m deep and ends ahead of the point.
    void SetSectionGeometry(const TWorldPoint &point, const TWorldPoint &direction, float depth);
    // The operator's (or switch box's) request per section; sections beyond the state
    // are not requested.
    void SetRequestedStates(const TBoomSectionState &states);

    // The instant decision: a null region does not limit, a null path covers nothing.
    // Takes the path's read lock; the caller holds the region's.
    TBoomSectionState ComputeSectionStates(const TCelledQuadBuffer *region, TPath *coverage);
    // Feeds the decision and the requests to the delays; ignored unless the state has an
    // entry for every section.
    void UpdateSchedulers(const TBoomSectionState &computed, float dt);
    TBoomSectionState GetScheduledStates() const;
    // The delayed decision for channel k, where the section is requested now.
    TBoomSectionState GetChannelStates(unsigned channel) const;
    // The largest delay budget of the boom, seconds.
    float LookAheadTime() const { return m_LookAheadTime; }
    // How much further ahead than the delay budget the decisions are taken, seconds: the
    // span of ground over which a section's new state must hold before it switches.
    float HoldTime() const { return m_HoldTime; }
    // The decision of ComputeSectionStates, taken speed x HoldTime() beyond point (the
    // boom at the delay budget), and those of the epochs before, brought back to the
    // ground at point: a section switches only when its new state holds on the ground
    // ahead for long enough that its command stays as it is for at least its on delay
    // plus its off delay; otherwise it stays as it is. Once per decision, speed in m/s.
    TBoomSectionState HoldDecision(const TBoomSectionState &computed, const TWorldPoint &point, float speed);

    const std::vector<TSection> &GetSections() const { return m_Sections; }
    TWorldPoint GetFrontPoint() const { return m_FrontPoint; }
    float GetDepth() const { return m_Depth; }
    // Metres of footprint width on the grid: the widths less the trim at both ends.
    float GetGridWidth() const { return m_GridWidth; }

private:
    // The quads of the nine cells around the front point that reach near the footprint,
    // kept from epoch to epoch: the footprint moves a little each epoch and the region
    // and the coverage only grow, so only quads added since are looked at again.
    struct SBox
    {
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = -1.0f;
        float maxY = -1.0f;
    };
    struct SNearSource
    {
        const TQuadBuffer *buffer = nullptr;
        std::uint64_t generation = 0;
        int seen = 0;
    };
    struct SNearQuads
    {
        const void *owner = nullptr;
        TCellPoint cell;
        // The world box the quads were gathered for.
        SBox box;
        std::vector<SNearSource> sources;
        std::unique_ptr<TQuadBuffer> quads;
    };
    void GatherNear(SNearQuads &near, const void *owner, const std::vector<const TQuadBuffer *> &buffers);
    float NearReach() const;
    bool HoldsFootprint(const float *xs, const float *ys) const;

    void SizeCoverageGrid();
    void LabelSamples();
    void CountBlocked();
    void DrawRegion(const TCelledQuadBuffer *region);
    void DrawCoverage(TPath *coverage);
    bool IsSectionOn(int section, int blocked) const;

    std::unique_ptr<TQuadRasteriser> m_Rasteriser;
    std::unique_ptr<TQuadBuffer> m_SectionQuads;
    float m_AcrossScale = 0.0f;
    float m_AlongScale = 0.0f;
    std::vector<TSection> m_Sections;
    float m_GridWidth = 0.0f;
    float m_Depth = 0.1f;
    float m_EdgeMargin = 0.075f;
    int m_InnerPercentage = 0;
    int m_InnerComplement = 100;
    int m_OuterPercentage = 0;
    int m_OuterComplement = 100;
    TWorldPoint m_FrontPoint;
    TWorldPoint m_Direction;
    bool m_Dirty = true;
    float m_LookAheadTime = 0.25f;
    float m_HoldTime = 0.0f;
    // The decisions taken ahead, oldest first, each with where it was taken: metres of
    // the boom's travel, counted on from the point of the previous decision.
    struct SDecisionAhead
    {
        double at = 0.0;
        TBoomSectionState states;
    };
    std::deque<SDecisionAhead> m_DecisionsAhead;
    // For each sample of the grid, tile by tile, the section whose footprint counts it,
    // -1 for none; empty where that would not count as the footprints do.
    std::vector<std::int16_t> m_SampleSections;
    // The same block by block: the footprints that have samples in each block of eight,
    // bit k for sample k and how many bits that is, and where each block's parts end.
    struct SBlockPart
    {
        std::int16_t section;
        std::uint8_t samples;
        std::uint8_t count;
    };
    std::vector<SBlockPart> m_BlockParts;
    std::vector<std::uint32_t> m_BlockPartEnds;
    std::vector<int> m_BlockedCounts;
    // The coverage's piece not yet committed, drawn anew each epoch.
    std::unique_ptr<TQuadBuffer> m_PendingQuads;
    SNearQuads m_NearRegion;
    SNearQuads m_NearCoverage;
    std::vector<const TQuadBuffer *> m_NearCells;
    // The footprint's corners and world box this epoch.
    std::array<TWorldPoint, 4> m_Corners;
    SBox m_Box;
    double m_Travelled = 0.0;
    TWorldPoint m_LastPoint;
};

#endif
