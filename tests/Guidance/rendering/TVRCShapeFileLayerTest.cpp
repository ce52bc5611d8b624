#include "TVRCShapeFileLayer.h"

#include "../WorldModelLib/coverage/BoundaryTestSupport.h"
#include "LayerFrame.h"
#include "MapLayerEnvironment.h"
#include "TColorManager.h"
#include "TDbfFileProxy.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TQuadBuffer.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "LocalPlaneConversion.h"
#include "TShapeFile.h"
#include "TVRCThread.h"
#include "Task.h"
#include "Treatment_helper.h"
#include "TViewManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <shapefil.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using BoundaryTestSupport::Record;
using BoundaryTestSupport::Ring;

const TGeographicPoint Reference(52.0, 5.0, 0.0);

// A square cell of the side at (x, y), its corners in the order of the grid's rings.
Ring Cell(float x, float y, float side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

// A prescription written with shapelib: the records and a table of an id and a rate
// column per record.
void WritePrescription(const QString &base, const std::vector<Record> &records, const std::vector<double> &rates)
{
    ASSERT_TRUE(BoundaryTestSupport::WriteShapefile(base + ".shp", SHPT_POLYGON, records, Reference));
    DBFHandle table = DBFCreate(QFile::encodeName(base + ".dbf").constData());
    ASSERT_NE(table, nullptr);
    DBFAddField(table, "ID", FTInteger, 8, 0);
    DBFAddField(table, "RATE", FTDouble, 12, 3);
    for (size_t i = 0; i < records.size(); ++i) {
        DBFWriteIntegerAttribute(table, int(i), 0, int(i));
        DBFWriteDoubleAttribute(table, int(i), 1, rates[i]);
    }
    DBFClose(table);
}

// A columns × rows grid of 5 m cells south-east of the origin; cell (c, r) gets the
// rate of the function, and the cell the tweak names is turned by 5 degrees at one
// corner.
std::vector<Record> Grid(int columns, int rows, int tweakedCell = -1)
{
    std::vector<Record> records;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Ring ring = Cell(float(c) * 5.0f, float(r) * 5.0f, 5.0f);
            if (int(records.size()) == tweakedCell)
                ring[2].x += 5.0f * std::tan(5.0 * M_PI / 180.0);
            records.push_back({ring});
        }
    return records;
}

class VRCShapeFileLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.PlaceVehicle(TWorldPoint(0, 0), TWorldPoint(0, -1));
        m_Env.controller.m_colorManager = &m_Colours;
        m_Env.controller.m_viewManager = &m_Views;
        SetRange(0.0, 100.0, 5);
    }

    void TearDown() override
    {
        m_Env.controller.m_colorManager = nullptr;
        m_Env.controller.m_viewManager = nullptr;
    }

    // The channel 0 scale of the view: count equal bands from low to high.
    void SetRange(double low, double high, int count)
    {
        TColorMapper mapper(10.0);
        std::vector<TColorMapping> bands;
        for (int i = 0; i < count; ++i)
            bands.push_back({low + (high - low) * i / count, low + (high - low) * (i + 1) / count,
                             QColor(40 * i, 255 - 40 * i, 0)});
        mapper.SetAllMappings(bands, 0);
        mapper.SetColorAttribute(100.0);
        m_Colours.SetColorMapper(m_Views.MapViewIndex(0), 0, AppliedRateDisplay, mapper);
    }

    // Opens the prescription written under the name.
    struct SSource
    {
        TShapeFileProxy shape;
        TDbfFileProxy table;
    };
    std::unique_ptr<SSource> Open(const QString &name, const std::vector<Record> &records,
                                  const std::vector<double> &rates)
    {
        const QString base = m_Folder.filePath(name);
        WritePrescription(base, records, rates);
        auto source = std::make_unique<SSource>();
        EXPECT_TRUE(source->shape.Open(base + ".shp", Reference));
        EXPECT_TRUE(source->table.Open(base + ".dbf"));
        return source;
    }

    static float MaxQuadArea(const TQuadBuffer *quads)
    {
        float largest = 0.0f;
        for (int i = 0; i < quads->m_QuadCount; ++i) {
            const float *x = &quads->m_X[size_t(i) * 4];
            const float *y = &quads->m_Y[size_t(i) * 4];
            const float area = std::fabs((x[2] - x[0]) * (y[3] - y[1]) - (x[3] - x[1]) * (y[2] - y[0])) / 2.0f;
            largest = std::max(largest, area);
        }
        return largest;
    }

    TMapLayerEnvironment m_Env;
    TColorManager m_Colours;
    TViewManager m_Views {nullptr};
    QTemporaryDir m_Folder;
    TScene m_Scene {200, 100, false};
    TVRCShapeFileLayer m_Layer {&m_Scene, 0};
};

