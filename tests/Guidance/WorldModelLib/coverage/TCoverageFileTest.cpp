/*
 * Checks how coverage samples are kept on disk: the exact bytes of a boom's main and side files,
 * what comes back when they are read, and how they recover after cuts, failed writes and
 * half-finished flushes. Expected files are either built by hand with Bytes or written by a second
 * TCoverageFile, then compared byte for byte or sample by sample. The base fixture gives each test
 * a temporary folder; the joint flush fixture adds three booms that share one job. Faults are real
 * ones, such as truncated files, a lowered file size limit or a directory in a file's place, while
 * FsyncSpy tells what had reached the medium.
 */
#include "FsyncSpy.h"
#include "PatternTestSupport.h"
#include "LocalPlaneConversion.h"
#include "TBoomSectionState.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TSystemSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <thread>

#include <unistd.h>

using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// The two origins lie roughly 110 m north-south and 140 m east-west of each other, far more than
// the tolerances used below, so a sample left in the wrong plane cannot pass for a converted one.
const TGeographicPoint FieldOrigin(52.0, 13.0, 40.0);
const TGeographicPoint OtherOrigin(52.001, 13.002, 45.0);

// Little-endian bytes as the coverage files hold them.
struct Bytes
{
    // Grows with each call. The methods return the object itself, so a whole file reads as one
    // chained expression, and data is copied out before the temporary dies.
    QByteArray data;

    Bytes &U(quint32 value)
    {
        char raw[4];
        qToLittleEndian(value, raw);
        data.append(raw, 4);
        return *this;
    }
    // A negative number goes out as its two's complement: -4 becomes the bytes FC FF FF FF.
    Bytes &I(qint32 value) { return U(quint32(value)); }
    // Copies the bit pattern and does not convert the number: 1.0f is 0x3F800000 and ends up as
    // the bytes 00 00 80 3F.
    Bytes &F(float value)
    {
        quint32 word;
        std::memcpy(&word, &value, 4);
        return U(word);
    }
    Bytes &D(double value)
    {
        quint64 word;
        std::memcpy(&word, &value, 8);
        char raw[8];
        qToLittleEndian(word, raw);
        data.append(raw, 8);
        return *this;
    }
    // Three doubles take 24 bytes and the 40 zero bytes fill the header up to 64, the offset at
    // which the tests expect the first record.
    Bytes &Header(const TGeographicPoint &reference)
    {
        D(reference.latitude).D(reference.longitude).D(reference.height);
        data.append(40, '\0');
        return *this;
    }
    // A main record: start, end, the stored (already reversed) mask and the values.
    Bytes &Record(float x0, float y0, float x1, float y1, quint32 storedMask, std::initializer_list<float> values)
    {
        // The fixed part is 20 bytes with the mask at offset 16, and each value adds 4, so a
        // record with one value takes 24 bytes. The mask is written as given; reversing it is up
        // to the caller.
        F(x0).F(y0).F(x1).F(y1).U(storedMask);
        for (float value : values)
            F(value);
        return *this;
    }
};

// Sets the mask directly and leaves the edge offsets alone. Tests that care about the edges fill
// them in themselves or go through SetSectionState.
TCoverageSegment Sample(float x0, float y0, float x1, float y1, std::uint32_t mask = 0)
{
    TCoverageSegment segment;
    segment.Set(TWorldPoint(x0, y0), TWorldPoint(x1, y1));
    segment.sectionMask = mask;
    return segment;
}

class TCoverageFileTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works on paths of a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }

    // Only builds the path. The jobs folder does not exist at the start of a test, so a first
    // Append also has to make it.
    QString Job(const QString &base = QStringLiteral("jobs/field")) const
    {
        return m_Dir.filePath(base + TSystemSettings::CoverageExtension);
    }
    // A side file shares the main file's path up to the extension, so the boom suffix, if there is
    // one, carries over.
    QString Side(const QString &mainFile, const QString &extension) const
    {
        return TCoverageFile::WithoutExtension(mainFile, TSystemSettings::CoverageExtension) + extension;
    }
    // Looks at the jobs folder only and sorts, so that a comparison does not hang on directory
    // order. A folder that does not exist gives an empty list.
    QStringList FilesOnDisk() const
    {
        QStringList names;
        for (const QFileInfo &info : QDir(m_Dir.filePath(QStringLiteral("jobs"))).entryInfoList(QDir::Files))
            names << info.fileName();
        names.sort();
        return names;
    }
    // With false the samples stay in the plane of the file's own reference, so the default point
    // plays no part and coordinates can be compared exactly.
    std::vector<TCoverageSegment> ReadBack(TCoverageFile &file) const
    {
        std::vector<TCoverageSegment> out;
        file.ReadAll(false, TGeographicPoint(), out);
        return out;
    }

    // Deleted with all its contents when the fixture goes, so no test sees files of another.
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(TCoverageFileTest, BoomFileNamesDeriveFromTheJobFile)
{
    const QString cov = TSystemSettings::CoverageExtension;
    // Boom 0 keeps the job's own file name; another boom's number goes in before the extension.
    EXPECT_EQ(TCoverageFile::BoomFileName(QStringLiteral("/d/field") + cov, 0), QStringLiteral("/d/field") + cov);
    EXPECT_EQ(TCoverageFile::BoomFileName(QStringLiteral("/d/field") + cov, 3),
              QStringLiteral("/d/field_boom3") + cov);
    // The name has two characters and the extension four: the result must be empty, not a cut at a
    // negative length.
    EXPECT_EQ(TCoverageFile::WithoutExtension(QStringLiteral("ab"), QStringLiteral(".cov")), QString());
}

