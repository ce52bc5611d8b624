#include "TReportInfoLayer.h"

#include "ReportTestSupport.h"
#include "TCoverageSegment.h"
#include "TEditProperty.h"
#include "TEditItem.h"
#include "TJobInfo.h"
#include "TPath.h"
#include "TPropertyBlock.h"
#include "TScreenNavigator.h"
#include "TShadowedLabel.h"
#include "TTableWidget.h"
#include "TUnits.h"
#include "TUnitAbbreviations.h"
#include "TWindow.h"
#include "TWorldPoint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace ReportTest;

namespace {

// Ids of the settings the tests change. For values kept per boom or per channel the id is a base
// to which the index is added, so TankNameParam + 1 = 6826 is the tank name of channel 1.
constexpr int BoomCountParam = 6572;
constexpr int ImplementKindParam = 6564;
constexpr int TankNameParam = 6825;
constexpr int ChannelKindParam = 6816;
constexpr int BinSelectParam = 12147;
constexpr int HarvestValueKindParam = 12380;
constexpr int ChannelPathParam = 6843;
constexpr int ChannelProductParam = 7014;
constexpr int ChannelCountParam = 6571;
constexpr int BoomNameParam = 60;
constexpr int AreaCounterColumnsParam = 12389;
constexpr int ProductKindParam = 14334;

// A boom line across the direction of travel, as the section control lays it.
TCoverageSegment BoomLine(const TWorldPoint &centre, float width)
{
    TCoverageSegment sample;
    // The line runs along y, across an eastward track: a centre of (5, 0) and a width of 12 give
    // the ends (5, 6) and (5, -6).
    const TWorldPoint half(0.0f, 0.5f * width);
    sample.Set(centre + half, centre - half);
    // The offsets are measured along the line from its first end, so these two are the outer edges
    // of the whole boom.
    sample.edgeOffsets = {0.0f, width};
    sample.live = true;
    return sample;
}

// The job's settings file, as the console stores one.
void WriteJobFile(const QString &path, const std::map<int, QVariant> &values)
{
    // QSettings writes its values out at the latest when it is destroyed, so the file is complete
    // once this function returns.
    QSettings file(path, QSettings::IniFormat);
    for (const auto &value : values)
        file.setValue(QStringLiteral("Parameters/%1").arg(value.first), value.second);
}

// The area counters file: per counter and channel its four numbers.
struct SCounter
{
    // Counters and channels count from 0 here, while the page prints counters from 1: counter 3
    // appears as row 4.
    int counter;
    int channel;
    double treated;
    double full;
    double seconds;
    double used;
};

// Stores each number under its own key, for example Indexed/8408_3_1 for the treated area of
// counter 3 on channel 1. QSettings keeps the keys already in a file, so a caller who wants
// different counters at the same path has to remove the file first.
void WriteAreaCounters(const QString &path, const std::vector<SCounter> &counters)
{
    QSettings file(path, QSettings::IniFormat);
    for (const SCounter &c : counters) {
        // The ids and the values below are paired by position, so both arrays have to keep the
        // same order.
        const int ids[] = {8408, 8498, 8588, 8678};
        const double values[] = {c.treated, c.full, c.seconds, c.used};
        for (int k = 0; k < 4; ++k)
            file.setValue(QStringLiteral("Indexed/%1_%2_%3").arg(ids[k]).arg(c.counter).arg(c.channel), values[k]);
    }
}

// Owns the job information and the coverage path that the environment's record refers to by plain
// pointers. Both have to live for as long as a layer may read them, which is why they are members
// and not locals of the helpers.
class ReportPagesTest : public ::testing::Test
{
protected:
    ReportPagesTest()
    {
        // The expected and the reported texts both contain unit names, so the abbreviations are
        // set up before any value is formatted.
        TUnitAbbreviations::Initialize();
        env.record.jobInfo = &job;
    }

    // The job file as the job's information reads it back.
    void LoadJob(const std::map<int, QVariant> &values)
    {
        // Gives every job a name, which the header block prints. Inserting into a map keeps
        // existing keys, so an entry for 13784 in the argument would not replace this one.
        std::map<int, QVariant> all = {{13784, QStringLiteral("Spring Drilling")}};
        all.insert(values.begin(), values.end());
        WriteJobFile(env.record.jobFilePath, all);
        // Loading changes the job, so the write lock is held until the function returns; a layer
        // must not be filled before that.
        QWriteLocker lock(&job.GetLock());
        job.LoadFromFile(env.record.jobFilePath, 1);
    }

    // 60 sections of 0.2 m over 1 km eastwards: over a hectare of coverage on path 0.
    void RecordCoverage()
    {
        path = std::make_unique<TPath>(0);
        QWriteLocker lock(&path->lock);
        // The widths are set before the first segment, and 60 × 0.2 m has to equal the 12 m of the
        // boom lines added below.
        path->SetSectionWidths(std::vector<float>(60, 0.2f));
        for (int x = 0; x <= 1000; x += 5)
            path->AddSegment(BoomLine(TWorldPoint(float(x), 0.0f), 12.0f));
        // The record gets a plain pointer; the fixture keeps ownership.
        env.record.paths[0] = path.get();
        // A failing ASSERT leaves just this helper, not the test that called it.
        ASSERT_GT(path->GetCoveredArea(), 10000.0);
    }

