#include "TPartialBoundary.h"

#include "LocalPlaneConversion.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const TGeographicPoint Reference(52.0, 5.0, 40.0);

QByteArray Records(const std::vector<TWorldPoint> &points)
{
    QByteArray bytes;
    for (const TWorldPoint &point : points) {
        const TGeographicPoint geographic = LocalToGeo(point, Reference);
        for (double value : {geographic.latitude, geographic.longitude}) {
            quint64 bits;
            std::memcpy(&bits, &value, sizeof bits);
            char record[8];
            qToLittleEndian(bits, reinterpret_cast<uchar *>(record));
            bytes.append(record, 8);
        }
    }
    return bytes;
}

class TPartialBoundaryTest : public ::testing::Test
{
protected:
    QString Path() const { return m_Dir.filePath(QStringLiteral("North/Boundaries/partialbdy")); }

    QTemporaryDir m_Dir;
    TPartialBoundary m_Partial;
};

TEST_F(TPartialBoundaryTest, AFileOfWholeRecordsAndStrayBytesLoadsItsRecords)
{
    const std::vector<TWorldPoint> points {{0, 0}, {10, 0}, {10, -10}};
    ASSERT_TRUE(TestSupport::WriteFile(Path(), Records(points) + QByteArray("\x01\x02\x03\x04\x05", 5)));
    m_Partial.Load(Path(), Reference);
    const std::vector<TWorldPoint> loaded = m_Partial.GetPoints();
    ASSERT_EQ(loaded.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(loaded[i].x, points[i].x, 1e-3);
        EXPECT_NEAR(loaded[i].y, points[i].y, 1e-3);
    }
    ASSERT_EQ(m_Partial.GetTail().size(), 1u);
    EXPECT_EQ(m_Partial.GetTail().front(), loaded.back());

    m_Partial.Load(m_Dir.filePath(QStringLiteral("missing")), Reference);
    EXPECT_TRUE(m_Partial.GetPoints().empty());
    EXPECT_TRUE(m_Partial.GetTail().empty());
}

TEST_F(TPartialBoundaryTest, AStandingVehicleMovesTheLastPointInsteadOfAddingPoints)
{
    m_Partial.Load(Path(), Reference);
    const TWorldPoint driven[] = {{0, 0}, {1, 0}, {1, 0}, {1.1f, 0}, {1.2f, 0}};
    for (const TWorldPoint &point : driven)
        EXPECT_FALSE(m_Partial.AddPoint(point));
    // Standing at (1, 0) adds one point; the points after it lie within 0.25 m of the
    // point before the last, so each moved the last point.
    EXPECT_EQ(m_Partial.GetTail(), (std::vector<TWorldPoint> {{0, 0}, {1, 0}, {1.2f, 0}}));
    EXPECT_FALSE(m_Partial.AddPoint(TWorldPoint(1.3f, 0)));
    EXPECT_EQ(m_Partial.GetTail().size(), 4u);
}

// The 201st point commits the tail: simplified, written, committed, and the tail goes on
// from that point; a restart reads back what was committed.
TEST_F(TPartialBoundaryTest, TheTwoHundredAndFirstPointCommitsTheTail)
{
    m_Partial.Load(Path(), Reference);
    // Three and a third sides of a square of 60 m driven in 1 m steps: the simplification
    // keeps the start, the three corners and the end.
    const TWorldPoint corners[] = {{0, 0}, {60, 0}, {60, -60}, {0, -60}, {0, 0}};
    std::vector<TWorldPoint> driven;
    for (int i = 0; i <= 200; ++i) {
        const int side = i / 60;
        const TWorldPoint step = (corners[side + 1] - corners[side]) * (float(i % 60) / 60.0f);
        driven.push_back(corners[side] + step);
    }
    for (int i = 0; i < 200; ++i)
        ASSERT_FALSE(m_Partial.AddPoint(driven[i]));
    EXPECT_TRUE(m_Partial.GetPoints().empty());
    EXPECT_TRUE(m_Partial.AddPoint(driven[200]));

    const std::vector<TWorldPoint> committed = m_Partial.GetPoints();
    EXPECT_EQ(committed.size(), 5u);
    EXPECT_EQ(committed.back(), driven[200]);
    EXPECT_EQ(m_Partial.GetTail(), std::vector<TWorldPoint> {driven[200]});
    EXPECT_EQ(QFileInfo(Path()).size(), qint64(committed.size()) * TPartialBoundary::RecordSize);

    // A flush of the tail alone writes no second copy of the joining point.
    m_Partial.Flush();
    EXPECT_EQ(m_Partial.GetPoints().size(), committed.size());
    EXPECT_EQ(QFileInfo(Path()).size(), qint64(committed.size()) * TPartialBoundary::RecordSize);

    TPartialBoundary restarted;
    restarted.Load(Path(), Reference);
    ASSERT_EQ(restarted.GetPoints().size(), committed.size());
    EXPECT_NEAR(restarted.GetPoints()[1].x, committed[1].x, 1e-3);
    EXPECT_NEAR(restarted.GetPoints()[1].y, committed[1].y, 1e-3);
}

TEST_F(TPartialBoundaryTest, AFileThatCannotBeOpenedKeepsTheCommitsInMemory)
{
    // The boundaries "folder" is a file: nothing can be created below it.
    ASSERT_TRUE(TestSupport::WriteFile(m_Dir.filePath(QStringLiteral("North/Boundaries")), "not a folder"));
    m_Partial.Load(Path(), Reference);
    m_Partial.AddPoint(TWorldPoint(0, 0));
    m_Partial.AddPoint(TWorldPoint(5, 0));
    m_Partial.Flush();
    EXPECT_EQ(m_Partial.GetPoints().size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

TEST_F(TPartialBoundaryTest, AFlushWithNothingNewMakesNoFolderAndNoFile)
{
    m_Partial.Load(Path(), Reference);
    m_Partial.Flush();
    EXPECT_FALSE(QFileInfo::exists(m_Dir.filePath(QStringLiteral("North"))));

    // After the field's points, only the committed joining point is left in the tail.
    m_Partial.AddPoint(TWorldPoint(0, 0));
    m_Partial.AddPoint(TWorldPoint(5, 0));
    m_Partial.Flush();
    ASSERT_EQ(QFileInfo(Path()).size(), qint64(2 * TPartialBoundary::RecordSize));
    TPartialBoundary reloaded;
    reloaded.Load(Path(), Reference);
    ASSERT_TRUE(QDir(m_Dir.filePath(QStringLiteral("North"))).removeRecursively());
    reloaded.Flush();
    EXPECT_FALSE(QFileInfo::exists(m_Dir.filePath(QStringLiteral("North"))));
}

TEST_F(TPartialBoundaryTest, ClearDropsThePointsAndTheFile)
{
    m_Partial.Load(Path(), Reference);
    m_Partial.AddPoint(TWorldPoint(0, 0));
    m_Partial.AddPoint(TWorldPoint(5, 0));
    m_Partial.Flush();
    ASSERT_TRUE(QFileInfo::exists(Path()));
    m_Partial.Clear();
    EXPECT_TRUE(m_Partial.GetPoints().empty());
    EXPECT_TRUE(m_Partial.GetTail().empty());
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

} // namespace
