#include "FeatureQueries.h"
#include "FsyncSpy.h"
#include "PerPointDataMapping.h"
#include "PpdTestFile.h"
#include "RecordingStorage.h"
#include "TPerPointDataIoJob.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TGeographicPoint.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <csignal>
#include <vector>
#include <sys/resource.h>

namespace per_point_data_io_job_test {

using PpdTestFile::Decode;
using PpdTestFile::MakePoint;
using PpdTestFile::MakeSetup;
using PpdTestFile::Points;

namespace {

// A writer on a job file in a folder of its own, the user log it reports to and the
// feature set it takes the software version from.
class TPerPointDataIoJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QDir(m_Dir.path()).mkdir("Job1"));
        m_Path = m_Dir.filePath("Job1/Job1_PPD" + TSystemSettings::PbzExtension);
        UserLogAccessorPtr = &m_Log;
        SetAppFeatures(&m_Features);
    }

    void TearDown() override
    {
        RecordingStorage::RemoveFailureListener(this);
        SetAppFeatures(nullptr);
        UserLogAccessorPtr = nullptr;
    }

    // The n-th point of a drive: a little further on each time.
    static SJobPerPointData PointAt(int n)
    {
        SJobPerPointData point = MakePoint();
        point.time = point.time.addMSecs(100 * n);
        point.vehicleSteerPointLatitude += 1e-6 * n;
        point.implementMidPointLatitude += 1e-6 * n;
        return point;
    }

    qint64 FileSize() const { return QFileInfo(m_Path).size(); }

    // Opens the job's file and stores the set-up with a first point; the file's bytes then.
    QByteArray OpenWithOnePointStored()
    {
        m_Io.Open(m_Path);
        m_Io.WriteInitialSetup(MakeSetup());
        m_Io.AddPoint(PointAt(0));
        EXPECT_TRUE(m_Io.Flush());
        return TestSupport::ReadFile(m_Path);
    }

    QTemporaryDir m_Dir;
    QString m_Path;
    TUserLogAccessor m_Log;
    // The software version the files record comes from the console's brand.
    TBrandSpecifics m_Brand {0, TBrandSpecifics::BrandGeneric, 0};
    TAppFeatures m_Features {nullptr, &m_Brand, nullptr};
    TPerPointDataIoJob m_Io;
};

// The serialized size of an element holding setup and one complete point.
size_t ElementSize(const SJobPerPointDataInitialSetup &setup, const SJobPerPointData &point)
{
    PbfJobPpdFileElement element;
    FillInitialSetup(element.mutable_initial_setup(), setup);
    SPpdChangeSet changes;
    ComputeChanges(changes, true, point, point);
    FillPoint(element.add_ppd_or_change_setup()->mutable_ppd(), point, changes);
    return element.ByteSizeLong();
}

} // namespace