TEST_F(TCoverageFileTest, VersionAndBoomDecideWhichSideFilesAreWritten)
{
    const QString cov = TSystemSettings::CoverageExtension;
    const QString gpq = TSystemSettings::GPSQualityExtension;
    const QString dfr = TSystemSettings::DownForceRateExtension;
    struct Case {
        int boom;
        int version;
        QStringList files;
    };
    // The rows bracket the version at which each side file appears: GPS quality is there at 3 but
    // not at 2, and further values and edge offsets follow by 9 and 11. Booms 1 and 3 get no GPS
    // quality file, not even at version 11.
    const Case cases[] = {
        {0, 2, {"field" + cov}},
        {0, 3, {"field" + cov, "field" + gpq}},
        {0, 9, {"field" + cov, "field" + dfr, "field" + gpq}},
        {0, 11, {"field" + cov, "field" + dfr, "field" + gpq, "field.wl"}},
        {1, 8, {"field_boom1" + cov}},
        {3, 11, {"field_boom3" + cov, "field_boom3" + dfr, "field_boom3.wl"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "boom " << c.boom << ", version " << c.version);
        // All rows use the same job name, so files left by the row before would show up in this
        // row's list.
        QDir(m_Dir.filePath(QStringLiteral("jobs"))).removeRecursively();
        // The list of further channels is empty, yet from version 9 on the file for them is still
        // expected to exist.
        TCoverageFile file(Job(), c.version, c.boom, 2, {});
        ASSERT_TRUE(file.Append({Sample(0, 0, 4, 0, 1)}, FieldOrigin, true));
        QStringList expected = c.files;
        expected.sort();
        EXPECT_EQ(FilesOnDisk(), expected);
    }
}

TEST_F(TCoverageFileTest, AppendWritesEveryFileByteByByte)
{
    // Three values go into the main record, while channels 8 and 1 go into the further file in
    // just this order. Channel 1 is therefore stored twice, once in each file.
    TCoverageFile file(Job(), 11, 0, 3, {8, 1});
    // The four widths give the section count over which the mask is reversed. The depth of 0.5
    // must not reach the file, because the sample brings its own 0.3.
    file.SetSectionOffsets({3, 3, 3, 3}, 0.5f, TWorldPoint());
    TCoverageSegment segment = Sample(12, 0, 0, 0);
    // Sections 0, 1 and 3 are on. The first two join into one run from 0 to 6 and the last runs
    // from 9 to 12, which gives the four edge offsets 0, 6, 9, 12 expected below.
    segment.SetSectionState(MakeBoomSectionState(0b1011, 4), {0, 3, 6, 9, 12});
    segment.values = {1.5f, 2.5f, 3.5f, 0, 0, 0, 0, 0, 9.5f};
    segment.gpsQuality = 0.75f;
    segment.depth = 0.3f;
    // Storing the same sample twice shows that only the record index differs between the entries.
    // The files stay open, so the bytes must already be with the system when ReadFile opens them
    // separately.
    ASSERT_TRUE(file.Append({segment, segment}, FieldOrigin, false));

    // The mask 1011 read backwards over four sections is 1101.
    const QByteArray record = Bytes().Record(12, 0, 0, 0, 0b1101, {1.5f, 2.5f, 3.5f}).data;
    EXPECT_EQ(ReadFile(Job()), Bytes().Header(FieldOrigin).data + record + record);
    EXPECT_EQ(ReadFile(Side(Job(), TSystemSettings::GPSQualityExtension)), Bytes().F(0.75f).F(0.75f).data);
    // An edge entry is the depth, the number of offsets, then the offsets, so its length varies
    // and a reader has to walk the file from the start.
    const QByteArray edges = Bytes().F(0.3f).I(4).F(0).F(6).F(9).F(12).data;
    EXPECT_EQ(ReadFile(Side(Job(), QStringLiteral(".wl"))), edges + edges);
    // Each further entry begins with the index of its record, counted from 0, followed by the
    // channels in the order of the constructor's list: 9.5 from channel 8, 2.5 from channel 1.
    EXPECT_EQ(ReadFile(Side(Job(), TSystemSettings::DownForceRateExtension)),
              Bytes().I(0).F(9.5f).F(2.5f).I(1).F(9.5f).F(2.5f).data);
}

TEST_F(TCoverageFileTest, MaskIsStoredReversedOverTheSectionCount)
{
    struct Case {
        int sections;
        std::uint32_t mask;
        quint32 stored;
    };
    // Bit i moves to bit count - 1 - i: with four sections, bits 0 and 2 move to 3 and 1, so 0101
    // becomes 1010. With 40 sections the count is held at the 32 bits of the mask, so bit 0 moves
    // to bit 31. No sections leave nothing to store.
    const Case cases[] = {
        {3, 0b101, 0b101},
        {4, 0b101, 0b1010},
        {3, 0b011, 0b110},
        {40, 0x00000001, 0x80000000u},
        {40, 0x0000FFFF, 0xFFFF0000u},
        {0, 0b1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << " sections, mask " << c.mask);
        // Append adds to a file it finds, and the size check below holds for a single record only.
        QFile::remove(Job());
        TCoverageFile file(Job(), 2, 0, 0, {});
        file.SetSectionOffsets(std::vector<float>(std::size_t(c.sections), 1.0f), 0, TWorldPoint());
        ASSERT_TRUE(file.Append({Sample(0, 0, 1, 0, c.mask)}, FieldOrigin, true));
        const QByteArray bytes = ReadFile(Job());
        // No values are configured, so the record is just its fixed 20 bytes behind the 64 of the
        // header.
        ASSERT_EQ(bytes.size(), 64 + 20);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 64 + 16), c.stored);

        // Reading reverses the mask again over the same section count, so a reader set up with
        // another count would get other bits.
        const std::vector<TCoverageSegment> back = ReadBack(file);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].sectionMask, c.sections == 0 ? 0u : c.mask);
    }
}

TEST_F(TCoverageFileTest, VersionOneStoresOneValue)
{
    TCoverageSegment segment = Sample(0, 0, 1, 0);
    segment.values[0] = 7.0f;
    segment.values[1] = 8.0f;
    // Five values are asked for, but version 1 has room for one: 8.0 must not appear, and the
    // record stays at 24 bytes.
    TCoverageFile file(Job(), 1, 0, 5, {});
    ASSERT_TRUE(file.Append({segment}, FieldOrigin, true));
    EXPECT_EQ(ReadFile(Job()).mid(64), Bytes().Record(0, 0, 1, 0, 0, {7.0f}).data);
}

TEST_F(TCoverageFileTest, CoverageNeedsMoreThanTheHeader)
{
    EXPECT_FALSE(TCoverageFile::HoldsRecords(Job()));
    ASSERT_TRUE(WriteFile(Job(), Bytes().Header(FieldOrigin).data));
    EXPECT_FALSE(TCoverageFile::HoldsRecords(Job()));
    // One byte past the header is enough. The check goes by size alone and does not ask for a
    // whole record.
    ASSERT_TRUE(WriteFile(Job(), Bytes().Header(FieldOrigin).data + '\0'));
    EXPECT_TRUE(TCoverageFile::HoldsRecords(Job()));
}

TEST_F(TCoverageFileTest, OldRecordsAreRebuiltFromMaskSectionsAndOffsetPoint)
{
    // Boom line from (0, 0) to the start (6, 0): u = (1, 0), p = (0, 1).
    ASSERT_TRUE(WriteFile(Job(), Bytes().Header(FieldOrigin).Record(6, 0, 0, 0, 0b110, {}).data));
    // Version 10 has no edge offset file, so the edges, the depth and the place of the boom line
    // must come from what SetSectionOffsets supplies.
    TCoverageFile file(Job(), 10, 0, 0, {});
    file.SetSectionOffsets({2, 2, 2}, 0.4f, TWorldPoint(1.0f, -2.0f));

    const std::vector<TCoverageSegment> back = ReadBack(file);
    ASSERT_EQ(back.size(), 1u);
    // The stored 110 reversed over three sections is 011: sections 0 and 1 are on, each 2 wide,
    // which makes one run from 0 to 4.
    EXPECT_EQ(back[0].sectionMask, 0b011u);
    EXPECT_EQ(back[0].edgeOffsets, (std::vector<float> {0.0f, 4.0f}));
    EXPECT_FLOAT_EQ(back[0].depth, 0.4f);
    // The offset point's x goes along p and its y along u. The start (6, 0) moves by -2 along u
    // and 1 along p to (4, 1), and the end (0, 0) moves likewise to (-2, 1).
    EXPECT_EQ(back[0].Start(), TWorldPoint(4.0f, 1.0f));
    EXPECT_EQ(back[0].End(), TWorldPoint(-2.0f, 1.0f));
    EXPECT_FALSE(back[0].live);
    // The reference is taken over from the file's header by reading, not from the point handed to
    // ReadAll.
    EXPECT_EQ(file.GetReference().latitude, FieldOrigin.latitude);
}

TEST_F(TCoverageFileTest, DegenerateRecordsBecomeOneSwitchOffCopy)
{
    // A record whose start equals its end marks a switch-off and covers no ground. Several in a
    // row count as one, and one without a sample before it is dropped, so six records give four
    // samples.
    ASSERT_TRUE(WriteFile(Job(), Bytes()
                                     .Header(FieldOrigin)
                                     .Record(3, 1, 3, 1, 0, {0})  // nothing to break yet
                                     .Record(0, 0, 4, 0, 0b1, {2})
                                     .Record(4, 0, 4, 0, 0, {0})
                                     .Record(5, 5, 5, 5, 0, {0})
                                     .Record(0, 1, 4, 1, 0b1, {3})
                                     .Record(0, 0, 0, 0, 0, {0})
                                     .data));
    TCoverageFile file(Job(), 10, 0, 1, {});
    file.SetSectionOffsets({4}, 0, TWorldPoint());

    const std::vector<TCoverageSegment> back = ReadBack(file);
    ASSERT_EQ(back.size(), 4u);
    // A switch-off takes the place of the sample before it, not its own point, so (5, 5) turns up
    // nowhere.
    const TCoverageSegment expected[] = {Sample(0, 0, 4, 0), Sample(0, 0, 4, 0), Sample(0, 1, 4, 1),
                                         Sample(0, 1, 4, 1)};
    // Compared separately because equality of samples does not cover the mask: the expected
    // samples all carry 0, and the ones with mask 1 still compare equal.
    const std::uint32_t masks[] = {1, 0, 1, 0};
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i], expected[i]);
        EXPECT_EQ(back[i].sectionMask, masks[i]);
        // Without edges in a file they are rebuilt from the mask: section 0 on gives a run, a mask
        // of 0 gives none.
        EXPECT_EQ(back[i].edgeOffsets.empty(), masks[i] == 0);
    }
    // The copy also keeps the values of the sample before it, 2 here, not the 0 of the degenerate
    // record.
    EXPECT_FLOAT_EQ(back[1].values[0], 2.0f);
}

