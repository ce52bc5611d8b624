#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TClearButton.h"
#include "TEditWidget.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobs.h"
#include "TLabel.h"
#include "TPushButton.h"
#include "TSystemSettingsProxy.h"
#include "TTabBar.h"
#include "TTextEditWidget.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "FeatureNumbers.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <memory>
#include <thread>

namespace jobs_test {

namespace {

constexpr int CoreFeature = 0;
constexpr int FuelFeature = 77;
constexpr int HierarchyFeature = 87;

const EParamID BoomCountParam = EParamID(6572);
const EParamID CoverageBoomParam = EParamID(6585);
const EParamID ActiveJobParam = EParamID(12700);

// The jobs mini window on a console of the given features and brand, with a job
// information of the test's own.
class TJobsTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_PreviousJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
        TGPSInfoProxy().Reset();
        TGPSInfoProxy().ClearReferenceData();
        m_Config.SetParam(BoomCountParam, 1, false);
    }

    void TearDown() override
    {
        m_Window.reset();
        SetAppFeatures(nullptr);
        TGPSInfoProxy().Reset();
        TGPSInfoProxy().ClearReferenceData();
        JobInfoPtr = m_PreviousJobInfo;
        ControllerConsole::TearDown();
    }

    TJobs &Open(std::set<int> available, bool taskData = false, int brand = TBrandSpecifics::BrandGeneric)
    {
        m_Window.reset();
        m_Controller.reset();
        SetAppFeatures(nullptr);
        available.insert(CoreFeature);
        available.insert(TaskDataFeature);
        Features(available, taskData ? std::set<int> {TaskDataFeature} : std::set<int> {});
        m_Brand = std::make_unique<TBrandSpecifics>(0, brand, 0);
        m_Features = std::make_unique<TAppFeatures>(&m_Console, m_Brand.get(), nullptr);
        m_Controller = std::make_unique<TVerdaController>(nullptr, m_Features.get());
        SetAppFeatures(m_Features.get());
        m_Window = std::make_unique<TJobs>(nullptr, nullptr);
        m_Window->Setup();
        m_Window->MakeSystemConnections();
        return *m_Window;
    }

    QStringList TabTitles() const
    {
        QStringList titles;
        for (const TJobsPage &page : m_Window->GetVisiblePages())
            titles << page.title;
        return titles;
    }

    static QStringList Texts(const QWidget *page)
    {
        QStringList texts;
        if (const auto *list = qobject_cast<const QListWidget *>(page)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        }
        return texts;
    }

    // The label texts (first 0) or the value texts (first 1) of a list page's pairs.
    static QStringList Column(const QWidget *page, int first)
    {
        QStringList column;
        const QStringList texts = Texts(page);
        for (int i = first; i < texts.size(); i += 2)
            column << texts[i];
        return column;
    }
    static QStringList Labels(const QWidget *page) { return Column(page, 0); }
    static QStringList Values(const QWidget *page) { return Column(page, 1); }

    QWidget *Page(int key) const { return m_Window->GetPage(key).widget; }

    TJobInfo m_JobInfo;
    TJobInfo *m_PreviousJobInfo = nullptr;
    std::unique_ptr<TJobs> m_Window;
};

} // namespace

