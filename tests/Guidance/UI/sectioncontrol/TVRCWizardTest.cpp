/*
 * Runs the prescription wizard from its introduction to the finished configuration, with real
 * files on a console drive and a USB drive, a real map thread and real copy tasks. The fixture
 * configures three channels, registers the load popup and the wizard as screens and connects the
 * thread; helpers then click through the steps up to the page a test is about. Copies, map loads
 * and task-data reads finish outside the GUI thread, so tests wait with the event loop running
 * before they check. Job information is shared between threads and is accessed under its lock.
 */
#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "RecordingStorage.h"
#include "TFeatureManager.h"
#include "TFileCopyTask.h"
#include "TFileCopyTaskPopup.h"
#include "HeldFileCopy.h"
#include "TFileListControl.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "Task.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TListControl.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TTableWidget.h"
#include "TTaskDataHelper.h"
#include "TUnitAbbreviations.h"
#include "TVRCLoadFiles.h"
#include "TVRCThread.h"
#include "TVRCWizard.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <shapefil.h>

#include <atomic>
#include <functional>
#include <ostream>

// GoogleTest finds PrintTo() by the namespace of its argument type, so the function has to stand
// in the same namespace as QString, whichever Qt was built with.
QT_BEGIN_NAMESPACE
// Texts read in the failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Feature numbers. The fixture enables the first; the second stays off until the crop sensor test
// switches it on.
constexpr int PrescriptionFeature = 11;
constexpr int NitrovaFeature = 96;

// A square polygon map with a numeric and a text attribute, written by shapelib.
void WriteMap(const QString &folder, const QString &name, bool withIndex = true)
{
    QDir().mkpath(folder);
    // Shapelib takes a byte string as path, so the name is converted the way Qt encodes file names
    // on this system.
    const QByteArray base = QFile::encodeName(folder + QLatin1Char('/') + name);
    // Creates the .shp and the .shx together from the base name; DBFCreate() below adds the .dbf.
    SHPHandle shapes = SHPCreate(base.constData(), SHPT_POLYGON);
    // Five points for four corners: the last repeats the first and closes the ring.
    double x[] = {0, 0, 50, 50, 0};
    double y[] = {0, -50, -50, 0, 0};
    SHPObject *square = SHPCreateSimpleObject(SHPT_POLYGON, 5, x, y, nullptr);
    // An index of -1 appends the shape, which becomes number 0 and so matches record 0 of the
    // table.
    SHPWriteObject(shapes, -1, square);
    SHPDestroyObject(square);
    SHPClose(shapes);
    DBFHandle table = DBFCreate(base.constData());
    // The order of the fields decides the option numbers in the wizard's attribute column: ZONE is
    // 0, RATE is 1.
    DBFAddField(table, "ZONE", FTString, 10, 0);
    DBFAddField(table, "RATE", FTDouble, 10, 2);
    DBFWriteStringAttribute(table, 0, 0, "north");
    DBFWriteDoubleAttribute(table, 0, 1, 120.0);
    DBFClose(table);
    // Without the .shx the set is incomplete, which is how the tests make a broken map.
    if (!withIndex)
        QFile::remove(folder + QLatin1Char('/') + name + QStringLiteral(".shx"));
}