TEST_F(VRCShapeFileLayerTest, AGridOfOneBandBecomesFewLargeQuadsAtTheBandsMiddle)
{
    auto source = Open("grid", Grid(40, 40), std::vector<double>(1600, 50.0));
    m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
    EXPECT_EQ(m_Layer.GetState(), TVRCShapeFileLayer::ShapefileSource);
    const TQuadBuffer *quads = m_Layer.GetGridQuads();
    ASSERT_GT(quads->m_QuadCount, 0);
    EXPECT_LT(quads->m_QuadCount, 20);
    EXPECT_EQ(m_Layer.GetPolygonQuads(), nullptr);
    // At most 32 × 32 cells of 5 m.
    EXPECT_LE(MaxQuadArea(quads), 160.0f * 160.0f * 1.01f);
    EXPECT_NEAR(std::fabs(quads->GetArea()), 200.0f * 200.0f, 200.0f * 200.0f * 0.01f);
    for (int i = 0; i < quads->m_QuadCount; ++i)
        EXPECT_FLOAT_EQ(quads->m_Values[size_t(i)], 50.0f) << "the middle of the band 40 to 60";
}

TEST_F(VRCShapeFileLayerTest, OnlyARegularEnoughFileIsAGrid)
{
    struct Case
    {
        const char *name;
        int columns, rows;
        bool grid;
    };
    // One cell with a corner of 85 degrees: fatal up to 20000 rings, not beyond.
    const Case cases[] = {{"1600 cells", 40, 40, false}, {"20000 cells", 100, 200, false}, {"25000 cells", 125, 200, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int cells = c.columns * c.rows;
        auto source = Open(c.name, Grid(c.columns, c.rows, 7), std::vector<double>(size_t(cells), 50.0));
        m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
        EXPECT_EQ(m_Layer.GetGridQuads()->m_QuadCount > 0, c.grid);
        EXPECT_EQ(m_Layer.GetPolygonQuads() != nullptr, !c.grid);
        m_Layer.SetShapefileSource(nullptr, 0, nullptr, 0);
    }
}

TEST_F(VRCShapeFileLayerTest, PolygonsAreTriangulatedWithEveryTableColumnAndSliversDropped)
{
    // Squares of unequal size: no grid.
    const Record field = {BoundaryTestSupport::Rectangle(0, 0, 40, 40)};
    const Record tiny = {BoundaryTestSupport::Rectangle(100, 0, 0.15f, 0.15f)};
    auto source = Open("zones", {field, tiny}, {30.0, 70.0});
    m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
    EXPECT_EQ(m_Layer.GetGridQuads()->m_QuadCount, 0);
    const TQuadBuffer *quads = m_Layer.GetPolygonQuads();
    ASSERT_NE(quads, nullptr);
    // The 0.0225 m² square is dropped.
    EXPECT_NEAR(std::fabs(quads->GetArea()), 1600.0f, 1.0f);
    ASSERT_EQ(quads->m_ValuesPerQuad, 2);
    for (int i = 0; i < quads->m_QuadCount; ++i) {
        EXPECT_FLOAT_EQ(quads->m_Values[size_t(i) * 2], 0.0f) << "the id";
        EXPECT_FLOAT_EQ(quads->m_Values[size_t(i) * 2 + 1], 30.0f) << "the rate";
    }
}

TEST_F(VRCShapeFileLayerTest, PolygonQuadsOfTheLastFourFilesAreKept)
{
    std::vector<std::unique_ptr<SSource>> sources;
    for (int i = 0; i < 5; ++i)
        // A triangle: no grid cell.
        sources.push_back(Open(QStringLiteral("zones%1").arg(i), {{{{0, 0}, {20, 0}, {0, 20}}}}, {10.0}));
    std::vector<const TQuadBuffer *> built;
    for (const auto &source : sources) {
        m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
        built.push_back(m_Layer.GetPolygonQuads());
    }
    EXPECT_EQ(m_Layer.GetCachedFileCount(), 4);
    // The second file is still held: its quads come back, for another column too.
    m_Layer.SetShapefileSource(&sources[1]->table, 0, &sources[1]->shape, 0);
    EXPECT_EQ(m_Layer.GetPolygonQuads(), built[1]);
    // The first was evicted by the fifth and is triangulated anew.
    m_Layer.SetShapefileSource(&sources[0]->table, 1, &sources[0]->shape, 0);
    ASSERT_NE(m_Layer.GetPolygonQuads(), nullptr);
    EXPECT_EQ(m_Layer.GetCachedFileCount(), 4);
}

TEST_F(VRCShapeFileLayerTest, TheGridIsRebuiltOnlyForANewSourceOrNewRanges)
{
    auto source = Open("grid", Grid(10, 10), std::vector<double>(100, 50.0));
    m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
    const int rebuilds = m_Layer.GetGridRebuildCount();
    m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
    EXPECT_EQ(m_Layer.GetGridRebuildCount(), rebuilds) << "the same arguments";
    m_Scene.BeginFrame();
    m_Layer.Render();
    EXPECT_EQ(m_Layer.GetGridRebuildCount(), rebuilds);
    // New colours of the same ranges rebuild nothing; new ranges once.
    SetRange(0.0, 100.0, 5);
    m_Layer.Render();
    EXPECT_EQ(m_Layer.GetGridRebuildCount(), rebuilds);
    SetRange(0.0, 200.0, 4);
    m_Layer.Render();
    m_Layer.Render();
    EXPECT_EQ(m_Layer.GetGridRebuildCount(), rebuilds + 1);
    // Band 0 to 50 now, the first to hold 50.
    EXPECT_FLOAT_EQ(m_Layer.GetGridQuads()->m_Values[0], 25.0f);
}

TEST_F(VRCShapeFileLayerTest, TheGridIsDrawnInItsBandsColour)
{
    auto source = Open("grid", Grid(10, 10), std::vector<double>(100, 50.0));
    m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
    RenderLayerFrame(m_Scene, m_Layer);
    // The grid lies south-east of the origin, at screen (100, 50) to (150, 100).
    const QColor inside(m_Scene.GetSurface()->GetBackBits()[75 * 200 + 125]);
    const QColor outside(m_Scene.GetSurface()->GetBackBits()[25 * 200 + 75]);
    EXPECT_GT(inside.green(), 60) << "band 2: (80, 175, 0) at three quarters";
    EXPECT_GT(inside.red(), 20);
    EXPECT_EQ(outside, QColor(Qt::black));
}

TEST_F(VRCShapeFileLayerTest, TheBandsReachTenThousandBeyondTheMappingsRange)
{
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{10.0, 20.0, Qt::red}, {20.0, 30.0, Qt::blue}}, 0);
    const std::vector<TColorMapping> bands = TVRCShapeFileLayer::ExtendMappings(mapper);
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_DOUBLE_EQ(bands.front().lowerBound, 10.0 - 10000.0);
    EXPECT_NEAR(bands.front().upperBound, 10.0 - 0.00001, 1e-9);
    EXPECT_NEAR(bands.back().lowerBound, 30.0 + 0.00001, 1e-9);
    EXPECT_DOUBLE_EQ(bands.back().upperBound, 30.0 + 10000.0);
    struct Case
    {
        double value;
        bool zeroAllowed;
        int band;
    };
    const Case cases[] = {
        {-9990.0, true, 0}, {-9991.0, true, -1}, {15.0, true, 1}, {20.0, true, 1},  {10030.0, true, 3},
        {10030.1, true, -1}, {0.0, true, 0},     {0.0, false, -1}, {0.000001, false, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TVRCShapeFileLayer::FindMappingIndex(bands, c.zeroAllowed, c.value), c.band) << c.value;
}

