#include "../../controllers/field/BoundaryConsole.h"
#include "BoundaryTestSupport.h"

#include "ScreenGlobals.h"
#include "TFileChooser.h"
#include "TFolderSelector.h"
#include "TIdleSteeringLink.h"
#include "TGuidelineController.h"
#include "TJobController.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSelectFile.h"
#include "TUnits.h"
#include "ParamNumbers.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

namespace select_file_test {

namespace {

QStringList Items(const TListControl &list)
{
    QStringList items;
    for (int row = 0; row < list.GetItemCount(); ++row)
        items << list.GetItemText(row);
    return items;
}


struct TEngagedSteering : TIdleSteeringLink
{
    bool IsEngaged() const override { return true; }
};

// The file chooser over a console of the test's own: an internal drive with one client,
// farm and field, a USB drive below the system root, the GPS reference set, and the
// real job, guideline and boundary controllers.
class TSelectFileTest : public BoundaryConsole
{
protected:
    void SetUp() override
    {
        BoundaryConsole::SetUp();
        ASSERT_TRUE(QDir().mkpath(Internal("Clients/Acme/Home/North/Jobs")));
        ASSERT_TRUE(QDir().mkpath(Usb(".")));
        TSystemSettingsProxy().SetActiveFieldPath(Internal("Clients/Acme/Home/North/North.ini"));
        SetMode(0);
        m_Window = new TSelectFile(nullptr);
        m_Window->MakeSystemConnections();
    }

    void TearDown() override
    {
        delete m_Window;
        TSystemSettingsProxy settings;
        settings.SetActiveJobFolder(QString());
        settings.SetActiveFieldPath(QString());
        BoundaryConsole::TearDown();
    }

    QString Internal(const QString &path) const { return m_Drive.filePath(path); }
    QString Usb(const QString &path) const { return m_Temp.filePath(QStringLiteral("root/media/usb/") + path); }
    void SetMode(int mode) { m_Config.SetParam(GuidanceModeParam, mode, false); }

    TFileChooser &Chooser() const { return *m_Window->GetFileChooser(); }
    TFileListControl &Importer() const { return *Chooser().GetFileImporter(); }
    void Open(int kind)
    {
        m_Window->SetFileType(kind);
        m_Window->ShowWindow(false);
    }
    // The operator goes down to the entry and presses OK.
    void Choose(const QString &entry)
    {
        Chooser().SelectEntry("Acme", "Home", "North", entry);
        ASSERT_EQ(Chooser().GetSelectedItem(), entry);
        m_Window->OnOk();
    }
    static QString Shown(const TMessageDialog *dialog)
    {
        return dialog->isVisible() ? dialog->GetTitle() + ": " + dialog->GetMessage() : QString();
    }

    // A job's settings file recorded with sections of 3 m, checked without coverage.
    void WriteJob(const QString &name, int version, int sections, const QString &implement = QString())
    {
        QSettings file(Internal(QStringLiteral("Clients/Acme/Home/North/Jobs/%1/%1.ini").arg(name)),
                       QSettings::IniFormat);
        file.setValue("Parameters/14082", true);
        file.setValue("Parameters/13783", version);
        file.setValue("Parameters/13799", sections);
        if (!implement.isEmpty())
            file.setValue("Parameters/14330", implement);
        for (int k = 0; k < sections; ++k)
            file.setValue(QStringLiteral("Parameters/%1").arg(13800 + k), 3.0);
    }
    // The active implement: two sections of 3 m.
    void ActivateTwoSections()
    {
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer"));
        m_Config.SetParam(EParamID(48), 2, false);
        for (int k = 0; k < 2; ++k)
            m_Config.SetParamIndexed(EParamID(1633), 0, k, 3.0, false);
    }

    // A square polygon (or polyline) shapefile of side metres centred at x east of the
    // reference, in a folder of its name.
    // A ring turned the other way encloses no area: no boundary comes of it.
    static void WriteSquare(const QString &folder, float x, float side, int type = SHPT_POLYGON, bool inverted = false)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteSquareFile(folder + "/" + QFileInfo(folder).fileName() + ".shp", x, side, type, inverted);
    }
    static void WriteSquareFile(const QString &path, float x, float side, int type = SHPT_POLYGON,
                                bool inverted = false)
    {
        const float h = side / 2;
        BoundaryTestSupport::Ring ring {{x - h, -h}, {x + h, -h}, {x + h, h}, {x - h, h}, {x - h, -h}};
        if (inverted)
            std::reverse(ring.begin(), ring.end());
        ASSERT_TRUE(BoundaryTestSupport::WriteShapefile(path, type, {{ring}}, Reference()));
    }