    // The area texts of the report.
    static QString Hectares(double squareMetres)
    {
        // The expected text goes through the unit formatter rather than being written out, so the
        // tests check which area is shown and not how a number is formatted.
        return TUnits::GetValueString(TUnits::ConvertSqMetersToHectares(squareMetres), EUnitsType(8), -1, -1.0, 1.0f);
    }
    // Needs RecordCoverage to have run, because it dereferences the path.
    QString Covered() const { return Hectares(path->GetCoveredArea()); }

    QString PdfPath() const { return env.FilePath(QStringLiteral("report.pdf")); }

    TReportEnvironment env;
    TJobInfo job;
    std::unique_ptr<TPath> path;
};

TEST_F(ReportPagesTest, StartAndFinishFollowTheClockSetting)
{
    // An afternoon time is chosen so that both clock settings give different texts: 14:05 against
    // 2:05 pm.
    const QDateTime start(QDate(2024, 5, 1), QTime(14, 5));
    LoadJob({{13791, start}, {13792, start.addSecs(3600)}});
    struct Case
    {
        bool twentyFourHours;
        const char *start;
        const char *finish;
    };
    for (const Case &c : {Case {true, "14:05", "15:05"}, Case {false, "2:05 pm", "3:05 pm"}}) {
        env.SetParam(12825, c.twentyFourHours);
        TReportInfoLayer layer(env.record);
        layer.FillJobDetailRows();
        EXPECT_EQ(layer.GetJobDetailRow(2).label, QStringLiteral("Started On"));
        // The date before the time is left open. The blank in front of the time makes sure that
        // its hour has no leading digit, so neither 02:05 pm nor 12:05 pm would pass.
        EXPECT_TRUE(layer.GetJobDetailRow(2).value.endsWith(QLatin1String(" ") + QLatin1String(c.start)))
            << layer.GetJobDetailRow(2).value.toStdString();
        EXPECT_TRUE(layer.GetJobDetailRow(3).value.endsWith(QLatin1String(" ") + QLatin1String(c.finish)));
    }
}

TEST_F(ReportPagesTest, JobSummaryShowsWorkedAreaForOneBoomAndOnlySectionsWithContent)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    LoadJob({});
    RecordCoverage();
    {
        // The lock has its own block so that it is released before the pages are painted, which
        // read the same job.
        QWriteLocker lock(&job.GetLock());
        job.SetCropName(QStringLiteral("Barley"));
        // The three products differ in what they have: name and rate, a name alone, and a bare
        // rate number without name or units, which is not enough for an entry.
        job.SetProductCount(3);
        job.SetProductName(0, QStringLiteral("Urea"));
        job.SetProductRate(0, 120.5);
        job.SetProductRateUnits(0, QStringLiteral("kg/ha"));
        job.SetProductName(1, QStringLiteral("Water"));
        // Product 2 has neither name nor rate text.
        job.SetProductRate(2, 4.0);
    }
    struct Case
    {
        int booms;
        bool workedArea;
    };
    // The job and the coverage stay the same in both cases; the number of booms alone decides
    // whether the worked area is shown.
    for (const Case &c : {Case {1, true}, Case {2, false}}) {
        env.SetProfileParam(BoomCountParam, c.booms);
        TReportPdf pdf(PdfPath());
        TReportInfoLayer layer(env.record);
        layer.PaintJobSummary(pdf.printer(), pdf.painter(), pdf.width(), pdf.height());
        // With two booms the row's value is a formatted zero, although the path has coverage, and
        // the page leaves the row out.
        EXPECT_EQ(layer.GetJobDetailRow(4).value, c.workedArea ? Covered() : Hectares(0.0));
        const QStringList pages = pdf.Finish();
        ASSERT_EQ(pages.size(), 1);
        const QString &page = pages[0];
        EXPECT_EQ(page.contains(QStringLiteral("Worked Area")), c.workedArea) << c.booms;
        EXPECT_TRUE(InOrder(page, {QStringLiteral("Job Summary"), QStringLiteral("Job Details"),
                                   QStringLiteral("Implement"), QStringLiteral("Seeder"), QStringLiteral("Vehicle"),
                                   QStringLiteral("Tractor"), QStringLiteral("Notes"), QStringLiteral("Crop Details"),
                                   QStringLiteral("Barley"), QStringLiteral("Application Method"),
                                   QStringLiteral("Product List"), QStringLiteral("Urea"), QStringLiteral("120.5 kg/ha"),
                                   QStringLiteral("Water")}))
            << page.toStdString();
        // Weather all 0 or empty: no section. Product 2 has nothing to show.
        EXPECT_FALSE(page.contains(QStringLiteral("Weather Details")));
        // Two or more blanks after the word mark a label followed by its value column. The heading
        // Product List has a single blank there and is not counted.
        const QRegularExpression productRow(QStringLiteral("^\\s*Product\\s{2,}\\S"),
                                            QRegularExpression::MultilineOption);
        // Two rows are expected, for Urea and Water; the third product must not leave an empty
        // one.
        EXPECT_EQ(page.count(productRow), 2) << page.toStdString();
    }
    TReportInfoLayer layer(env.record);
    layer.FillProductRows();
    // The rates start at row 25, so 25 + 1 is the rate of product 1, Water.
    EXPECT_EQ(layer.GetProductRow(25 + 1).value, QString()) << "a product without rate units has an empty rate";
}

