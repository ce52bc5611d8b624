#ifndef TPATHLAYER_H
#define TPATHLAYER_H

#include "ECoverageDisplayType.h"
#include "TColorMapper.h"
#include "TLayer.h"
#include "TQuadRasteriser.h"

#include <QRectF>
#include <QTransform>

#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class TCelledQuadBuffer;
class TPath;
class TQuadBuffer;

// The recorded coverage of one coverage path, in the colours of its colour scale. It
// draws through the tile rasteriser rather than the painter: quads accumulate levels
// in the tiles, and the tiles are composited into the back image once per frame. The
// tiles of the recorded quads are kept while the view stays: a later frame of the same
// view draws only the quads recorded since, and the live coverage.
class TPathLayer : public TLayer
{
    Q_OBJECT

public:
    // viewIndex: the map view that owns the layer, 0 for an off-screen report image.
    TPathLayer(TScene *scene, int viewIndex);
    ~TPathLayer() override;

    // What the layer draws: the coverage marker (display type 0), the GPS quality (1)
    // or the applied rate of a channel (2). Overlapping coverage adds up its levels,
    // except for the GPS quality and rate channels of type 11, where the higher wins.
    void SetPath(TPath *path, ECoverageDisplayType displayType, int channel, int pathIndex);
    void SetColorMapping(const TColorMapper &mapper);

    void RenderPass1() override {}
    // A new scene of another size gets a raster of its size.
    void SetScene(TScene *scene) override;
    void Render() override;
    ELayerType GetLayerType() const override { return CoverageLayer; }
    // A map view's layer draws every tick: a large job's first frames draw its first overview a
    // part each, showing the whole job coarser meanwhile, rather than all of the quads in one frame.
    // A report's layer draws one frame, which the overview would only make slower.
    void SetDrawnEveryTick(bool everyTick) { m_DrawnEveryTick = everyTick; }
    // Whether the last frame left an overview, or the joins of the cells a view too near for
    // one draws, to be finished a part each frame by the next frames of its view: the frames
    // meanwhile take another overview or the recorded quads. A perspective view's frames draw
    // the overview its far part takes; a smaller job leaves nothing to do.
    bool IsBuildingOverview() const;

private:
    void InitRasteriser();
    void BuildColorTable();
    // The recorded quads of every level into the tiles: all of them, or those recorded
    // since the kept tiles were drawn. False when a cell holds fewer quads than it did
    // (it was replaced): the kept tiles no longer show the path.
    bool DrawRecorded(bool sinceKept);
    // The cells of a buffer that may be null, between the two depths.
    bool DrawCells(const TCelledQuadBuffer *cells, float nearDepth, float farDepth, bool sinceKept);
    // A stored buffer is one of the path's, whose joined quads are kept between frames.
    void DrawQuadBuffer(const TQuadBuffer *buffer, bool stored);
    // Hands each quad of the buffer from first on with its level to take, neighbours that
    // continue one another joined into one quad; with tolerance 0 each quad alone.
    template <typename Take>
    void JoinQuads(const TQuadBuffer *buffer, float tolerance, Take take, int first = 0) const;
    // Nothing of the path is kept drawn.
    void ForgetDrawn();
    // The tiles kept for a view that stays are dropped.
    void ForgetKeptTiles();
    // How far from straight a joined quad's edge may pass the corners it leaves out, in metres,
    // over the buffer's bounding box; 0 where nothing may be joined.
    float JoinTolerance(const TQuadBuffer *buffer) const;
    void DrawJoinedQuad(const float *xs, const float *ys, int level);
    // Quads of a buffer's aligned corners, each with its level.
    void DrawQuads(const float *xs, const float *ys, const quint16 *levels, int count);
    // The position of the drawn value among a quad's values; -1 for the constant 10.
    int ValueSlot() const;