// Polls the condition for up to 30 seconds while serving events, since results from other threads
// reach the GUI thread through its event queue. It returns false on timeout, so callers have to
// check the result.
bool WaitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The wizard and its load popup, registered as the console registers them, beside a
// central controller whose sprayer has three rate channels, of which channel 1 only
// monitors its rate, and a prescription-map thread of its own.
class TVRCWizardTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The job information is reached through a global pointer. The former one is kept so that
        // TearDown() can put it back.
        m_PreviousJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
        TGPSInfoProxy().ClearReferenceData();
        TUnitAbbreviations::Initialize();
        m_Config.SetParam(EParamID(6564), 0, false);
        m_Config.SetParam(EParamID(6565), 0, false);
        m_Config.SetParam(EParamID(6571), 3, false);
        // Each setting has a block of parameters, one per channel. The rates become 10, 20 and 30,
        // so a test can tell from the number which channel a row shows: 30 belongs to channel 2.
        for (int channel = 0; channel < 3; ++channel) {
            m_Config.SetParam(EParamID(6834 + channel), true, false);
            m_Config.SetParam(EParamID(6870 + channel), true, false);
            m_Config.SetParam(EParamID(6816 + channel), 0, false);
            m_Config.SetParam(EParamID(6825 + channel), QStringLiteral("Tank %1").arg(channel + 1), false);
            m_Config.SetParam(EParamID(14064 + channel), 1.0, false);
            m_Config.SetParam(EParamID(14073 + channel), 10.0 * (channel + 1), false);
        }
        // This makes channel 1 the one that just monitors, and so the channel that gets no mapping
        // row.
        m_Config.SetParam(EParamID(7343 + 1), 4, false);
        // The configuration above is complete by now, so the controller finds its channels when it
        // is built.
        TVerdaController &controller = Build({PrescriptionFeature, NitrovaFeature}, {PrescriptionFeature});
        TScreenNavigator::AddScreen<TVRCLoadFiles>(TVRCLoadFiles::ScreenId, nullptr);
        TScreenNavigator::AddScreen<TVRCWizard>(TVRCWizard::ScreenId, nullptr);
        m_Popup = qobject_cast<TVRCLoadFiles *>(TScreenNavigator::GetScreen(TVRCLoadFiles::ScreenId));
        m_Wizard = qobject_cast<TVRCWizard *>(TScreenNavigator::GetScreen(TVRCWizard::ScreenId));
        m_Wizard->Setup();
        m_Wizard->MakeSystemConnections();
        // The thread is fetched after this call. If it were missing, the assertion below would
        // fail SetUp() and GoogleTest would skip the test body.
        controller.ConnectVRCThread(false);
        m_Thread = controller.GetFeatureManager()->GetVRCThread();
        ASSERT_NE(m_Thread, nullptr);
        m_Usb = TSystemSettings::GetExternalDrivePath();
    }

    void TearDown() override
    {
        SetAppFeatures(nullptr);
        // The screens go before the controller whose signals and thread they use, and the global
        // job pointer is restored once the controller is gone.
        TScreenNavigator::RemoveScreen(TVRCWizard::ScreenId);
        TScreenNavigator::RemoveScreen(TVRCLoadFiles::ScreenId);
        m_Controller.reset();
        JobInfoPtr = m_PreviousJobInfo;
        TGPSInfoProxy().ClearReferenceData();
        TSystemSettingsProxy().SetActiveFieldPath(QString());
        ControllerConsole::TearDown();
    }

    // A job "Wheat" in field North, with GPS reference data.
    void StartJob()
    {
        // The USB drive mirrors this path below its own root, which is why tests put their
        // prescriptions under the same Clients/Acme/Home/North there.
        const QString field = m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North"));
        QDir().mkpath(field + QStringLiteral("/Jobs/Wheat"));
        TSystemSettingsProxy settings;
        settings.SetActiveFieldPath(field + QStringLiteral("/North.ini"));
        settings.SetActiveJob(QStringLiteral("Wheat"));
        // Held until the method returns. Tests that change the job further take the lock
        // themselves after the call.
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetJobName(QStringLiteral("Wheat"));
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        TGPSInfoProxy().SetReferenceData(reference);
    }

    QString Field(const QString &path) const
    {
        return m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/") + path);
    }

    // A step that copies from the drive comes once the copies are done.
    void Next()
    {
        // Waits for the copies alone. The map thread may still be loading afterwards, so tests
        // with shapefiles also wait for GetFilesRemaining() to reach 0.
        m_Wizard->GetControlButton(TWizardWindow::NextButton)->click();
        EXPECT_TRUE(WaitFor([&] { return !m_Wizard->IsCopying(); }));
    }
    bool NextEnabled() const { return m_Wizard->GetControlButton(TWizardWindow::NextButton)->isEnabled(); }

    // From the introduction to the file step of the shapefiles.
    void ToFileStep()
    {
        // A failed assertion in this helper ends the helper, not the test that called it. Callers
        // that cannot go on wrap such a call in ASSERT_NO_FATAL_FAILURE.
        m_Wizard->ShowWindow(false);
        ASSERT_EQ(m_Wizard->GetStepTitle(), "New Configuration");
        Next();
        ASSERT_EQ(m_Wizard->GetStepTitle(), "Select VRC rate source types");
        Next();
        ASSERT_EQ(m_Wizard->GetStepTitle(), "Select Prescription Maps");
    }

    // From the introduction to the task step of the task-data set on the USB drive.
    void ToTaskStep(const QString &set)
    {
        m_Wizard->ShowWindow(false);
        Next();
        // Row 1 of the formats is task data; without this choice the wizard goes on to the
        // shapefile list, as in ToFileStep().
        m_Wizard->GetFormatList()->ReleaseOnRow(1);
        Next();
        ASSERT_EQ(m_Wizard->GetStepTitle(), "Select ISO XML database to use");
        ChooseOnUSB({set});
        ASSERT_TRUE(NextEnabled());
        Next();
        ASSERT_EQ(m_Wizard->GetStepTitle(), "Select Task");
        // The set is read in the pool; the window waits for its task list.
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Wizard->IsReadingTaskData(); }));
    }

    // Shows the USB drive's field folder and selects the entries there.
    void ChooseOnUSB(const QStringList &entries)
    {
        // The button alone already moves the list to the USB drive, so a call with no entries just
        // switches the drive.
        m_Wizard->GetControlButton(TVRCWizard::USBButton)->click();
        TFileListControl *list = m_Wizard->GetFileList();
        for (const QString &entry : entries) {
            for (int row = 0; row < list->GetItemCount(); ++row) {
                // An entry that is not in the list is passed over without a failure. Tests notice
                // it by the number of selected items or by Next staying off.
                if (list->GetItemText(row) == entry)
                    list->ReleaseOnRow(row);
            }
        }
    }

    TJobInfo m_JobInfo;
    TJobInfo *m_PreviousJobInfo = nullptr;
    TVRCWizard *m_Wizard = nullptr;
    TVRCLoadFiles *m_Popup = nullptr;
    TVRCThread *m_Thread = nullptr;
    QString m_Usb;
};

} // namespace

TEST_F(TVRCWizardTest, TheIntroductionStopsWithoutGPSOrJobAndLeadsAnExistingConfigurationToItsPage)
{
    struct SCase
    {
        bool gps;
        bool job;
        bool configured;
        const char *title;
        bool next;
        int indicatorCount;
    };
    const SCase cases[] = {
        {false, true, false, "No GPS", false, 6},
        {true, false, false, "No Job", false, 6},
        {true, true, true, "Existing Configuration", true, 2},
        {true, true, false, "New Configuration", true, 6},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.title);
        // Every case starts with both a job and GPS data, and then loses what it is meant to lack.
        StartJob();
        {
            // The block ends the lock before the wizard is shown, because the wizard looks at the
            // same job information.
            QWriteLocker locker(&m_JobInfo.GetLock());
            if (!c.job)
                m_JobInfo.SetJobName(QString());
            m_JobInfo.SetVRCJob(c.configured);
        }
        if (!c.gps)
            TGPSInfoProxy().ClearReferenceData();
        // Hiding and confirming a cancel puts the wizard back to its start, so a case does not
        // inherit the step or choices of the one before.
        m_Wizard->hide();
        m_Wizard->OnCancelConfirmed();
        m_Wizard->ShowWindow(false);
        EXPECT_EQ(m_Wizard->GetStepTitle(), c.title);
        EXPECT_EQ(NextEnabled(), c.next);
        EXPECT_EQ(m_Wizard->GetStepCount(), c.indicatorCount);
        // Pages that end the run close without asking.
        m_Wizard->OnCancel();
        // Of the four pages just "New Configuration" stays open, as there the cancel has to be
        // confirmed first. The existing configuration closes although its Next is enabled.
        EXPECT_EQ(m_Wizard->isVisible(), c.next && !c.configured);
        m_Wizard->hide();
    }
}

