#include "PatternConsole.h"

#include "TFileSystemHelper.h"
#include "TGuidelineController.h"
#include "TInformation.h"
#include "TJobController.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TNewFile.h"
#include "TFixedFeatures.h"
#include "TPropertyWidget.h"
#include "TSetupManager.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace new_file_test {

namespace {

const EParamID GuidanceModeParam = EParamID(12730);

// The name entry beside the central, job and guideline controllers, on a fresh internal
// drive whose active field is C/F/North.
class TNewFileTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        // A new job restores its information into the console's job record.
        m_PreviousJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
        SetMode(0);
        m_Jobs = std::make_unique<TJobController>(nullptr);
        m_Guidelines = std::make_unique<TGuidelineController>(nullptr);
        m_Window = std::make_unique<TNewFile>(nullptr);
    }

    void TearDown() override
    {
        m_Window.reset();
        m_Guidelines.reset();
        m_Jobs.reset();
        JobInfoPtr = m_PreviousJobInfo;
        PatternConsole::TearDown();
    }

    void SetMode(int mode) { m_Config.SetParam(GuidanceModeParam, mode, false); }

    QString FieldFolder(const QString &below) const
    {
        return TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath() + below;
    }

    // Types the name and presses OK.
    void Enter(const QString &name)
    {
        m_Window->GetNameRow()->SetPropertyValue(name);
        m_Window->OnOk();
    }

    TJobInfo m_JobInfo;
    TJobInfo *m_PreviousJobInfo = nullptr;
    std::unique_ptr<TJobController> m_Jobs;
    std::unique_ptr<TGuidelineController> m_Guidelines;
    std::unique_ptr<TNewFile> m_Window;
};

} // namespace