    TSelectFile *m_Window = nullptr;
    TJobController m_Jobs {nullptr};
    TGuidelineController m_Guidelines {nullptr};
    TBoundaryController m_Boundaries {nullptr};
};

} // namespace

// Each kind (a guideline by the guidance mode read now) sets title, heading, folder,
// levels, guide page and the entry marked as active, and tells its controller while
// the window is shown; a mode change while guidelines are listed re-titles the window.
TEST_F(TSelectFileTest, TheFileTypeSetsUpTheChooserAndTellsItsController)
{
    Build({0});
    TSystemSettingsProxy settings;
    settings.SetActiveJob(QStringLiteral("Spring"));
    settings.SetActiveABLine(QStringLiteral("East"));
    settings.SetActiveProjectLinesShapeFile(QStringLiteral("Tramlines"));
    m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
    struct SCase
    {
        int kind;
        int mode;
        const char *title;
        const char *heading;
        QString folder;
        int levels;
        int guidePage;
        const char *active;
    } const cases[] = {
        {0, 0, "Select Job", "Jobs", TSystemSettings::JobsFolder, 3, 10, "Spring"},
        {1, 0, "Select AB Line", "AB Lines", TSystemSettings::ABLinesFolder, 3, 7, "East"},
        {1, 2, "Select Curve", "Curves", TSystemSettings::CurvesFolder, 3, 7, ""},
        {1, 3, "Select Pivot", "Pivots", TSystemSettings::PivotsFolder, 3, 7, ""},
        {1, 4, "Select Optimal Lines", "Optimal Lines", TSystemSettings::OptimalLinesFolder, 3, 7, ""},
        {1, 5, "Select Project Lines", "Project Lines", TSystemSettings::ProjectLinesFolder, 3, 7, "Tramlines"},
        // Guide-lock keeps no files: the title stays, heading and folder go.
        {1, 6, "Select Project Lines", "", QString(), 3, 7, ""},
        {9, 0, "Select Shapefile for Boundary", "Boundary Shapefiles", TSystemSettings::ShapefilesForBoundaryFolder,
         3, -1, ""},
        {11, 0, "Select Field", "Fields", QString(), 2, 3, "North"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 mode %2").arg(c.kind).arg(c.mode).toStdString());
        SetMode(c.mode);
        Open(c.kind);
        EXPECT_EQ(m_Window->GetTitle(), QLatin1String(c.title));
        EXPECT_EQ(m_Window->GetTitleIcon(), QStringLiteral("Select"));
        EXPECT_EQ(Chooser().GetHeading(), QLatin1String(c.heading));
        EXPECT_EQ(Chooser().GetEntryFolder(), c.folder);
        EXPECT_EQ(Chooser().GetLevelCount(), c.levels);
        EXPECT_EQ(Chooser().GetLevel(), 0);
        EXPECT_EQ(m_Window->GetGuidePage(), c.guidePage);
        EXPECT_EQ(Chooser().GetActiveEntry(), QLatin1String(c.active));
        EXPECT_EQ(m_Guidelines.IsOperationInProgress(), c.kind == 1);
        EXPECT_EQ(m_Controller->IsJobFieldOrTaskDataOperationActive(), c.kind != 1);
        EXPECT_EQ(m_Window->GetControlButton(TSelectFile::FieldRecognitionButton)->isHidden(), c.kind != 11);
        EXPECT_FALSE(m_Window->GetOkButton()->isEnabled());
        m_Window->OnCancel();
        EXPECT_FALSE(m_Guidelines.IsOperationInProgress());
        EXPECT_FALSE(m_Controller->IsJobFieldOrTaskDataOperationActive());
        EXPECT_EQ(m_Window->GetGuidePage(), -1);
    }

    SetMode(0);
    Open(1);
    SetMode(4);
    emit m_Guidelines.GuidelineModeChanged(OPTIMAL_LINES_PATTERN);
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Select Optimal Lines"));
    EXPECT_EQ(Chooser().GetEntryFolder(), TSystemSettings::OptimalLinesFolder);
    Open(0);
    emit m_Guidelines.GuidelineModeChanged(PIVOT_PATTERN);
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Select Job"));

    EXPECT_TRUE(TSelectFile::IsFileTypeAvailable(1));
    SetMode(6);
    EXPECT_FALSE(TSelectFile::IsFileTypeAvailable(1));
    EXPECT_TRUE(TSelectFile::IsFileTypeAvailable(9));
    EXPECT_FALSE(TSelectFile::IsFileTypeAvailable(2));
}

// The job-load check decides: a fitting job loads, a refused one does not and says why on
// the main screen, an older one loads with a warning; the window closes either way, and
// picking the active job again closes it without a check.
TEST_F(TSelectFileTest, AJobLoadsAfterTheJobLoadCheck)
{
    ActivateTwoSections();
    WriteJob("Fits", 5, 2);
    WriteJob("Other", 3, 3);
    WriteJob("Changed", 5, 3, "Sprayer");
    WriteJob("Old", 3, 2);
    struct SCase
    {
        const char *job;
        bool loads;
        const char *title;
        const char *text;
    } const cases[] = {
        {"Fits", true, nullptr, nullptr},
        {"Other", false, "Incorrect Implement",
         "Job (Other) cannot be loaded. Please load the implement used to create the job.\n\nExpected Implement "
         "Details\nSections: 3\n"},
        {"Changed", false, "Incorrect Implement",
         "Job (Changed) cannot be loaded. Implement configuration has changed since the job was created.\n\n"
         "Expected Implement Details\nSections: 3\n"},
        {"Old", true, "WARNING", nullptr},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.job);
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        m_Window->GetJobMessage()->hide();
        QSignalSpy ok(m_Window, &TWindow::Ok);
        Open(TSelectFile::JobKind);
        Choose(QString::fromLatin1(c.job));
        EXPECT_EQ(ok.count(), 1);
        EXPECT_FALSE(m_Window->isVisible());
        EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), c.loads ? QString::fromLatin1(c.job) : QString());
        const TMessageDialog *message = m_Window->GetJobMessage();
        EXPECT_EQ(message->isVisible(), c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(message->GetTitle(), QLatin1String(c.title));
        }
        if (c.text) {
            EXPECT_EQ(message->GetMessage(), QLatin1String(c.text));
        }
    }

    // The active job, picked again: no check, no reload.
    TSystemSettingsProxy().SetActiveJob(QStringLiteral("Other"));
    m_Window->GetJobMessage()->hide();
    Open(TSelectFile::JobKind);
    Choose(QStringLiteral("Other"));
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_FALSE(m_Window->GetJobMessage()->isVisible());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), QStringLiteral("Other"));
}