TEST_F(TVRCWizardTest, TwoUSBMapsAreLoadedMappedAndCopiedIntoTheJob)
{
    StartJob();
    const QString usbField = m_Usb + QStringLiteral("/Clients/Acme/Home/North/PrescriptionMaps");
    WriteMap(usbField, QStringLiteral("Wheat"));
    WriteMap(usbField, QStringLiteral("Barley"));
    ToFileStep();
    ChooseOnUSB({QStringLiteral("Wheat.shp"), QStringLiteral("Barley.shp")});
    ASSERT_EQ(m_Wizard->GetFileList()->GetSelectedItems().size(), 2) << m_Wizard->GetFileList()->GetAbsolutePath().toStdString();
    ASSERT_TRUE(NextEnabled());
    Next();
    // Two maps count as four files to load. The count is still full although Next() has returned,
    // since that waited for the copies and not for the loads.
    EXPECT_EQ(m_Wizard->GetFilesRemaining(), 4);
    EXPECT_EQ(m_Popup->GetBody().GetFileText(), "4 Files Remaining");
    EXPECT_TRUE(m_Popup->isVisible());
    // Both conditions are needed: the loads and the copies end independently, and the mapping is
    // offered after both.
    ASSERT_TRUE(WaitFor([&] { return m_Wizard->GetFilesRemaining() == 0 && !m_Wizard->IsCopying(); }));
    EXPECT_FALSE(m_Popup->isVisible());
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Map Rates to Channels");

    // Channel 1 only monitors its rate: rows for channels 0 and 2.
    TTableWidget *table = m_Wizard->GetMappingTable();
    ASSERT_EQ(table->rowCount(), 2);
    const QStringList titles = table->GetRowTitles();
    EXPECT_EQ(titles[0], m_Controller->GetFeatureManager()->GetChannelName(0, true, QString()));
    EXPECT_EQ(titles[1], m_Controller->GetFeatureManager()->GetChannelName(2, true, QString()));
    // Row 1 stands for channel 2, whose rate was set to 10.0 * 3.
    EXPECT_DOUBLE_EQ(table->GetTableValue(1, 4), 30.0);
    EXPECT_EQ(table->GetTableStringValue(0, 2), "L/ha");

    // Both maps now lie in the field's prescription folder, known there to the thread.
    const QString internal = Field(QStringLiteral("PrescriptionMaps"));
    // Each map gets a folder of its own name. The thread knows a map by its path without an
    // extension.
    EXPECT_TRUE(QFile::exists(internal + QStringLiteral("/Wheat/Wheat.shx")));
    EXPECT_NE(m_Thread->FindLoadedFile(internal + QStringLiteral("/Barley/Barley")), nullptr);

    // Row 0 takes Wheat's RATE, row 1 Barley's ZONE.
    const std::vector<TVRCSource> &sources = m_Wizard->GetSources();
    // Two maps give three entries, so an entry's position is not the map's position and is looked
    // up by name below.
    ASSERT_EQ(sources.size(), 3u);
    const auto sourceIndex = [&](const QString &name) {
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].name == name)
                return int(i);
        }
        return -1;
    };
    ASSERT_TRUE(table->ChooseValue(0, 0, sourceIndex(QStringLiteral("Wheat.shp"))));
    // The attributes depend on the source chosen in column 0, so the source comes first, then the
    // click on the cell, then the look at its options.
    m_Wizard->OnItemClicked(0, 1);
    EXPECT_EQ(table->GetTableProperties(0, 1).Options.values(), QStringList({"ZONE", "RATE"}));
    ASSERT_TRUE(table->ChooseValue(0, 1, 1));
    ASSERT_TRUE(table->ChooseValue(1, 0, sourceIndex(QStringLiteral("Barley.shp"))));
    m_Wizard->OnItemClicked(1, 1);
    ASSERT_TRUE(table->ChooseValue(1, 1, 0));
    // Column 3 ends up in parameter 14064 plus the channel, so this 2.5 is expected in 14066 after
    // Ok.
    ASSERT_TRUE(table->ChooseValue(1, 3, 2.5));
    Next();
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Configuration Complete");
    EXPECT_TRUE(m_Wizard->IsMappingComplete());

    // The spy is attached before Ok is clicked, so an early announcement cannot be missed.
    QSignalSpy assigned(m_Controller.get(), &TVerdaController::VRCFilesAssignedToJob);
    // The thread hands its ready report to one receiver after the other. On a busy machine
    // the controller may already have handled its share before the wizard's share is
    // handed over: hold the thread there until the controller has handled it.
    QSemaphore controllerDone;
    // Context of both connections below. It belongs to the test's thread, which makes the first
    // one queued, and it is declared after the semaphore, so it is destroyed earlier and the
    // connections end while the semaphore still exists.
    QObject gui;
    QObject::connect(m_Thread, &TVRCThread::VRCThreadConnected, &gui, [&] { controllerDone.release(); });
    // Runs in the map thread itself and blocks it. The release is queued behind the controller's
    // own delivery, so the thread goes on once the controller is through, or after 30 seconds at
    // the latest.
    QObject::connect(
        m_Thread, &TVRCThread::VRCThreadConnected, &gui, [&] { controllerDone.tryAcquire(1, 30000); },
        Qt::DirectConnection);
    m_Wizard->GetOkButton()->click();
    EXPECT_FALSE(m_Wizard->isVisible());
    const QString job = Field(QStringLiteral("Jobs/Wheat"));
    // The maps are already in the job's folder when the click returns; no events are served in
    // between.
    EXPECT_TRUE(QFile::exists(job + QStringLiteral("/Barley.dbf")));
    EXPECT_NE(m_Thread->FindLoadedFile(job + QStringLiteral("/Wheat")), nullptr);
    {
        // The lock ends with this block. Handlers that run during the waiting below may need the
        // job information themselves.
        QReadLocker locker(&m_JobInfo.GetLock());
        EXPECT_TRUE(m_JobInfo.IsVRCJob());
        // Slots are numbered without gaps, whereas the channel index keeps the implement's
        // numbering: slot 1 holds channel 2.
        ASSERT_EQ(m_JobInfo.GetVRCChannelCount(), 2);
        EXPECT_EQ(m_JobInfo.GetVRCChannelIndex(0), 0);
        EXPECT_EQ(m_JobInfo.GetVRCMapSource(0), "Wheat");
        EXPECT_EQ(m_JobInfo.GetVRCMapAttribute(0), "RATE");
        // The position of the chosen attribute, 1 for RATE, is stored beside its name.
        EXPECT_EQ(m_JobInfo.GetVRCChannelValue(0), 1);
        EXPECT_EQ(m_JobInfo.GetVRCMapUnits(0), "L/ha");
        EXPECT_EQ(m_JobInfo.GetVRCChannelIndex(1), 2);
        EXPECT_EQ(m_JobInfo.GetVRCMapSourceKind(1), 1);
        EXPECT_EQ(m_JobInfo.GetVRCMapSource(1), "Barley");
    }
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(14064 + 2)).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(14073 + 0)).toDouble(), 10.0);
    ASSERT_TRUE(WaitFor([&] { return assigned.count() >= 1; }));
    // A surplus announcement would still be in the queue, so the events are served once more
    // before the count is taken as final.
    QCoreApplication::processEvents();
    EXPECT_EQ(assigned.count(), 1);

    // A later ready report, with no confirmation before it, announces nothing: the call
    // queued behind the request runs once the thread has handed its report out.
    std::atomic<bool> reported{false};
    m_Controller->AssignFilesToVRC();
    QMetaObject::invokeMethod(m_Thread, [&] { reported = true; }, Qt::QueuedConnection);
    // The wait has to serve events: the direct connection above is still in place and would hold
    // the thread at another ready report until this thread has released the semaphore.
    ASSERT_TRUE(WaitFor([&] { return reported.load(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(assigned.count(), 1);
}

TEST_F(TVRCWizardTest, ABrokenMapSendsTheOperatorBackWithItsName)
{
    struct SCase
    {
        QStringList maps;
        QStringList broken;
        const char *message;
    };
    // One broken file gives the singular sentence, two the plural with both names. In the first
    // case the intact "Wheat" must not be named.
    const SCase cases[] = {
        {{"Wheat"}, {"Oats"}, "Selected file  \"Oats.shp\"  does not exist or is possibly corrupted. Please make a new selection."},
        {{}, {"Oats", "Rye"},
         "Selected files  \"Oats.shp\"  \"Rye.shp\"  do not exist or are possibly corrupted. Please make a new "
         "selection."},
    };
    StartJob();
    const QString usbField = m_Usb + QStringLiteral("/Clients/Acme/Home/North/PrescriptionMaps");
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.message);
        // Removes the maps of the case before, so the list offers what this case writes and
        // nothing else.
        QDir(usbField).removeRecursively();
        QStringList chosen;
        for (const QString &map : c.maps) {
            WriteMap(usbField, map);
            chosen.append(map + ".shp");
        }
        for (const QString &map : c.broken) {
            WriteMap(usbField, map, false);
            chosen.append(map + ".shp");
        }
        m_Wizard->hide();
        m_Wizard->OnCancelConfirmed();
        ToFileStep();
        ChooseOnUSB(chosen);
        Next();
        // The verdict on a map comes from the map thread, so the dialog can be expected only after
        // the last load has reported.
        ASSERT_TRUE(WaitFor([&] { return m_Wizard->GetFilesRemaining() == 0 && !m_Wizard->IsCopying(); }));
        EXPECT_EQ(m_Wizard->GetErrorDialog().GetTitle(), "Invalid Selection");
        EXPECT_EQ(m_Wizard->GetErrorDialog().GetMessage(), c.message);
        // The operator lands on the file list again and not on the mapping, so a new choice can be
        // made at once.
        EXPECT_EQ(m_Wizard->GetStepTitle(), "Select Prescription Maps");
        m_Wizard->GetErrorDialog().hide();
    }
}

TEST_F(TVRCWizardTest, AShapefileSetIsFoundByItsExactNameWithAnyCaseOfExtension)
{
    struct SCase
    {
        QStringList files;
        const char *map;
        bool found;
    };
    // The name is matched literally and with its case, the extension without it. Brackets in
    // "a(1)" do not break the match, ".*" does not stand for any name, "North" does not take
    // "north", and a set without .shx is no set.
    const SCase cases[] = {
        {{"a(1).shp", "a(1).dbf", "a(1).shx"}, "a(1)", true},
        {{"North.SHP", "North.Dbf", "North.shx"}, "North", true},
        {{"north.shp", "north.dbf", "north.shx"}, "North", false},
        {{"other.shp", "other.dbf", "other.shx"}, ".*", false},
        {{"Field.shp", "Field.dbf"}, "Field", false},
    };
    // In nested folders of the drive with spaces and letters beyond ASCII in their names.
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.map);
        // A new drive for each case, so files left by another case cannot complete a set.
        QTemporaryDir drive;
        const QString folder = drive.filePath(QStringLiteral("Prescriptions/Maps 2026/Kühne Höfe"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &file : c.files)
            ASSERT_TRUE(TestSupport::WriteFile(folder + "/" + file, "map"));
        QString shp;
        QString dbf;
        QString shx;
        EXPECT_EQ(TVRCWizard::FindShapefileSet(drive.path(), folder, c.map, shp, dbf, shx), c.found);
        if (c.found) {
            // The name comes back as it is spelled on the drive, "North.Dbf" for instance, and not
            // with an extension made up by the search.
            EXPECT_EQ(QFileInfo(dbf).fileName(), c.files[1]);
        }
    }

    // A set elsewhere reached through a link: the set's folder, a folder above it, or one
    // of its files a link; none is taken.
    QTemporaryDir drive;
    QTemporaryDir elsewhere;
    for (const char *name : {"North.shp", "North.dbf", "North.shx"})
        ASSERT_TRUE(TestSupport::WriteFile(elsewhere.filePath(QStringLiteral("Set/") + name), "map"));
    ASSERT_TRUE(QDir().mkpath(drive.filePath("Own")));
    // QFile::link() takes the target first and the name of the link second.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("Set"), drive.filePath("Own/Linked")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), drive.filePath("Above")));
    // Real .dbf and .shx files next to a linked .shp: one link among the three is enough to rule
    // the set out.
    for (const char *name : {"North.dbf", "North.shx"})
        ASSERT_TRUE(TestSupport::WriteFile(drive.filePath(QStringLiteral("Own/") + name), "map"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("Set/North.shp"), drive.filePath("Own/North.shp")));
    for (const char *folder : {"Own/Linked", "Above/Set", "Own"}) {
        SCOPED_TRACE(folder);
        QString shp;
        QString dbf;
        QString shx;
        EXPECT_FALSE(
            TVRCWizard::FindShapefileSet(drive.path(), drive.filePath(folder), QStringLiteral("North"), shp, dbf, shx));
    }
}