TEST_F(ReportPagesTest, BoomRowsNameTheBoomOrTheFullWidth)
{
    // The coverage is recorded on path 0 alone, so boom index 0 is the one case that shows an
    // area.
    RecordCoverage();
    // Just boom 3 gets a name. The others have to fall back to a text made from their index, as
    // with Boom 2.
    env.SetProfileParam(BoomNameParam + 3, QStringLiteral("Left Wing"));
    struct Case
    {
        int index;
        const char *boom;
        bool covered;
    };
    // Index 0 stands for the whole implement and not for a first boom, hence Full Width instead of
    // a number.
    const Case cases[] = {{0, "Full Width", true}, {2, "Boom 2", false}, {3, "Left Wing", false}, {9, "Boom 9", false}};
    for (const Case &c : cases) {
        TReportInfoLayer layer(env.record);
        layer.FillBoomRows(c.index);
        EXPECT_EQ(layer.GetBoomRow(0).value, QString::fromUtf8(c.boom)) << c.index;
        EXPECT_EQ(layer.GetBoomRow(1).value, c.covered ? Covered() : Hectares(0.0)) << c.index;
    }
}

TEST_F(ReportPagesTest, ProductRowsAreLabelledByImplementAndChannelKind)
{
    struct Case
    {
        const char *what;
        int implementKind;
        int channelKind;
        bool bin;
        int harvestKind;
        const char *container;
        const char *minimum;
    };
    // The two seeder cases with channel kind 6 differ in the bin setting alone. The next one keeps
    // the bin setting but has another channel kind and becomes a tank, so both conditions are
    // needed for a bin.
    const Case cases[] = {
        {"drill", 1, 0, false, 0, "Bin", "Minimum Rate"},
        {"seeder channel on a bin", 4, 6, true, 0, "Bin", "Minimum Rate"},
        {"seeder channel on a tank", 4, 6, false, 0, "Tank", "Minimum Rate"},
        {"seeder other channel", 4, 2, true, 0, "Tank", "Minimum Rate"},
        {"harvest moisture", 6, 0, false, 99, "Harvest", "Minimum Moisture"},
        {"harvest cut rate", 6, 0, false, 151, "Harvest", "Minimum Cut Rate"},
        {"harvest yield", 6, 0, false, 7, "Harvest", "Minimum Yield"},
        {"sprayer", 2, 0, false, 0, "Tank", "Minimum Rate"},
    };
    // The environment outlives a case, so each setting is written in every round, also where the
    // case does not depend on it; otherwise a value from the round before would leak in.
    for (const Case &c : cases) {
        env.SetProfileParam(ImplementKindParam, c.implementKind);
        env.SetProfileParam(ChannelKindParam + 1, c.channelKind);
        env.SetProfileParam(BinSelectParam, c.bin);
        env.SetProfileParam(HarvestValueKindParam + 1, c.harvestKind);
        env.SetProfileParam(TankNameParam + 1, QStringLiteral("Front Tank"));
        TReportInfoLayer layer(env.record);
        // The per-channel settings above are written at base + 1, which matches the channel asked
        // for here.
        layer.FillProductParameterRows(1);
        EXPECT_EQ(layer.GetProductParameterRow(0).label, QString::fromUtf8(c.container)) << c.what;
        EXPECT_EQ(layer.GetProductParameterRow(0).value, QStringLiteral("Front Tank")) << c.what;
        // Row 0 holds the container and row 2 the minimum. For a harvest the wording of row 2
        // follows the value kind: 99 gives moisture, 151 cut rate and another value, here 7,
        // yield.
        EXPECT_EQ(layer.GetProductParameterRow(2).label, QString::fromUtf8(c.minimum)) << c.what;
    }
}

TEST_F(ReportPagesTest, ChannelWithoutPathShowsZeroStatisticsAndTheStoredProduct)
{
    RecordCoverage();
    // The channel stores a product key and not a name. The name is looked up in the product's
    // parameter 1, so P7 leads to Potash.
    env.config.SetProductParam(QStringLiteral("P7"), 1, QStringLiteral("Potash"));
    env.SetProfileParam(ChannelProductParam, QStringLiteral("P7"));
    // Path indices outside the record's six paths name no path.
    for (int index : {-1, 6, 40}) {
        // -1 lies below the range, 6 is the first index past the six paths and 40 is far outside.
        // The product name must appear regardless, as it does not come from the path.
        env.SetProfileParam(ChannelPathParam, index);
        TReportInfoLayer layer(env.record);
        layer.FillProductParameterRows(0);
        EXPECT_EQ(layer.GetProductParameterRow(1).value, QStringLiteral("Potash")) << index;
        EXPECT_EQ(layer.GetProductParameterRow(5).value, Hectares(0.0)) << index;
    }
    // The counterpart to the loop: index 0 names the recorded path, which shows that the zeros
    // above come from the index and not from missing coverage.
    env.SetProfileParam(ChannelPathParam, 0);
    TReportInfoLayer layer(env.record);
    layer.FillProductParameterRows(0);
    EXPECT_NE(layer.GetProductParameterRow(5).value, Hectares(0.0)) << "the channel's own path";
}