// A boundary shapefile passes five checks in order before it becomes boundaries of the
// active field; the first failure is shown, and the window closes in every case.
TEST_F(TSelectFileTest, ABoundaryShapefileBecomesBoundariesAfterItsChecks)
{
    const QString folder = Internal("Clients/Acme/Home/North/ShapefilesForBoundary/");
    ASSERT_TRUE(QDir().mkpath(folder + "Empty"));
    WriteSquare(folder + "Lines", 0, 100, SHPT_ARC);
    WriteSquare(folder + "Far", 15100, 100);
    WriteSquare(folder + "Near", 14900, 100);
    WriteSquare(folder + "Inverted", 0, 100, SHPT_POLYGON, true);
    struct SCase
    {
        const char *entry;
        bool reference;
        const char *shown;
    } const cases[] = {
        {"Empty", true, "Invalid Shapefile: Shapefile failed to load."},
        {"Lines", false, "Invalid Shapefile: Shapefile does not represent a polygon."},
        {"Near", false,
         "No GPS: Shapefile to boundary conversion cannot occur until GPS reference data has been received."},
        {"Far", true, "Shapefile Too Far: Shapefile is too far from current location."},
        {"Inverted", true, "Invalid Shapefile: Conversion of Shapefile to Boundary failed."},
        {"Near", true, ""},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.entry);
        TGPSInfoProxy().ClearReferenceData();
        if (c.reference) {
            TGPSReferenceData reference;
            reference.Latitude = ReferenceLatitude;
            reference.Longitude = ReferenceLongitude;
            reference.Height = 40.0;
            TGPSInfoProxy().SetReferenceData(reference);
        }
        m_Window->GetShapefileMessage()->hide();
        Open(TSelectFile::BoundaryShapefileKind);
        Choose(QString::fromLatin1(c.entry));
        EXPECT_FALSE(m_Window->isVisible());
        EXPECT_EQ(Shown(m_Window->GetShapefileMessage()).toStdString(), c.shown);
        EXPECT_EQ(m_Boundaries.GetBoundaryIds().size(), size_t(*c.shown ? 0 : 1));
    }
}