TEST_F(TVRCWizardTest, TheLoadCountNeverGoesBelowZeroAndIgnoresProgressBeyondAHundred)
{
    m_Wizard->OnVRCLoadStarted(4);
    EXPECT_EQ(m_Popup->GetBody().GetFileText(), "4 Files Remaining");
    EXPECT_TRUE(m_Popup->isVisible());
    // Six results arrive for four announced loads. Plain subtraction would end at -2, but the
    // count stops at 0, which also closes the popup.
    for (int result = 0; result < 6; ++result)
        m_Wizard->OnLoadFileListElementResult(QStringLiteral("Late.shp"), false);
    EXPECT_EQ(m_Wizard->GetFilesRemaining(), 0);
    EXPECT_FALSE(m_Popup->isVisible());
    EXPECT_TRUE(m_Wizard->GetFailedFiles().isEmpty()) << "the thread's own loads are only counted";
    m_Popup->UpdateProgressBar(100);
    // A report of 101 leaves the bar at the 100 set just before.
    m_Popup->UpdateProgressBar(101);
    EXPECT_EQ(m_Popup->GetBody().GetProgress(), 100);
}

TEST_F(TVRCWizardTest, AConfirmedCancelWritesNothing)
{
    StartJob();
    ToFileStep();
    m_Wizard->OnCancel();
    // The first cancel does no more than ask; the wizard stays open behind its question until the
    // answer comes.
    EXPECT_TRUE(m_Wizard->GetCancelDialog().isVisible());
    EXPECT_TRUE(m_Wizard->isVisible());
    emit m_Wizard->GetCancelDialog().Yes();
    EXPECT_FALSE(m_Wizard->isVisible());
    QReadLocker locker(&m_JobInfo.GetLock());
    EXPECT_FALSE(m_JobInfo.IsVRCJob());
    // No slot may have been written: the job information changes on Ok, not while the steps are
    // passed.
    EXPECT_EQ(m_JobInfo.GetVRCChannelCount(), 0);
}