// The tabs follow the task-data mode, the brand and the fuel and field-hierarchy features;
// the status icon shows only with task data.
TEST_F(TJobsTest, TheTabsFollowModeBrandAndFeatures)
{
    const struct
    {
        std::set<int> features;
        bool taskData;
        int brand;
        QStringList titles;
        int visible;
    } cases[] = {
        {{FuelFeature, HierarchyFeature}, false, 0,
         {"Job Statistics", "Job Duration", "Fuel Consumption", "Job Settings", "Guidance Settings", "Job Notes"}, 5},
        {{HierarchyFeature}, false, 0,
         {"Job Statistics", "Job Duration", "Job Settings", "Guidance Settings", "Job Notes"}, 5},
        {{FuelFeature, HierarchyFeature}, true, 0,
         {"Job Statistics", "Job Duration", "Fuel Consumption", "Job Settings", "Guidance Settings"}, 4},
        {{HierarchyFeature}, true, 3, {"Job Settings", "Job Statistics", "Task Totals", "Guidance Settings"}, 4},
        {{}, true, 3, {"Job Statistics", "Task Totals", "Guidance Settings"}, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.titles.join(QLatin1Char(',')).toStdString());
        TJobs &window = Open(c.features, c.taskData, c.brand);
        EXPECT_EQ(TabTitles(), c.titles);
        EXPECT_EQ(window.GetTabBar()->GetTabCount(), c.titles.size());
        EXPECT_EQ(window.GetTabBar()->GetMaxNumberOfVisibleButtons(), c.visible);
        EXPECT_EQ(window.GetPageStack()->count(), c.titles.size());
        EXPECT_EQ(window.GetTaskStatusIcon()->isVisibleTo(&window), c.taskData);
    }
    // The task-data brand leads with the field's areas and has no duration page.
    EXPECT_EQ(Labels(Page(TJobs::StatisticsPage)),
              QStringList({"BOUNDARY AREA", "AREA REMAINING", "AREA WORKED", "TIME TO FINISH"}));
    EXPECT_TRUE(Texts(Page(TJobs::DurationPage)).isEmpty());
    EXPECT_EQ(m_Window->GetPage(TJobs::TaskTotalsPage).icon, QStringLiteral("NavSystemInformation"));
}

// Task data switched on and off again gives the tabs, the grouping and the labels of before.
TEST_F(TJobsTest, TaskDataOnAndOffAgainRestoresTabsAndLabels)
{
    TJobs &window = Open({FuelFeature, HierarchyFeature}, false, 3);
    const QStringList titles = TabTitles();
    const QStringList statistics = Labels(Page(TJobs::StatisticsPage));
    const QStringList settings = Labels(Page(TJobs::JobSettingsPage));
    EXPECT_EQ(settings, QStringList({"CLIENT", "FARM", "FIELD", "JOB"}));

    SetFeatureEnabled(EFeature(TaskDataFeature), true);
    emit m_Controller->TaskDataModeChanged(true);
    EXPECT_EQ(TabTitles(), QStringList({"Job Settings", "Job Statistics", "Task Totals", "Guidance Settings"}));
    EXPECT_EQ(Labels(Page(TJobs::JobSettingsPage)), QStringList({"CUSTOMER", "FARM", "PARTFIELD", "TASK"}));

    SetFeatureEnabled(EFeature(TaskDataFeature), false);
    emit m_Controller->TaskDataModeChanged(false);
    EXPECT_EQ(TabTitles(), titles);
    EXPECT_EQ(Labels(Page(TJobs::StatisticsPage)), statistics);
    EXPECT_EQ(Labels(Page(TJobs::JobSettingsPage)), settings);
    EXPECT_EQ(window.GetTaskStatusIconName(), QStringLiteral("TaskStatus-Paused"));
}

// A tab shows its page and titles the window; an id outside the tabs changes neither but
// still refreshes the values.
TEST_F(TJobsTest, ATabClickShowsItsPageAndAnUnknownOneOnlyRefreshes)
{
    TJobs &window = Open({HierarchyFeature});
    window.OnTabButtonClicked(2);
    EXPECT_EQ(window.GetTitle(), QStringLiteral("Job Settings"));
    EXPECT_EQ(window.GetPageStack()->currentWidget(), Page(TJobs::JobSettingsPage));

    m_Config.SetParam(ActiveJobParam, QStringLiteral("Wheat"), false);
    window.OnTabButtonClicked(9);
    EXPECT_EQ(window.GetCurrentTab(), 2);
    EXPECT_EQ(window.GetTitle(), QStringLiteral("Job Settings"));
    EXPECT_EQ(window.GetPageStack()->currentWidget(), Page(TJobs::JobSettingsPage));
    EXPECT_EQ(Values(Page(TJobs::JobSettingsPage)).value(3), QStringLiteral("WHEAT"));
}