TEST_F(TCoverageFileTest, FurtherChannelEntryIsMatchedByRecordIndex)
{
    ASSERT_TRUE(WriteFile(Job(), Bytes()
                                     .Header(FieldOrigin)
                                     .Record(0, 0, 1, 0, 0, {0, 0})
                                     .Record(0, 1, 1, 1, 0, {0, 0})
                                     .Record(0, 2, 1, 2, 0, {0, 0})
                                     .data));
    // The only entry names record 1. Because entries carry an index, records may lack one, and
    // reading by position would give the 5 to record 0.
    ASSERT_TRUE(WriteFile(Side(Job(), TSystemSettings::DownForceRateExtension),
                          Bytes().I(1).F(5.0f).F(6.0f).data));
    TCoverageFile file(Job(), 9, 0, 2, {8, 12});

    const std::vector<TCoverageSegment> back = ReadBack(file);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].values[8], 0.0f);
    EXPECT_EQ(back[1].values[8], 5.0f);
    EXPECT_EQ(back[2].values[8], 0.0f);
    // No GPS quality file: every record keeps the default.
    EXPECT_FLOAT_EQ(back[2].gpsQuality, 0.25f);
}

TEST_F(TCoverageFileTest, ReadingEndsAtTheLastWholeRecord)
{
    const QByteArray good = Bytes().Header(FieldOrigin).Record(0, 0, 1, 0, 0, {1}).Record(0, 1, 1, 1, 0, {2}).data;
    // The third record has 22 of its 24 bytes. The GPS quality file below holds a value for it,
    // but a side file cannot bring back a record that the main file lacks.
    ASSERT_TRUE(WriteFile(Job(), good + Bytes().Record(0, 2, 1, 2, 0, {3}).data.left(22)));
    ASSERT_TRUE(WriteFile(Side(Job(), TSystemSettings::GPSQualityExtension), Bytes().F(0.5f).F(0.6f).F(0.7f).data));
    // A negative count reads as no offsets.
    ASSERT_TRUE(WriteFile(Side(Job(), QStringLiteral(".wl")),
                          Bytes().F(0.1f).I(1).F(2).F(0.2f).I(1).F(3).F(0.3f).I(-4).data));
    TCoverageFile file(Job(), 11, 0, 1, {});

    const std::vector<TCoverageSegment> back = ReadBack(file);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FLOAT_EQ(back[0].gpsQuality, 0.5f);
    EXPECT_FLOAT_EQ(back[1].gpsQuality, 0.6f);
    EXPECT_EQ(back[0].edgeOffsets, std::vector<float> {2.0f});
    EXPECT_EQ(back[1].edgeOffsets, std::vector<float> {3.0f});
    EXPECT_FLOAT_EQ(back[1].depth, 0.2f);

    std::vector<TCoverageSegment> none;
    // A job without a main file reads as no samples, and not as an error the caller must handle.
    TCoverageFile missing(Job(QStringLiteral("jobs/other")), 11, 0, 1, {});
    missing.ReadAll(false, FieldOrigin, none);
    EXPECT_TRUE(none.empty());

    // With the third record now whole, its edge entry with the count -4 comes into play. The
    // record itself must survive, just without offsets. The same object is read again, so it has
    // to look at the file's new length.
    ASSERT_TRUE(WriteFile(Job(), good + Bytes().Record(0, 2, 1, 2, 0, {3}).data));
    const std::vector<TCoverageSegment> negative = ReadBack(file);
    ASSERT_EQ(negative.size(), 3u);
    EXPECT_TRUE(negative[2].edgeOffsets.empty());
}

namespace {

// The files of boom 0 in the current format, main first, for one value and further
// channel 8 per record.
enum CoverageFiles { Main, GPSQuality, Edges, Further, FileCount };
// Bytes one record takes in each file: two edge offsets per record.
constexpr qint64 EntrySize[FileCount] = {24, 4, 16, 8};

// Only the main file has a header. With one value a main record takes 20 + 4 bytes, an edge entry
// 4 + 4 + 2 * 4, a further entry 4 + 4. Two records make 64 + 48 = 112 bytes in the main file and
// 32 in the edge file.
qint64 Whole(int file, int records)
{
    return (file == Main ? TCoverageFile::HeaderSize : 0) + records * EntrySize[file];
}

// Each field changes with i, so a value read from a neighbour's slot cannot go unnoticed. There
// must be exactly two edge offsets, or the fixed entry size of 16 bytes no longer holds.
TCoverageSegment Stored(int i)
{
    TCoverageSegment segment = Sample(0, float(i), 4, float(i));
    segment.edgeOffsets = {0.0f, 1.0f + float(i)};
    segment.depth = 0.5f + float(i);
    segment.gpsQuality = 0.1f * float(i + 1);
    segment.values[0] = float(i + 1);
    segment.values[8] = 10.0f + float(i);
    return segment;
}

// Equality of samples leaves out the side file fields, hence the separate checks. Comparing floats
// exactly is right here, because their four bytes are stored unrounded.
void ExpectSameRecord(const TCoverageSegment &back, const TCoverageSegment &stored)
{
    EXPECT_EQ(back, stored);
    EXPECT_EQ(back.edgeOffsets, stored.edgeOffsets);
    EXPECT_EQ(back.depth, stored.depth);
    EXPECT_EQ(back.gpsQuality, stored.gpsQuality);
    EXPECT_EQ(back.values, stored.values);
}

} // namespace