TEST_F(TVRCWizardTest, ACropSensorAloneSkipsTheFilesAndBackReturnsToTheFormats)
{
    m_Features->SetEnabled(EFeature(NitrovaFeature), true);
    // The features are handed over again after the change and before the wizard is shown, which
    // then lists a third format.
    SetAppFeatures(m_Features.get());
    StartJob();
    m_Wizard->ShowWindow(false);
    Next();
    TListControl *formats = m_Wizard->GetFormatList();
    // In this multiple selection a release flips a row: the first takes shapefiles out, the second
    // adds the sensor. The helper works twice because going back leaves the same starting
    // selection as before.
    const auto sensorOnly = [&] {
        ASSERT_EQ(formats->GetItemCount(), 3);
        ASSERT_EQ(formats->GetSelectionMode(), TListControl::MultipleSelection);
        formats->ReleaseOnRow(0);
        formats->ReleaseOnRow(2);
        ASSERT_EQ(formats->GetSelectedItems(), QStringList({"Nitrova"}));
        Next();
    };
    sensorOnly();
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Map Rates to Channels");
    m_Wizard->GoBack();
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Select VRC rate source types");
    sensorOnly();
    // The sensor has index 1 in the list of sources, which is the value chosen in the mapping
    // below.
    ASSERT_EQ(m_Wizard->GetSources().size(), 2u);

    TTableWidget *table = m_Wizard->GetMappingTable();
    ASSERT_TRUE(table->ChooseValue(0, 0, 1));
    // A sensor has no attributes to choose from and no units to set, so one cell shows "N/A" and
    // the other is locked.
    EXPECT_EQ(table->GetTableStringValue(0, 1), "N/A");
    EXPECT_FALSE(table->IsCellEditable(0, 2));
    // The second row is still unmapped. That does not stop the wizard; the last page names the
    // channel instead.
    Next();
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Configuration Complete");
    // Channel 2 is called "Tank 3", as the fixture numbers its tank names from 1.
    EXPECT_TRUE(m_Wizard->GetInstructionText().startsWith("Tank 3 channel has not been mapped to a valid attribute."))
        << m_Wizard->GetInstructionText().toStdString();
    m_Wizard->GetOkButton()->click();
    QReadLocker locker(&m_JobInfo.GetLock());
    // A channel without a source takes no slot, so two rows lead to one slot here.
    ASSERT_EQ(m_JobInfo.GetVRCChannelCount(), 1);
    EXPECT_EQ(m_JobInfo.GetVRCMapSourceKind(0), 3);
    EXPECT_EQ(m_JobInfo.GetVRCChannelIndex(0), 0);
    EXPECT_TRUE(QDir(Field(QStringLiteral("Jobs/Wheat"))).isEmpty()) << "a sensor needs no files";
}

TEST_F(TVRCWizardTest, TheExistingConfigurationShowsTheJobsSlotsAndOkWritesOnlyTheRates)
{
    StartJob();
    {
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetVRCJob(true);
        m_JobInfo.SetVRCChannelCount(2);
        // Slot 0 belongs to channel 2, so a mix-up of slot and channel numbers would show the rate
        // 10 instead of 30 below.
        m_JobInfo.SetVRCChannelIndex(0, 2);
        m_JobInfo.SetVRCMapSourceKind(0, 1);
        m_JobInfo.SetVRCMapSource(0, QStringLiteral("Wheat"));
        m_JobInfo.SetVRCMapAttribute(0, QStringLiteral("RATE"));
        m_JobInfo.SetVRCMapUnits(0, QStringLiteral("L/ha"));
        // A channel the implement no longer has fills no row.
        m_JobInfo.SetVRCChannelIndex(1, 7);
        m_JobInfo.SetVRCMapSourceKind(1, 3);
    }
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Existing Configuration");
    EXPECT_EQ(m_Wizard->GetStepCount(), 2);
    Next();
    EXPECT_EQ(m_Wizard->GetStepCaption(), "Step 2 of 2");
    TTableWidget *table = m_Wizard->GetMappingTable();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->GetTableStringValue(0, 0), "Wheat");
    EXPECT_EQ(table->GetTableStringValue(0, 1), "RATE");
    // The rate is not among the values set in the job's slot; it comes from the channel's
    // parameter in the configuration.
    EXPECT_DOUBLE_EQ(table->GetTableValue(0, 4), 30.0);
    // The mapping is the last of the two pages, so Ok takes the place of Next.
    EXPECT_FALSE(m_Wizard->GetControlButton(TWizardWindow::NextButton)->isVisible());
    ASSERT_TRUE(table->ChooseValue(0, 4, 55.0));
    m_Wizard->GetOkButton()->click();
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(14073 + 2)).toDouble(), 55.0);
    QReadLocker locker(&m_JobInfo.GetLock());
    // The slot for channel 7, which had no row, must survive Ok as well.
    EXPECT_EQ(m_JobInfo.GetVRCChannelCount(), 2) << "the job's slots stay as they were";
}