// Labels that all fit show upper-cased in the standard font; a label too long for the
// row switches its page to elided labels in the small font.
TEST_F(TJobsTest, ALongLabelSwitchesItsPageToSmallElidedLabels)
{
    TJobs &window = Open({});
    EXPECT_TRUE(window.LabelsFitUpperCase());
    EXPECT_EQ(Labels(Page(TJobs::StatisticsPage)).value(0), QStringLiteral("AREA WORKED"));

    window.FitLabels({QStringLiteral("Area"), QString(60, QLatin1Char('W'))});
    EXPECT_FALSE(window.LabelsFitUpperCase());
    EXPECT_EQ(window.ShownLabel(QStringLiteral("Area Worked"), SMALL_FONT_SIZE), QStringLiteral("Area Worked"));
    const QString elided = window.ShownLabel(QString(60, QLatin1Char('W')), SMALL_FONT_SIZE);
    EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();

    // A panel whose standard font is too large for the statistics labels.
    const int standard = STANDARD_FONT_SIZE;
    STANDARD_FONT_SIZE = 60;
    m_Window = std::make_unique<TJobs>(nullptr, nullptr);
    m_Window->Setup();
    STANDARD_FONT_SIZE = standard;
    const auto *list = qobject_cast<QListWidget *>(Page(TJobs::StatisticsPage));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Area Worked"));
    EXPECT_EQ(list->item(0)->font().pixelSize(), SMALL_FONT_SIZE);
}

// The boom button is offered only with several counting booms, and works only with a
// job; the choice is stored as the boom for coverage.
TEST_F(TJobsTest, TheBoomForCoverageIsChosenOnlyWithSeveralBoomsAndAJob)
{
    const struct
    {
        int booms;
        int secondType;
        bool visible;
    } cases[] = {{1, 0, false}, {2, 3, false}, {2, 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.booms);
        m_Config.SetParam(BoomCountParam, c.booms, false);
        m_Config.SetParam(EParamID(6434), c.secondType, false);
        TJobs &window = Open({});
        EXPECT_EQ(window.GetBoomButton()->isVisibleTo(Page(TJobs::StatisticsPage)), c.visible);
    }
    m_Config.SetParam(EParamID(60), QStringLiteral("Front"), false);
    m_Config.SetParam(EParamID(61), QStringLiteral("Rear"), false);
    TJobs &window = Open({});
    EXPECT_EQ(window.GetBoomEditor()->GetItem().Options.values(), QStringList({"Front", "Rear"}));
    EXPECT_EQ(window.GetBoomEditor()->GetTitle(), QStringLiteral("Boom for Coverage"));
    window.Update();
    EXPECT_FALSE(window.GetBoomButton()->isEnabled());
    window.OnBoomButtonClicked();
    EXPECT_FALSE(window.GetBoomEditor()->isVisible());

    m_Config.SetParam(ActiveJobParam, QStringLiteral("Wheat"), false);
    m_Config.SetParam(CoverageBoomParam, 1, false);
    window.Update();
    EXPECT_TRUE(window.GetBoomButton()->isEnabled());
    window.OnBoomButtonClicked();
    EXPECT_TRUE(window.GetBoomEditor()->isVisible());
    EXPECT_EQ(window.GetBoomEditor()->GetValue(), 1.0);
    window.OnBoomChanged(0.7);
    EXPECT_EQ(m_Config.GetParam(CoverageBoomParam).toInt(), 0);
}

// The notes page invites notes while there are none; what the editor hands back, also an
// empty text, becomes the job's notes.
TEST_F(TJobsTest, NotesRoundTripThroughTheEditor)
{
    TJobs &window = Open({});
    window.Update();
    EXPECT_EQ(window.GetNotesLabel()->text(), QStringLiteral("<Click to enter notes>"));
    EXPECT_TRUE(window.GetNotesLabel()->alignment() == Qt::AlignCenter);
    EXPECT_EQ(window.GetNotesButton()->objectName(), QStringLiteral("JobNotes"));

    window.GetNotesButton()->click();
    EXPECT_TRUE(window.GetNotesEditor()->isVisible());
    window.GetNotesEditor()->GetLineEdit()->setText(QStringLiteral("Wet corner by the gate"));
    window.GetNotesEditor()->Finish();
    EXPECT_FALSE(window.GetNotesEditor()->isVisible());
    EXPECT_EQ(m_JobInfo.GetNotes(), QStringLiteral("Wet corner by the gate"));
    window.Update();
    EXPECT_EQ(window.GetNotesLabel()->text(), QStringLiteral("Wet corner by the gate"));

    // A second note follows the first one a blank apart; OK with nothing typed keeps the
    // notes as they were.
    const struct
    {
        const char *typed;
        const char *notes;
    } typings[] = {
        {"dry strip", "Wet corner by the gate dry strip"},
        {"", "Wet corner by the gate dry strip"},
        {"stones", "Wet corner by the gate dry strip stones"},
    };
    for (const auto &typing : typings) {
        SCOPED_TRACE(typing.typed);
        window.GetNotesButton()->click();
        QLineEdit *line = window.GetNotesEditor()->GetLineEdit();
        line->end(false);
        line->insert(QLatin1String(typing.typed));
        window.GetNotesEditor()->Finish();
        EXPECT_EQ(m_JobInfo.GetNotes(), QLatin1String(typing.notes));
        EXPECT_EQ(window.GetNotesLabel()->text(), QLatin1String(typing.notes));
    }

    window.GetNotesButton()->click();
    EXPECT_EQ(window.GetNotesEditor()->GetValue(), QStringLiteral("Wet corner by the gate dry strip stones "));
    window.GetNotesEditor()->GetLineEdit()->clear();
    window.GetNotesEditor()->Finish();
    EXPECT_TRUE(m_JobInfo.GetNotes().isEmpty());
    EXPECT_EQ(window.GetNotesLabel()->text(), QStringLiteral("<Click to enter notes>"));
}