TEST_F(ReportPagesTest, ProductChannelPageIsTitledByItsOneProductOrItsTank)
{
    LoadJob({});
    env.SetProfileParam(TankNameParam, QStringLiteral("Main Tank"));
    env.SetProfileParam(ChannelProductParam, QStringLiteral("A"));
    env.config.SetProductParam(QStringLiteral("A"), 1, QStringLiteral("Glyphosate"));
    // Both products have names, so the second case shows the tank because there are two products,
    // not because a name is missing.
    env.config.SetProductParam(QStringLiteral("B"), 1, QStringLiteral("Adjuvant"));
    struct Case
    {
        QStringList productKeys;
        int implementKind;
        const char *title;
    };
    const Case cases[] = {
        {{QStringLiteral("A")}, 2, "Applied Rate: Glyphosate"},
        {{QStringLiteral("A"), QStringLiteral("B")}, 2, "Applied Rate: Main Tank"},
        {{QStringLiteral("A")}, 6, "Harvest: Glyphosate"},
    };
    for (const Case &c : cases) {
        {
            QWriteLocker lock(&job.GetLock());
            // Drops the products added for the case before. Without this, the third case would
            // still have two products and be titled by its tank.
            job.ResetVRCChannels();
            for (const QString &key : c.productKeys) {
                // AddChannelProductName is given the channel alone and takes the product from the
                // current setting, so the key has to be set before each call.
                env.SetParam(ChannelProductParam, key);
                job.AddChannelProductName(0);
            }
        }
        env.SetProfileParam(ImplementKindParam, c.implementKind);
        TReportPdf pdf(PdfPath());
        TReportInfoLayer layer(env.record);
        // The argument 1 after the map origin asks for a product channel's page, and the 0 behind
        // it is the channel. The same call with 0 and 0 gives the plain coverage map header.
        layer.PaintCoverageMapHeader(pdf.printer(), pdf.painter(), pdf.width(), int(pdf.height() * 0.37),
                                     TWorldPoint(0, 0), 1, 0);
        // Implement kind 6 changes the first part of the title to Harvest; the part after the
        // colon follows the same rule as for other kinds.
        EXPECT_EQ(layer.GetPageTitle(), QString::fromUtf8(c.title));
        pdf.Finish();
    }
}

TEST_F(ReportPagesTest, CoverageHeaderBreaksAtItsBandHeight)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Case
    {
        int band;
        int pages;
    };
    // A band of 2000 px holds the whole header, while 330 px is too low for its rows and forces
    // one continuation page.
    for (const Case &c : {Case {2000, 1}, Case {330, 2}}) {
        TReportPdf pdf(PdfPath());
        TReportInfoLayer layer(env.record);
        layer.PaintCoverageMapHeader(pdf.printer(), pdf.painter(), pdf.width(), c.band, TWorldPoint(10, -20), 0, 0);
        const QStringList pages = pdf.Finish();
        ASSERT_EQ(pages.size(), c.pages) << c.band;
        // The job block and the boom row fit even into the low band, so they are looked for on the
        // first page in both cases.
        EXPECT_TRUE(InOrder(pages.first(), {QStringLiteral("Long Acre"), QStringLiteral("Spring Drilling"),
                                            QStringLiteral("Boom"), QStringLiteral("Full Width")}))
            << pages.first().toStdString();
        // The frame and title of the band close its last page.
        EXPECT_TRUE(InOrder(pages.last(), {QStringLiteral("Coverage Map"), QStringLiteral("Spring Drilling"),
                                           QStringLiteral("Worked Area"), QStringLiteral("Map Origin"),
                                           QStringLiteral("Latitude"), QStringLiteral("Longitude")}))
            << pages.last().toStdString();
    }
}

TEST_F(ReportPagesTest, AreaCounterCellsFollowTheColumnMask)
{
    // The mask has one bit per column and the cells come out in bit order: 9 = 1 + 8 selects the
    // treated area and the time.
    struct Case
    {
        const char *what;
        int mask;
        double seconds;
        QStringList cells;
    };
    // Kind 1 shows its area through this format, so the expected text is made with the same unit
    // type as the page uses.
    const QString area = TUnits::GetValueString(2.0, EUnitsType(8), -1, -1.0, 1.0f);
    const Case cases[] = {
        {"treated area and time", 9, 3725.9, {area, QStringLiteral("01:02:05")}},
        {"a hundred hours", 8, 360000.0, {QStringLiteral("100:00:00")}},
        {"no columns", 0, 10.0, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TReportInfoLayer::BuildAreaCounterCells(1, c.mask, 2.0, 3.0, c.seconds, 0.0, 0.0, 0.0, 1.0f), c.cells)
            << c.what;
    }
    // An unknown product kind leaves the product and rate columns empty.
    const QStringList cells = TReportInfoLayer::BuildAreaCounterCells(5, 63, 2.0, 3.0, 60.0, 4.0, 2.0, 120.0, 1.0f);
    // With all six bits set, every column has a cell even when its text is empty; dropping empty
    // ones would shift the later values under the wrong headings. The size is asserted first
    // because the lines below index into the list.
    ASSERT_EQ(cells.size(), 6);
    EXPECT_TRUE(cells[2].isEmpty());
    EXPECT_TRUE(cells[4].isEmpty());
    // Position 3 is the column of bit 8, the time, which does not depend on the product kind.
    EXPECT_EQ(cells[3], QStringLiteral("00:01:00"));
}