    TPath *m_Path = nullptr;
    std::unique_ptr<TQuadRasteriser> m_Rasteriser;
    int m_WriteMode = TQuadRasteriser::WriteAdd;
    int m_Width = 0;
    int m_Height = 0;
    ECoverageDisplayType m_DisplayType = CoverageDisplay;
    int m_Channel = -1;
    int m_ViewIndex;
    bool m_HighlightLoadedCoverage = false;
    TColorMapper m_ColorMapper {10.0};
    int m_PathIndex = 0;
    // The view's transform of the frame being drawn.
    QTransform m_Transform;
    // The accumulator level last handed to the rasteriser in this frame.
    int m_DrawnLevel = 0;
    struct SStripRuns;
    struct SJoinedCell;
    // The runs of the cell's quads that continue one another, whatever their levels.
    void JoinStrips(const TQuadBuffer *buffer, float tolerance, SStripRuns &runs) const;
    void DrawStrips(const TQuadBuffer *buffer, const SJoinedCell &cell);

    struct SStrip
    {
        int first = 0;
        int count = 0;
        // Its first line in the cell's cuts.
        int cut = 0;
        // How far apart its quads lie along it, on the field; infinite for a single quad.
        // Where a view makes that thin enough, its quads are drawn as one.
        float spacing = 0.0f;
        // Its rasteriser's index: the axis, and its first guess in the cell's guesses.
        float axis[4] = {};
        int guess = 0;
    };
    // The level of each of a cell's quads, and the runs of quads that continue one another,
    // each joined into one quad of corners stripX and stripY, with the lines between its
    // quads in cuts (three numbers a line); no runs where too few quads join. The scales
    // of a cell whose quads join into the same runs share them: a zoom step then reads
    // one copy. A frame of a large job reads all of them afresh, so levels and guesses
    // take 16 bits: the rasteriser writes no level above 0x7fff, and a strip holds fewer
    // quads than 65536.
    struct SStripRuns
    {
        std::vector<quint16> levels;
        std::vector<SStrip> strips;
        std::vector<float> stripX;
        std::vector<float> stripY;
        std::vector<float> cuts;
        std::vector<quint16> guesses;
    };
    // A cell's quads joined at one scale, with their levels; where too few joined, the
    // cell's runs.
    struct SJoinedCell
    {
        int quadCount = -1;
        float tolerance = 0.0f;
        int slot = -1;
        bool joined = false;
        std::vector<float> x;
        std::vector<float> y;
        std::vector<int> levels;
        std::shared_ptr<const SStripRuns> runs;
    };
    // A view that zooms in and back out, or whose perspective brings a cell nearer, joins a
    // cell at a few scales in turn: each cell keeps its quads joined at the scales it was
    // drawn at last, so that a zoom step does not join the whole path again.
    static constexpr int KeptScales = 3;
    struct SJoinedScales
    {
        SJoinedCell scales[KeptScales];
        // The frame each scale was last drawn in.
        unsigned used[KeptScales] = {};
    };
    // The cell's quads joined for the tolerance and value slot, joined afresh where no kept
    // scale serves.
    SJoinedCell &JoinedCell(const TQuadBuffer *buffer, float tolerance, int slot);
    // Joins the cell's quads for the tolerance and value slot into the kept scale.
    void JoinCell(const TQuadBuffer *buffer, SJoinedCell &cell, float tolerance, int slot);
    bool IsCellJoined(const TQuadBuffer *buffer, float tolerance, int slot) const;
    // Joins the cells this view draws that no kept scale serves, whole cells of about this many
    // quads; true when every one of them is joined.
    bool JoinViewCells(long quads);
    // The runs of another kept scale of the cell where they are the same as these.
    std::shared_ptr<const SStripRuns> SharedRuns(const TQuadBuffer *buffer, const SJoinedCell &cell,
                                                 std::shared_ptr<const SStripRuns> runs);
    // By cell buffer of the path; the path's clear count tells when they were replaced.
    std::unordered_map<const TQuadBuffer *, SJoinedScales> m_JoinedCells;
    unsigned m_Frame = 0;
    int m_JoinedClearCount = -1;
    // The tiles of the recorded quads for the view of m_KeptTransform, and how many quads
    // of each cell buffer they hold.
    bool m_TilesKept = false;
    QTransform m_KeptTransform;
    std::vector<TQuadRasteriser::STile> m_KeptTiles;
    std::unordered_map<const TQuadBuffer *, int> m_KeptQuads;
    // Whether this frame's tiles may be kept: only then are its cells' quads counted, which a
    // moving view would count afresh every frame for nothing.
    bool m_CountKept = false;
    bool m_NewQuadsDrawn = false;
    // The view of the last frame.
    bool m_ViewShown = false;
    QTransform m_ShownTransform;
    // The depths between which each level draws, the last for the cells of the root.
    std::vector<float> m_LevelDepths;