// The derived figures: no productive time gives no productivity and one minute to
// finish; a few productive seconds show as a minute; a coverage past the boundary
// leaves nothing remaining.
// The areas and the productivity are in the unit of areas the operator chose, the value
// converted with the unit: a metric console set to acres shows acres and acres an hour.
TEST_F(TJobsTest, AreasAndProductivityAreInTheUnitOfAreasChosen)
{
    // The units' names for this test alone: the others read the figures without them.
    std::vector<QString> names(std::begin(TUnitAbbreviations::UnitAbbreviations),
                               std::end(TUnitAbbreviations::UnitAbbreviations));
    TUnitAbbreviations::Initialize();
    m_Config.SetParam(EParamID(12742), true, false);
    const struct
    {
        bool byDefault;
        int chosen;
        double worked;
        const char *unit;
        double productivity;
        const char *rateUnit;
    } cases[] = {
        {true, 1, 4.0, "ha", 2.0, "ha/h"},
        {false, 0, 4.0, "ha", 2.0, "ha/h"},
        {false, 1, 9.884, "ac", 4.942, "ac/h"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        m_Config.SetParam(EParamID(12747), c.byDefault, false);
        m_Config.SetParam(EParamID(12755), c.chosen, false);
        TJobs::SJobFigures figures;
        figures.workedArea = 40000.0f;
        figures.productiveHours = 2.0f;
        figures.totalHours = 3.0f;
        QStringList statistics;
        QStringList fuel;
        TJobs::FormatFigures(figures, true, false, statistics, fuel);
        ASSERT_EQ(statistics.size(), TJobs::StatisticsRows);
        for (const auto &[shown, value, unit] : {std::make_tuple(statistics[0], c.worked, c.unit),
                                                  std::make_tuple(statistics[6], c.productivity, c.rateUnit)}) {
            EXPECT_NEAR(shown.section(QLatin1Char(' '), 0, 0).toDouble(), value, 0.01) << shown.toStdString();
            EXPECT_EQ(shown.section(QLatin1Char(' '), 1), QLatin1String(unit)) << shown.toStdString();
        }
    }
    std::copy(names.begin(), names.end(), std::begin(TUnitAbbreviations::UnitAbbreviations));
}

TEST_F(TJobsTest, DerivedFiguresKeepTheirFloors)
{
    const struct
    {
        float productiveHours;
        float remaining;
        const char *productivity;
        const char *productive;
        const char *toFinish;
        const char *remainingText;
    } cases[] = {
        {0.0f, 10000.0f, "0", "0:01", "0:01", "1"},
        {0.01f, 10000.0f, nullptr, "0:01", nullptr, "1"},
        {2.0f, -500.0f, nullptr, "2:00", "0:01", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.productiveHours);
        TJobs::SJobFigures figures;
        figures.workedArea = 40000.0f;
        figures.productiveHours = c.productiveHours;
        figures.totalHours = 3.0f;
        figures.remainingArea = c.remaining;
        QStringList statistics;
        QStringList fuel;
        TJobs::FormatFigures(figures, true, false, statistics, fuel);
        ASSERT_EQ(statistics.size(), TJobs::StatisticsRows);
        ASSERT_EQ(fuel.size(), TJobs::FuelRows);
        if (c.productivity) {
            EXPECT_EQ(statistics[6].toDouble(), QString::fromLatin1(c.productivity).toDouble());
        }
        EXPECT_EQ(statistics[5], QLatin1String(c.productive));
        if (c.toFinish) {
            EXPECT_EQ(statistics[7], QLatin1String(c.toFinish));
        }
        EXPECT_EQ(statistics[2].toDouble(), QString::fromLatin1(c.remainingText).toDouble());
        EXPECT_EQ(statistics[4], QStringLiteral("3:00"));
    }
}

// Without a position reference a job's figures read "---", the rows of one boom named
// by it while there are several booms; names show upper-cased, an empty one as "---".
TEST_F(TJobsTest, ValuesWaitForTheReferenceAndNameTheBoom)
{
    m_Config.SetParam(BoomCountParam, 2, false);
    m_Config.SetParam(EParamID(61), QStringLiteral("Rear"), false);
    m_Config.SetParam(CoverageBoomParam, 1, false);
    m_Config.SetParam(ActiveJobParam, QStringLiteral("Wheat"), false);
    m_Config.SetParam(EParamID(12713), QStringLiteral("Acme"), false);
    m_Config.SetParam(EParamID(12715), QString(), false);
    TJobs &window = Open({HierarchyFeature});
    window.Update();
    EXPECT_EQ(Values(Page(TJobs::StatisticsPage)),
              QStringList({"--- (Rear)", "---", "--- (Rear)", "---"}));
    EXPECT_EQ(Values(Page(TJobs::DurationPage)), QStringList({"---", "---", "---", "--- (Rear)"}));
    EXPECT_EQ(Values(Page(TJobs::JobSettingsPage)), QStringList({"ACME", "---", "---", "WHEAT"}));

    {
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetWorkedArea(1, 25000.0f);
        m_JobInfo.SetBoundaryArea(100000.0f);
        m_JobInfo.SetCoveredArea(1, 30000.0f);
    }
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    TGPSInfoProxy().SetReferenceData(reference);
    window.Update();
    // Each area with its unit, at the precision the units give a figure of its size.
    TUnitAbbreviations::Initialize();
    window.Update();
    const QStringList values = Values(Page(TJobs::StatisticsPage));
    EXPECT_EQ(values[0], "2.50 ha (Rear)");
    EXPECT_EQ(values[1], "10.0 ha");
    EXPECT_EQ(values[2], "7.00 ha (Rear)");
    // The console of the test is not metric: no distance travelled yet, in inches.
    EXPECT_EQ(values[3], "0.0 in");
}

// Guidance Settings names the vehicle and the implement in use, as the console's
// settings hold them; a name only a peer put in the parameters stands in for a missing
// one, and without either the row reads "---".
TEST_F(TJobsTest, GuidanceSettingsNameTheProfilesInUse)
{
    const struct
    {
        const char *name;
        const char *activeVehicle;
        const char *activeImplement;
        const char *vehicleParam;
        const char *implementParam;
        QStringList shown;
    } cases[] = {
        {"the settings' profiles", "Tractor", "Sprayer24", "", "", {"---", "TRACTOR", "SPRAYER24"}},
        {"the settings before the parameters", "Tractor", "Sprayer24", "Old", "Older", {"---", "TRACTOR", "SPRAYER24"}},
        {"the parameters where the settings hold none", "", "", "Combine", "Header", {"---", "COMBINE", "HEADER"}},
        {"neither", "", "", "", "", {"---", "---", "---"}},
    };
    const QString vehicleBefore = TSystemSettingsProxy().GetActiveVehicle();
    const QString implementBefore = TSystemSettingsProxy().GetActiveImplement();
    TJobs &window = Open({});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSystemSettingsProxy().SetActiveVehicle(QLatin1String(c.activeVehicle));
        TSystemSettingsProxy().SetActiveImplement(QLatin1String(c.activeImplement));
        m_Config.SetParam(EParamID(12710), QLatin1String(c.vehicleParam), false);
        m_Config.SetParam(EParamID(12709), QLatin1String(c.implementParam), false);
        window.Update();
        EXPECT_EQ(Values(Page(TJobs::GuidanceSettingsPage)).mid(0, 3), c.shown);
    }
    TSystemSettingsProxy().SetActiveVehicle(vehicleBefore);
    TSystemSettingsProxy().SetActiveImplement(implementBefore);
}