TEST_F(ReportPagesTest, AreaCounterDataIsFoundInAnyChannelAndCounter)
{
    struct Case
    {
        const char *what;
        int channels;
        std::vector<SCounter> counters;
        bool expected;
    };
    // The cases probe the edges of the search: no channel at all, counters that exist but hold
    // zeros, counter 9 as the last one, and data on channel 1 while there is just channel 0.
    const Case cases[] = {
        {"no channels", 0, {{0, 0, 1.0, 0.0, 0.0, 0.0}}, false},
        {"all zero", 2, {{0, 0, 0.0, 0.0, 0.0, 0.0}}, false},
        {"a time on the last counter of channel 1", 2, {{9, 1, 0.0, 0.0, 5.0, 0.0}}, true},
        {"beyond the channels", 1, {{0, 1, 1.0, 1.0, 1.0, 1.0}}, false},
    };
    for (const Case &c : cases) {
        // Values from the case before would stay in the file, since writing the counters adds keys
        // without clearing old ones.
        QFile::remove(env.record.areaCountersFilePath);
        WriteAreaCounters(env.record.areaCountersFilePath, c.counters);
        env.SetProfileParam(ChannelCountParam, c.channels);
        TReportInfoLayer layer(env.record);
        EXPECT_EQ(layer.HasAreaCounterData(), c.expected) << c.what;
    }
}

TEST_F(ReportPagesTest, AreaCounterPageListsChannelsWithCountsAndGuardsItsDivisions)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    // Channels 0 and 1 both get product kind 1, because an unknown kind would leave their product
    // and rate columns empty.
    LoadJob({{ProductKindParam, 1}, {ProductKindParam + 1, 1}});
    {
        QWriteLocker lock(&job.GetLock());
        // Both products are added to channel 0, which gives its heading Seed (A,B). The other
        // channels get none.
        for (const char *key : {"A", "B"}) {
            env.config.SetProductParam(QString::fromLatin1(key), 1, QString::fromLatin1(key));
            env.SetParam(ChannelProductParam, QString::fromLatin1(key));
            job.AddChannelProductName(0);
        }
    }
    env.SetProfileParam(ChannelCountParam, 3);
    env.SetProfileParam(TankNameParam, QStringLiteral("Seed"));
    env.SetProfileParam(TankNameParam + 1, QStringLiteral("Fertiliser"));
    env.SetProfileParam(TankNameParam + 2, QStringLiteral("Empty Bin"));
    // 63 = 1 + 2 + 4 + 8 + 16 + 32 switches on all six columns, which the two row patterns below
    // rely on.
    env.SetParam(AreaCounterColumnsParam, 63);
    // Channel 0: a treated area without product or time. Channel 1: an hour's work.
    // Channel 2 counted nothing.
    WriteAreaCounters(env.record.areaCountersFilePath,
                      {{0, 0, 2.0, 2.0, 0.0, 0.0}, {3, 1, 4.0, 5.0, 3600.0, 8.0}});
    TReportPdf pdf(PdfPath());
    TReportInfoLayer layer(env.record);
    layer.PaintAreaCounterSummary(pdf.printer(), pdf.painter(), pdf.width(), pdf.height());
    const QStringList pages = pdf.Finish();
    // The painter starts a page of its own.
    ASSERT_EQ(pages.size(), 2);
    // Page 0 is the one the document was opened with; nothing was painted on it.
    const QString &page = pages[1];
    // The channels follow each other in index order, each with its own total, so Total has to be
    // found again after the second channel.
    EXPECT_TRUE(InOrder(page, {QStringLiteral("Area Counter Summary"), QStringLiteral("Seed (A,B)"),
                               QStringLiteral("Treated Area"), QStringLiteral("Productivity"),
                               QStringLiteral("Area Counter"), QStringLiteral("Total"), QStringLiteral("Fertiliser"),
                               QStringLiteral("01:00:00"), QStringLiteral("Total")}))
        << page.toStdString();
    // Counter 1 of the seed: 2 treated without product or time gives a rate and a
    // productivity of 0; counter 4 of the fertiliser 8 / 4 and 4 × 3600 / 3600.
    const QRegularExpression seedRow(QStringLiteral("^\\s*1\\s+2\\s+2\\s+0\\.00\\s+00:00:00\\s+0\\s+0\\s*$"),
                                     QRegularExpression::MultilineOption);
    // The columns are counter number, treated area, full area, product used, time, rate and
    // productivity. Anchoring the pattern to the whole line makes sure that no further column
    // follows.
    const QRegularExpression fertiliserRow(QStringLiteral("^\\s*4\\s+4\\s+5\\s+8\\.00\\s+01:00:00\\s+2\\s+4\\s*$"),
                                           QRegularExpression::MultilineOption);
    EXPECT_TRUE(seedRow.match(page).hasMatch()) << page.toStdString();
    EXPECT_TRUE(fertiliserRow.match(page).hasMatch());
    // A channel without recorded products is headed by its tank name alone, without empty
    // brackets.
    EXPECT_FALSE(page.contains(QStringLiteral("Fertiliser (")));
    // Channel 2 has a name but no counts, so neither a heading nor an empty table may appear for
    // it.
    EXPECT_FALSE(page.contains(QStringLiteral("Empty Bin")));
    EXPECT_FALSE(page.contains(QStringLiteral("nan"))) << "no division by a zero area or time";
    EXPECT_FALSE(page.contains(QStringLiteral("inf")));
}

