/*
 * Drives TBoundaryController through the life of a field: load, edit, import, record point by
 * point, and derive boundaries from coverage. Fields are written to disk first, LoadField points
 * the controller at one, and results are read from its getters, its signals or the shapefile it
 * saved. Saves and coverage jobs can finish later than the call that asks for them, so a test
 * calls WaitForSaves before it reads the disk and waits for BoundaryFromCoverageComplete before it
 * counts rings. An open recording is kept in a partial boundary file of the field until it is
 * closed.
 */
#include "BoundaryConsole.h"

#include "RecordingStorage.h"

#include "TCelledQuadBuffer.h"
#include "TCoverageSegment.h"
#include "TPath.h"
#include "TWorkerThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>

namespace {

// BoundaryConsole supplies the drive, the configuration and the field helpers; this class adds
// only the signal log.
class TBoundaryControllerTest : public BoundaryConsole
{
protected:
    // The signals of the controller in the order they came.
    QStringList Record(TBoundaryController &controller)
    {
        // Starts an empty log. A test calls this after the steps whose signals it does not want to
        // see and then reads m_Signals.
        m_Signals.clear();
        const std::pair<void (TBoundaryController::*)(), const char *> signals_[] = {
            {&TBoundaryController::BoundaryRecordingStateChanged, "recording"},
            {&TBoundaryController::InclusionRegionChanged, "inclusion"},
            {&TBoundaryController::ActiveBoundaryChanged, "active"},
            {&TBoundaryController::InactiveBoundaryChanged, "inactive"},
            {&TBoundaryController::PartialBoundaryTailChanged, "tail"},
        };
        for (const auto &signal : signals_) {
            const QString name = QLatin1String(signal.second);
            // The controller is the context of the connection, so the connections end with it, and
            // the fixture whose list they fill outlives a controller that is local to a test. The
            // name is captured by value because the loop's string is gone by the time a signal
            // arrives.
            QObject::connect(&controller, signal.first, &controller, [this, name] { m_Signals.append(name); });
        }
        return m_Signals;
    }

    QStringList m_Signals;
};

TEST_F(TBoundaryControllerTest, AFieldLoadsItsBoundariesAndItsPartialBoundary)
{
    const QString north = WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}});
    TBoundaryController controller(nullptr);
    Record(controller);
    controller.LoadField(north);
    EXPECT_TRUE(controller.HasActiveBoundary());
    EXPECT_EQ(controller.GetBoundaryIds().size(), 1u);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::NotRecording);
    // The whole list is compared: a load announces each of these four once, in this order, and
    // sends no inclusion signal.
    EXPECT_EQ(m_Signals, (QStringList {"recording", "inactive", "tail", "active"}));

    // A recording left from before the restart comes back paused.
    TPartialBoundary partial;
    // Written through a separate TPartialBoundary, so the controller first learns of the points
    // from the file. Flush has to come before LoadField, or there may be nothing on disk to read.
    partial.Load(north + "/Boundaries/partialbdy", Reference());
    partial.AddPoint(TWorldPoint(5, -5));
    partial.AddPoint(TWorldPoint(50, -5));
    partial.Flush();
    controller.LoadField(north);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::RecordingPaused);
    EXPECT_EQ(controller.GetPartialBoundaryPoints().size(), 2u);
    // Both points are restored, but the tail holds just one of them after a load.
    EXPECT_EQ(controller.GetPartialBoundaryTail().size(), 1u);
}

TEST_F(TBoundaryControllerTest, TheTailOfTheFieldLeftBehindReachesItsOwnFile)
{
    const QString north = WriteField("Acme", "Home", "North", {});
    const QString south = WriteField("Acme", "Home", "South", {});
    TBoundaryController controller(nullptr);
    controller.LoadField(north);
    QString reason;
    ASSERT_TRUE(controller.StartBoundaryRecording(reason));
    controller.AddRecordingPoint(TWorldPoint(0, 0));
    controller.AddRecordingPoint(TWorldPoint(10, 0));
    controller.AddRecordingPoint(TWorldPoint(10, -10));
    // Changing the field in the middle of a recording must store all three points under North
    // before the controller turns to South. South has no partial boundary and so starts without a
    // recording.
    controller.LoadField(south);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::NotRecording);
    controller.LoadField(north);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::RecordingPaused);
    EXPECT_EQ(controller.GetPartialBoundaryPoints().size(), 3u);
}