TEST_F(TVRCWizardTest, AFoldersTaskDataFileIsFoundWhateverTheCaseOfItsName)
{
    struct SCase
    {
        const char *file;
        const char *expected;
    };
    // The file is returned under its own spelling. If a folder has none, the result is the
    // standard name in that folder, even though no such file exists.
    const SCase cases[] = {
        {"TASKDATA.XML", "TASKDATA.XML"},
        {"taskdata.XML", "taskdata.XML"},
        {"notes.txt", "TASKDATA.XML"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir folder;
        QFile file(folder.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // The folder as it lies on a drive of its own.
        const QString drive = QFileInfo(folder.path()).path();
        const QString found = TVRCWizard::TaskDataFileOf(drive, QFileInfo(folder.path()));
        EXPECT_EQ(found, QDir(folder.path()).absoluteFilePath(QString::fromLatin1(c.expected)));
        // A file chosen itself is its own task-data file.
        EXPECT_EQ(TVRCWizard::TaskDataFileOf(drive, QFileInfo(file.fileName())),
                  QFileInfo(file.fileName()).absoluteFilePath());
    }
}

TEST_F(TVRCWizardTest, AnISOXMLTaskIsMappedByItsProductsAndMergedIntoTheSelectedTask)
{
    StartJob();
    const QString set = m_Usb + QStringLiteral("/Clients/Acme/Home/North/PrescriptionTaskData/Set1");
    QDir().mkpath(set);
    QFile xml(set + QStringLiteral("/TASKDATA.XML"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // Two products with one rate each in a single zone: the rate with the number 0001 belongs to
    // the water, 0006 to the urea. The second task is empty and serves to fill the list.
    xml.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" ManagementSoftwareManufacturer=\"Farm\" "
              "DataTransferOrigin=\"1\">\n"
              "<PDT A=\"PDT1\" B=\"Water\"/>\n<PDT A=\"PDT2\" B=\"Urea\"/>\n"
              "<TSK A=\"TSK1\" B=\"North block\" G=\"1\">\n"
              "<TZN A=\"1\" B=\"zone\"><PDV A=\"0001\" B=\"100\" C=\"PDT1\"/><PDV A=\"0006\" B=\"50\" C=\"PDT2\"/></TZN>\n"
              "</TSK>\n<TSK A=\"TSK2\" B=\"South\" G=\"1\"/>\n</ISO11783_TaskData>\n");
    xml.close();
    // The console's own task data with a selected task, into which the wizard is to merge the set
    // from the drive.
    TC::Task_data::Elements::Client::Task_data running(QStringLiteral("Console"));
    TC::Task_data::Elements::Client::Task selected = running.create_tasks(true);
    m_Controller->GetISOManager()->SelectTask(selected);

    // The helper contains fatal assertions. Without this wrapper the test would go on at the wrong
    // step.
    ASSERT_NO_FATAL_FAILURE(ToTaskStep(QStringLiteral("Set1")));
    TListControl *tasks = m_Wizard->GetTaskList();
    ASSERT_EQ(tasks->GetItemCount(), 2);
    EXPECT_EQ(tasks->GetItemText(0), "TSK1 :North block");
    tasks->ReleaseOnRow(0);
    Next();
    ASSERT_EQ(m_Wizard->GetStepTitle(), "Map Rates to Channels");

    TTableWidget *table = m_Wizard->GetMappingTable();
    ASSERT_TRUE(table->ChooseValue(0, 0, 1));
    m_Wizard->OnItemClicked(0, 1);
    const TEditItem products = table->GetTableProperties(0, 1);
    // Option 0 is followed by the two products, hence a maximum of 2. The number at the end of
    // each text is the rate's number from the file without leading zeros.
    ASSERT_EQ(products.Maximum, 2.0);
    EXPECT_EQ(products.Options.value(1), "PDT1: Water - 1");
    EXPECT_EQ(products.Options.value(2), "PDT2: Urea - 6");
    // The choice is refused by the table, so the cell is still open for the product that fits.
    EXPECT_FALSE(table->ChooseValue(0, 1, 2)) << "a mass rate does not fit the liquid channel";
    ASSERT_TRUE(table->ChooseValue(0, 1, 1));
    Next();
    ASSERT_EQ(m_Wizard->GetStepTitle(), "Configuration Complete");
    m_Wizard->GetOkButton()->click();

    // Both products are merged although one is mapped, because the zone taken over refers to both.
    EXPECT_EQ(running.num_products(), 2);
    EXPECT_EQ(selected.num_treatment_zones(), 1);
    QReadLocker locker(&m_JobInfo.GetLock());
    ASSERT_EQ(m_JobInfo.GetVRCChannelCount(), 1);
    // The source kind tells the slots apart: 1 for a shapefile in the tests above, 2 for task data
    // here, 3 for the crop sensor.
    EXPECT_EQ(m_JobInfo.GetVRCMapSourceKind(0), 2);
    EXPECT_EQ(m_JobInfo.IsVRCChannelMapped(0), 0);
    EXPECT_EQ(m_JobInfo.GetVRCMapOption(), 0);
}

// The task list is read from the drive's own folder down, as the copies are: a task-data
// file that is a link to one elsewhere or larger than a set's documents may hold lists no
// task, and the console's file the link points to is never read; a plain set beside them
// lists its tasks.
TEST_F(TVRCWizardTest, TheTaskListIsReadThroughNoLinkAndWithinTheBound)
{
    StartJob();
    const QString sets = m_Usb + QStringLiteral("/Clients/Acme/Home/North/PrescriptionTaskData/");
    const QByteArray taskData
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" DataTransferOrigin=\"1\">\n"
          "<TSK A=\"TSK1\" B=\"North block\" G=\"1\"/>\n<TSK A=\"TSK2\" B=\"South\" G=\"1\"/>\n"
          "</ISO11783_TaskData>\n";
    const QString elsewhere = m_Drive.filePath(QStringLiteral("elsewhere/TASKDATA.XML"));
    // The link's target holds the same valid tasks as the plain set, so a read through the link
    // would list two tasks and be noticed.
    ASSERT_TRUE(TestSupport::WriteFile(elsewhere, taskData));
    ASSERT_TRUE(TestSupport::WriteFile(sets + QStringLiteral("Plain/TASKDATA.XML"), taskData));
    ASSERT_TRUE(QDir().mkpath(sets + QStringLiteral("Linked")));
    ASSERT_TRUE(QFile::link(elsewhere, sets + QStringLiteral("Linked/TASKDATA.XML")));
    {
        QFile large(sets + QStringLiteral("Large/TASKDATA.XML"));
        ASSERT_TRUE(QDir().mkpath(sets + QStringLiteral("Large")));
        // One byte more than the bound, the smallest size that must be turned away. Resizing
        // avoids writing the contents, and the block closes the file before the wizard looks at
        // it.
        ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(TTaskDataHelper::DriveDocumentBound + 1));
    }
    const struct
    {
        const char *set;
        int tasks;
    } cases[] = {{"Linked", 0}, {"Large", 0}, {"Plain", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        m_Wizard->hide();
        m_Wizard->OnCancelConfirmed();
        ASSERT_NO_FATAL_FAILURE(ToTaskStep(QString::fromLatin1(c.set)));
        TListControl *tasks = m_Wizard->GetTaskList();
        EXPECT_EQ(tasks->GetItemCount(), c.tasks);
        // Asks whether the list would show within the wizard, independently of the window's own
        // visibility. With no task to choose the list is hidden.
        EXPECT_EQ(tasks->isVisibleTo(m_Wizard), c.tasks > 0);
        if (c.tasks > 0)
            EXPECT_EQ(tasks->GetItemText(1), "TSK2 :South");
    }
}

// A set takes seconds to parse when large: it is read in the pool while the window waits
// with Next off and the console goes on; a read the operator cancels brings nothing back.
TEST_F(TVRCWizardTest, TheTaskListIsReadOutsideTheGuiThreadAndACancelledReadIsDropped)
{
    StartJob();
    const QString sets = m_Usb + QStringLiteral("/Clients/Acme/Home/North/PrescriptionTaskData/");
    QByteArray taskData = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" DataTransferOrigin=\"1\">\n";
    // Thousands of tasks make the read long enough to be still under way when the click on Next
    // returns.
    for (int task = 1; task <= 5000; ++task)
        taskData += QStringLiteral("<TSK A=\"TSK%1\" B=\"Block %1\" G=\"1\"/>\n").arg(task).toUtf8();
    taskData += "</ISO11783_TaskData>\n";
    ASSERT_TRUE(TestSupport::WriteFile(sets + QStringLiteral("Large/TASKDATA.XML"), taskData));

    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "waited for");
        m_Wizard->hide();
        m_Wizard->OnCancelConfirmed();
        m_Wizard->ShowWindow(false);
        Next();
        m_Wizard->GetFormatList()->ReleaseOnRow(1);
        Next();
        ChooseOnUSB({QStringLiteral("Large")});
        // Clicked directly, since ToTaskStep() waits for the read to end and would miss the state
        // checked here.
        m_Wizard->GetControlButton(TWizardWindow::NextButton)->click();
        ASSERT_EQ(m_Wizard->GetStepTitle(), "Select Task");
        // The click has returned before anything was parsed into the list.
        EXPECT_TRUE(m_Wizard->IsReadingTaskData());
        EXPECT_EQ(m_Wizard->GetTaskList()->GetItemCount(), 0);
        EXPECT_FALSE(NextEnabled()) << "the window waits for the list";
        if (cancel) {
            // Cancelled before the GUI thread serves anything: a read that ended while it
            // served its timer (two loaded cores) was no longer one to drop.
            m_Wizard->hide();
            m_Wizard->OnCancelConfirmed();
            // First the pool finishes its work, then the event queue is emptied. Any result of the
            // cancelled read has had its chance to arrive by then, so an empty list shows that it
            // was dropped.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            EXPECT_FALSE(m_Wizard->IsReadingTaskData());
            EXPECT_EQ(m_Wizard->GetTaskList()->GetItemCount(), 0) << "the dropped read filled the list";
        } else {
            // The console's thread has to stay responsive during the read; the result is waited
            // for afterwards.
            EXPECT_TRUE(THeldFileCopy::GuiServesItsTimer());
            ASSERT_TRUE(WaitFor([&] { return !m_Wizard->IsReadingTaskData(); }));
            EXPECT_EQ(m_Wizard->GetTaskList()->GetItemCount(), 5000);
            // Rows count from 0 and tasks from 1, so row 4999 shows the last task.
            EXPECT_EQ(m_Wizard->GetTaskList()->GetItemText(4999), "TSK5000 :Block 5000");
            EXPECT_TRUE(NextEnabled());
        }
    }
}

// The prescriptions chosen on the drive are copied from the drive's own folder down,
// never through a link, and no larger than the room recording leaves on the console's
// drive: a task-data set's link to the console's key or to a folder elsewhere is left out
// and the rest of the set copied; a set or a shapefile map with no room left is refused
// by name and size, and the operator goes back to choose again.
TEST_F(TVRCWizardTest, PrescriptionsAreCopiedThroughNoLinkAndWithinTheRoom)
{
    StartJob();
    const QString usbField = m_Usb + QStringLiteral("/Clients/Acme/Home/North/");
    const QString set = usbField + QStringLiteral("PrescriptionTaskData/Set1/");
    // Where the set arrives on the console's drive: a folder named after the set, below the
    // field's folder for task data.
    const QString copy = Field(TSystemSettings::VRCXMLFilesFolder + QStringLiteral("/Set1/"));
    const QString key = m_Drive.filePath(QStringLiteral(".UserLevels-key"));
    const QString elsewhere = m_Drive.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(TestSupport::WriteFile(key, "the console's key"));
    ASSERT_TRUE(TestSupport::WriteFile(elsewhere + QStringLiteral("/secret.bin"), "secret"));
    const QByteArray taskData
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" DataTransferOrigin=\"1\">\n"
          "<PDT A=\"PDT1\" B=\"Water\"/>\n<TSK A=\"TSK1\" B=\"North block\" G=\"1\">\n"
          "<TZN A=\"1\" B=\"zone\"><PDV A=\"0001\" B=\"100\" C=\"PDT1\"/></TZN>\n</TSK>\n</ISO11783_TaskData>\n";
    // A reserve above all the drive has free, as the console sees its drive.
    const qint64 noRoom
        = RecordingStorage::RoomForCopies(m_Drive.path()) + RecordingStorage::ReserveBytes() + (qint64(1) << 30);
    const struct
    {
        const char *name;
        std::function<void()> layOut;
        qint64 reserve;
        // Sorted by name, as the listing below is. The copies carry a lower-case extension:
        // "GRD00001.BIN" arrives as "GRD00001.bin".
        QStringList copied;    // of the set; none when refused
        const char *refused;   // the file named in the refusal
    } cases[] = {
        {"a plain set", [] {}, RecordingStorage::DefaultReserveBytes, {"GRD00001.bin", "TASKDATA.xml"}, nullptr},
        {"a link to the key in the set", [&] { ASSERT_TRUE(QFile::link(key, set + QStringLiteral("KEY.BIN"))); },
         RecordingStorage::DefaultReserveBytes, {"GRD00001.bin", "TASKDATA.xml"}, nullptr},
        {"a link to a folder elsewhere in the set",
         [&] { ASSERT_TRUE(QFile::link(elsewhere, set + QStringLiteral("Extra"))); },
         RecordingStorage::DefaultReserveBytes, {"GRD00001.bin", "TASKDATA.xml"}, nullptr},
        {"no room left", [] {}, noRoom, {}, "GRD00001.BIN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Links first, on their own: never a removal through one.
        QFile::remove(set + QStringLiteral("KEY.BIN"));
        QFile::remove(set + QStringLiteral("Extra"));
        QDir(set).removeRecursively();
        QDir(copy).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(set + QStringLiteral("TASKDATA.XML"), taskData));
        ASSERT_TRUE(TestSupport::WriteFile(set + QStringLiteral("GRD00001.BIN"), QByteArray(64, '\x01')));
        // Runs after the set's regular files are written, so a link is always an addition to an
        // otherwise complete set.
        c.layOut();
        m_Wizard->hide();
        m_Wizard->OnCancelConfirmed();
        ASSERT_NO_FATAL_FAILURE(ToTaskStep(QStringLiteral("Set1")));
        m_Wizard->GetTaskList()->ReleaseOnRow(0);
        // The reserve applies to the whole process, so it is raised for the copying step alone and
        // put back before any assertion below could leave the test.
        RecordingStorage::SetReserveBytes(c.reserve);
        Next();
        RecordingStorage::SetReserveBytes(RecordingStorage::DefaultReserveBytes);

        // The filter includes system entries, among which Qt lists broken links, so a link copied
        // as such would show up too.
        EXPECT_EQ(QDir(copy).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
                  c.copied);
        if (!c.refused) {
            EXPECT_EQ(m_Wizard->GetStepTitle(), "Map Rates to Channels");
            EXPECT_EQ(TestSupport::ReadFile(copy + QStringLiteral("TASKDATA.xml")), taskData);
        } else {
            EXPECT_EQ(m_Wizard->GetErrorDialog().GetTitle(), "Invalid Selection");
            // The refusal names the file as it is spelled on the USB drive, with the upper-case
            // extension, followed by its size in brackets.
            EXPECT_TRUE(m_Wizard->GetErrorDialog().GetMessage().startsWith(QStringLiteral("'%1' (").arg(c.refused)))
                << m_Wizard->GetErrorDialog().GetMessage().toStdString();
            EXPECT_NE(m_Wizard->GetStepTitle(), "Map Rates to Channels");
            m_Wizard->GetErrorDialog().hide();
        }
        // Whatever the case did, the target of the link must still have its contents.
        EXPECT_EQ(TestSupport::ReadFile(key), QByteArray("the console's key"));
    }

    // A shapefile map with no room left.
    WriteMap(usbField + QStringLiteral("PrescriptionMaps"), QStringLiteral("Wheat"));
    m_Wizard->hide();
    m_Wizard->OnCancelConfirmed();
    ToFileStep();
    ChooseOnUSB({QStringLiteral("Wheat.shp")});
    RecordingStorage::SetReserveBytes(noRoom);
    Next();
    // The outcome is kept in a variable so that the reserve can be restored before the assertion
    // on it.
    const bool loaded
        = WaitFor([&] { return m_Wizard->GetFilesRemaining() == 0 && !m_Wizard->IsCopying(); });
    RecordingStorage::SetReserveBytes(RecordingStorage::DefaultReserveBytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(m_Wizard->GetErrorDialog().GetTitle(), "Invalid Selection");
    // Refused as the map thread reads the table, the first of the set it takes.
    EXPECT_TRUE(m_Wizard->GetErrorDialog().GetMessage().startsWith(QStringLiteral("'Wheat.dbf' (")))
        << m_Wizard->GetErrorDialog().GetMessage().toStdString();
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Select Prescription Maps");
    // A map that is refused at its table must not leave its shapes behind in the field's folder.
    EXPECT_FALSE(QFileInfo::exists(Field(QStringLiteral("PrescriptionMaps/Wheat/Wheat.shp"))));
}

// The set is copied in the copy task's thread: held in the middle of a file there, it
// leaves the GUI thread serving its timer under the copy's progress, and the mapping is
// offered only once the copy is released and done.
TEST_F(TVRCWizardTest, ASetIsCopiedOutsideTheGuiThreadUnderItsProgress)
{
    StartJob();
    const QString set = m_Usb + QStringLiteral("/Clients/Acme/Home/North/PrescriptionTaskData/Set1/");
    ASSERT_TRUE(TestSupport::WriteFile(
        set + QStringLiteral("TASKDATA.XML"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" DataTransferOrigin=\"1\">\n"
        "<TSK A=\"TSK1\" B=\"North block\" G=\"1\"/>\n</ISO11783_TaskData>\n"));
    // One mebibyte, so that the file is large enough to be stopped while it is being copied.
    const QByteArray grid(1 << 20, '\x01');
    ASSERT_TRUE(TestSupport::WriteFile(set + QStringLiteral("GRD00001.BIN"), grid));
    ASSERT_NO_FATAL_FAILURE(ToTaskStep(QStringLiteral("Set1")));
    m_Wizard->GetTaskList()->ReleaseOnRow(0);

    ASSERT_NE(m_Wizard->GetCopyTask(), nullptr);
    // Attached before the copy starts, or the point at which it is to be held could already have
    // passed.
    THeldFileCopy copy(m_Wizard->GetCopyTask());
    // Clicked directly: Next() waits until the copying is over, which cannot happen while the copy
    // is held.
    m_Wizard->GetControlButton(TWizardWindow::NextButton)->click();
    const bool held = copy.WaitUntilHeld();
    EXPECT_TRUE(held) << "the copy never reported from a thread of its own";
    if (held) {
        EXPECT_TRUE(THeldFileCopy::GuiServesItsTimer()) << "the GUI thread waited on the copy";
        EXPECT_TRUE(m_Wizard->IsCopying());
        TFileCopyTaskPopup *popup = m_Wizard->findChild<TFileCopyTaskPopup *>();
        ASSERT_NE(popup, nullptr);
        // The progress has to be on show while the copy stands still, and Next has to be off at
        // the same moment.
        EXPECT_FALSE(popup->isHidden());
        EXPECT_TRUE(popup->GetProgressText().contains("% complete")) << popup->GetProgressText().toStdString();
        EXPECT_FALSE(NextEnabled()) << "the mapping is offered before the copy is done";
    }
    // Called whether or not the copy was held, so that the wait below is not left to run into its
    // timeout.
    copy.Release();
    EXPECT_TRUE(WaitFor([&] { return !m_Wizard->IsCopying(); }));
    EXPECT_EQ(m_Wizard->GetStepTitle(), "Map Rates to Channels");
    EXPECT_TRUE(NextEnabled());
    // The whole file is compared: being held halfway must not cost any of its contents.
    EXPECT_EQ(TestSupport::ReadFile(Field(TSystemSettings::VRCXMLFilesFolder + QStringLiteral("/Set1/GRD00001.bin"))),
              grid);
    EXPECT_EQ(copy.GuiReports(), 1) << "only the job's start reports from the GUI thread";
}

TEST_F(TVRCWizardTest, TheFileListReturnsToTheInternalDriveWhenTheUSBDriveGoes)
{
    StartJob();
    // The drive's folder has to exist before the list can be switched to it.
    QDir().mkpath(m_Usb);
    ToFileStep();
    TFileListControl *list = m_Wizard->GetFileList();
    // Remembered before the switch, as the place the list has to return to.
    const QString internal = list->GetDrive();
    ChooseOnUSB({});
    // Compared as absolute paths, so that a trailing slash on one side does not matter.
    EXPECT_EQ(QDir(list->GetDrive()).absolutePath(), QDir(m_Usb).absolutePath());
    // Reports the drive as gone. The list must not stay on a path that no longer exists, and the
    // button that leads there is switched off.
    m_Wizard->OnUSBInsert(false);
    EXPECT_EQ(list->GetDrive(), internal);
    EXPECT_FALSE(m_Wizard->GetControlButton(TVRCWizard::USBButton)->isEnabled());
    m_Wizard->OnUSBInsert(true);
    EXPECT_TRUE(m_Wizard->GetControlButton(TVRCWizard::USBButton)->isEnabled());
    EXPECT_EQ(list->GetDrive(), internal) << "a drive that comes back leaves the view as it is";
}