TEST_F(TPerPointDataIoJobTest, NewFileBeginsWithTheMagicAndAPeriodsFirstElement)
{
    ASSERT_TRUE(m_Io.Open(m_Path));
    ASSERT_TRUE(m_Io.WriteInitialSetup(MakeSetup()));
    ASSERT_TRUE(m_Io.AddPoint(PointAt(0)));
    ASSERT_TRUE(m_Io.AddPoint(PointAt(1)));
    EXPECT_FALSE(QFile::exists(m_Path)) << "nothing is due yet";
    ASSERT_TRUE(m_Io.Flush());

    const PpdTestFile::SFile file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.members.members.size(), 1);
    EXPECT_EQ(file.members.members[0].left(5).toHex(' '), QByteArray("b9 af 8a 9d 05"));
    const PbfJobPpdFileElement &element = file.elements[0];
    EXPECT_EQ(element.version(), 2u);
    EXPECT_EQ(QString::fromStdString(element.pellmar_version()),
              m_Features.GetBrandSpecifics()->GetSoftwareVersionBeautified());
    EXPECT_FALSE(element.pellmar_version().empty());
    EXPECT_EQ(element.initial_setup().job_notes(), "North field");
    ASSERT_EQ(element.ppd_or_change_setup_size(), 2);
    const PbfJobPpd &first = element.ppd_or_change_setup(0).ppd();
    EXPECT_TRUE(first.has_date());
    EXPECT_TRUE(first.gps_data().has_gps_hrms_meters());
    EXPECT_EQ(first.boom_status_size(), 2);
    const PbfJobPpd &second = element.ppd_or_change_setup(1).ppd();
    EXPECT_FALSE(second.has_date());
    std::vector<const google::protobuf::FieldDescriptor *> changed;
    second.gps_data().GetReflection()->ListFields(second.gps_data(), &changed);
    EXPECT_EQ(changed.size(), 2u) << second.gps_data().ShortDebugString();
    EXPECT_EQ(second.gps_data().implement_latitude_degrees(), PointAt(1).implementMidPointLatitude);
    EXPECT_EQ(second.gps_data().vehicle_steerpoint_latitude_degrees(), PointAt(1).vehicleSteerPointLatitude);
    EXPECT_TRUE(PpdTestFile::GzipAccepts(m_Path));
}

TEST_F(TPerPointDataIoJobTest, PointsAreWrittenOncePastTheThreshold)
{
    for (size_t target : {TPerPointDataIoJob::FlushThreshold, TPerPointDataIoJob::FlushThreshold + 1}) {
        SCOPED_TRACE(target);
        SJobPerPointDataInitialSetup setup = MakeSetup();
        setup.jobNotes = QString(9000, 'x');
        setup.jobNotes += QString(static_cast<int>(target - ElementSize(setup, PointAt(0))), 'y');
        ASSERT_EQ(ElementSize(setup, PointAt(0)), target);

        QFile::remove(m_Path);
        TPerPointDataIoJob io;
        io.Open(m_Path);
        ASSERT_TRUE(io.WriteInitialSetup(setup));
        ASSERT_TRUE(io.AddPoint(PointAt(0)));
        const bool due = target > TPerPointDataIoJob::FlushThreshold;
        EXPECT_EQ(QFile::exists(m_Path), due);
        if (due) {
            const PpdTestFile::SFile file = Decode(m_Path);
            ASSERT_TRUE(file.valid);
            EXPECT_EQ(Points(file).size(), 1);
        }
    }
}

// However few points wait, they are written once the oldest has waited a second, each
// time as a member of its own behind the others; gzip and the reader take the members
// as one file.
TEST_F(TPerPointDataIoJobTest, PointsThatWaitedASecondAreWrittenAsAMemberOfTheirOwn)
{
    ASSERT_TRUE(m_Io.Open(m_Path));
    ASSERT_TRUE(m_Io.WriteInitialSetup(MakeSetup()));
    for (int point = 0; point < 2; ++point) {
        SCOPED_TRACE(point);
        ASSERT_TRUE(m_Io.AddPoint(PointAt(point)));
        // An epoch without a point asks again, as a new point would.
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            m_Io.Write(false);
            const PpdTestFile::SFile file = Decode(m_Path);
            return file.valid && Points(file).size() == point + 1;
        }));
    }
    const PpdTestFile::SFile file = Decode(m_Path);
    EXPECT_EQ(file.members.members.size(), 2);
    EXPECT_TRUE(PpdTestFile::GzipAccepts(m_Path));
    static int read;
    read = 0;
    EXPECT_TRUE(m_Io.Read([](const SPerPointDataRead *, TFieldValueMap *, const TGeographicPoint &) { ++read; },
                          nullptr, TGeographicPoint(), nullptr));
    EXPECT_EQ(read, 2);
}