TEST_F(TBoundaryControllerTest, CategorisedRegionsAreWorkUntilTheJobStoresItsOwnList)
{
    // This region carries a category name, Wheat, and that name is what the region lists hold.
    const QString north = WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(3, "Wheat")}});
    TBoundaryController controller(nullptr);
    controller.LoadField(north);
    const TWorldPoint inside(50, 50);
    QStringList work;
    QStringList excluded;
    controller.GetRegionsOfBoundaries(work, excluded);
    EXPECT_EQ(work, QStringList {"Wheat"});
    EXPECT_TRUE(controller.IsPointInWorkRegion(inside));
    EXPECT_FALSE(controller.ComputeRegion(0, true, false, nullptr).empty());

    // Two empty lists are a stored choice, not the lack of one: from here on no category counts as
    // work. The same list objects are passed in again, so the empty result also shows that the
    // call replaces their content instead of adding to it.
    controller.SetInclusionRegions({}, {});
    controller.GetRegionsOfBoundaries(work, excluded);
    EXPECT_TRUE(work.isEmpty());
    EXPECT_FALSE(controller.IsPointInWorkRegion(inside));
    EXPECT_TRUE(controller.ComputeRegion(0, true, false, nullptr).empty());
}

TEST_F(TBoundaryControllerTest, AnUnchangedRecordIsNeitherAnnouncedNorSaved)
{
    const QString north = WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}});
    TBoundaryController controller(nullptr);
    controller.LoadField(north);
    // With the shapefile gone, a save shows itself by bringing the file back.
    ASSERT_TRUE(QFile::remove(ShapeFile(north)));
    Record(controller);
    const int id = controller.GetBoundaryIds().front();
    controller.SetBoundaryAttributes(id, controller.GetBoundaryAttributes(id));
    // Without this wait a late save could slip past the check that no file exists.
    controller.WaitForSaves();
    EXPECT_TRUE(m_Signals.isEmpty());
    EXPECT_FALSE(QFile::exists(ShapeFile(north)));

    TFieldBoundaryAttributes changed = controller.GetBoundaryAttributes(id);
    changed.m_RegionType = RegionTypeExcluded;
    controller.SetBoundaryAttributes(id, changed);
    controller.WaitForSaves();
    // A change of type sends inclusion alone, with no active signal: the field has the same
    // boundaries, only their use differs.
    EXPECT_EQ(m_Signals, QStringList {"inclusion"});
    EXPECT_EQ(ReadBack(north).GetBoundaryAttributes(ReadBack(north).GetBoundaryIds().front()).m_RegionType,
              int(RegionTypeExcluded));
}

// Saves run one after the other in the order asked for: the last edit is the one on disk.
TEST_F(TBoundaryControllerTest, RapidEditsEndWithTheLastEditOnDisk)
{
    const QString north = WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}});
    TBoundaryController controller(nullptr);
    controller.LoadField(north);
    const int id = controller.GetBoundaryIds().front();
    // Each edit asks for a save without waiting for the one before. If an older save finished
    // last, the file would hold a lower number than 30.
    for (int edit = 1; edit <= 30; ++edit) {
        TFieldBoundaryAttributes attributes = controller.GetBoundaryAttributes(id);
        attributes.m_Name = QStringLiteral("edit %1").arg(edit);
        controller.SetBoundaryAttributes(id, attributes);
    }
    controller.WaitForSaves();
    const TFieldBoundarySet stored = ReadBack(north);
    ASSERT_EQ(stored.GetBoundaryCount(), 1);
    EXPECT_EQ(stored.GetBoundaryAttributes(stored.GetBoundaryIds().front()).m_Name, QStringLiteral("edit 30"));
}