// With task data but no task selected, client, farm, field and task read "---".
TEST_F(TJobsTest, WithoutASelectedTaskTheTaskNamesReadPlaceholders)
{
    m_Config.SetParam(EParamID(12713), QStringLiteral("Acme"), false);
    TJobs &window = Open({HierarchyFeature}, true);
    window.Update();
    EXPECT_EQ(Values(Page(TJobs::JobSettingsPage)), QStringList({"---", "---", "---", "---"}));
}

// Totals show sorted by their names, four of them, as the converted value and the unit;
// large values in exponent form; without totals the rows are empty.
TEST_F(TJobsTest, TaskTotalsShowSortedFourAtMost)
{
    TJobs &window = Open({}, true, 3);
    window.ShowTaskTotals({{1, QStringLiteral("Gamma"), 150},
                           {11, QStringLiteral("Beta"), 123},
                           {1, QStringLiteral("Alpha"), 250},
                           {1, QStringLiteral("Epsilon"), 10},
                           {1, QStringLiteral("Delta"), 20}});
    const QString litres = TUnitAbbreviations::UnitAbbreviations[30];
    const QString plants = TUnitAbbreviations::UnitAbbreviations[125];
    EXPECT_EQ(Labels(Page(TJobs::TaskTotalsPage)), QStringList({"ALPHA", "BETA", "DELTA", "EPSILON"}));
    EXPECT_EQ(Values(Page(TJobs::TaskTotalsPage)),
              QStringList({"2.5 " + litres, "1.23e+06 " + plants, "0.2 " + litres, "0.1 " + litres}));

    window.ShowTaskTotals({});
    EXPECT_EQ(Texts(Page(TJobs::TaskTotalsPage)), QStringList({"", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(window.LabelsFitUpperCase());
}

// Device totals follow the language's collation, not the code points: in English a name
// beginning with a small letter comes before one beginning with a later capital. The
// collation of a thread is fixed at its first comparison, so the sort runs in a thread
// of its own.
TEST_F(TJobsTest, DeviceTotalsFollowTheLanguagesCollation)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QList<TTaskDataHelper::SDeviceTotal> totals {
        {1, QStringLiteral("beta"), 0}, {1, QStringLiteral("Gamma"), 0}, {1, QStringLiteral("alpha"), 0},
        {1, QStringLiteral("Delta"), 0}};
    bool collates = false;
    std::thread sorter([&] {
        collates = QString::localeAwareCompare(QStringLiteral("beta"), QStringLiteral("Gamma")) < 0;
        TTaskDataHelper::SortDeviceTotals(totals);
    });
    sorter.join();
    QLocale::setDefault(previous);
    if (!collates)
        GTEST_SKIP() << "no English collation on this machine";
    QStringList names;
    for (const TTaskDataHelper::SDeviceTotal &total : totals)
        names << total.Title;
    EXPECT_EQ(names, QStringList({"alpha", "beta", "Delta", "Gamma"}));
}

// The window refreshes itself on its timer; the task status comes from the task
// controller's thread and switches the icon.
TEST_F(TJobsTest, TheTimerRefreshesAndTheTaskStatusSwitchesTheIcon)
{
    TJobs &window = Open({});
    // The window's timer runs while the window is shown.
    window.ShowWindow(false);
    QSignalSpy ticks(window.GetTimer(), &QTimer::timeout);
    EXPECT_EQ(window.GetTimer()->interval(), 500);
    m_Config.SetParam(ActiveJobParam, QStringLiteral("Wheat"), false);
    ASSERT_TRUE(ticks.wait(10000));
    EXPECT_EQ(Values(Page(TJobs::JobSettingsPage)).value(3), QStringLiteral("WHEAT"));
    window.OnTaskStatusChanged(true);
    EXPECT_EQ(window.GetTaskStatusIconName(), QStringLiteral("TaskStatus-Recording"));
    window.OnTaskStatusChanged(false);
    EXPECT_EQ(window.GetTaskStatusIconName(), QStringLiteral("TaskStatus-Paused"));
}

} // namespace jobs_test
