/*
 * Checks how a stored job is loaded into an export record, which result code each gap in the job
 * gives, and how the area to print is chosen. The first fixture writes a job to disk, loads it and
 * reads names, reference, paths and extents from the record. The second puts boundaries and
 * coverage bounds straight into a record, so the fitting is tested without files. In both,
 * DeleteObjects has to free the record's objects before it is filled again or dropped.
 */
#include "ExportTestSupport.h"
#include "TFieldValueMap.h"
#include "TJobExportRecord.h"
#include "TJobExportResult.h"
#include "TPath.h"
#include "TRect.h"

#include <QReadLocker>

namespace {

class TJobExportRecordTest : public TStoredJobEnvironment
{
protected:
    void TearDown() override
    {
        // Objects go first, then the fields, and the base class last, since it takes away the
        // configuration manager and the drive setting the record was loaded with.
        m_Record.DeleteObjects();
        m_Record.Clear();
        TStoredJobEnvironment::TearDown();
    }

    int Load() { return m_Record.Load(JobFolder()); }

    TJobExportRecord m_Record;
};

TEST_F(TJobExportRecordTest, AFolderThatIsNoStoredJobAnswersNoJob)
{
    // The clients folder must be followed by client, farm, field, jobs folder and job.
    EXPECT_EQ(m_Record.Load(FieldFolder() + QStringLiteral("/Jobs")), TJobExportResult::NoActiveJob);
    EXPECT_EQ(m_Record.Load(QStringLiteral("/elsewhere/Acme/Home/North/Jobs/Spring")), TJobExportResult::NoActiveJob);
    // The names are all there, but no job file.
    EXPECT_EQ(Load(), TJobExportResult::NoActiveJob);
    // The names are filled in even when loading fails, so a caller can still say which job it was.
    EXPECT_EQ(m_Record.jobName, QStringLiteral("Spring"));
    EXPECT_EQ(m_Record.field, QStringLiteral("North"));
}

TEST_F(TJobExportRecordTest, AJobWithoutItsImplementAnswersNoImplement)
{
    // Writing the parameter creates the job file, so loading gets past the missing job and stops
    // at the implement, for which no file exists.
    SetJobParam(14330, QStringLiteral("Gone"));
    EXPECT_EQ(Load(), TJobExportResult::NoImplement);
    EXPECT_EQ(m_Record.implementName, QStringLiteral("Gone"));
    EXPECT_EQ(m_Record.vehicleName, QStringLiteral("Gone"));
}

TEST_F(TJobExportRecordTest, LoadsCoverageAgainstTheFirstCompleteBoomHeader)
{
    WriteJobAndImplement(2);
    const TGeographicPoint stored(51.5, 4.5, 12.0);
    // One byte short of a header, so boom 0 cannot supply the reference; were it used, the
    // latitude would be 52.0 instead of boom 1's 51.5.
    WriteCoverage(0, 0, Origin(), 0.0f, TCoverageFile::HeaderSize - 1);
    WriteCoverage(1, 10, stored, 100.0f);

    ASSERT_EQ(Load(), TJobExportResult::Success);
    EXPECT_DOUBLE_EQ(m_Record.reference.latitude, stored.latitude);
    EXPECT_DOUBLE_EQ(m_Record.reference.longitude, stored.longitude);
    EXPECT_DOUBLE_EQ(m_Record.reference.height, stored.height);
    ASSERT_NE(m_Record.paths[1], nullptr);
    EXPECT_EQ(m_Record.paths[2], nullptr);
    EXPECT_EQ(m_Record.jobFilePath, JobFile());
    EXPECT_EQ(m_Record.implementFilePath, ImplementFile());
    // An empty second name falls back to the first, for the profile too.
    EXPECT_EQ(m_Record.vehicleName, QString(Implement));
    {
        QReadLocker locker(&m_Record.paths[1]->lock);
        EXPECT_EQ(m_Record.paths[1]->sectionWidths, std::vector<float>({3.0f}));
    }
    EXPECT_NE(m_Record.colorRanges, nullptr);
    EXPECT_NE(m_Record.flagPoints, nullptr);

    TRect extents[TJobExportRecord::ExtentCount];
    m_Record.GetExtents(extents);
    const TRect &coverage = extents[TJobExportRecord::CoverageExtent];
    ASSERT_TRUE(coverage.IsValid());
    // The strip driven from x 100 to 118, with the margin of its quads.
    EXPECT_NEAR(coverage.X(), 100.0f, 2.0f);
    EXPECT_NEAR(coverage.MaxX(), 118.0f, 4.0f);
    EXPECT_FALSE(extents[TJobExportRecord::BoundaryExtent].IsValid());
    // With no boundary the union must be the coverage alone; an invalid extent may not widen it.
    EXPECT_EQ(extents[TJobExportRecord::UnionExtent], coverage);
}

TEST_F(TJobExportRecordTest, AJobWithNothingToShowAnswersNoData)
{
    WriteJobAndImplement(1);
    // No boom header at all.
    EXPECT_EQ(Load(), TJobExportResult::NoData);
    m_Record.DeleteObjects();
    m_Record.Clear();
    // A header but neither coverage nor boundaries.
    WriteCoverage(0, 0, Origin());
    EXPECT_EQ(Load(), TJobExportResult::NoData);
}

TEST_F(TJobExportRecordTest, BoundariesAloneGiveTheExtentsAndTheWorkRegion)
{
    WriteJobAndImplement(1, QStringLiteral("Drill"), QStringLiteral("Tractor"));
    // No samples, but the header still gives the reference; the test above shows that a job
    // without any header answers NoData.
    WriteCoverage(0, 0, Origin());
    WriteBoundary(50.0f);
    // The word matches the category WriteBoundary stores, which makes the work region one ring.
    SetJobParam(12726, QStringList {QStringLiteral("Field")});

    ASSERT_EQ(Load(), TJobExportResult::Success);
    EXPECT_EQ(m_Record.vehicleName, QStringLiteral("Tractor"));
    EXPECT_EQ(m_Record.implementFilePath, ImplementFile(QStringLiteral("Drill")));
    EXPECT_EQ(m_Record.workRegion.size(), 1u);
    // No task data beside the job.
    EXPECT_EQ(m_Record.elementManager, nullptr);
    EXPECT_FALSE(m_Record.task.valid());
    TRect extents[TJobExportRecord::ExtentCount];
    m_Record.GetExtents(extents);
    EXPECT_NEAR(extents[TJobExportRecord::BoundaryExtent].Width(), 50.0f, 0.01f);
    EXPECT_EQ(extents[TJobExportRecord::UnionExtent], extents[TJobExportRecord::BoundaryExtent]);
}

// The extents are set straight into a record's objects: boundaries (a ring), coverage
// (one path's bounds).
class TReportFitTest : public ::testing::Test
{
protected:
    void TearDown() override { m_Record.DeleteObjects(); }