TEST_F(TBoundaryControllerTest, EditsAreSavedAndAClearedFieldKeepsAnEmptyFile)
{
    const QString north = WriteField("Acme", "Home", "North",
                                     {{Square(0, 0, 100), Attributes(RegionTypeWork)},
                                      {Square(200, 0, 50), Attributes(RegionTypeWork)}});
    TBoundaryController controller(nullptr);
    controller.LoadField(north);
    EXPECT_TRUE(controller.RemoveBoundary(controller.GetBoundaryIds().front()));
    // An id that no boundary has is also answered with true and changes nothing, as the count of
    // one below shows.
    EXPECT_TRUE(controller.RemoveBoundary(12345));
    controller.WaitForSaves();
    EXPECT_EQ(ReadBack(north).GetBoundaryCount(), 1);

    controller.ClearBoundaries();
    controller.WaitForSaves();
    EXPECT_FALSE(controller.HasActiveBoundary());
    // Clearing writes a shapefile without records instead of deleting it.
    EXPECT_TRUE(QFile::exists(ShapeFile(north)));
    EXPECT_EQ(ReadBack(north).GetBoundaryCount(), 0);

    // An imported shapefile's outer rings become work regions.
    const QString other = WriteField("Acme", "Home", "Other", {{Square(0, 0, 30), Attributes(RegionTypeExcluded)}});
    EXPECT_TRUE(controller.ImportBoundaryShapefile(ShapeFile(other)));
    // A failed import returns false and leaves the boundary of the import before it in place, so
    // one id remains.
    EXPECT_FALSE(controller.ImportBoundaryShapefile(m_Drive.filePath("missing.shp")));
    ASSERT_EQ(controller.GetBoundaryIds().size(), 1u);
    EXPECT_EQ(controller.GetBoundaryAttributes(controller.GetBoundaryIds().front()).m_RegionType,
              int(RegionTypeWork));
    // A square with sides of 30 has an area of 900; the tolerance allows for rounding in the float
    // geometry.
    EXPECT_NEAR(controller.GetBoundaryArea(controller.GetBoundaryIds().front()), 900.0f, 1.0f);
}

// A boundary the drive does not take (a file stands where the field's boundaries folder
// goes) is told: one log line and the storage alarm's count, held until a save succeeds.
TEST_F(TBoundaryControllerTest, ASaveTheDriveRefusesIsLoggedAndRaisesTheStorageAlarm)
{
    const QString north = WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}});
    TBoundaryController controller(nullptr);
    controller.LoadField(north);
    const QString folder = QFileInfo(ShapeFile(north)).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(TestSupport::WriteFile(folder, "in the folder's place"));
    controller.ClearBoundaries();
    controller.WaitForSaves();
    EXPECT_TRUE(RecordingStorage::IsFailing());
    EXPECT_EQ(LogMessages(QStringLiteral("TBoundaryController::SaveBoundaries")),
              QStringList {QStringLiteral("Field boundaries cannot be written to ") + ShapeFile(north)});

    // Takes the obstacle away. The import below triggers the next save, which has to create the
    // folder again.
    ASSERT_TRUE(QFile::remove(folder));
    const QString other = WriteField("Acme", "Home", "Other", {{Square(0, 0, 30), Attributes(RegionTypeWork)}});
    EXPECT_TRUE(controller.ImportBoundaryShapefile(ShapeFile(other)));
    controller.WaitForSaves();
    EXPECT_FALSE(RecordingStorage::IsFailing()) << "the alarm is held after the drive took the boundary";
    // The other field is only the source of the import; the save goes to North, the field that is
    // loaded.
    EXPECT_EQ(ReadBack(north).GetBoundaryCount(), 1);
}

