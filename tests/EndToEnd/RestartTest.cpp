#include "ConsoleDrive.h"
#include "ConsoleProcess.h"
#include "ConsoleSystemService.h"
#include "LocalPlaneConversion.h"
#include "PpdTestFile.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TSystemSettings.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QVector>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace restart_test {

namespace {

// The console begins the drive's job, which has stored nothing yet, in the current format
// and keeps its coverage in it.
constexpr int CurrentFormatVersion = 11;
// A main record of that format: two corners and the mask (the edge offsets are kept apart).
constexpr int CoverageRecordBytes = 20;
// Epochs at the receiver's pace of the first day, and of the last after the restart.
constexpr int EpochsOfADay = 200;
// Per-point records wait until the job's stored ones have been read back into the field's
// value map, which takes a few seconds for the stored part of this drive.
constexpr int MostEpochsOfTheReadBack = 100;
// The most the day the power goes may take to store a member of per-point data.
constexpr int MostEpochsBeforeTheCut = 900;
// The position filter trails the receiver by three epochs; an epoch or two more may be on
// their way through the threads.
constexpr int Lag = 6;

// What a power cut leaves at the end of a file that was being written: its last bytes
// missing, or a length that reached the medium before the data did.
enum class ETail { Cut, ZeroFilled };

void Damage(const QString &path, ETail tail, int cutBytes, int zeroBytes, int zeroAfter)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    const qint64 size = file.size();
    if (tail == ETail::Cut) {
        ASSERT_TRUE(file.resize(size - cutBytes));
        return;
    }
    ASSERT_TRUE(file.seek(size - zeroBytes));
    ASSERT_EQ(file.write(QByteArray(zeroBytes + zeroAfter, '\0')), zeroBytes + zeroAfter);
}

// A boom's samples in the plane of its file, and that plane's reference.
std::vector<TCoverageSegment> ReadBoom(const QString &coverage, int boom, TGeographicPoint *origin = nullptr)
{
    TCoverageFile file(coverage, ConsoleDrive::JobFormatVersion(coverage), boom, 0, {});
    file.SetSectionOffsets(std::vector<float>(ConsoleDrive::Sections, float(ConsoleDrive::SectionWidth)), 0.0f,
                           TWorldPoint());
    std::vector<TCoverageSegment> samples;
    file.ReadAll(false, TGeographicPoint(), samples);
    if (origin)
        *origin = file.GetReference();
    return samples;
}

class AgtermRestart : public ::testing::TestWithParam<ETail>
{
protected:
    // Plays the epochs from first on at the receiver's pace, until count are played or
    // done answers true; at the first epoch after which the user log holds the text, calls
    // then. Answers that epoch (-1: never), and in played the epochs played. An epoch goes
    // out once the console has read the one before: the checks below count travel in
    // epochs, and a console held off its receiver by a busy machine would otherwise find
    // the drive seconds further on when it read again.
    int Play(ConsoleProcess &agterm, int first, int count, const QString &text, const std::function<void()> &then,
             int &played, const std::function<bool()> &done = [] { return false; })
    {
        int seen = -1;
        played = 0;
        for (int i = first; i < first + count && i < m_Track.Epochs().size() && !done(); ++i, ++played) {
            if (!TestSupport::WaitUntil([this] { return m_Receiver.SlaveInput() == 0; }, 120000)) {
                ADD_FAILURE() << "the console did not read its receiver for 120 s at epoch " << i;
                return seen;
            }
            const QByteArray bytes = QByteArray(m_Track.Epochs()[i].bytes).replace("\n", "\r\n");
            if (!m_Receiver.WriteToMaster(bytes)) {
                ADD_FAILURE() << "the console stopped reading its receiver at epoch " << i;
                return seen;
            }
            TestSupport::WaitUntil([] { return false; }, 100);
            if (seen < 0 && agterm.UserLog().contains(text)) {
                seen = i;
                then();
            }
        }
        return seen;
    }

    int NearestEpoch(const TGeographicPoint &point) const
    {
        return m_Track.NearestEpoch(point.latitude, point.longitude);
    }

    // Metres driven from one epoch to a later one.
    double Travel(int from, int to) const
    {
        double metres = 0.0;
        for (int i = from + 1; i <= to; ++i) {
            const RecordedDrive::SEpoch &a = m_Track.Epochs()[i - 1];
            const RecordedDrive::SEpoch &b = m_Track.Epochs()[i];
            const RecordedDrive::SLocal p = m_Track.Local(a.latitude, a.longitude);
            const RecordedDrive::SLocal q = m_Track.Local(b.latitude, b.longitude);
            metres += std::hypot(q.east - p.east, q.north - p.north);
        }
        return metres;
    }

    PseudoTerminal m_Receiver;
    const RecordedDrive m_Track {TestSupport::TestDataFile(QStringLiteral("overlapping-passes-10hz.nmea"))};
};

} // namespace