    // A job of millions of quads takes longer to draw than any view of it has samples. A top
    // view of such a job draws its recorded quads once into an overview: a raster of the whole
    // job, lying on the field plane at a power of two pixels a metre no coarser than the view,
    // to which each frame adds only the quads recorded since. A frame's samples then each take
    // the overview's sample where they fall, which lies within half an overview pixel of them,
    // so that a view that follows the vehicle or zooms does not draw the job again; one overview
    // serves views down to a quarter of its scale. An overview is drawn a few cells a frame, so
    // that no frame waits for the whole job; until it is done, a frame samples the overview of
    // another scale, coarser or finer, or, before any is done, the first as far as it is drawn
    // where the frame draws what it lacks of the view, else the job's stand-in. The overviews of
    // the last scales shown are kept, so that zooming back does not draw the job again.
    struct SOverview
    {
        std::unique_ptr<TQuadRasteriser> raster;
        // From the field plane to the overview's pixels, and the part of the plane it covers.
        QTransform transform;
        double pixelsPerMetre = 0.0;
        float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
        std::vector<float> depths;
        // How many quads of each cell buffer it holds.
        std::unordered_map<const TQuadBuffer *, int> quads;
        // The cells still to draw, by level (-1 for the root's) and place among the level's
        // cells, from next on; none once it holds the job.
        std::vector<std::pair<int, int>> pending;
        std::size_t next = 0;
        bool ready = false;
        // The frame it was last shown or drawn in.
        unsigned used = 0;
        // A window holds only the part of the job around the view's band it serves.
        bool window = false;
    };
    // Chooses the overview this view samples, drawing a part of the one of its scale or
    // bringing it up to date; false where this view draws the recorded quads itself: a
    // report's single frame, a job of fewer quads, one too large for an overview at this
    // scale, no overview yet drawn that holds the view, or a perspective view no part of which
    // lies far enough for one.
    bool PrepareOverview(const std::vector<float> &depths);
    // A perspective view's far part, where the view's ground is coarser than an overview's
    // pixels, takes the finest overview done: its samples map back onto the field and take the
    // overview's there, the near part drawn from the quads. Draws a part of the overview of the
    // finest scale the raster allows, added where there is none.
    template <typename AddOverview>
    bool PrepareFarOverview(const std::vector<float> &depths, AddOverview addOverview, double finest);
    // Nearer than the far part, the bands of the view coarse enough for rasters two and four
    // times as fine take their samples from windows of those scales: rasters of the part of
    // the field each band shows and some way around it, drawn a part each frame like an
    // overview. While a band has no window done that holds it, the raster that serves the band
    // beyond stands in, coarser. Gives the view's weight nearer than which the quads are drawn.
    float PrepareWindows(const std::vector<float> &depths, const SOverview &far, float farDepth, bool stepped);
    // The window of the scale that holds the field's box, drawn and brought up to date; null
    // while none is done. Starts a window about the box where none holds it or it nears the
    // edge of the one that does. Draws a part of a window being drawn unless stepped tells that
    // this frame drew a part of a raster already.
    SOverview *PrepareWindow(const std::vector<float> &depths, double scale, const QRectF &box, bool &stepped);
    // Whether the raster's part of the field holds the box so far inside its edges, on both axes.
    static bool HoldsBox(const SOverview &raster, const QRectF &box, double inset);
    // The window brought up to date; null where it must be drawn afresh.
    SOverview *ServeWindow(SOverview &window);
    // The cells still to draw of an overview being drawn that this view shows go first.
    void PutViewCellsFirst(SOverview &overview);
    // The cell buffer of a level (-1 for the root's) and place among its cells; null where gone.
    const TQuadBuffer *PendingCell(const std::pair<int, int> &entry) const;
    // The quads of the cells this view shows that an overview being drawn does not hold yet,
    // counted until they pass most.
    long ViewQuadsUndrawn(const SOverview &overview, long most) const;
    // Draws into the view, beside the samples of an overview not yet done, the cells it does not
    // hold yet that the view shows, where they hold no more quads than a frame draws itself (none
    // where they hold more). joinedKept where the view joins its cells at its own scale
    // meanwhile, which these then join for it.
    void DrawUndrawnCells(const SOverview &overview, bool joinedKept);
    // Starts drawing the overview afresh, a part each frame.
    void RestartOverview(SOverview &overview);
    // Draws the next cells of an overview still being drawn, whole cells of about this many quads.
    void DrawOverviewStep(SOverview &overview, long quads);
    // The view's tiles take the overview's samples, where the overview serves the view.
    void SampleOverview();
    // Draws the recorded quads since into an overview that holds the job: the overview's
    // raster, transform and counts take the view's place meanwhile. False as for DrawRecorded.
    bool DrawIntoOverview(SOverview &overview);
    // Gives the overview's raster, transform and counts the view's place, or gives them back.
    void SwapInOverview(SOverview &overview, QTransform &view, bool &countKept);
    void SwapOutOverview(SOverview &overview, const QTransform &view, bool countKept);
    // Until an overview, a window or a far band has been drawn, a raster of the job's cells'
    // masks stands in for it: a pixel for each square of 6.25 m that a quad touches, in the
    // level of the last such quad, so that a frame drawn from it shows every recorded place,
    // coarser. Brought up to date from the masks of the level's cells and the root's (the
    // quads a cell's mask lacks placed one by one); null where the job has no cells.
    SOverview *PrepareStandIn(int level);
    // The view samples the stand-in of the level (the whole top view, or a perspective view
    // beyond its near part); false where there is none.
    bool SampleStandIn(int level);
    // The top view's samples take the raster's.
    bool SampleTopView(const SOverview &raster);
    bool SampleFarStandIn(const std::vector<float> &depths, double finest);
    // Where the view's samples between lowQ and highQ take the raster's.
    bool SampledSource(const SOverview &raster, float lowQ, float highQ, TQuadRasteriser::SSampledSource &source) const;
    // The value a quad draws with at the value slot (-1 for the constant 10).
    static double QuadValue(const TQuadBuffer *buffer, int q, int slot);
    // The level a quad's value draws at, up to the colour scale's highest, which the frame's
    // colour table sets.
    int LevelOf(double value) const;
    int m_HighestLevel = 0;
    static constexpr std::size_t KeptOverviews = 3;
    std::vector<SOverview> m_Overviews;
    std::vector<SOverview> m_Windows;
    // Each window scale's band as the last frame that reached it saw it.
    struct SBand
    {
        QRectF box;
        unsigned frame = 0;
    };
    std::unordered_map<double, SBand> m_Bands;
    // What a perspective view's samples take, from the far part on.
    std::vector<TQuadRasteriser::SSampledSource> m_Sampled;
    // The overview this frame samples, and whether this frame shows the view as its own
    // overview will: a frame drawn meanwhile is not kept for a view that stays.
    int m_SampledOverview = -1;
    bool m_DrawnEveryTick = false;
    bool m_WorkLeft = false;
    bool m_Provisional = false;
    // Whether the overview this frame samples is not done yet: the view draws what it lacks.
    bool m_DrawUndrawn = false;
    // Whether this view is too near for an overview and joins the cells it shows.
    bool m_JoinsView = false;
    // From the view's raster to the overview's, as SampleTiles takes it, and the samples it
    // takes: where one over the view's weight is no more than the limit.
    float m_ToOverview[9] = {};
    float m_SampleLimit = 0.0f;
    // The view's weight beyond which its samples are the overview's; the largest float for a
    // top view's, which takes all of them.
    float m_FarDepth = std::numeric_limits<float>::max();
    // The job's stand-in, and the level and value slot it shows.
    SOverview m_StandIn;
    int m_StandInLevel = -2;
    int m_StandInSlot = -2;
    // Whether this frame samples the stand-in, and whether the job is laid out narrowly enough
    // for one: a frame draws no overview step while one is laid out afresh.
    bool m_SampledStandIn = false;
    bool m_StandInFits = true;
};

#endif