// Each kind, in the guidance modes that change it, titles the window and its name row
// and proposes its name.
TEST_F(TNewFileTest, EachKindPreparesTitleIconsRowAndProposal)
{
    TSystemSettingsProxy().SetActiveProjectLinesShapeFile(QStringLiteral("Lines"));
    ASSERT_TRUE(QDir().mkpath(FieldFolder(TSystemSettings::ProjectLinesFolder + QStringLiteral("/Lines"))));
    ASSERT_TRUE(QDir().mkpath(TSystemSettings::GetInternalDrivePath() + TSystemSettings::ImplementsFolder
                              + QStringLiteral("/Pivoted")));
    const struct
    {
        int kind;
        int mode;
        int subtype;
        const char *title;
        const char *titleIcon;
        const char *row;
        const char *rowIcon;
        const char *proposal; // null: the controller's default of the kind (a grouping keeps the row's name)
        bool fullScreen;
    } cases[] = {
        {0, 0, 0, "New Job", "NewJob", "Job Name", "job", nullptr, false},
        {1, 0, 0, "New Guideline", "NewABLine", "Guideline Name", "ABLine", nullptr, false},
        {1, 2, 0, "New Guideline", "NewCurve", "Guideline Name", "IdenticalCurves", nullptr, false},
        {1, 4, 0, "New Optimal Lines Set", "ControlledTraffic-NewOptimalLines", "Name",
         "ControlledTraffic-OptimalLinesMode", nullptr, false},
        {2, 3, 0, "Save Nudged Guideline", "save", "Guideline Name", "Pivot", nullptr, false},
        {2, 5, 0, "New Project Lines Set", "save", "Name", "ControlledTraffic-ProjectLinesMode", "Lines_01", false},
        {3, 0, 1, "New Vehicle", "New", "Vehicle Name", "ArticulatedVehicleType", "Articulated", true},
        {5, 0, 2, "New Implement", "New", "Implement Name", "PivotImplementType", "Pivoted_01", true},
        {7, 0, 3, "New Implement from Template", "New", "Implement Name", "FrontImplementType", "FrontMount", true},
        {10, 0, 0, "New Grouping", "New", "Grouping Name", "", nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        SetMode(c.mode);
        auto window = std::make_unique<TNewFile>(nullptr);
        window->SetFileType(c.kind, c.subtype);
        EXPECT_EQ(window->GetTitle(), QLatin1String(c.title));
        EXPECT_EQ(window->GetTitleIcon(), QLatin1String(c.titleIcon));
        EXPECT_EQ(window->GetNameRow()->GetPropertyName(), QLatin1String(c.row));
        EXPECT_EQ(window->GetNameRow()->GetPropertyIcon(), QLatin1String(c.rowIcon));
        EXPECT_EQ(window->IsFullScreen(), c.fullScreen);
        QString proposal;
        if (c.proposal)
            proposal = QLatin1String(c.proposal);
        else if (c.kind == 0 || c.kind == 10)
            proposal = m_Jobs->MakeDefaultJobName();
        else
            proposal = m_Guidelines->MakeDefaultGuidelineName();
        EXPECT_EQ(window->GetNameRow()->GetPropertyValue(), proposal);
    }
}

// A given default name is proposed once; the proposal of a new job skips the names of
// the job folders there are.
TEST_F(TNewFileTest, TheDefaultNameIsProposedOnceAndTheProposalIsUnique)
{
    const QString base = TSystemSettingsProxy().GetDefaultJobName();
    for (const QString &taken : {base, base + QStringLiteral("_01")})
        ASSERT_TRUE(QDir().mkpath(FieldFolder(TSystemSettings::JobsFolder + QStringLiteral("/") + taken)));

    m_Window->SetDefaultName(QStringLiteral("Mine"));
    m_Window->SetFileType(TNewFile::JobKind, 0);
    EXPECT_EQ(m_Window->GetNameRow()->GetPropertyValue(), QStringLiteral("Mine"));
    m_Window->SetFileType(TNewFile::JobKind, 0);
    EXPECT_EQ(m_Window->GetNameRow()->GetPropertyValue(), base + QStringLiteral("_02"));
}

// A name that is no file name, or that is taken, is refused with the window open and
// nothing made; the adaptive curve has no folder of its own for a nudged copy, so every
// name counts as taken there.
TEST_F(TNewFileTest, InvalidAndTakenNamesAreRefusedWithTheWindowOpen)
{
    ASSERT_TRUE(QDir().mkpath(FieldFolder(TSystemSettings::JobsFolder + QStringLiteral("/Wheat"))));
    const QString taken = QStringLiteral("'%1' already exists. Please enter a unique name.");
    const struct
    {
        int kind;
        int mode;
        const char *name;
        QString message;
    } cases[] = {
        {0, 0, "", TFileSystemHelper::GetInvalidFileNameErrorMessage()},
        {0, 0, "Win.ter", TFileSystemHelper::GetInvalidFileNameErrorMessage()},
        {0, 0, "Wheat", taken.arg(QStringLiteral("Wheat"))},
        {2, 1, "Fresh", taken.arg(QStringLiteral("Fresh"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetMode(c.mode);
        QSignalSpy saved(m_Window.get(), &TNewFile::FileSaved);
        m_Window->SetFileType(c.kind, 0);
        m_Window->ShowWindow(false);
        Enter(QLatin1String(c.name));
        EXPECT_TRUE(m_Window->isVisible());
        EXPECT_TRUE(m_Window->GetMessageDialog()->isVisible());
        EXPECT_EQ(m_Window->GetMessageDialog()->GetTitle(), QStringLiteral("Invalid Entry"));
        EXPECT_EQ(m_Window->GetMessageDialog()->GetMessage(), c.message);
        EXPECT_EQ(m_Window->GetNameRow()->GetPropertyValue(), QLatin1String(c.name));
        EXPECT_EQ(saved.count(), 0);
        m_Window->GetMessageDialog()->HideWindow();
        m_Window->HideWindow();
    }
    EXPECT_FALSE(QFileInfo::exists(FieldFolder(TSystemSettings::JobsFolder + QStringLiteral("/Win.ter"))));
}

// The name row refuses the characters no folder name may hold while the operator types.
TEST_F(TNewFileTest, TheNameRowRefusesFileNameCharactersWhileTyping)
{
    m_Window->SetupIfRequired();
    TPropertyWidget *row = m_Window->GetNameRow();
    row->OnEditProperty();
    row->EnterText(QStringLiteral("../Ba:r*ley."));
    EXPECT_EQ(row->GetPropertyValue(), QStringLiteral("Barley"));
}

// A new job under a free name is made in the active field and the window closes; a
// tank grouping's name goes out through the central controller.
TEST_F(TNewFileTest, AcceptedNamesRunTheKindsOperation)
{
    m_Window->SetFileType(TNewFile::JobKind, 0);
    m_Window->ShowWindow(false);
    Enter(QStringLiteral("Barley"));
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_TRUE(QFileInfo(FieldFolder(TSystemSettings::JobsFolder + QStringLiteral("/Barley"))).isDir());

    m_Window->SetupIfRequired();
    QSignalSpy grouping(m_Controller.get(), &TVerdaController::TankGroupingNameEntered);
    m_Window->SetFileType(TNewFile::TankGroupingKind, 0);
    m_Window->ShowWindow(false);
    Enter(QStringLiteral("Front tanks"));
    ASSERT_EQ(grouping.count(), 1);
    EXPECT_EQ(grouping.at(0).at(0).toString(), QStringLiteral("Front tanks"));
    EXPECT_FALSE(m_Window->isVisible());
}

// Cancelling a new implement: a control mode that needs a restart asks first, and only
// the confirmation closes; the restart-free mode goes back to the implement named before,
// or to the default implement, without a question.
TEST_F(TNewFileTest, CancellingANewImplementAsksOrGoesBackToThePreviousImplement)
{
    m_Window->SetFileType(TNewFile::ImplementKind, 0);
    m_Config.SetParam(EParamID(6579), 1, false);
    m_Window->ShowWindow(false);
    m_Window->OnCancel();
    EXPECT_TRUE(m_Window->isVisible());
    ASSERT_TRUE(m_Window->GetAbortDialog()->isVisible());
    EXPECT_EQ(m_Window->GetAbortDialog()->GetTitle(), QStringLiteral("Abort Implement Setup"));
    EXPECT_TRUE(m_Window->GetAbortDialog()->GetMessage().startsWith(QStringLiteral("Are you sure?\n")));
    EXPECT_TRUE(m_Window->GetAbortDialog()->GetMessage().endsWith(
        QStringLiteral("Press \"Okay\" to abort and restart the console, or \"Cancel\" to resume.")));
    m_Window->GetAbortDialog()->OnCancel();
    EXPECT_TRUE(m_Window->isVisible());
    m_Window->OnCancel();
    m_Window->GetAbortDialog()->OnOk();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_TRUE(m_Controller->IsRestartRequired());

    TSystemSettingsProxy settings;
    settings.SetActiveImplement(QStringLiteral("Seeder"));
    QSettings(settings.GetActiveImplementPath(), QSettings::IniFormat).setValue(QStringLiteral("Name"), 1);
    settings.SetActiveImplement(QStringLiteral("Sprayer"));
    QSettings(settings.GetActiveImplementPath(), QSettings::IniFormat).setValue(QStringLiteral("Name"), 1);
    m_Config.SetParam(EParamID(6579), 2, false);
    m_Config.SetParam(EParamID(12716), QStringLiteral("Seeder"), false);
    m_Window->ShowWindow(false);
    m_Window->OnCancel();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_FALSE(m_Window->GetAbortDialog()->isVisible());
    EXPECT_EQ(settings.GetActiveImplement(), QStringLiteral("Seeder"));
}

// The job's and the guideline's controllers count as busy exactly while their name is
// being entered; a kind of another controller leaves them alone.
TEST_F(TNewFileTest, TheOwningControllerIsBusyOnlyWhileTheWindowIsShown)
{
    m_Window->SetFileType(TNewFile::JobKind, 0);
    m_Window->ShowWindow(false);
    EXPECT_TRUE(m_Controller->IsJobFieldOrTaskDataOperationActive());
    m_Window->OnCancel();
    EXPECT_FALSE(m_Controller->IsJobFieldOrTaskDataOperationActive());

    m_Window->SetFileType(TNewFile::GuidelineKind, 0);
    m_Window->ShowWindow(false);
    EXPECT_TRUE(m_Guidelines->IsOperationInProgress());
    EXPECT_FALSE(m_Controller->IsJobFieldOrTaskDataOperationActive());
    m_Window->OnCancel();
    EXPECT_FALSE(m_Guidelines->IsOperationInProgress());

    m_Window->SetFileType(TNewFile::VehicleKind, 0);
    m_Window->ShowWindow(false);
    EXPECT_FALSE(m_Guidelines->IsOperationInProgress());
    EXPECT_FALSE(m_Controller->IsJobFieldOrTaskDataOperationActive());
}

// The guide's page follows the kind while shown and is gone once hidden.
TEST_F(TNewFileTest, TheGuidePageFollowsTheKind)
{
    const struct
    {
        int kind;
        int chapter;
        int page;
    } cases[] = {{0, 0, 9}, {1, 0, 6}, {2, -1, -1}, {10, -1, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        m_Window->SetFileType(c.kind, 0);
        m_Window->ShowWindow(false);
        EXPECT_EQ(m_Window->GetGuideChapter(), c.chapter);
        EXPECT_EQ(m_Window->GetGuidePage(), c.page);
        m_Window->HideWindow();
        EXPECT_EQ(m_Window->GetGuidePage(), -1);
    }
}

TEST_F(TNewFileTest, WhichKindsCanBeCreated)
{
    const struct
    {
        int kind;
        int mode;
        bool allowed;
    } cases[] = {{-1, 0, false}, {0, 0, true},  {1, 5, true},  {1, 6, false}, {2, 6, true},
                 {8, 0, false},  {9, 0, true},  {11, 0, true}, {12, 0, false}};
    for (const auto &c : cases) {
        SetMode(c.mode);
        EXPECT_EQ(TNewFile::CanCreateFileType(c.kind), c.allowed) << c.kind << " in mode " << c.mode;
    }
}

// The name of a new implement, once entered, takes the operator on to the implement
// setup wizard for a new set-up.
TEST_F(TNewFileTest, ANewImplementNamedHereGoesOnToTheImplementSetupWizard)
{
    TFixedFeatures features({0, 2, 98});
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    m_Window->SetFileType(TNewFile::ImplementKind, 0);
    m_Window->ShowWindow(false);
    Enter(QStringLiteral("Planter 8"));
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Planter 8"));
    TECUSetupWizard *wizard = manager.GetECUSetupWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(wizard->IsEditingActiveImplement());
    wizard->HideWindow();
}

} // namespace new_file_test