TEST_F(TBoundaryControllerTest, TheNeighbouringFieldsAreTheOtherFieldsOfTheFarm)
{
    WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}});
    WriteField("Acme", "Home", "South", {{Square(0, 200, 100), Attributes(RegionTypeWork)}});
    WriteField("Acme", "Home", "West", {{Square(-200, 0, 100), Attributes(RegionTypeWork)}});
    WriteField("Acme", "Away", "East", {{Square(400, 0, 100), Attributes(RegionTypeWork)}});
    Build({0});
    m_Config.SetParam(EParamID(12713), QStringLiteral("Acme"), false);
    m_Config.SetParam(EParamID(12714), QStringLiteral("Home"), false);
    m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
    TBoundaryController controller(nullptr);
    // South and West count. North is the current field according to 12715, and East belongs to
    // another farm. LoadField is not called: the three names are enough to find the neighbours.
    EXPECT_EQ(controller.GetInactiveBoundaries().size(), 2u);

    // Loaded once: a field changed on disk is served from the cache until it is cleared.
    WriteField("Acme", "Home", "West", {});
    EXPECT_EQ(controller.GetInactiveBoundaries().size(), 2u);
    QSignalSpy inactive(&controller, &TBoundaryController::InactiveBoundaryChanged);
    controller.ClearInactiveBoundaries();
    EXPECT_EQ(inactive.count(), 1);
    // West now has no boundary and adds nothing, which leaves South.
    EXPECT_EQ(controller.GetInactiveBoundaries().size(), 1u);

    // With task data the related partfields stand in for the farm folder.
    Build({0, 61}, {61});
    // Dropping the cached fields makes the next call look again, this time with the task data in
    // place.
    controller.ClearInactiveBoundaries();
    EXPECT_TRUE(controller.GetInactiveBoundaries().empty());
    // The console's map threads draw from the boundary controller: the console ends
    // first, as the application ends its central controller first.
    m_Controller.reset();
}

TEST_F(TBoundaryControllerTest, CoverageWithoutAnyRingReportsMinusOneInTheFirstLanguages)
{
    // A path without segments, so no ring can come out of it.
    TPath path(0);
    const struct
    {
        int language;
        int numAdded;
    } cases[] = {{0, -1}, {2, -1}, {3, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        m_Config.SetParam(EParamID(12823), c.language, false);
        TBoundaryController controller(nullptr);
        QSignalSpy complete(&controller, &TBoundaryController::BoundaryFromCoverageComplete);
        QSignalSpy active(&controller, &TBoundaryController::ActiveBoundaryChanged);
        controller.CreateBoundariesFromCoverage(&path);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return complete.count() == 1; }));
        // The same empty coverage gives -1 in languages 0 and 2 and 0 in language 3, so a listener
        // has to read both as nothing added.
        EXPECT_EQ(complete.first().first().toInt(), c.numAdded);
        // The active signal comes even though no boundary was added.
        EXPECT_EQ(active.count(), 1);
        EXPECT_FALSE(controller.HasActiveBoundary());
    }
}

// A ring that the field already holds is not added a second time.
TEST_F(TBoundaryControllerTest, CoverageRingsAreAddedOnceThenMatchTheFieldsBoundaries)
{
    m_Config.SetParam(EParamID(12823), 3, false);
    TPath path(0);
    // Two sections of 6 m make up the 12 m between y = 6 and y = -6 of each boom line.
    path.SetSectionWidths({6.0f, 6.0f});
    // One pass east, 12 m wide and 60 m long, every section on.
    const auto boomLine = [](float x, std::vector<float> offsets) {
        // The offsets are distances along the boom line, taken as start and end: 0 and 12 cover
        // the full width, and an empty list means that nothing is covered.
        TCoverageSegment sample;
        sample.Set(TWorldPoint(x, 6.0f), TWorldPoint(x, -6.0f));
        sample.edgeOffsets = std::move(offsets);
        sample.live = true;
        return sample;
    };
    // A line with nothing on opens the pass and another closes it, so the coverage runs from x = 0
    // to x = 60.
    path.AddSegment(boomLine(0.0f, {}));
    // Steps of 5 are exact in float, so the loop does reach 60 and adds thirteen lines.
    for (float x = 0.0f; x <= 60.0f; x += 5.0f)
        path.AddSegment(boomLine(x, {0.0f, 12.0f}));
    path.AddSegment(boomLine(60.0f, {}));

    TBoundaryController controller(nullptr);
    QSignalSpy complete(&controller, &TBoundaryController::BoundaryFromCoverageComplete);
    controller.CreateBoundariesFromCoverage(&path);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return complete.count() == 1; }));
    EXPECT_EQ(complete.last().first().toInt(), 1);
    ASSERT_EQ(controller.GetBoundaryIds().size(), 1u);

    // The same path gives the same ring: the job runs and answers, but reports 0 added and leaves
    // the field with one boundary.
    controller.CreateBoundariesFromCoverage(&path);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return complete.count() == 2; }));
    EXPECT_EQ(complete.last().first().toInt(), 0);
    EXPECT_EQ(controller.GetBoundaryIds().size(), 1u);
}