// A field is made active by its client, farm and field names; the active field picked
// again is refused with the window left open, unless the warning was switched off.
TEST_F(TSelectFileTest, AFieldPickMakesItActiveAndTheActiveFieldKeepsTheWindowOpen)
{
    Build({0});
    ASSERT_TRUE(QDir().mkpath(Internal("Clients/Acme/Home/South")));
    Open(TSelectFile::FieldKind);
    EXPECT_FALSE(m_Window->GetSelectedFieldActiveMessage()->isVisible()) << "shown only when asked";
    Chooser().SelectEntry("Acme", "Home", "South", "");
    ASSERT_EQ(Chooser().GetSelectedItem(), QStringLiteral("South"));
    m_Window->OnOk();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(m_Config.GetParam(EParamID(12713)).toString(), QStringLiteral("Acme"));
    EXPECT_EQ(m_Config.GetParam(EParamID(12714)).toString(), QStringLiteral("Home"));
    EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString(), QStringLiteral("South"));

    QSignalSpy ok(m_Window, &TWindow::Ok);
    Open(TSelectFile::FieldKind);
    Chooser().SelectEntry("Acme", "Home", "South", "");
    m_Window->OnOk();
    EXPECT_TRUE(m_Window->isVisible());
    EXPECT_EQ(Shown(m_Window->GetSelectedFieldActiveMessage()),
              QStringLiteral("Field already active: The selected field is already active."));
    EXPECT_EQ(ok.count(), 0);
    // Fitted to its text, over the window.
    const QRect shown = m_Window->GetSelectedFieldActiveMessage()->geometry();
    EXPECT_TRUE(m_Window->rect().contains(shown));
    EXPECT_GT(shown.height(), m_Window->GetSelectedFieldActiveMessage()->sizeHint().height() - 1);

    m_Window->GetSelectedFieldActiveMessage()->hide();
    m_Window->SetWarnIfFieldActive(false);
    m_Window->OnOk();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_FALSE(m_Window->GetSelectedFieldActiveMessage()->isVisible());
    EXPECT_EQ(ok.count(), 1);
    EXPECT_TRUE(m_Window->IsWarnIfFieldActive());
}

// From USB: a boundary shapefile at the drive's root comes in with its index and table
// and becomes boundaries at once; the root button appears only for the kinds with a home
// view; pulling the drive returns to the internal view.
TEST_F(TSelectFileTest, AUSBShapefileIsImportedWithItsCompanionsAndLoaded)
{
    WriteSquareFile(Usb("Pond.shp"), 0, 100);
    for (const char *file : {"Pond.dbf", "Pond.prj"})
        ASSERT_TRUE(TestSupport::WriteFile(Usb(file), "x"));
    ASSERT_TRUE(QDir().mkpath(Usb("Photos")));

    Open(TSelectFile::JobKind);
    m_Window->GetControlButton(TSelectFile::USBButton)->click();
    EXPECT_TRUE(m_Window->IsUSBView());
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Select Job (USB)"));
    EXPECT_TRUE(m_Window->GetControlButton(TSelectFile::RootFileSystemButton)->isHidden());

    Open(TSelectFile::BoundaryShapefileKind);
    EXPECT_FALSE(m_Window->IsUSBView()) << "a new kind starts on the internal drive";
    m_Window->GetControlButton(TSelectFile::USBButton)->click();
    ASSERT_TRUE(Chooser().IsUSBView());
    EXPECT_FALSE(m_Window->GetControlButton(TSelectFile::RootFileSystemButton)->isHidden());
    m_Window->GetControlButton(TSelectFile::RootFileSystemButton)->click();
    ASSERT_TRUE(m_Window->IsUSBHomeView());
    ASSERT_EQ(Items(Importer()), (QStringList {"Photos", "Pond.shp"}));
    // A folder of the drive's root: OK stays as it was and offers the step down.
    Importer().SelectItem(QStringLiteral("Photos"), true);
    EXPECT_FALSE(m_Window->GetOkButton()->isEnabled());
    EXPECT_EQ(m_Window->GetOkIconName(), QStringLiteral("icon-downLevel"));
    Importer().ReleaseOnRow(1);
    ASSERT_EQ(Importer().GetSelectedItem(), QStringLiteral("Pond.shp"));
    EXPECT_TRUE(m_Window->GetOkButton()->isEnabled());
    EXPECT_EQ(m_Window->GetOkIconName(), QStringLiteral("icon-tick-larger"));
    m_Window->OnOk();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Chooser().IsImporting(); }));
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(QDir(Internal("Clients/Acme/Home/North/ShapefilesForBoundary/Pond")).entryList(QDir::Files),
              (QStringList {"Pond.dbf", "Pond.shp", "Pond.shx"}));
    EXPECT_FALSE(m_Window->GetShapefileMessage()->isVisible());
    EXPECT_EQ(m_Boundaries.GetBoundaryIds().size(), 1u);

    // The drive goes away while its view is shown.
    Open(TSelectFile::BoundaryShapefileKind);
    m_Window->GetControlButton(TSelectFile::USBButton)->click();
    m_Window->OnUSBInsert(false);
    EXPECT_FALSE(m_Window->IsUSBView());
    EXPECT_FALSE(Chooser().IsUSBView());
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Select Shapefile for Boundary"));
    EXPECT_TRUE(m_Window->GetControlButton(TSelectFile::RootFileSystemButton)->isHidden());
    EXPECT_FALSE(m_Window->GetControlButton(TSelectFile::USBButton)->isEnabled());
    m_Window->OnUSBInsert(true);
    EXPECT_FALSE(m_Window->IsUSBView());
    EXPECT_TRUE(m_Window->GetControlButton(TSelectFile::USBButton)->isEnabled());
}