// The input maps a device name to its records by DDI. Names are compared whole: the first and
// third devices are left out, while the second, which merely begins with the first one's name, is
// kept.
TEST_F(ReportPagesTest, DeviceTotalsLeaveOutTheConsolesOwnDevicesByExactName)
{
    using Totals = TDeviceTotals;
    Totals totals;
    totals[QStringLiteral("Nitrova")][1] = {{1, QStringLiteral("Rate"), 100}};
    totals[QStringLiteral("Nitrova Sensor")][1] = {{1, QStringLiteral("Rate"), 100}};
    totals[QStringLiteral("Kovrim Seeder")][1] = {{1, QStringLiteral("Rate"), 100}};
    // DDI 116 is entered before DDI 1, and Volume before Applied, so the expected order of the
    // rows cannot come from the order of entry.
    totals[QStringLiteral("Boom Sprayer")][116] = {{116, QStringLiteral("Total Area"), 52000}};
    totals[QStringLiteral("Boom Sprayer")][1] = {{1, QStringLiteral("Volume"), 1234},
                                                 {1, QStringLiteral("Applied"), 20}};
    const std::vector<TReportInfoLayer::SDeviceTotalsSection> sections =
        TReportInfoLayer::BuildDeviceTotalsSections(totals);
    // The size is asserted before the sections are indexed. They come in the order of the device
    // names.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, QStringLiteral("Totals - Boom Sprayer"));
    EXPECT_EQ(sections[1].title, QStringLiteral("Totals - Nitrova Sensor"));
    // DDIs ascending, each DDI's records by label; volumes per area from mm³/m² to l/ha.
    ASSERT_EQ(sections[0].rows.size(), 3u);
    EXPECT_EQ(sections[0].rows[0].label, QStringLiteral("Applied"));
    // One litre per hectare is 1,000,000 mm³ on 10,000 m², or 100 mm³/m², so 20 becomes 0.2 and
    // 1234 becomes 12.34.
    EXPECT_EQ(sections[0].rows[0].value, QStringLiteral("0.2 L/ha"));
    EXPECT_EQ(sections[0].rows[1].label, QStringLiteral("Volume"));
    EXPECT_EQ(sections[0].rows[1].value, QStringLiteral("12.34 L/ha"));
    // An area total comes in square metres: 52000 / 10000 = 5.2 ha. DDI 116 sorts behind both
    // records of DDI 1.
    EXPECT_EQ(sections[0].rows[2].value, QStringLiteral("5.2 ha"));
}

// --- Planning-service report --------------------------------------------------------------

class TTestPropertyBlock : public TPropertyBlock
{
public:
    // The pages are filled directly with properties, so there is nothing to restore or store.
    void Restore() override {}
    void Store() override {}
};

// Makes a property shown as a number with its unit; the precision is the number of decimals, so
// 150 with precision 1 reads 150.0 L/ha.
TEditProperty *Numeric(const QString &label, double value, const QString &unit, int precision)
{
    auto *property = new TEditProperty;
    property->Label = label;
    property->Value = value;
    property->UnitText = unit;
    property->Precision = precision;
    return property;
}

TEditProperty *Text(const QString &label, const QString &text)
{
    auto *property = new TEditProperty;
    property->Label = label;
    // Switches the property from its number to its text list. Without this line the text added
    // below would not be what is shown.
    property->Numeric = false;
    property->Texts.append(text);
    return property;
}

// The planning record window as the report reads it: its summary pages by index.
class TPlanningRecordWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TPlanningRecordWindow(QWidget *parent) : TWindow(parent)
    {
        // All five pages exist, but just 0 and 3 have content: page 0 feeds the basic summary and
        // page 3 the fertilizer summary.
        for (int page = 0; page < 5; ++page)
            m_Pages.push_back(std::make_unique<TTestPropertyBlock>());
        m_Pages[0]->AddProperty(Text(QStringLiteral("Operator"), QStringLiteral("Jan")));
        m_Pages[0]->AddProperty(Numeric(QStringLiteral("Tank Capacity"), 3000.0, QStringLiteral("L"), 0));
        m_Pages[3]->AddProperty(Numeric(QStringLiteral("Fertilizer Rate"), 150.0, QStringLiteral("L/ha"), 1));
    }

    // Q_INVOKABLE makes the method callable by name through Qt's meta-object system, so a caller
    // needs no declaration of this class. The window keeps ownership of the returned block, and an
    // index outside the pages gives null.
    Q_INVOKABLE TPropertyBlock *GetSummaryPage(int index) const
    {
        return index >= 0 && index < int(m_Pages.size()) ? m_Pages[size_t(index)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<TTestPropertyBlock>> m_Pages;
};

// The results window: three blocks of label rows and the refill block.
class TPlanningResultsWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TPlanningResultsWindow(QWidget *parent) : TWindow(parent)
    {
        m_Purchase = GridBlock({{"Water", "1200 L"}, {"Fertilizer", "300 L"}});
        m_LastFill = GridBlock({{"Last Fill Area", "2.5 ha"}});
        // The null value makes a row that has a label but no value widget; the report still has to
        // print the label.
        m_Planning = GridBlock({{"Tank Fills", "3"}, {"Area per Fill", nullptr}});
        // The refill block mixes texts and a table in one vertical layout, and their order
        // matters: the first label is printed above the table, while the last one is left out.
        m_Refill = new QWidget(this);
        auto *box = new QVBoxLayout(m_Refill);
        box->addWidget(new TShadowedLabel(QStringLiteral("0 to 150 L remaining"), m_Refill));
        TEditItem column;
        // The odd number of columns is deliberate: columns are reported in pairs, so the fifth one
        // has no partner.
        auto *table = new TTableWidget(2, 5, column, m_Refill, 0);
        for (int c = 0; c < 5; ++c) {
            table->setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("Head%1").arg(c)));
            for (int r = 0; r < 2; ++r)
                table->SetTableStringValue(r, c, QStringLiteral("Cell%1%2").arg(r).arg(c));
        }
        box->addWidget(table);
        box->addWidget(new TShadowedLabel(QStringLiteral("Specify Volume Remaining"), m_Refill));
    }

    // Like the summary pages, the blocks are reached by method name, so these names are part of
    // what the report depends on.
    Q_INVOKABLE QWidget *GetPurchaseBlock() const { return m_Purchase; }
    Q_INVOKABLE QWidget *GetLastFillBlock() const { return m_LastFill; }
    Q_INVOKABLE QWidget *GetPlanningBlock() const { return m_Planning; }
    Q_INVOKABLE QWidget *GetRefillBlock() const { return m_Refill; }