// A power loss can leave any of a boom's files short of the others, even inside an
// entry: reading keeps the records that every file holds whole, and the next records
// land exactly where a reader looks for them, as if the lost ones had never been written.
TEST_F(TCoverageFileTest, FilesCutShortAreBroughtBackToTheLastRecordAllHoldWhole)
{
    // The length is the size in bytes the file is cut to, not the number of bytes taken off.
    struct Cut
    {
        CoverageFiles file;
        qint64 length;
    };
    struct Case
    {
        const char *name;
        std::vector<Cut> cuts;
        // How many of the three stored records must survive, which is the least number held whole
        // by any of the files.
        int kept;
    };
    // In the first cut the edge file keeps 16 + 12 = 28 bytes: one entry, then depth, count and
    // just one of two offsets, so one record stays. In the last row the main and GPS quality files
    // hold two whole records but the edge file only one, and the smallest decides. The further
    // file has no row cut between entries, since a record without an entry counts as whole there.
    const Case cases[] = {
        {"nothing cut", {}, 3},
        {"edge offsets cut inside a run", {{Edges, Whole(Edges, 1) + 12}}, 1},
        {"edge offsets cut inside the count", {{Edges, Whole(Edges, 2) + 6}}, 2},
        {"edge offsets one entry short", {{Edges, Whole(Edges, 2)}}, 2},
        {"GPS quality cut inside a value", {{GPSQuality, Whole(GPSQuality, 1) + 2}}, 1},
        {"further values cut inside a value", {{Further, Whole(Further, 2) + 6}}, 2},
        {"further index cut", {{Further, Whole(Further, 1) + 3}}, 1},
        {"main file cut inside a record, side files whole", {{Main, Whole(Main, 1) + 10}}, 1},
        {"main file a record short, side files whole", {{Main, Whole(Main, 2)}}, 2},
        {"every file cut at another record",
         {{Main, Whole(Main, 2) + 3}, {GPSQuality, Whole(GPSQuality, 2) + 1}, {Edges, Whole(Edges, 1) + 5}},
         1},
    };
    // Must be in the order of CoverageFiles, whose values index this array, the entry sizes and
    // the cuts.
    const QString extensions[FileCount] = {TSystemSettings::CoverageExtension, TSystemSettings::GPSQualityExtension,
                                           QStringLiteral(".wl"), TSystemSettings::DownForceRateExtension};
    const auto name = [&](const QString &job, int file) { return file == Main ? job : Side(job, extensions[file]); };
    // Four edge offsets make its entry 24 bytes long instead of 16, and its other numbers appear
    // in no stored record, so leftovers of a lost record would show in the byte comparison.
    TCoverageSegment next = Sample(0, 9, 4, 9);
    next.edgeOffsets = {0.5f, 1.5f, 2.5f, 4.0f};
    next.depth = 0.25f;
    next.gpsQuality = 0.9f;
    next.values[0] = 42.0f;
    next.values[8] = 99.0f;

    // One case at a time, so that a failed assertion ends only its own case.
    const auto check = [&](const Case &c) {
        // Both the job and the reference job are appended to, so each case has to start without
        // either.
        QDir(m_Dir.filePath(QStringLiteral("jobs"))).removeRecursively();
        QDir(m_Dir.filePath(QStringLiteral("ref"))).removeRecursively();
        // The temporary object is gone at the end of the statement, so the files are closed before
        // they are cut.
        ASSERT_TRUE(TCoverageFile(Job(), 11, 0, 1, {8}).Append({Stored(0), Stored(1), Stored(2)}, FieldOrigin, true));
        // The cuts are computed from EntrySize. Should the format's sizes change, this stops the
        // case before a cut lands somewhere other than its name says.
        for (int file = 0; file < FileCount; ++file)
            ASSERT_EQ(QFileInfo(name(Job(), file)).size(), Whole(file, 3)) << "entry size of file " << file;
        for (const Cut &cut : c.cuts)
            ASSERT_TRUE(QFile::resize(name(Job(), cut.file), cut.length));

        // A new object knows nothing of what was written and has to find the last common record
        // from the files alone.
        TCoverageFile file(Job(), 11, 0, 1, {8});
        const std::vector<TCoverageSegment> opened = ReadBack(file);
        ASSERT_EQ(int(opened.size()), c.kept);
        for (int i = 0; i < c.kept; ++i) {
            SCOPED_TRACE(i);
            ExpectSameRecord(opened[std::size_t(i)], Stored(i));
        }

        ASSERT_TRUE(file.Append({next}, FieldOrigin, true));
        std::vector<TCoverageSegment> expected;
        for (int i = 0; i < c.kept; ++i)
            expected.push_back(Stored(i));
        expected.push_back(next);
        // The reference job gets the kept records and the new one in a single batch and was never
        // cut. Equal bytes show that no torn rest stays in any file and that the new further entry
        // carries the right index, for example 1 when one record was kept.
        ASSERT_TRUE(TCoverageFile(Job(QStringLiteral("ref/field")), 11, 0, 1, {8}).Append(expected, FieldOrigin, true));
        for (int f = 0; f < FileCount; ++f)
            EXPECT_EQ(ReadFile(name(Job(), f)), ReadFile(name(Job(QStringLiteral("ref/field")), f))) << "file " << f;
        // A third object reads from scratch, so the result cannot come from anything the appending
        // one remembers.
        TCoverageFile reopened(Job(), 11, 0, 1, {8});
        const std::vector<TCoverageSegment> back = ReadBack(reopened);
        ASSERT_EQ(back.size(), expected.size());
        ExpectSameRecord(back.back(), next);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

// Files that are not there hold nothing to keep in step: a job without them reads and
// grows as it always did.
TEST_F(TCoverageFileTest, MissingSideFilesLimitNothing)
{
    ASSERT_TRUE(TCoverageFile(Job(), 11, 0, 1, {8}).Append({Stored(0), Stored(1)}, FieldOrigin, true));
    ASSERT_TRUE(QFile::remove(Side(Job(), TSystemSettings::GPSQualityExtension)));
    ASSERT_TRUE(QFile::remove(Side(Job(), QStringLiteral(".wl"))));

    TCoverageFile file(Job(), 11, 0, 1, {8});
    ASSERT_EQ(ReadBack(file).size(), 2u);
    ASSERT_TRUE(file.Append({Stored(2)}, FieldOrigin, true));
    // GPS quality and edge entries carry no index and belong to records by position. A file begun
    // now would have its first entry read as that of record 0, so the missing files must stay
    // missing.
    EXPECT_FALSE(QFile::exists(Side(Job(), TSystemSettings::GPSQualityExtension)));
    EXPECT_FALSE(QFile::exists(Side(Job(), QStringLiteral(".wl"))));
    const std::vector<TCoverageSegment> back = ReadBack(file);
    ASSERT_EQ(back.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[std::size_t(i)], Stored(i));
        // The further file was not removed, so channel 8 must still be right for all three
        // records, the appended one included.
        EXPECT_EQ(back[std::size_t(i)].values, Stored(i).values);
        EXPECT_TRUE(back[std::size_t(i)].edgeOffsets.empty());
        // The default also goes for the appended record: its own quality of 0.3 has nowhere to go.
        EXPECT_FLOAT_EQ(back[std::size_t(i)].gpsQuality, 0.25f);
    }
}

// Only the entry that is torn counts: records before it that have no entry of their own
// are whole.
TEST_F(TCoverageFileTest, TornFurtherEntryOfALaterRecordKeepsTheRecordsBeforeIt)
{
    ASSERT_TRUE(WriteFile(Job(), Bytes()
                                     .Header(FieldOrigin)
                                     .Record(0, 0, 1, 0, 0, {1})
                                     .Record(0, 1, 1, 1, 0, {2})
                                     .Record(0, 2, 1, 2, 0, {3})
                                     .data));
    const QString further = Side(Job(), TSystemSettings::DownForceRateExtension);
    // Six bytes hold the whole index 2 and half of the value, so the torn entry can still be
    // assigned to the third record.
    ASSERT_TRUE(WriteFile(further, Bytes().I(2).F(5.0f).data.left(6)));
    TCoverageFile file(Job(), 9, 0, 1, {8});

    const std::vector<TCoverageSegment> back = ReadBack(file);
    // The third record goes because its entry is torn. The two before it have no entry at all and
    // stay, with 0 in channel 8.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].values[8], 0.0f);
    TCoverageSegment next = Sample(0, 3, 1, 3);
    next.values[8] = 7.0f;
    ASSERT_TRUE(file.Append({next}, FieldOrigin, true));
    // The new record takes the place of the lost one and so gets index 2. The six torn bytes must
    // be gone first, or the new entry would begin in the middle of them.
    EXPECT_EQ(ReadFile(further), Bytes().I(2).F(7.0f).data);
    EXPECT_EQ(ReadBack(file).back().values[8], 7.0f);
}

// A profile without further channels neither reads nor writes their file, so what it
// holds stays for the next reader that records them.
TEST_F(TCoverageFileTest, FurtherChannelFileOutlivesAProfileWithoutThem)
{
    ASSERT_TRUE(TCoverageFile(Job(), 11, 0, 1, {8}).Append({Stored(0), Stored(1)}, FieldOrigin, true));
    const QString further = Side(Job(), TSystemSettings::DownForceRateExtension);
    const QByteArray entries = ReadFile(further);
    ASSERT_EQ(entries.size(), Whole(Further, 2));

    // Same job and format, but with no further channels: the third record is added to the main
    // file while the further file stays at two entries.
    TCoverageFile without(Job(), 11, 0, 1, {});
    ASSERT_EQ(ReadBack(without).size(), 2u);
    ASSERT_TRUE(without.Append({Stored(2)}, FieldOrigin, true));
    EXPECT_EQ(ReadFile(further), entries);

    TCoverageFile with(Job(), 11, 0, 1, {8});
    const std::vector<TCoverageSegment> back = ReadBack(with);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].values[8], 10.0f);
    EXPECT_EQ(back[1].values[8], 11.0f);
    // Stored(2) had 12 in this channel, but the profile that wrote it did not record the channel,
    // so the record has no entry and reads as 0.
    EXPECT_EQ(back[2].values[8], 0.0f);
}