// The stick's listing as the operator walks it: a linked folder or file is not offered and
// not gone into, and a folder that became a link after it was listed lists nothing; nested
// folders with spaces and letters beyond ASCII list as they are.
TEST_F(TSelectFileTest, TheUSBListingNeitherFollowsNorOffersALink)
{
    const QString elsewhere = m_Temp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/Große Weide")));
    ASSERT_TRUE(QDir().mkpath(Usb("Karten 2026/Große Weide")));
    WriteSquareFile(elsewhere + QStringLiteral("/Secret.shp"), 0, 100);
    WriteSquareFile(Usb("Karten 2026/Große Weide/Teich.shp"), 0, 100);
    ASSERT_TRUE(QFile::link(elsewhere, Usb("Linked")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/Secret.shp"), Usb("Karten 2026/Linked.shp")));

    Open(TSelectFile::BoundaryShapefileKind);
    m_Window->GetControlButton(TSelectFile::USBButton)->click();
    m_Window->GetControlButton(TSelectFile::RootFileSystemButton)->click();
    ASSERT_TRUE(m_Window->IsUSBHomeView());
    EXPECT_EQ(Items(Importer()), QStringList({"Karten 2026"}));
    EXPECT_FALSE(Importer().EnterFolder(QStringLiteral("Linked")));
    ASSERT_TRUE(Importer().EnterFolder(QStringLiteral("Karten 2026")));
    EXPECT_EQ(Items(Importer()), QStringList({"Große Weide"}));
    ASSERT_TRUE(Importer().EnterFolder(QStringLiteral("Große Weide")));
    EXPECT_EQ(Items(Importer()), QStringList({"Teich.shp"}));

    // The folder shown swapped for a link to elsewhere while the list is open.
    ASSERT_TRUE(QDir(Usb("Karten 2026")).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, Usb("Karten 2026")));
    WriteSquareFile(elsewhere + QStringLiteral("/Große Weide/Teich.shp"), 0, 100);
    Importer().RefreshList();
    EXPECT_TRUE(Items(Importer()).isEmpty()) << "listed through the link";
}

// A project-lines set taken from the USB drive's root loses the other console's offset
// lines before it loads; the same set on the internal drive loads unchanged.
TEST_F(TSelectFileTest, ProjectLinesFromTheUSBRootLoseTheirOffsetLines)
{
    SetMode(PROJECT_LINES_PATTERN);
    const auto writeSet = [](const QString &base) {
        for (const char *extension : {".shp", ".shx", ".dbf"})
            ASSERT_TRUE(TestSupport::WriteFile(base + extension, "x"));
        QSettings ini(base + ".ini", QSettings::IniFormat);
        ini.setValue("Parameters/12628", 1);
        ini.setValue("Parameters/12629", 2);
        ini.setValue("Parameters/12630", "A.shp");
        ini.setValue("Parameters/12631", "B.shp");
    };
    writeSet(Usb("Tram"));
    const QString internal = Internal("Clients/Acme/Home/North/ProjectLines/Kept/Kept");
    writeSet(internal);
    QSignalSpy loaded(&m_Guidelines, &TGuidelineController::GuidelineModeChanged);

    Open(TSelectFile::GuidelineKind);
    Choose(QStringLiteral("Kept"));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(QSettings(internal + ".ini", QSettings::IniFormat).value("Parameters/12628").toInt(), 1);

    Open(TSelectFile::GuidelineKind);
    m_Window->GetControlButton(TSelectFile::USBButton)->click();
    m_Window->GetControlButton(TSelectFile::RootFileSystemButton)->click();
    Importer().SelectItem(QStringLiteral("Tram.shp"), true);
    m_Window->OnOk();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Chooser().IsImporting(); }));
    EXPECT_EQ(loaded.count(), 2);
    const QString copied = Internal("Clients/Acme/Home/North/ProjectLines/Tram/");
    EXPECT_EQ(QDir(copied).entryList(QDir::Files), (QStringList {"Tram.dbf", "Tram.ini", "Tram.shp", "Tram.shx"}));
    const QSettings ini(copied + "Tram.ini", QSettings::IniFormat);
    EXPECT_EQ(ini.value("Parameters/12628").toInt(), 0);
    EXPECT_EQ(ini.value("Parameters/12629").toInt(), 0);
    EXPECT_EQ(ini.value("Parameters/12630").toString(), QString());
    EXPECT_EQ(ini.value("Parameters/12631").toString(), QString());
    EXPECT_EQ(QSettings(Usb("Tram.ini"), QSettings::IniFormat).value("Parameters/12628").toInt(), 1)
        << "the USB drive's own set stays as it was";
}