TEST_F(TPerPointDataIoJobTest, PeriodsAppendMembersBehindOneMagic)
{
    m_Io.Open(m_Path);
    m_Io.WriteInitialSetup(MakeSetup());
    m_Io.AddPoint(PointAt(0));
    m_Io.Close(false);
    const qint64 afterFirst = FileSize();
    ASSERT_GT(afterFirst, 0);

    m_Io.Close(false);
    EXPECT_EQ(FileSize(), afterFirst) << "nothing pending, no member";

    m_Io.Open(m_Path);
    SJobPerPointDataInitialSetup second = MakeSetup();
    second.jobNotes = "second period";
    m_Io.WriteInitialSetup(second);
    m_Io.AddPoint(PointAt(0));
    m_Io.Close(true);

    const PpdTestFile::SFile file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.elements.size(), 2);
    EXPECT_NE(file.members.members[1].left(5).toHex(' '), QByteArray("b9 af 8a 9d 05"));
    for (const PbfJobPpdFileElement &element : file.elements) {
        EXPECT_EQ(element.version(), 2u);
        EXPECT_TRUE(element.has_pellmar_version());
    }
    EXPECT_EQ(file.elements[1].initial_setup().job_notes(), "second period");
    // The first point of every period stands on its own.
    ASSERT_EQ(Points(file).size(), 2);
    EXPECT_TRUE(Points(file)[1].has_gps_data());
    EXPECT_TRUE(Points(file)[1].has_date());
    EXPECT_TRUE(PpdTestFile::GzipAccepts(m_Path));
}

TEST_F(TPerPointDataIoJobTest, OnlyTheFirstElementOfAPeriodCarriesTheVersions)
{
    m_Io.Open(m_Path);
    m_Io.WriteInitialSetup(MakeSetup());
    m_Io.AddPoint(PointAt(0));
    m_Io.Flush();
    m_Io.AddPoint(PointAt(1));
    m_Io.Flush();

    const PpdTestFile::SFile file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.elements.size(), 2);
    EXPECT_TRUE(file.elements[0].has_version());
    EXPECT_FALSE(file.elements[1].has_version());
    EXPECT_FALSE(file.elements[1].has_pellmar_version());
    EXPECT_FALSE(file.elements[1].has_initial_setup());
}

TEST_F(TPerPointDataIoJobTest, APeriodTakesOneSetupAndNoPointsBeforeIt)
{
    m_Io.Open(m_Path);
    EXPECT_TRUE(m_Io.AddPoint(PointAt(0)));
    EXPECT_FALSE(m_Io.IsStarted());
    EXPECT_TRUE(m_Io.Flush());
    EXPECT_FALSE(QFile::exists(m_Path));

    ASSERT_TRUE(m_Io.WriteInitialSetup(MakeSetup()));
    SJobPerPointDataInitialSetup other = MakeSetup();
    other.jobNotes = "ignored";
    EXPECT_TRUE(m_Io.WriteInitialSetup(other));
    m_Io.AddPoint(PointAt(1));
    m_Io.Close(false);

    const PpdTestFile::SFile file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.elements.size(), 1);
    EXPECT_EQ(file.elements[0].initial_setup().job_notes(), "North field");
    ASSERT_EQ(Points(file).size(), 1);
    EXPECT_EQ(Points(file)[0].time().mds(), MsecsSinceMidnight(PointAt(1).time));
}

TEST_F(TPerPointDataIoJobTest, UnwritableFileKeepsThePendingDataUntilItCanBeWritten)
{
    // A regular file where the job folder should be: no one can create the file.
    const QString blocked = m_Dir.filePath("Job2");
    ASSERT_TRUE(TestSupport::WriteFile(blocked, "not a folder"));
    const QString path = blocked + "/Job2_PPD.pbz";

    m_Io.Open(path);
    ASSERT_TRUE(m_Io.WriteInitialSetup(MakeSetup()));
    EXPECT_TRUE(m_Io.AddPoint(PointAt(0))) << "not due yet";
    EXPECT_FALSE(m_Io.Flush());
    EXPECT_FALSE(m_Io.AddPoint(PointAt(1)) && m_Io.Flush());
    ASSERT_EQ(m_Log.GetEntries().size(), 1) << "one entry per run of failures";
    EXPECT_TRUE(m_Log.GetEntries()[0].message.contains(path));

    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("Job2"));
    ASSERT_TRUE(m_Io.Flush());

    const PpdTestFile::SFile file = Decode(path);
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.elements.size(), 1);
    EXPECT_EQ(file.elements[0].version(), 2u);
    EXPECT_TRUE(file.elements[0].has_pellmar_version());
    EXPECT_TRUE(file.elements[0].has_initial_setup());
    EXPECT_EQ(Points(file).size(), 2);

    // A later failure is a new run, told again.
    ASSERT_TRUE(QDir(m_Dir.path()).removeRecursively());
    m_Io.AddPoint(PointAt(2));
    EXPECT_FALSE(m_Io.Flush());
    EXPECT_EQ(m_Log.GetEntries().size(), 2);
}