TEST_F(TCoverageFileTest, AppendAfterReadingDropsAPartRecord)
{
    const QByteArray whole = Bytes().Header(FieldOrigin).Record(0, 0, 1, 0, 0, {1}).Record(0, 1, 1, 1, 0, {2}).data;
    ASSERT_TRUE(WriteFile(Job(), whole + Bytes().Record(0, 2, 1, 2, 0, {3}).data.left(10)));
    // The third value belongs to the record that was torn. Unless Append cuts it off together with
    // the main file's 10 loose bytes, the new record would be read with 0.3 instead of 0.9.
    ASSERT_TRUE(WriteFile(Side(Job(), TSystemSettings::GPSQualityExtension), Bytes().F(0.1f).F(0.2f).F(0.3f).data));
    TCoverageFile file(Job(), 3, 0, 1, {});
    ASSERT_EQ(ReadBack(file).size(), 2u);

    TCoverageSegment next = Sample(0, 3, 1, 3);
    next.gpsQuality = 0.9f;
    ASSERT_TRUE(file.Append({next}, FieldOrigin, true));
    const std::vector<TCoverageSegment> back = ReadBack(file);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2], next);
    EXPECT_FLOAT_EQ(back[2].gpsQuality, 0.9f);

    // What was read before the job's files were deleted cuts nothing of the new ones.
    file.DeleteFiles();
    ASSERT_TRUE(file.Append(std::vector<TCoverageSegment>(5, next), FieldOrigin, true));
    // The batch before was closed, so the files are opened again here. A remembered count of two
    // records would now cut off three of the five.
    ASSERT_TRUE(file.Append({next}, FieldOrigin, true));
    EXPECT_EQ(ReadBack(file).size(), 6u);
}

TEST_F(TCoverageFileTest, RoundTripAcrossTwoWorldOrigins)
{
    TCoverageFile writer(Job(), 11, 0, 2, {8});
    TCoverageSegment first = Sample(10, -20, 0, -20, 0b11);
    first.edgeOffsets = {0, 10};
    first.values[8] = 4.0f;
    TCoverageSegment second = Sample(0, 0, -6, 0, 0b1);
    second.edgeOffsets = {0, 6};
    second.values[1] = 1.5f;
    second.gpsQuality = -1.0f;
    ASSERT_TRUE(writer.Append({first}, FieldOrigin, true));
    // The path has moved its reference since: the file keeps its own.
    ASSERT_TRUE(writer.Append({second}, OtherOrigin, true));
    // The second batch came in another plane. It has to be converted into that of the header,
    // because one file has only one reference for all its records.
    EXPECT_EQ(writer.GetReference().longitude, FieldOrigin.longitude);

    TCoverageFile reader(Job(), 11, 0, 2, {8});
    std::vector<TCoverageSegment> back;
    // With true the samples are moved from the file's plane into that of the point passed in.
    reader.ReadAll(true, OtherOrigin, back);
    ASSERT_EQ(back.size(), 2u);
    // The expected place goes by way of geographic coordinates, independent of the file. The
    // second sample was given in this very plane, so it must come back at its original coordinates
    // after going there and back.
    const TWorldPoint firstStart = GeoToLocal(LocalToGeo(first.Start(), FieldOrigin), OtherOrigin);
    EXPECT_NEAR(back[0].Start().x, firstStart.x, 1e-3);
    EXPECT_NEAR(back[0].Start().y, firstStart.y, 1e-3);
    EXPECT_NEAR(back[1].Start().x, 0.0f, 1e-3);
    EXPECT_NEAR(back[1].End().x, -6.0f, 1e-3);
    EXPECT_NEAR(back[1].End().y, 0.0f, 1e-3);
    EXPECT_EQ(back[0].edgeOffsets, first.edgeOffsets);
    EXPECT_EQ(back[1].edgeOffsets, second.edgeOffsets);
    EXPECT_EQ(back[0].values[8], 4.0f);
    // The second record's further entry carries index 1.
    EXPECT_EQ(back[1].values[8], 0.0f);
    EXPECT_EQ(back[1].values[1], 1.5f);
    EXPECT_FLOAT_EQ(back[1].gpsQuality, -1.0f);

    // Records appended after reading continue the indexes.
    second.values[8] = 7.0f;
    // This object has read two records and written none, so the next index must follow from the
    // reading: 2, not 0.
    ASSERT_TRUE(reader.Append({second}, OtherOrigin, true));
    back.clear();
    reader.ReadAll(false, FieldOrigin, back);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].values[8], 7.0f);
}

// A file's reference may have been taken from a fix whose height was far off, while the
// samples lie on the ground the path stands on.
TEST_F(TCoverageFileTest, SamplesComeBackAtTheirPlaceWhateverHeightTheFilesReferenceHas)
{
    // Ground distances grow with height by about 3000 / 6371000, or 0.05 percent. If the height
    // counted in one direction only, a place 1.6 km from the reference would be some 0.75 m off,
    // far beyond the 0.01 allowed below.
    for (const double height : {-3000.0, 40.0, 3000.0}) {
        SCOPED_TRACE(height);
        const QString job = Job(QStringLiteral("jobs/field%1").arg(height));
        // About 1.6 km from the path's reference.
        const TGeographicPoint fileReference(52.01, 13.015, height);
        const TCoverageSegment stored = Sample(10, -20, 16, -20, 0b1);
        {
            TCoverageFile writer(job, 11, 0, 1, {});
            // The first batch settles the file's reference, including its height. The one after it
            // arrives in the path's plane and has to be converted.
            ASSERT_TRUE(writer.Append({Sample(0, 0, 1, 0, 0b1)}, fileReference, true));
            ASSERT_TRUE(writer.Append({stored}, FieldOrigin, true));
        }
        TCoverageFile reader(job, 11, 0, 1, {});
        std::vector<TCoverageSegment> back;
        reader.ReadAll(true, FieldOrigin, back);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_NEAR(back[1].Start().x, stored.Start().x, 0.01);
        EXPECT_NEAR(back[1].Start().y, stored.Start().y, 0.01);
        EXPECT_NEAR(back[1].End().x, stored.End().x, 0.01);
        EXPECT_NEAR(back[1].End().y, stored.End().y, 0.01);
    }
}

TEST_F(TCoverageFileTest, AFileWhoseReferenceIsNoPlaceStartsAfreshWithTheNextBatch)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN needs rows of its own, since each ordered comparison with it is false and a test for
    // values outside a range would let it through. The last two heights are finite numbers and
    // must be refused all the same.
    const TGeographicPoint noPlaces[] = {
        {nan, 13.0, 40.0}, {52.0, 13.0, nan}, {91.0, 13.0, 40.0}, {52.0, -181.0, 40.0}, {52.0, 13.0, 5.4e67}, {52.0, 13.0, 131072.0}};
    for (const TGeographicPoint &noPlace : noPlaces) {
        SCOPED_TRACE(testing::Message() << noPlace.latitude << " " << noPlace.longitude << " " << noPlace.height);
        // The record itself is whole and readable; only the header's reference makes it useless.
        ASSERT_TRUE(WriteFile(Job(), Bytes().Header(noPlace).Record(0, 0, 6, 0, 1, {1.0f}).data));
        TCoverageFile file(Job(), 2, 0, 1, {});
        std::vector<TCoverageSegment> back;
        file.ReadAll(true, FieldOrigin, back);
        EXPECT_TRUE(back.empty()) << "records of no known plane are not placed";

        // What is recorded next is kept, in the path's plane.
        ASSERT_TRUE(file.Append({Sample(10, -20, 0, -20, 0b1)}, FieldOrigin, true));
        TCoverageFile reader(Job(), 2, 0, 1, {});
        reader.ReadAll(true, FieldOrigin, back);
        // Just the new sample: the old record must be gone, for under the new reference it would
        // appear at a place where nothing was recorded.
        ASSERT_EQ(back.size(), 1u);
        EXPECT_NEAR(back[0].Start().x, 10.0f, 1e-3);
        EXPECT_NEAR(back[0].End().y, -20.0f, 1e-3);
        EXPECT_EQ(reader.GetReference().latitude, FieldOrigin.latitude);
    }
}