// A point of the per-point data and the epoch of the drive nearest to it.
QVector<int> PointEpochs(const RecordedDrive &track, const PpdTestFile::SFile &file)
{
    QVector<int> epochs;
    for (const PpdTestFile::SSteerPoint &point : PpdTestFile::SteerPoints(PpdTestFile::Points(file)))
        epochs.append(track.NearestEpoch(point.latitude, point.longitude));
    return epochs;
}

// The real program works the sprayer's sections with its master switch on the console's
// digital input 1, which the test serves on the system bus. On the first day the switch
// goes on as soon as the first GPS position is in, while the job is still coming back,
// and the console is stopped in order. The next day it starts with the switch still on
// and the power goes in the middle of the drive (SIGKILL), once per-point data has been
// stored; the last per-point member and each boom's last coverage record are left torn.
// On the last day it starts again with the switch on and drives on: coverage resumes as
// soon as the job is back and per-point data once the stored data is read back,
// everything stored before the cut and after the restart reads back, and the coverage
// breaks where the console stopped instead of drawing a strip across to where it went on.
TEST_P(AgtermRestart, RecordingResumesAndKeepsEverythingAroundAPowerCut)
{
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    ASSERT_TRUE(drive.isValid() && sysroot.isValid() && m_Receiver.IsValid() && m_Track.IsValid());
    ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(drive.path()));

    const QString job = ConsoleDrive::JobFolder(drive.path()) + QLatin1Char('/') + QLatin1String(ConsoleDrive::JobName);
    const QString perPoint = job + QStringLiteral("_PPD.pbz");
    const QString coverage = job + TSystemSettings::CoverageExtension;
    const QString restored = QStringLiteral("RestoreJob: ") + job + QStringLiteral(".ini");
    ConsoleProcess agterm(drive.path(), sysroot.path(), m_Receiver);
    ASSERT_TRUE(agterm.IsValid());
    ConsoleSystemService &console = agterm.Service();
    int played = 0;

    // The first day: the switch goes on before the job is back.
    ASSERT_TRUE(agterm.Start());
    ASSERT_GE(Play(agterm, 0, EpochsOfADay, QStringLiteral("TGPSCoordinator::OnReferenceData: 1st GPS Position: "),
                   [&console] { console.SendChanged(true); }, played),
              0)
        << agterm.UserLog().toStdString();
    ASSERT_TRUE(agterm.Signal(SIGTERM));
    ASSERT_EQ(ConsoleDrive::JobFormatVersion(coverage), CurrentFormatVersion);
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom)
        ASSERT_FALSE(ReadBoom(coverage, boom).empty()) << "boom " << boom << " recorded nothing on the first day";
    const int stored = PpdTestFile::Decode(perPoint).members.members.size();
    ASSERT_GT(stored, 0) << "no per-point data on the first day";

    // The next day, with the switch on at the start, until per-point data has been stored.
    console.SetInputAnswer(true);
    ASSERT_TRUE(agterm.Start());
    int epoch = EpochsOfADay;
    const int secondRestore = Play(agterm, epoch, MostEpochsBeforeTheCut, restored, [] {}, played, [&] {
        const PpdTestFile::SFile file = PpdTestFile::Decode(perPoint);
        return file.valid && file.members.members.size() > stored;
    });
    ASSERT_GE(secondRestore, 0) << agterm.UserLog().toStdString();
    epoch += played;
    ASSERT_TRUE(agterm.Signal(SIGKILL));
    const PpdTestFile::SFile beforeCut = PpdTestFile::Decode(perPoint);
    ASSERT_GT(beforeCut.members.members.size(), stored) << "nothing recorded with the switch on at the start";
    const QVector<int> recordedBeforeCut = PointEpochs(m_Track, beforeCut);
    EXPECT_GE(recordedBeforeCut.last(), EpochsOfADay);

    Damage(perPoint, GetParam(), 5, 8, 64);
    std::vector<std::vector<TCoverageSegment>> coverageBefore;
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        Damage(TCoverageFile::BoomFileName(coverage, boom), GetParam(), 7, 0, CoverageRecordBytes + 10);
        coverageBefore.push_back(ReadBoom(coverage, boom));
        ASSERT_FALSE(coverageBefore.back().empty()) << boom;
    }
    // The members the damage left whole.
    const PpdTestFile::SFile damaged = PpdTestFile::Decode(perPoint);
    ASSERT_FALSE(damaged.members.complete);
    const int wholeMembers = damaged.members.members.size() - 1;

    // The last day, the switch still on.
    ASSERT_TRUE(agterm.Start());
    const int restart = epoch;
    const int lastRestore = Play(agterm, restart, EpochsOfADay, restored, [] {}, played);
    ASSERT_GE(lastRestore, 0) << agterm.UserLog().toStdString();
    ASSERT_TRUE(agterm.Signal(SIGTERM));
    EXPECT_EQ(agterm.Process().exitCode(), 6);

    // The per-point data: every member whole, the ones from before the cut first as they
    // were, and points from the restart on, the first once the stored ones are read back.
    const PpdTestFile::SFile after = PpdTestFile::Decode(perPoint);
    ASSERT_TRUE(after.valid);
    ASSERT_GT(after.elements.size(), wholeMembers);
    for (int i = 0; i < wholeMembers; ++i)
        ASSERT_EQ(after.elements[i].SerializeAsString(), damaged.elements[i].SerializeAsString()) << i;
    int firstAfter = -1;
    for (int at : PointEpochs(m_Track, after)) {
        if (at >= restart) {
            firstAfter = at;
            break;
        }
    }
    ASSERT_GE(firstAfter, 0);
    EXPECT_LE(firstAfter, lastRestore + MostEpochsOfTheReadBack);

    // Each boom's coverage: what the reader found after the damage, then a break, then
    // samples of the drive after the restart with their sections on, the first within a
    // boom width of travel from where the job came back.
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        SCOPED_TRACE(boom);
        const std::vector<TCoverageSegment> &before = coverageBefore[size_t(boom)];
        TGeographicPoint origin;
        const std::vector<TCoverageSegment> samples = ReadBoom(coverage, boom, &origin);
        ASSERT_GT(samples.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(static_cast<const TSegment &>(samples[i]), static_cast<const TSegment &>(before[i])) << i;
        size_t firstRestarted = samples.size();
        for (size_t i = before.size(); i < samples.size(); ++i) {
            if (NearestEpoch(LocalToGeo(samples[i].Midpoint(), origin)) >= restart) {
                firstRestarted = i;
                break;
            }
        }
        ASSERT_LT(firstRestarted, samples.size());
        const int sampledAt = NearestEpoch(LocalToGeo(samples[firstRestarted].Midpoint(), origin));
        EXPECT_LE(Travel(lastRestore, sampledAt), ConsoleDrive::BoomWidth + Travel(sampledAt - Lag, sampledAt));
        EXPECT_EQ(samples[firstRestarted - 1].sectionMask, 0u) << "no strip across the cut";
        EXPECT_EQ(samples.back().sectionMask, (1u << ConsoleDrive::Sections) - 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(PowerCuts, AgtermRestart, ::testing::Values(ETail::Cut, ETail::ZeroFilled),
                         [](const ::testing::TestParamInfo<ETail> &info) {
                             return std::string(info.param == ETail::Cut ? "TailsCut" : "TailsZeroFilled");
                         });

namespace {

// The bar shows an alarm whose text holds the words, or the console shows a message
// window: whichever comes first.
bool AlarmOrMessage(const TShownWidgets &now, const QString &words)
{
    if (now.Find(QStringLiteral("TMessageDialog")))
        return true;
    const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
    return bar && now.ShowsTextWithin(bar->area, words);
}

} // namespace

// The run command's console records its job, is stopped and started again: the job keeps
// the current format version, and loading it again brings no warning that it was made
// with an older software version.
TEST(RestartOfTheRunCommand, LeavesTheConsolesOwnJobInTheCurrentFormatWithoutAWarning)
{
    using namespace Walking;
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString session = QStringLiteral("restart-job");
    QDir pictures;
    ReadyToWalk(build, session, pictures);
    if (IsSkipped() || HasFatalFailure())
        return;
    TWalkedConsole console(build.absolutePath(), session);
    ASSERT_TRUE(console.Start());
    AcknowledgeTheNotice(console, pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(console, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());

    // The job records the drive the receiver plays; the check on loading looks only at a
    // job with coverage.
    const QString coverage = console.DrivePath(QStringLiteral("Clients/Client/Farm/North/Jobs/Wheat/Wheat")
                                               + TSystemSettings::CoverageExtension);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return TCoverageFile::HoldsRecords(coverage); }, 120000))
        << "the job records no coverage: " << console.UserLog().right(2000).toStdString();
    QString output;
    ASSERT_TRUE(console.Stop(&output)) << output.toStdString();
    EXPECT_EQ(ConsoleDrive::JobFormatVersion(coverage), CurrentFormatVersion);

    // Started again, the console announces the local time anew, as it does on a drive that
    // does not hold that its clock runs on the receiver's: it does so in the moment it
    // checks the job it loads, so the announcement shows that the check is over.
    {
        QSettings parameters(console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat);
        parameters.remove(QStringLiteral("Parameters/12741"));
    }
    ASSERT_TRUE(console.Restart());
    AcknowledgeTheNotice(console, pictures);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    ASSERT_TRUE(console.WaitFor(
        [](const TShownWidgets &now) { return AlarmOrMessage(now, QStringLiteral("Time not set")); }, &widgets, 120000))
        << "the restarted console neither announces its time nor shows a message: " << Describe(widgets).toStdString();
    console.Grab(pictures.filePath(QStringLiteral("restarted.png")));
    const SShownWidget *message = widgets.Find(QStringLiteral("TMessageDialog"));
    EXPECT_EQ(message, nullptr) << "a message on loading the console's own job: " << Describe(widgets).toStdString();
    for (const SShownWidget &widget : widgets.All())
        EXPECT_FALSE(widget.text.contains(QLatin1String("older software version"))) << widget.text.toStdString();
    ASSERT_TRUE(console.Stop(&output)) << output.toStdString();
    EXPECT_EQ(ConsoleDrive::JobFormatVersion(coverage), CurrentFormatVersion);
}

} // namespace restart_test