private:
    // Builds a block as the report expects it, with the label in grid column 0 and its value in
    // column 1. The block is a child of the window, which deletes it.
    QWidget *GridBlock(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        auto *block = new QWidget(this);
        auto *grid = new QGridLayout(block);
        int row = 0;
        for (const auto &r : rows) {
            grid->addWidget(new TShadowedLabel(QString::fromUtf8(r.first), block), row, 0);
            // Leaves the grid cell empty instead of adding an empty label; the row number still
            // advances, so later rows keep their places.
            if (r.second)
                grid->addWidget(new TShadowedLabel(QString::fromUtf8(r.second), block), row, 1);
            ++row;
        }
        return block;
    }

    // Plain pointers are enough here, as Qt's parent relation ties the widgets' lifetime to the
    // window.
    QWidget *m_Purchase;
    QWidget *m_LastFill;
    QWidget *m_Planning;
    QWidget *m_Refill;
};

class PlanningReportTest : public ReportPagesTest
{
protected:
    void SetUp() override
    {
        QWriteLocker lock(&job.GetLock());
        job.SetPlanFieldName(0, QStringLiteral("Home Paddock"));
        job.SetPlanFieldSize(0, 12.5);
        // The agent is put into slot 2 while slots 0 and 1 are left unset, so the list must not
        // stop at the first empty slot.
        job.SetPlanAgentName(2, QStringLiteral("Herbicide X"));
        job.SetPlanAgentRate(2, 1.25);
        job.SetPlanAgentUnit(2, QStringLiteral("L/ha"));
    }
    void TearDown() override
    {
        // Runs after each test, including those that registered no windows. Screens left behind
        // would make the test without windows depend on the order in which the tests run.
        TScreenNavigator::RemoveScreen(170);
        TScreenNavigator::RemoveScreen(171);
        // Delivers pending deleteLater requests right away, so windows waiting for deletion are
        // gone before the job and the environment are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void RegisterWindows()
    {
        TScreenNavigator::AddScreen<TPlanningRecordWindow>(170, nullptr);
        TScreenNavigator::AddScreen<TPlanningResultsWindow>(171, nullptr);
    }

    // The four pages in the export's order.
    void PaintReport(TReportPdf &pdf)
    {
        // One layer paints all four pages. The second summary of each pair continues below the
        // first, so the order of the calls decides the layout.
        TReportInfoLayer layer(env.record);
        QPrinter *printer = pdf.printer();
        QPainter *painter = pdf.painter();
        const int w = pdf.width();
        const int h = pdf.height();
        layer.PaintZenfaBasicSummary(printer, painter, w, h);
        layer.PaintZenfaFieldSummary(printer, painter, w, h);
        // The summaries painted here do not start pages themselves, so the caller does it between
        // the pairs. This keeps the number of pages at four even when summaries are left out.
        printer->newPage();
        layer.PaintZenfaAgentSummary(printer, painter, w, h);
        layer.PaintZenfaFertilizerSummary(printer, painter, w, h);
        printer->newPage();
        layer.PaintPurchaseSummary(printer, painter, w, h);
        layer.PaintLastFillSummary(printer, painter, w, h);
        printer->newPage();
        layer.PaintPlanningSummary(printer, painter, w, h);
        layer.PaintRefillSummary(printer, painter, w, h);
    }
};

TEST_F(PlanningReportTest, FourPagesFromTheWindowsCopiedOnTheGuiThread)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    RegisterWindows();
    // The export makes and paints the document in a thread of its own while the GUI
    // thread goes on.
    std::atomic<bool> done {false};
    std::thread exporter([&] {
        {
            // The inner block destroys the document, and so finishes the file, before the flag is
            // set; the main thread may read the file once it sees the flag.
            TReportPdf pdf(PdfPath());
            PaintReport(pdf);
        }
        done = true;
    });
    // The report copies the windows' contents on the GUI thread, so this thread has to keep
    // handling events. Joining at once would leave the exporter waiting for an answer while this
    // thread waits for the exporter.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    exporter.join();
    // The document object was local to the thread, so the texts are read from the file by path.
    const QStringList pages = TReportPdf::PageTexts(PdfPath());
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(InOrder(pages[0], {QStringLiteral("Zenfa Basic Summary"), QStringLiteral("Long Acre"),
                                   QStringLiteral("Operator"), QStringLiteral("Jan"), QStringLiteral("Tank Capacity"),
                                   QStringLiteral("3000 L"), QStringLiteral("Zenfa Field Summary"),
                                   QStringLiteral("Field Name"), QStringLiteral("Field Size"),
                                   QStringLiteral("Home Paddock")}))
        << pages[0].toStdString();
    EXPECT_TRUE(InOrder(pages[1], {QStringLiteral("Zenfa Agent Summary"), QStringLiteral("Agent Name"),
                                   QStringLiteral("Herbicide X"), QStringLiteral("1.25"),
                                   QStringLiteral("Zenfa Fertilizer Summary"), QStringLiteral("Fertilizer Rate"),
                                   QStringLiteral("150.0 L/ha")}))
        << pages[1].toStdString();
    EXPECT_TRUE(InOrder(pages[2], {QStringLiteral("Purchase Summary"), QStringLiteral("Water"),
                                   QStringLiteral("1200 L"), QStringLiteral("Fertilizer"),
                                   QStringLiteral("Last Fill Summary"), QStringLiteral("Last Fill Area")}))
        << pages[2].toStdString();
    // Five columns make two pairs; the fifth and the last item are left out.
    EXPECT_TRUE(InOrder(pages[3], {QStringLiteral("Planning Summary"), QStringLiteral("Tank Fills"),
                                   QStringLiteral("Area per Fill"), QStringLiteral("Refill Summary"),
                                   QStringLiteral("0 to 150 L remaining"), QStringLiteral("Head0"),
                                   QStringLiteral("Head1"), QStringLiteral("Head2"), QStringLiteral("Head3"),
                                   QStringLiteral("Cell00"), QStringLiteral("Cell03"), QStringLiteral("Cell13")}))
        << pages[3].toStdString();
    // Head4 and Cell04 belong to the unpaired fifth column.
    EXPECT_FALSE(pages[3].contains(QStringLiteral("Head4")));
    EXPECT_FALSE(pages[3].contains(QStringLiteral("Cell04")));
    EXPECT_FALSE(pages[3].contains(QStringLiteral("Specify Volume Remaining")));
}