TEST_F(TCoverageFileTest, LegacySharedFileIsSplitPerBoom)
{
    const QByteArray shared =
        Bytes().Header(FieldOrigin).Record(0, 0, 1, 0, 1, {1, 2}).Record(0, 1, 1, 1, 3, {3, 4}).data;
    const QString maskFile = Side(Job(), TSystemSettings::BoomMaskExtension);
    ASSERT_TRUE(WriteFile(Job(), shared));
    const QString boom2 = TCoverageFile::BoomFileName(Job(), 2);

    // The existence of the mask file is what marks a job as one with a shared main file, so
    // nothing may be created before it is there.
    TCoverageFile(Job(), 9, 2, 2, {}).SplitLegacyFile(Job(), 3);
    EXPECT_FALSE(QFile::exists(boom2)) << "no mask file: not a legacy job";

    ASSERT_TRUE(WriteFile(maskFile, Bytes().U(1).U(2).U(3).U(4).U(5).U(6).data));
    // Boom 0 already has the shared file under its own name, so splitting must leave it untouched.
    TCoverageFile(Job(), 9, 0, 2, {}).SplitLegacyFile(Job(), 3);
    EXPECT_EQ(ReadFile(Job()), shared);
    TCoverageFile(Job(), 9, 2, 2, {}).SplitLegacyFile(Job(), 3);
    // The boom gets a byte-for-byte copy of the shared file, and the shared file stays in place
    // for the other booms.
    EXPECT_EQ(ReadFile(boom2), shared);

    // Once a boom has a file of its own it must not be overwritten, or repeating the split would
    // lose what the boom recorded since.
    ASSERT_TRUE(WriteFile(boom2, QByteArray("own")));
    TCoverageFile(Job(), 9, 2, 2, {}).SplitLegacyFile(Job(), 3);
    EXPECT_EQ(ReadFile(boom2), QByteArray("own"));
}

TEST_F(TCoverageFileTest, DeleteFilesRemovesMainAndSideFiles)
{
    TCoverageFile file(Job(), 11, 0, 1, {8});
    // The files are left open, so they are also deleted while the object still holds them.
    ASSERT_TRUE(file.Append({Sample(0, 0, 1, 0)}, FieldOrigin, false));
    EXPECT_EQ(FilesOnDisk().size(), 4);
    file.DeleteFiles();
    EXPECT_TRUE(FilesOnDisk().isEmpty());
}

namespace {

// Lets the process write files no longer than limit bytes while it lives; a write
// beyond fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit is lowered; the other way round, a write in between
    // could end the process. Only the soft limit changes, as a process without privileges could
    // not raise the hard one again. The limit holds for the whole process, so the object should
    // live no longer than the write it is meant for.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_Saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse order: while the low limit is in force, the signal stays ignored.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_SavedHandler);
    }

private:
    rlimit m_Saved {};
    void (*m_SavedHandler)(int) = nullptr;
};

} // namespace

TEST_F(TCoverageFileTest, FailedBatchLeavesEveryFileAsBefore)
{
    TCoverageFile file(Job(), 11, 0, 1, {8});
    TCoverageSegment segment = Sample(0, 0, 4, 0, 1);
    segment.edgeOffsets = {0, 4};
    // Not closed, so the failing batch meets files that are already open and have a record in
    // them.
    ASSERT_TRUE(file.Append({segment}, FieldOrigin, false));
    const QStringList names = {Job(), Side(Job(), TSystemSettings::GPSQualityExtension),
                               Side(Job(), QStringLiteral(".wl")),
                               Side(Job(), TSystemSettings::DownForceRateExtension)};
    std::vector<QByteArray> before;
    for (const QString &name : names)
        before.push_back(ReadFile(name));

    std::vector<TCoverageSegment> batch;
    for (int i = 1; i <= 3; ++i) {
        batch.push_back(Sample(0, float(i), 4, float(i), 1));
        batch.back().edgeOffsets = {0, 4};
        batch.back().gpsQuality = float(i);
    }
    {
        // Room for one more main record and a half; the side files stay well below.
        const FileSizeLimit limit(rlim_t(before[0].size() + 36));
        // The main file has 64 + 24 = 88 bytes and may grow to 124. The batch needs 72 more, so
        // one record and half of the next can be written before the error, and exactly these must
        // be taken back.
        EXPECT_FALSE(file.Append(batch, FieldOrigin, false));
    }
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadFile(names[i]), before[std::size_t(i)]) << names[i].toStdString();

    // The same object must be usable after the failure. Any side file entries left from the failed
    // batch would shift the qualities checked below.
    ASSERT_TRUE(file.Append(batch, FieldOrigin, true));
    const std::vector<TCoverageSegment> back = ReadBack(file);
    ASSERT_EQ(back.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back[std::size_t(i)], batch[std::size_t(i - 1)]);
        EXPECT_FLOAT_EQ(back[std::size_t(i)].gpsQuality, float(i));
    }
}

TEST_F(TCoverageFileTest, ABatchReportedStoredIsOnTheMediumInEveryFile)
{
    // A batch must be on the medium whether or not the file is closed after it; leaving it to the
    // closing would fail the second round.
    for (const bool closeAfter : {true, false}) {
        SCOPED_TRACE(closeAfter);
        const QString job = Job(closeAfter ? QStringLiteral("jobs/closed") : QStringLiteral("jobs/open"));
        TCoverageFile file(job, 11, 0, 1, {8});
        TCoverageSegment segment = Sample(0, 0, 4, 0, 1);
        segment.edgeOffsets = {0, 4};
        // Forgets earlier syncs, so that only those made by this Append count.
        FsyncSpy::Reset();
        ASSERT_TRUE(file.Append({segment}, FieldOrigin, closeAfter));
        for (const QString &name : {job, Side(job, TSystemSettings::GPSQualityExtension),
                                    Side(job, TSystemSettings::DownForceRateExtension),
                                    Side(job, TCoverageFile::EdgeOffsetExtension)})
            EXPECT_TRUE(FsyncSpy::WasSynced(name)) << name.toStdString();
    }
}

TEST_F(TCoverageFileTest, FailedFirstBatchLeavesNoMainFile)
{
    TCoverageFile file(Job(), 11, 0, 1, {});
    {
        // The 64 bytes of the header fit and 10 more, but not a record of 24. Taking back the
        // record alone would leave a main file with just a header, so the file itself has to go.
        const FileSizeLimit limit(rlim_t(TCoverageFile::HeaderSize + 10));
        EXPECT_FALSE(file.Append({Sample(0, 0, 4, 0, 1)}, FieldOrigin, true));
    }
    EXPECT_TRUE(FilesOnDisk().isEmpty());
    ASSERT_TRUE(file.Append({Sample(0, 0, 4, 0, 1)}, FieldOrigin, true));
    EXPECT_EQ(ReadBack(file).size(), 1u);
}

TEST_F(TCoverageFileTest, BatchThatFindsAFileUnwritableFailsWholeAndALaterOneIsStored)
{
    // Each fault works as root too: no case relies on permissions.
    const QString gps = TSystemSettings::GPSQualityExtension;
    struct Case
    {
        const char *name;
        bool storedBefore; // a first batch is stored before the fault
        // Sets up the fault at the job's main path and tells whether that worked; unblock takes it
        // away again so that the same batch can be tried once more.
        std::function<bool(const QString &main)> block;
        std::function<bool(const QString &main)> unblock;
        bool makesADevice = false; // only root may
    };
    // The first fault puts a file where the folder should be, so the folder cannot be made. The
    // second puts a device in the main file's place, and the third a directory in the place of the
    // GPS quality file, which cannot be opened for writing.
    const Case cases[] = {
        {"job folder cannot be made", false,
         [](const QString &main) { return WriteFile(QFileInfo(main).path(), "a file in the way"); },
         [](const QString &main) { return QFile::remove(QFileInfo(main).path()); }},
        {"full drive", false, [](const QString &main) { return TestSupport::MakeFullDevice(main); },
         [](const QString &main) {
             // The result is ignored on purpose: the fault is over whether or not anything was
             // still there to remove.
             QFile::remove(main);
             return true;
         },
         true},
        {"side file cannot be opened", true,
         [&](const QString &main) {
             // The real file is moved aside, not deleted, because its entry for the first batch is
             // needed again when the qualities are compared.
             return QFile::rename(Side(main, gps), Side(main, gps) + ".kept") && QDir().mkdir(Side(main, gps));
         },
         [&](const QString &main) {
             return QDir().rmdir(Side(main, gps)) && QFile::rename(Side(main, gps) + ".kept", Side(main, gps));
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own that does not exist yet, which the first fault depends
        // on.
        const QString main = Job(QStringLiteral("job%1/field").arg(++n));
        if (c.makesADevice && ::geteuid() != 0)
            continue;
        TCoverageFile file(main, 11, 0, 1, {});
        std::vector<TCoverageSegment> stored;
        if (c.storedBefore) {
            stored.push_back(Sample(0, 0, 4, 0, 1));
            stored.back().gpsQuality = 0.5f;
            // Closed after writing, so the next Append has to open the files again and runs into
            // the directory.
            ASSERT_TRUE(file.Append(stored, FieldOrigin, true));
        }
        const QByteArray mainBefore = c.storedBefore ? ReadFile(main) : QByteArray();
        std::vector<TCoverageSegment> batch;
        for (int i = 1; i <= 3; ++i) {
            batch.push_back(Sample(0, float(i), 4, float(i), 1));
            batch.back().gpsQuality = float(i);
        }

        ASSERT_TRUE(c.block(main));
        // A fault in a single file fails the batch for all of them. In the last case the main file
        // could be written, yet it must be unchanged afterwards.
        EXPECT_FALSE(file.Append(batch, FieldOrigin, true));
        if (c.storedBefore)
            EXPECT_EQ(ReadFile(main), mainBefore);
        else
            EXPECT_FALSE(TCoverageFile::HoldsRecords(main));

        ASSERT_TRUE(c.unblock(main));
        ASSERT_TRUE(file.Append(batch, FieldOrigin, true));
        // The refused batch must appear once, not twice and not in part.
        stored.insert(stored.end(), batch.begin(), batch.end());
        const std::vector<TCoverageSegment> back = ReadBack(file);
        ASSERT_EQ(back.size(), stored.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i], stored[i]) << i;
            EXPECT_FLOAT_EQ(back[i].gpsQuality, stored[i].gpsQuality) << "side file in step at " << i;
        }
    }
}