TEST_F(TPerPointDataIoJobTest, PendingDataIsCappedWhileTheFileStaysUnwritable)
{
    const QString blocked = m_Dir.filePath("Job2");
    ASSERT_TRUE(TestSupport::WriteFile(blocked, "not a folder"));
    const QString path = blocked + "/Job2_PPD.pbz";
    m_Io.Open(path);
    m_Io.WriteInitialSetup(MakeSetup());

    // Far more than the cap holds.
    const int tried = 60000;
    for (int n = 0; n < tried; ++n)
        m_Io.AddPoint(PointAt(n));

    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("Job2"));
    ASSERT_TRUE(m_Io.AddPoint(PointAt(tried)));
    ASSERT_TRUE(m_Io.AddPoint(PointAt(tried + 1)));
    m_Io.Close(false);

    const PpdTestFile::SFile file = Decode(path);
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.elements.size(), 2);
    const size_t capped = file.members.members[0].size();
    EXPECT_GT(capped, TPerPointDataIoJob::PendingLimit);
    EXPECT_LT(capped, TPerPointDataIoJob::PendingLimit + 1000);

    // The points kept are the first ones, without a gap; after the gap a reader starts
    // afresh from a complete point.
    const QVector<PbfJobPpd> points = Points(file);
    const int kept = points.size() - 2;
    ASSERT_GT(kept, 1000);
    ASSERT_LT(kept, tried);
    for (int i = 0; i < kept; ++i)
        ASSERT_EQ(points[i].time().mds(), MsecsSinceMidnight(PointAt(i).time)) << i;
    EXPECT_TRUE(points[0].has_date());
    EXPECT_FALSE(points[kept - 1].has_date());
    const PbfJobPpd &afterGap = points[kept];
    EXPECT_EQ(afterGap.time().mds(), MsecsSinceMidnight(PointAt(tried).time));
    EXPECT_TRUE(afterGap.has_date());
    EXPECT_TRUE(afterGap.gps_data().has_speed_meters_per_second());
    EXPECT_EQ(afterGap.boom_status_size(), 2);
    EXPECT_FALSE(points[kept + 1].has_date());
}

namespace {

// Lowers the largest file size the process may write, as a full drive would refuse more.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_SavedHandler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_Saved {};
    void (*m_SavedHandler)(int) = nullptr;
};

} // namespace