// A job replaced while it runs in the worker thread is retired there; only the last
// job's answer counts, even when the replaced job's answer already waits in the queue.
TEST_F(TBoundaryControllerTest, AReplacedCoverageJobIsRetiredInItsOwnThread)
{
    TWorkerThread worker(QStringLiteral("MainWorkerThread"));
    worker.start();
    // Lives in the worker thread and serves as the target for calls that must run there.
    QObject inWorker;
    worker.MoveToThisThread(&inWorker);
    // Returns once the worker has run everything queued to it so far, without letting
    // this thread take any answer out of its own queue.
    const auto drainWorker = [&] {
        QSemaphore done;
        // Calls queued to one thread run in the order they were posted, so once this one releases
        // the semaphore, everything posted earlier has run. acquire() blocks without an event
        // loop, which is why answers sent to this thread stay in its queue. The semaphore can be
        // captured by reference because the function does not return before the release.
        QMetaObject::invokeMethod(&inWorker, [&done] { done.release(); }, Qt::QueuedConnection);
        done.acquire();
    };
    TPath path(0);
    {
        TBoundaryController controller(nullptr);
        controller.SetWorkerThread(&worker);
        QSignalSpy complete(&controller, &TBoundaryController::BoundaryFromCoverageComplete);
        controller.CreateBoundariesFromCoverage(&path);
        drainWorker(); // the first job's answer now waits here
        // Four more jobs, each replacing the one before it. The first of them replaces a job that
        // has already answered.
        for (int job = 1; job < 5; ++job)
            controller.CreateBoundariesFromCoverage(&path);
        drainWorker();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return complete.count() >= 1; }));
        // Gives a stale answer the chance to arrive before the count is taken; without this the
        // check could pass too early.
        QCoreApplication::processEvents();
        EXPECT_EQ(complete.count(), 1);
        // The answer's boundaries set the region cache to work in the worker; the cache
        // goes with the controller, so that work ends first, as the console stops its
        // worker before its controllers go.
        drainWorker();
    }
    // An object can only be moved away by the thread it lives in, so the move itself runs in the
    // worker. The blocking call makes sure it is done before the worker stops, and inWorker is
    // then destroyed in the thread it belongs to.
    QMetaObject::invokeMethod(&inWorker, [&inWorker] { inWorker.moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    worker.Stop();
    worker.wait();
}

TEST_F(TBoundaryControllerTest, ARecordingClosesIntoAWorkRegionOrAnExclusionInsideOne)
{
    const QString north = WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}});
    for (int brand : {TBrandSpecifics::BrandGeneric, TBrandSpecifics::BrandBelvor}) {
        SCOPED_TRACE(brand);
        // The features were built with a pointer to the brand, so they go before the brand is
        // replaced. The controller that used them in the previous pass ended with the loop body.
        m_Features.reset();
        m_Brand = std::make_unique<TBrandSpecifics>(0, brand, 0);
        m_Features = std::make_unique<TAppFeatures>(&m_Console, m_Brand.get(), nullptr);
        TBoundaryController controller(m_Features.get());
        controller.LoadField(north);
        // The first square lies inside the work region of 100 by 100 and becomes an exclusion,
        // with the headland flag set for one of the two brands only. The second starts at x = 300,
        // outside that region, and becomes work.
        const struct
        {
            TRing ring;
            int type;
            bool headland;
        } cases[] = {
            {Square(20, 20, 20), RegionTypeExcluded, brand == TBrandSpecifics::BrandBelvor},
            {Square(300, 0, 50), RegionTypeWork, false},
        };
        for (const auto &c : cases) {
            QString reason;
            ASSERT_TRUE(controller.StartBoundaryRecording(reason));
            for (const TWorldPoint &point : c.ring)
                controller.AddRecordingPoint(point);
            const std::vector<int> before = controller.GetBoundaryIds();
            controller.CompleteBoundaryRecording();
            EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::NotRecording);
            const std::vector<int> after = controller.GetBoundaryIds();
            ASSERT_EQ(after.size(), before.size() + 1);
            // The new boundary takes the last place in the id list.
            const TFieldBoundaryAttributes added = controller.GetBoundaryAttributes(after.back());
            EXPECT_EQ(added.m_RegionType, c.type);
            EXPECT_EQ(added.m_ExclusionHeadland, c.headland);
        }
        // Closing a recording removes its partial file, so a later load finds nothing to resume.
        EXPECT_FALSE(QFile::exists(north + "/Boundaries/partialbdy"));
        controller.WaitForSaves();
        // One boundary loaded and two recorded.
        EXPECT_EQ(ReadBack(north).GetBoundaryCount(), 3);
        controller.ClearBoundaries();
        // The cleared state must be on disk before the field is written anew, or its save could
        // overwrite the new file. The next brand then starts from a single boundary again.
        controller.WaitForSaves();
        WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}});
    }
}