TEST_F(TCoverageFileTest, ReadersSeeWholeBatchesWhileAWriterAppends)
{
    TCoverageFile file(Job(), 11, 0, 1, {8});
    ASSERT_TRUE(file.Append({}, FieldOrigin, false));
    // Ten samples to a batch, so a reader that sees part of one gets a count that is no multiple
    // of 10.
    const std::vector<TCoverageSegment> batch(10, Sample(0, 0, 4, 0, 1));
    std::atomic<bool> writing {true};
    std::thread writer([&] {
        // Every second batch closes the files, so readers meet both open files and ones just being
        // opened again.
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(file.Append(batch, FieldOrigin, i % 2 == 0));
        writing = false;
    });
    std::size_t last = 0;
    while (writing) {
        const std::size_t count = ReadBack(file).size();
        // Checked without ending the test: a return here would destroy the thread before it is
        // joined, which terminates the process.
        EXPECT_EQ(count % batch.size(), 0u);
        EXPECT_GE(count, last);
        last = count;
    }
    writer.join();
    // The loop may see few batches or none, depending on how the threads are scheduled. This count
    // after the join holds in any case: 50 batches of 10.
    EXPECT_EQ(ReadBack(file).size(), 500u);
}

// Three booms of a job, each a main file and its edge offsets, flushed together as the
// console does: a mark, every boom's batch handed to the system, then every boom's batch
// put on the medium.
class TJointFlushTest : public TCoverageFileTest
{
protected:
    static constexpr int Booms = 3;

    void SetUp() override
    {
        TCoverageFileTest::SetUp();
        // One object for each boom, its index being the boom number. The empty list is spelled out
        // as QList because make_unique cannot deduce a type from bare braces.
        for (int boom = 0; boom < Booms; ++boom)
            m_Booms.push_back(std::make_unique<TCoverageFile>(Job(), 11, boom, 1, QList<int>()));
    }

    // Two samples of the boom's strip from x on.
    static std::vector<TCoverageSegment> Batch(int boom, float x)
    {
        std::vector<TCoverageSegment> samples;
        for (float step : {0.0f, 1.0f}) {
            // Strips are 4 wide and begin 10 apart: boom 1 covers y from 10 to 14. A batch takes
            // up x and x + 1, so a flush from 0 is followed by one from 2.
            TCoverageSegment segment = Sample(x + step, float(10 * boom), x + step, float(10 * boom + 4), 1);
            segment.edgeOffsets = {0, 4};
            samples.push_back(segment);
        }
        return samples;
    }
    // Describes where each boom's next batch will lie in its file, so it has to be asked before
    // any boom appends.
    QVector<TCoverageFile::SBoomBatch> Batches(std::size_t records) const
    {
        QVector<TCoverageFile::SBoomBatch> batches;
        for (const auto &boom : m_Booms)
            batches.push_back(boom->NextBatch(records));
        return batches;
    }
    // One whole flush of every boom from x on.
    void Flush(float x)
    {
        // The mark must be a named object: it stands while the booms write and is closed by its
        // destructor, after the last Sync. A temporary would be closed before the first batch.
        const TCoverageFile::TJointFlush mark(Job(), Batches(2));
        // The last argument leaves the syncing to the second loop, so that all booms have handed
        // over their batches before the first one is put on the medium.
        for (int boom = 0; boom < Booms; ++boom)
            ASSERT_TRUE(m_Booms[std::size_t(boom)]->Append(Batch(boom, x), FieldOrigin, false, false));
        for (const auto &boom : m_Booms)
            ASSERT_TRUE(boom->Sync());
    }
    // How many samples each boom of the job at job reads.
    static std::vector<std::size_t> Counts(const QString &job)
    {
        // Reads through new objects, so the counts come from the files alone. A boom without a
        // main file counts as 0.
        std::vector<std::size_t> counts;
        for (int boom = 0; boom < Booms; ++boom) {
            TCoverageFile file(job, 11, boom, 1, {});
            std::vector<TCoverageSegment> out;
            file.ReadAll(false, TGeographicPoint(), out);
            counts.push_back(out.size());
        }
        return counts;
    }
    // A copy of the job's folder as a power cut leaves it: each file as it was when last
    // put on the medium, a file never put there missing.
    QString CutToSynced(const QString &name) const
    {
        const QString folder = m_Dir.filePath(name);
        QDir().mkpath(folder);
        // The list takes in all files of the job's folder, side files and the mark included, since
        // the state of the mark decides how the copy is resolved.
        for (const QFileInfo &file : QDir(QFileInfo(Job()).path()).entryInfoList(QDir::Files)) {
            QByteArray content;
            if (FsyncSpy::SyncedContent(file.filePath(), content))
                EXPECT_TRUE(TestSupport::WriteFile(folder + QLatin1Char('/') + file.fileName(), content));
        }
        return folder + QLatin1Char('/') + QFileInfo(Job()).fileName();
    }

    // Kept from one flush to the next, so the files stay open between them.
    std::vector<std::unique_ptr<TCoverageFile>> m_Booms;
};