TEST_F(TPerPointDataIoJobTest, FullDriveLeavesTheFileAsItWas)
{
    const QByteArray before = OpenWithOnePointStored();
    for (int n = 1; n < 50; ++n)
        m_Io.AddPoint(PointAt(n));

    bool written = true;
    {
        const TFileSizeLimit limit(static_cast<rlim_t>(before.size() + 12));
        written = m_Io.Flush();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(TestSupport::ReadFile(m_Path), before) << "no partial member is left behind";

    ASSERT_TRUE(m_Io.Flush());
    const PpdTestFile::SFile file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    ASSERT_EQ(file.elements.size(), 2);
    EXPECT_EQ(Points(file).size(), 50);
    EXPECT_FALSE(file.elements[1].has_version()) << "the period began in the first member";
    EXPECT_TRUE(PpdTestFile::GzipAccepts(m_Path));
}

TEST_F(TPerPointDataIoJobTest, ADriveAtItsReserveKeepsRoomForTheLogLineAndTheAlarm)
{
    const QByteArray before = OpenWithOnePointStored();
    m_Io.AddPoint(PointAt(1));
    // The alarm is raised, and logged, on another thread as soon as the listener is told.
    int loggedWhenTold = -1;
    RecordingStorage::SetFailureListener(this, [this, &loggedWhenTold] { loggedWhenTold = m_Log.GetEntries().size(); });
    // A reserve beyond what the drive has free stands for a full drive.
    RecordingStorage::SetReserveBytes(std::numeric_limits<qint64>::max() / 2);
    const bool written = m_Io.Flush();
    const bool failing = RecordingStorage::IsFailing();
    RecordingStorage::SetReserveBytes(RecordingStorage::DefaultReserveBytes);
    EXPECT_FALSE(written);
    EXPECT_TRUE(failing) << "the storage check raises its alarm";
    EXPECT_EQ(TestSupport::ReadFile(m_Path), before);
    ASSERT_EQ(m_Log.GetEntries().size(), 1);
    EXPECT_TRUE(m_Log.GetEntries()[0].message.startsWith("Per-point data cannot be written to"));
    EXPECT_EQ(loggedWhenTold, 1) << "the failure is in the log before its alarm";

    ASSERT_TRUE(m_Io.Flush());
    EXPECT_FALSE(RecordingStorage::IsFailing());
    EXPECT_EQ(Points(Decode(m_Path)).size(), 2);
}

TEST_F(TPerPointDataIoJobTest, FullDriveIsTriedAgainOnlyAfterAFewPointsUnlessAFlushIsAsked)
{
    const QByteArray before = OpenWithOnePointStored();

    int n = 1;
    {
        const TFileSizeLimit limit(static_cast<rlim_t>(before.size() + 12));
        // Until the pending element is due, nothing is tried.
        while (m_Io.AddPoint(PointAt(n)))
            ++n;
        ASSERT_LT(n, 1000);
    }
    ASSERT_EQ(m_Log.GetEntries().size(), 1);
    EXPECT_EQ(TestSupport::ReadFile(m_Path), before);

    // The drive has room again, but the writer does not look before its wait is over;
    // the points are kept meanwhile and the answers say they are not stored.
    for (int i = 1; i < TPerPointDataIoJob::RetryPoints; ++i)
        ASSERT_FALSE(m_Io.AddPoint(PointAt(++n))) << i;
    EXPECT_EQ(TestSupport::ReadFile(m_Path), before);
    EXPECT_TRUE(m_Io.AddPoint(PointAt(++n)));
    EXPECT_GT(FileSize(), before.size());
    EXPECT_EQ(Points(Decode(m_Path)).size(), n + 1);

    // A flush does not wait.
    for (int i = 0; i < 3; ++i)
        m_Io.AddPoint(PointAt(++n));
    {
        const TFileSizeLimit limit(static_cast<rlim_t>(FileSize() + 12));
        EXPECT_FALSE(m_Io.Flush());
    }
    EXPECT_TRUE(m_Io.Flush());
    EXPECT_EQ(Points(Decode(m_Path)).size(), n + 1);
    EXPECT_EQ(m_Log.GetEntries().size(), 2);
}

TEST_F(TPerPointDataIoJobTest, ARestartCutsADamagedTailAndAppendsBehindTheWholeMembers)
{
    // A drive of two members: points 0 to 2, then 3 to 5.
    m_Io.Open(m_Path);
    m_Io.WriteInitialSetup(MakeSetup());
    for (int n = 0; n < 3; ++n)
        m_Io.AddPoint(PointAt(n));
    ASSERT_TRUE(m_Io.Flush());
    const int firstEnd = static_cast<int>(FileSize());
    for (int n = 3; n < 6; ++n)
        m_Io.AddPoint(PointAt(n));
    m_Io.Close(true);
    const QByteArray drive = TestSupport::ReadFile(m_Path);
    const int end = drive.size();
    ASSERT_EQ(Decode(m_Path).elements.size(), 2);
    ASSERT_GT(end - firstEnd, 40);

    struct Case {
        const char *name;
        QByteArray content;
        // Bytes of whole members before the damage, and the points they hold.
        int kept;
        int points;
    };
    const Case cases[] = {
        {"whole file", drive, end, 6},
        {"last member cut in its data", drive.left(end - 20), firstEnd, 3},
        {"last member cut in its trailer", drive.left(end - 3), firstEnd, 3},
        {"last member cut in its header", drive.left(firstEnd + 4), firstEnd, 3},
        {"last member zero-filled", drive.left(firstEnd) + QByteArray(end - firstEnd, '\0'), firstEnd, 3},
        {"zeros behind the whole members", drive + QByteArray(4096, '\0'), end, 6},
        {"first member cut", drive.left(firstEnd / 2), 0, 0},
        {"all zeros", QByteArray(end, '\0'), 0, 0},
        {"a first member without the magic", drive.mid(firstEnd), 0, 0},
        {"no gzip at all", QByteArray("not per-point data"), 0, 0},
    };
    const QString source = QStringLiteral("TPerPointDataIoJob::Write");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(m_Path, c.content));
        const int logged = TestSupport::LogMessages(m_Log, source).size();

        // The console starts again on the same job.
        TPerPointDataIoJob io;
        io.Open(m_Path);
        SJobPerPointDataInitialSetup setup = MakeSetup();
        setup.jobNotes = "after the restart";
        ASSERT_TRUE(io.WriteInitialSetup(setup));
        ASSERT_TRUE(io.AddPoint(PointAt(10)));
        ASSERT_TRUE(io.AddPoint(PointAt(11)));
        ASSERT_TRUE(io.Flush());

        EXPECT_EQ(TestSupport::ReadFile(m_Path).left(c.kept), c.content.left(c.kept));
        const PpdTestFile::SFile file = Decode(m_Path);
        ASSERT_TRUE(file.valid);
        QVector<int> expected;
        for (int n = 0; n < c.points; ++n)
            expected.append(MsecsSinceMidnight(PointAt(n).time));
        expected << MsecsSinceMidnight(PointAt(10).time) << MsecsSinceMidnight(PointAt(11).time);
        QVector<int> times;
        for (const PbfJobPpd &point : Points(file))
            times.append(point.time().mds());
        EXPECT_EQ(times, expected);
        // A file started afresh begins as a new one does.
        const PbfJobPpdFileElement &restarted = file.elements.last();
        EXPECT_EQ(restarted.version(), 2u);
        EXPECT_EQ(restarted.initial_setup().job_notes(), "after the restart");
        EXPECT_TRUE(Points(file)[c.points].has_gps_data());

        const QStringList messages = TestSupport::LogMessages(m_Log, source);
        ASSERT_EQ(messages.size() - logged, c.kept < c.content.size() ? 1 : 0);
        if (c.kept < c.content.size())
            EXPECT_TRUE(messages.last().contains(m_Path)) << messages.last().toStdString();
        EXPECT_TRUE(PpdTestFile::GzipAccepts(m_Path));
    }
}