TEST_F(VRCShapeFileLayerTest, TheColourAttributeScalesTheAlpha)
{
    EXPECT_NEAR(TVRCShapeFileLayer::ApplyColorAttribute(QColor(10, 20, 30, 200), 50.0).alphaF(), 200 / 255.0 * 0.45,
                0.005);
    EXPECT_NEAR(TVRCShapeFileLayer::ApplyColorAttribute(QColor(10, 20, 30), 100.0).alphaF(), 0.75, 0.005);
    EXPECT_NEAR(TVRCShapeFileLayer::ApplyColorAttribute(QColor(10, 20, 30), 0.0).alphaF(), 0.15, 0.005);
}

TEST_F(VRCShapeFileLayerTest, ClearingForgetsTheSource)
{
    auto source = Open("grid", Grid(10, 10), std::vector<double>(100, 50.0));
    m_Layer.SetShapefileSource(&source->table, 1, &source->shape, 0);
    m_Layer.Clear();
    EXPECT_EQ(m_Layer.GetState(), TVRCShapeFileLayer::ShapefileSource);
    EXPECT_EQ(m_Layer.GetGridQuads()->m_QuadCount, 0);
    m_Layer.SetTaskSource(3);
    m_Layer.Clear();
    EXPECT_EQ(m_Layer.GetState(), TVRCShapeFileLayer::NoSource);
}