// Find Field asks the boundary controller, once at a time; without a field boundary
// within the search radius the operator is told so and the selection stays.
TEST_F(TSelectFileTest, FindFieldSearchesTheBoundariesAndSaysWhenNoneIsNear)
{
    Build({0});
    m_Config.SetParam(EParamID(12742), true, false);
    m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
    Open(TSelectFile::FieldKind);
    TPushButton *find = m_Window->GetControlButton(TSelectFile::FieldRecognitionButton);
    ASSERT_FALSE(find->isHidden());
    // While steering is engaged no search starts.
    {
        // The console's own steering link goes back afterwards: lost, it would never be
        // deleted and its timer would tick on in later tests of the same process.
        TEngagedSteering engaged;
        TSteeringAPI *const own = m_Controller->m_steeringAPI;
        m_Controller->m_steeringAPI = &engaged;
        find->click();
        m_Controller->m_steeringAPI = own;
        EXPECT_TRUE(find->isEnabled());
    }
    find->click();
    EXPECT_FALSE(find->isEnabled()) << "no second search while one runs";
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Window->GetNoFieldMessage()->isVisible(); }));
    EXPECT_TRUE(find->isEnabled());
    EXPECT_EQ(Shown(m_Window->GetNoFieldMessage()),
              QStringLiteral("No Field Found: No field has been found within %1. The selection will remain unchanged.")
                  .arg(TUnits::GetDistanceStringAdaptive(true, 15000.0f, true, false)));
    EXPECT_TRUE(m_Window->isVisible());
    EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString(), QStringLiteral("North"));
}