// A power cut keeps only what was put on the medium. Cut at each step of the second of two
// flushes, the job opens with its booms agreeing and with all that every boom had put on
// the medium: before the second mark, the first flush (its closing never reached the
// medium); inside the flush, the first flush for all, the one boom's synced batch undone
// to keep the booms together; once every boom's batch is on the medium, both flushes,
// whether or not the mark's closing got there.
TEST_F(TJointFlushTest, APowerCutKeepsEveryFlushWhoseBatchesAllReachedTheMedium)
{
    // Also the index into cutJob, in the order in which the copies are taken.
    enum Cut { BeforeTheMark, InsideTheFlush, AfterTheLastBoomsSync, AfterTheClosing };
    const struct
    {
        Cut cut;
        const char *name;
        std::size_t samples;
    } cases[] = {{BeforeTheMark, "before the mark", 2u},
                 {InsideTheFlush, "inside the flush", 2u},
                 {AfterTheLastBoomsSync, "after the last boom's sync", 4u},
                 {AfterTheClosing, "after the closing", 4u}};
    FsyncSpy::Reset();
    // Has to be switched on before the first flush, as CutToSynced can only copy contents that
    // were kept when they were synced.
    FsyncSpy::KeepSyncedContents();
    Flush(0.0f);
    QString cutJob[4];
    // In this copy the mark may still be open although all batches are complete. Resolving it must
    // then keep the first flush and not undo it.
    cutJob[BeforeTheMark] = CutToSynced(QStringLiteral("cut0"));
    {
        const TCoverageFile::TJointFlush mark(Job(), Batches(2));
        for (int boom = 0; boom < Booms; ++boom)
            ASSERT_TRUE(m_Booms[std::size_t(boom)]->Append(Batch(boom, 2.0f), FieldOrigin, false, false));
        // Only boom 0 has its second batch on the medium: in this copy it has four samples and the
        // others two, so resolving must take it back to two.
        ASSERT_TRUE(m_Booms[0]->Sync());
        cutJob[InsideTheFlush] = CutToSynced(QStringLiteral("cut1"));
        ASSERT_TRUE(m_Booms[1]->Sync());
        ASSERT_TRUE(m_Booms[2]->Sync());
        // Taken inside the block, before the destructor closes the mark: all batches are there,
        // and only the closing is missing.
        cutJob[AfterTheLastBoomsSync] = CutToSynced(QStringLiteral("cut2"));
    }
    cutJob[AfterTheClosing] = CutToSynced(QStringLiteral("cut3"));
    FsyncSpy::Reset();

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(TCoverageFile::ResolveJointFlush(cutJob[c.cut], Booms));
        EXPECT_FALSE(QFileInfo::exists(TCoverageFile::JointFlushMarkName(cutJob[c.cut])));
        // Counted for each boom, so the comparison also shows that all booms agree.
        EXPECT_EQ(Counts(cutJob[c.cut]), std::vector<std::size_t>(Booms, c.samples));
        // The next flush follows on whole.
        TCoverageFile first(cutJob[c.cut], 11, 0, 1, {});
        std::vector<TCoverageSegment> out;
        first.ReadAll(false, TGeographicPoint(), out);
        ASSERT_TRUE(first.Append({Sample(9, 0, 9, 4, 1)}, FieldOrigin, true));
        EXPECT_EQ(ReadBack(first).size(), c.samples + 1);
    }
}

// Only booms flushed together need the mark: one boom's reader keeps its own records whole.
TEST_F(TJointFlushTest, AFlushOfTwoOrMoreBoomsIsMarkedOnTheMedium)
{
    // Gives the booms files with records first, so the marks below stand for a flush that adds to
    // them.
    Flush(0.0f);
    for (int booms = 1; booms <= Booms; ++booms) {
        SCOPED_TRACE(booms);
        // Without this the sync of a mark from the round before would still count, and a round
        // that writes none could not be told apart.
        FsyncSpy::Reset();
        const TCoverageFile::TJointFlush mark(Job(), Batches(2).mid(0, booms));
        EXPECT_EQ(FsyncSpy::WasSynced(TCoverageFile::JointFlushMarkName(Job())), booms > 1);
    }
}

// A kill inside a flush (what was written stays, synced or not): the booms that wrote are
// cut back to where their batches began, as far as the one that had not.
TEST_F(TJointFlushTest, AFlushCutBetweenBoomsIsUndoneForAllOfThem)
{
    Flush(0.0f);
    QByteArray openMark;
    {
        FsyncSpy::Reset();
        const TCoverageFile::TJointFlush mark(Job(), Batches(2));
        EXPECT_TRUE(FsyncSpy::WasSynced(TCoverageFile::JointFlushMarkName(Job()))) << "on the medium before any boom writes";
        // Kept because the mark is closed at the end of this block, whereas a killed process would
        // have left it as it is now.
        openMark = ReadFile(TCoverageFile::JointFlushMarkName(Job()));
        // Booms 0 and 1 have written their second batch and boom 2 has not, so the booms stand at
        // four, four and two samples.
        for (int boom = 0; boom < 2; ++boom)
            ASSERT_TRUE(m_Booms[std::size_t(boom)]->Append(Batch(boom, 2.0f), FieldOrigin, false, false));
    }
    // Puts the open mark back, as if the destructor had never run.
    ASSERT_TRUE(WriteFile(TCoverageFile::JointFlushMarkName(Job()), openMark));
    // Closes the files first, so that no object still holds one when it is cut.
    m_Booms.clear();

    EXPECT_TRUE(TCoverageFile::ResolveJointFlush(Job(), Booms));
    EXPECT_FALSE(QFileInfo::exists(TCoverageFile::JointFlushMarkName(Job())));
    EXPECT_EQ(Counts(Job()), std::vector<std::size_t>(Booms, 2u));
}

// A mark that does not fit the job's files, as one arriving with a restored or imported
// job may not, is set aside with a log line and leaves every boom as it is: it may cut a
// boom back only as far as where the flush it guards began.
TEST_F(TJointFlushTest, AMarkThatDoesNotFitTheFilesChangesNothing)
{
    Flush(0.0f);
    Flush(2.0f);
    m_Booms.clear();
    // The main files of all booms are equally long, 64 + 4 * 24 = 160 bytes, so one size serves
    // for the entries of each.
    const qint64 size = QFileInfo(TCoverageFile::BoomFileName(Job(), 0)).size();
    // Builds a mark by hand: four letters, the state, the number of entries, then for each entry
    // the boom in 4 bytes and the lengths of its main file before and after the batch in 8 each.
    // Two entries make 12 + 40 = 52 bytes.
    const auto mark = [](quint32 state, const std::vector<std::array<qint64, 3>> &entries) {
        QByteArray bytes("CVJ2");
        const auto word = [&bytes](quint32 value) {
            uchar le[4];
            qToLittleEndian(value, le);
            bytes.append(reinterpret_cast<const char *>(le), 4);
        };
        const auto length = [&bytes](qint64 value) {
            uchar le[8];
            qToLittleEndian(quint64(value), le);
            bytes.append(reinterpret_cast<const char *>(le), 8);
        };
        word(state);
        word(quint32(entries.size()));
        for (const auto &entry : entries) {
            word(quint32(entry[0]));
            length(entry[1]);
            length(entry[2]);
        }
        return bytes;
    };
    // A batch that begins here covers all records of its boom, so undoing it would leave only the
    // header. That makes a mark taken by mistake show up in the counts.
    const qint64 header = TCoverageFile::HeaderSize;
    const struct
    {
        const char *name;
        QByteArray mark;
        // Whether setting the mark aside must leave a log line. The last row needs none: its
        // batches begin at 0 but end at the files' present length, so the flush is complete and
        // its mark merely goes.
        bool logged;
    } cases[] = {
        {"a length of 0", mark(0, {{0, 0, 0}, {1, size, size + 40}}), true},
        {"a boom the job does not have", mark(0, {{0, header, size}, {5, header, size}}), true},
        // Taken, it would cut the job's first boom back to its header.
        {"the boom after the job's last, its batch beginning its file",
         mark(0, {{0, header, size}, {Booms, 0, size}}), true},
        {"a boom named twice", mark(0, {{0, header, size}, {0, header, size}}), true},
        {"a length beyond the file's end", mark(0, {{0, size + 40, size + 80}, {1, header, size}}), true},
        {"a mark older than the files", mark(0, {{0, header, header + 40}, {1, header, header + 40}}), true},
        {"a damaged mark", QByteArray("CVJ2\x07\0\0\0\x02\0\0\0", 12) + QByteArray(40, 'x'), true},
        {"another kind of file", QByteArray(48, 'x'), true},
        {"a mark of the flush that began the files", mark(0, {{0, 0, size}, {1, 0, size}}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a message logged for an earlier one is not counted here.
        const TCapturedUserLog log;
        const QString markName = TCoverageFile::JointFlushMarkName(Job());
        // Written again for each row, because resolving removes the mark even when it does not
        // fit.
        ASSERT_TRUE(WriteFile(markName, c.mark));
        EXPECT_TRUE(TCoverageFile::ResolveJointFlush(Job(), Booms));
        EXPECT_FALSE(QFileInfo::exists(markName));
        // All four samples of each boom must still be there. As no row changes the files, the next
        // one can start from the same job.
        EXPECT_EQ(Counts(Job()), std::vector<std::size_t>(Booms, 4u));
        const QStringList logged = log.Messages(QStringLiteral("TCoverageFile::ResolveJointFlush"));
        EXPECT_EQ(!logged.isEmpty(), c.logged) << logged.join('\n').toStdString();
    }
}