// The console's selected task, as the test chooses it.
class TTaskController : public TISO_Manager
{
public:
    TC::Task_data::Elements::Client::Task GetSelectedTask() const override { return selected; }
    TC::Task_data::Elements::Client::Task selected;
};

// A feature manager whose prescription-map thread is the test's.
class TPrescriptionFeatures : public TFeatureManager
{
public:
    explicit TPrescriptionFeatures(TVRCThread *thread) : TFeatureManager(nullptr, nullptr, nullptr, nullptr), m_Thread(thread) {}
    TVRCThread *GetVRCThread() override { return m_Thread; }

private:
    TVRCThread *m_Thread;
};

// The prescription of the selected task, drawn by the prescription-map thread running
// on its own: two zones side by side north-east of the vehicle, 50 × 100 m each, with
// values 30 and 70 of a product from 0 to 100 at a factor of 0.01. At one pixel per
// metre the western zone covers screen columns 100 to 150 and the eastern one 150 to
// 200, rows 0 to 50.
class VRCTaskImageTest : public VRCShapeFileLayerTest
{
protected:
    void SetUp() override
    {
        VRCShapeFileLayerTest::SetUp();
        SetRange(0.0, 1.0, 5);
        using namespace TC::Task_data::Elements::Enhanced;
        Geo_prescription prescription;
        prescription.products = {{6, 0, 100}};
        const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
        for (const auto &zone : {std::make_pair(0.0f, 30), std::make_pair(50.0f, 70)}) {
            Treatment_zone treatment;
            const float x = zone.first;
            for (const TWorldPoint &corner : Ring {{x, -100}, {x + 50, -100}, {x + 50, 0}, {x, 0}, {x, -100}}) {
                const TGeographicPoint place = LocalToGeo(corner, reference);
                treatment.outline.append(QPointF(place.longitude, place.latitude));
            }
            treatment.values = {zone.second};
            prescription.zones.append(treatment);
        }
        prescription.default_values = {0};
        Treatment_helper::set_prescription(m_Task, prescription);
        m_Iso.selected = m_Task;
        m_Env.controller.m_isoManager = &m_Iso;
        m_Env.controller.m_featureManager = &m_Features;
        m_Thread.start(QThread::LowPriority);
        QMetaObject::invokeMethod(&m_Thread, "UpdateTreatmentHelper", Qt::BlockingQueuedConnection);
        ASSERT_TRUE(m_Thread.AssignIsoXmlChannel(0, 0));
        m_Layer.SetColor(QColor(245, 199, 40));
    }