TEST_F(TPerPointDataIoJobTest, AFileChangedBetweenTwoWritesIsCheckedAgain)
{
    const QByteArray stored = OpenWithOnePointStored();
    ASSERT_TRUE(TestSupport::WriteFile(m_Path, stored + QByteArray(100, '\0')));
    m_Io.AddPoint(PointAt(1));
    ASSERT_TRUE(m_Io.Flush());
    PpdTestFile::SFile file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(Points(file).size(), 2);

    // A file removed between two writes begins again with the magic.
    ASSERT_TRUE(QFile::remove(m_Path));
    m_Io.AddPoint(PointAt(2));
    ASSERT_TRUE(m_Io.Flush());
    file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(Points(file).size(), 1);
}

TEST_F(TPerPointDataIoJobTest, AWriteReturnsOnceTheMemberIsOnTheMedium)
{
    const QString folder = QFileInfo(m_Path).absolutePath();
    FsyncSpy::Reset();
    OpenWithOnePointStored();
    EXPECT_TRUE(FsyncSpy::WasSynced(m_Path)) << "a flush";
    EXPECT_TRUE(FsyncSpy::WasSynced(folder)) << "the new file's entry in its folder";

    FsyncSpy::Reset();
    const qint64 size = FileSize();
    int n = 0;
    while (FileSize() == size && n < 1000)
        ASSERT_TRUE(m_Io.AddPoint(PointAt(++n)));
    EXPECT_TRUE(FsyncSpy::WasSynced(m_Path)) << "a member written past the threshold";

    FsyncSpy::Reset();
    m_Io.AddPoint(PointAt(++n));
    m_Io.Close(false);
    EXPECT_TRUE(FsyncSpy::WasSynced(m_Path)) << "a close";
}