// What the search found: an enclosing field is taken at once, the nearest one after the
// operator's yes; the active field is refused unless the quick start asked.
TEST_F(TSelectFileTest, TheFieldFoundByPositionBecomesTheActiveOne)
{
    Build({0});
    ASSERT_TRUE(QDir().mkpath(Internal("Clients/Acme/Home/South")));
    const struct
    {
        const char *name;
        int kind;
        const char *field;
        float distance;
        bool metric;
        bool warn;
        int answer; // 0 none, 1 OK, 2 Cancel to the closest-field question
        bool open;  // the chooser stays open
        const char *active;
        const char *question; // the distance in the question, by the formatter's fourth flag
    } cases[] = {
        {"enclosing", 2, "South", 0.0f, true, true, 0, false, "South", nullptr},
        {"nearest, taken", 1, "South", 999.0f, true, true, 1, false, "South", "large"},
        {"nearest at 1 km", 1, "South", 1000.0f, true, true, 2, true, "North", "small"},
        {"nearest in feet", 1, "South", 500.0f, false, true, 2, true, "North", "small"},
        {"enclosing the active field", 2, "North", 0.0f, true, true, 0, true, "North", nullptr},
        {"the active field from the quick start", 2, "North", 0.0f, true, false, 0, false, "North", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.SetParam(EParamID(12713), QStringLiteral("Acme"), false);
        m_Config.SetParam(EParamID(12714), QStringLiteral("Home"), false);
        m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
        m_Config.SetParam(EParamID(12742), c.metric, false);
        QSignalSpy ok(m_Window, &TWindow::Ok);
        Open(TSelectFile::FieldKind);
        m_Window->SetWarnIfFieldActive(c.warn);
        NearbyFieldData found;
        found.kind = c.kind;
        found.distance = c.distance;
        found.client = QStringLiteral("Acme");
        found.farm = QStringLiteral("Home");
        found.field = QString::fromLatin1(c.field);
        ASSERT_TRUE(QMetaObject::invokeMethod(m_Window, "OnNearbyFieldDetected", Qt::DirectConnection,
                                              Q_ARG(NearbyFieldData, found)));
        TMessageDialog *question = m_Window->GetClosestFieldQuestion();
        EXPECT_EQ(question->isVisible(), c.question != nullptr);
        if (c.question) {
            const bool large = QByteArray(c.question) == "large";
            EXPECT_EQ(question->GetMessage(),
                      QStringLiteral("Do you want to use the closest field \"South\" (%1 away)?")
                          .arg(TUnits::GetDistanceStringAdaptive(c.metric, c.distance, true, large)));
            EXPECT_EQ(question->GetTitle(), QStringLiteral("No Enclosing Field Found"));
        }
        if (c.answer == 1)
            question->OnOk();
        else if (c.answer == 2)
            question->OnCancel();
        EXPECT_EQ(m_Window->isVisible(), c.open);
        EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString(), QString::fromLatin1(c.active));
        EXPECT_EQ(m_Window->GetFieldFoundByGPS(),
                  QStringList({QStringLiteral("Acme"), QStringLiteral("Home"), QString::fromLatin1(c.field)}));
        const bool refused = c.kind == 2 && QByteArray(c.field) == "North" && c.warn;
        EXPECT_EQ(Shown(m_Window->GetFoundFieldActiveMessage()),
                  refused ? QStringLiteral("Field already active: The field found is already active.") : QString());
        if (!c.open) {
            EXPECT_EQ(ok.count(), 1);
        }
        EXPECT_TRUE(m_Window->IsWarnIfFieldActive() || c.open);
        m_Window->GetFoundFieldActiveMessage()->hide();
        m_Window->OnCancel();
    }
}

// Where the UI library offers the folder selector, it replaces the drive button: its
// choice names the drive and the field the chooser goes to.
TEST_F(TSelectFileTest, TheFolderSelectorTakesTheChooserToItsField)
{
    Build({0});
    USE_FOLDER_SELECTOR = true;
    m_Config.SetParam(EParamID(12713), QStringLiteral("Acme"), false);
    m_Config.SetParam(EParamID(12714), QStringLiteral("Home"), false);
    m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
    Open(TSelectFile::JobKind);
    USE_FOLDER_SELECTOR = false;
    TFolderSelector *selector = m_Window->GetFolderSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(m_Window->GetControlButton(TSelectFile::USBButton)->isHidden());
    TPushButton *folder = m_Window->GetControlButton(TSelectFile::FolderButton);
    ASSERT_NE(folder, nullptr);
    EXPECT_FALSE(folder->isHidden());
    EXPECT_TRUE(selector->isHidden());
    folder->click();
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->GetChoice(TFolderSelector::FieldLevel), QStringLiteral("North")) << "from the active field";

    ASSERT_TRUE(QDir().mkpath(Internal("Clients/Acme/Home/South/Jobs/Maize")));
    emit selector->CFFChanged(false, QStringLiteral("Acme"), QStringLiteral("Home"), QStringLiteral("South"));
    EXPECT_FALSE(m_Window->IsUSBView());
    EXPECT_EQ(Items(Chooser()), QStringList({QStringLiteral("Maize")}));
}

} // namespace select_file_test