TEST_F(TBoundaryControllerTest, TheMasterSwitchPausesRecordingOnlyWhenAskedTo)
{
    TBoundaryController controller(nullptr);
    QSignalSpy state(&controller, &TBoundaryController::BoundaryRecordingStateChanged);
    QString reason;
    controller.StartBoundaryRecording(reason);
    // 12839 has not been set yet, so the switch does not touch the recording.
    controller.OnMasterSwitchChanged(false);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::Recording);
    m_Config.SetParam(EParamID(12839), true, false);
    controller.OnMasterSwitchChanged(false);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::RecordingPaused);
    // Paused, no point is taken.
    controller.AddRecordingPoint(TWorldPoint(1, 1));
    EXPECT_TRUE(controller.GetPartialBoundaryTail().empty());
    controller.OnMasterSwitchChanged(true);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::Recording);
    controller.SetRecordingState(TBoundaryController::NotRecording);
    // Turning the switch on resumes a paused recording, but does not start one that was stopped.
    controller.OnMasterSwitchChanged(true);
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::NotRecording);
    // The state visibly changes four times: to recording, paused, recording and not recording. Six
    // signals mean that some come without a visible change, so a listener has to read the state
    // instead of assuming that it differs.
    EXPECT_EQ(state.count(), 6);
}

TEST_F(TBoundaryControllerTest, FewerThanThreePointsCloseIntoNothing)
{
    TBoundaryController controller(nullptr);
    QString reason;
    controller.StartBoundaryRecording(reason);
    controller.AddRecordingPoint(TWorldPoint(0, 0));
    controller.AddRecordingPoint(TWorldPoint(10, 0));
    // Two points enclose no area. Closing still ends the recording and drops the points, but adds
    // no boundary.
    controller.CompleteBoundaryRecording();
    EXPECT_FALSE(controller.HasActiveBoundary());
    EXPECT_TRUE(controller.GetPartialBoundaryTail().empty());
    EXPECT_EQ(controller.GetRecordingState(), TBoundaryController::NotRecording);
}

} // namespace