    void SetCoverage(const TRect &bounds)
    {
        // Allocated here but freed by the record; a second call without DeleteObjects between
        // would lose the first path.
        m_Record.paths[0] = new TPath(0);
        m_Record.paths[0]->bounds = bounds;
    }

    void SetBoundary(const TRect &rect)
    {
        m_Record.boundaries = new TFieldBoundarySet;
        m_Record.boundaries->AddBoundaryFromRing(
            {rect.MinCorner(), rect.MaxXMinYCorner(), rect.MaxCorner(), rect.MinXMaxYCorner()}, {});
    }

    TJobExportRecord m_Record;
};

TEST_F(TReportFitTest, NothingToPrintAnswersNoData)
{
    int result = -1;
    m_Record.FitReportExtents(100, 100, result);
    EXPECT_EQ(result, TJobExportResult::NoData);
}

TEST_F(TReportFitTest, FitsInPriorityOrderAndCutsAtTheCorner)
{
    struct Case {
        const char *name;
        TRect coverage;
        TRect boundary;
        int maxWidth;
        int result;
        TRect printed;
    };
    const TRect none;
    // Exact fit: coverage spans x 10 to 110 and boundary 0 to 100, so the union is 110 wide and
    // 100 high, just the limit. Second case: 300 by 150 exceeds 200 by 100 and is cut, keeping
    // corner (10, 20). Third: the union runs from -200 to 110, 310 wide, so the coverage is
    // printed alone.
    const Case cases[] = {
        {"exact fit", TRect(10, 10, 100, 80), TRect(0, 0, 100, 100), 110, 12, TRect(0, 0, 110, 100)},
        {"coverage too large", TRect(10, 20, 300, 150), none, 200, 6, TRect(10, 20, 200, 100)},
        {"boundary does not fit beside", TRect(10, 20, 100, 50), TRect(-200, 0, 250, 90), 200, 5,
         TRect(10, 20, 100, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second case sets no boundary, so this must also leave the pointer null, or the first
        // case's boundary would be used again.
        m_Record.DeleteObjects();
        SetCoverage(c.coverage);
        if (c.boundary.IsValid())
            SetBoundary(c.boundary);
        int result = -1;
        const TRect printed = m_Record.FitReportExtents(c.maxWidth, 100, result);
        EXPECT_EQ(result, c.result);
        EXPECT_NEAR(printed.X(), c.printed.X(), 0.01f);
        EXPECT_NEAR(printed.Y(), c.printed.Y(), 0.01f);
        EXPECT_NEAR(printed.Width(), c.printed.Width(), 0.01f);
        EXPECT_NEAR(printed.Height(), c.printed.Height(), 0.01f);
    }
}

} // namespace