TEST_F(PlanningReportTest, MissingWindowsLeaveOutTheirRows)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    TReportPdf pdf(PdfPath());
    // No windows are registered, so the painting can run on this thread without an event loop.
    PaintReport(pdf);
    const QStringList pages = pdf.Finish();
    ASSERT_EQ(pages.size(), 4);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Zenfa Basic Summary")));
    // The field comes from the job and not from a window, so it has to be printed although the
    // summary above it is missing.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Home Paddock")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Zenfa Fertilizer Summary")));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("Purchase Summary")));
    EXPECT_FALSE(pages[3].contains(QStringLiteral("Refill Summary")));
}

// --- The whole job report -------------------------------------------------------------------

TEST_F(ReportPagesTest, JobReportPrintsSummaryCoverageHeaderAndAreaCountersPageByPage)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    // 13798 is the job's note, which the summary prints at the end of its details.
    LoadJob({{13798, QStringLiteral("Dry soil")}, {ProductKindParam, 1}});
    RecordCoverage();
    env.SetProfileParam(BoomCountParam, 1);
    env.SetProfileParam(ChannelCountParam, 1);
    env.SetProfileParam(TankNameParam, QStringLiteral("Seed"));
    // Mask 1 leaves the treated area as the table's one value column.
    env.SetParam(AreaCounterColumnsParam, 1);
    WriteAreaCounters(env.record.areaCountersFilePath, {{0, 0, 3.0, 3.0, 100.0, 1.0}});

    TReportPdf pdf(PdfPath());
    TReportInfoLayer layer(env.record);
    // The record is emptied once the layer exists. Everything painted below therefore has to come
    // from what the layer took over when it was built; a layer that went back to the record would
    // lose the client, the job and the coverage.
    env.record.Clear();
    layer.PaintJobSummary(pdf.printer(), pdf.painter(), pdf.width(), pdf.height());
    // The coverage header does not start a page itself, whereas the area counter summary further
    // down does. An extra call before that one would add an empty fourth page.
    pdf.printer()->newPage();
    layer.PaintCoverageMapHeader(pdf.printer(), pdf.painter(), pdf.width(), pdf.height() / 3, TWorldPoint(0, 0), 0,
                                 0);
    // The area counter page is painted when there is data for it, so the query also has to work
    // after the record was cleared.
    ASSERT_TRUE(layer.HasAreaCounterData());
    layer.PaintAreaCounterSummary(pdf.printer(), pdf.painter(), pdf.width(), pdf.height());
    const QStringList pages = pdf.Finish();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(InOrder(pages[0], {QStringLiteral("Job Summary"), QStringLiteral("Miller Farms"),
                                   QStringLiteral("Job Details"), QStringLiteral("Worked Area"),
                                   QStringLiteral("Dry soil")}))
        << pages[0].toStdString();
    EXPECT_TRUE(InOrder(pages[1], {QStringLiteral("Coverage Map"), QStringLiteral("Spring Drilling"),
                                   QStringLiteral("Full Width"), QStringLiteral("Map Origin")}))
        << pages[1].toStdString();
    EXPECT_TRUE(InOrder(pages[2], {QStringLiteral("Area Counter Summary"), QStringLiteral("Seed"),
                                   QStringLiteral("Treated Area"), QStringLiteral("Total")}))
        << pages[2].toStdString();
}

} // namespace

#include "TReportPagesTest.moc"