TEST_F(TPerPointDataIoJobTest, DeleteFilesRemovesTheFileAndAStaleExport)
{
    const QString csv = m_Dir.filePath("Job1/Job1_PPD_FullData" + TSystemSettings::CSVExtension);
    const QString ini = m_Dir.filePath("Job1/Job1_PPD" + TSystemSettings::IniExtension);
    struct Case {
        const char *name;
        bool file;
        // 0 none, 1 a file, 2 a folder in the way that cannot be removed as a file.
        int csv;
        bool result;
    };
    const Case cases[] = {
        {"nothing there", false, 0, true},
        {"file and stale export", true, 1, true},
        {"export cannot be removed", true, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPerPointDataIoJob io;
        io.Open(m_Path);
        io.WriteInitialSetup(MakeSetup());
        io.AddPoint(PointAt(0));
        if (c.file)
            io.Flush();
        if (c.csv != 0)
            ASSERT_TRUE(TestSupport::WriteFile(ini, "[Setup]\n"));
        if (c.csv == 1) {
            ASSERT_TRUE(TestSupport::WriteFile(csv, "old export"));
        } else if (c.csv == 2) {
            ASSERT_TRUE(TestSupport::WriteFile(csv + "/inside", "keeps the folder"));
        }

        EXPECT_EQ(io.DeleteFiles(), c.result);
        EXPECT_FALSE(QFile::exists(m_Path)) << "pending points went with the file";
        EXPECT_EQ(QFileInfo::exists(csv), c.csv == 2);
        EXPECT_FALSE(QFileInfo::exists(ini)) << "the export's set-up goes even when its points stay";
        EXPECT_FALSE(io.IsStarted());

        // Still on the same file, as a new period.
        io.WriteInitialSetup(MakeSetup());
        io.AddPoint(PointAt(1));
        io.Close(true);
        const PpdTestFile::SFile file = Decode(m_Path);
        ASSERT_TRUE(file.valid);
        ASSERT_EQ(file.elements.size(), 1);
        EXPECT_EQ(file.elements[0].version(), 2u);
        EXPECT_EQ(Points(file).size(), 1);

        QDir(csv).removeRecursively();
        QFile::remove(m_Path);
    }
}

TEST_F(TPerPointDataIoJobTest, TextsRoundTripAsUtf8)
{
    SJobPerPointDataInitialSetup setup = MakeSetup();
    setup.jobNotes = QString::fromUtf8("Düngung – 施肥 – удобрение");
    m_Io.Open(m_Path);
    m_Io.WriteInitialSetup(setup);
    m_Io.Close(false);
    const PpdTestFile::SFile file = Decode(m_Path);
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(QString::fromStdString(file.elements[0].initial_setup().job_notes()), setup.jobNotes);
}

} // namespace per_point_data_io_job_test