    void TearDown() override
    {
        m_Thread.Stop();
        m_Thread.wait();
        m_Env.controller.m_featureManager = nullptr;
        m_Env.controller.m_isoManager = nullptr;
        VRCShapeFileLayerTest::TearDown();
    }

    // A frame, and the thread's answer to what it asked handed to the layer: the thread
    // takes its requests in order, so once it has run a later one the answer waits in
    // this thread's queue.
    void Frame()
    {
        RenderLayerFrame(m_Scene, m_Layer);
        QMetaObject::invokeMethod(&m_Thread, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }

    QColor Pixel(int x, int y) { return QColor(m_Scene.GetSurface()->GetBackBits()[y * 200 + x]); }
    // Band b of the fixture's five, over the black map at the colour attribute's three quarters.
    static bool InBand(const QColor &pixel, int band)
    {
        return std::abs(pixel.red() - 30 * band) <= 4 && std::abs(pixel.green() - (255 - 40 * band) * 3 / 4) <= 4;
    }

    TTaskController m_Iso;
    TC::Task_data::Elements::Client::Task m_Task {QStringLiteral("Spraying")};
    TVRCThread m_Thread;
    TPrescriptionFeatures m_Features {&m_Thread};
};

TEST_F(VRCTaskImageTest, TheTaskImageBecomesQuadsInTheBandsOfItsRatesOnceItArrives)
{
    m_Layer.SetTaskSource(0);
    Frame();
    ASSERT_EQ(m_Layer.GetImageRequestCount(), 1);
    ASSERT_GT(m_Layer.GetGridQuads()->m_QuadCount, 0);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(m_Layer.GetImageRequestCount(), 1) << "nothing changed";
    // Rates 0.3 and 0.7: bands 1 and 3 of 0 to 1.
    EXPECT_TRUE(InBand(Pixel(125, 25), 1)) << Pixel(125, 25).name().toStdString();
    EXPECT_TRUE(InBand(Pixel(175, 25), 3)) << Pixel(175, 25).name().toStdString();
    EXPECT_EQ(Pixel(125, 75), QColor(Qt::black)) << "south of the task";
    EXPECT_EQ(Pixel(75, 25), QColor(Qt::black)) << "west of the task";

    // New ranges ask for the image again; from 0 to 2 both rates lie in band 0 and 1.
    SetRange(0.0, 2.0, 5);
    Frame();
    EXPECT_EQ(m_Layer.GetImageRequestCount(), 2);
    Frame();
    EXPECT_TRUE(InBand(Pixel(125, 25), 0)) << Pixel(125, 25).name().toStdString();
    EXPECT_TRUE(InBand(Pixel(175, 25), 1)) << Pixel(175, 25).name().toStdString();
}

TEST_F(VRCTaskImageTest, AProductTheTaskLacksDrawsNothing)
{
    // The thread answers a channel beyond its own with an empty image.
    m_Layer.SetTaskSource(12);
    Frame();
    ASSERT_EQ(m_Layer.GetImageRequestCount(), 1);
    Frame();
    EXPECT_EQ(m_Layer.GetGridQuads()->m_QuadCount, 0);
    EXPECT_EQ(Pixel(125, 25), QColor(Qt::black));
}

} // namespace
