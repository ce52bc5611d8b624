/*
 * Runs the application host in one of its modes, each time on a fresh temporary drive, and checks
 * what it reports. A test first writes the ini files that decide the configuration, then starts
 * the host with the mode name and the drive path, and finally reads the result from the returned
 * SAppRun. The files have to be in place before the start, because they are the only set-up a run
 * gets besides its arguments. Results are looked up by key and compared as text; the exit code is
 * checked before the values where a test keeps the run.
 */
#include "AppProcess.h"
#include "TestSupport.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every feature that gates a window or a setup page.
const char *const AllFeatures = "0,2,5,6,8,13,14,15,18,19,26,29,31,43,44,57,62,63,66,69,74,91,92,93,100";

// Both lists are passed through as written, comma separated and without any check of the numbers.
// With "0,2" and an empty enabled list the file holds the section header, Available=0,2 and an
// Enabled= line with nothing after it. The result has to be checked by the caller, since a run on
// a drive without this file would test another configuration than the one asked for.
bool WriteFeatures(const QString &drive, const QString &available, const QString &enabled)
{
    return TestSupport::WriteFile(drive + QStringLiteral("/Features.ini"),
                                  "[Features]\nAvailable=" + available.toLatin1() + "\nEnabled=" + enabled.toLatin1()
                                      + "\n");
}

// A console whose brand (its number in Console.ini) has no legal disclaimer.
bool WriteBrand(const QString &drive, int brand)
{
    // The number is written as decimal text, so brand 2 becomes the line Brand=2. Nothing here
    // checks the brand; the choice of a suitable number lies with the test case that passes it.
    return TestSupport::WriteFile(drive + QStringLiteral("/Console.ini"),
                                  "[Console]\nBrand=" + QByteArray::number(brand) + "\n");
}

// Builds a drive from the arguments and runs the "screens" mode on it. An empty enabled list means
// features are available but none is switched on. A negative brand, the default, writes no
// Console.ini at all, so 0 still counts as a real brand number.
SAppRun RunScreens(const QString &available, const QString &enabled = QString(), int brand = -1)
{
    // The folder is deleted when this function returns. Callers can therefore use only what the
    // SAppRun carries, not files the run left on the drive.
    QTemporaryDir drive;
    // EXPECT is needed here instead of ASSERT: a failing ASSERT returns without a value, which
    // does not compile in a function that returns an SAppRun. After a failed write the host is
    // still started, and the test is already marked as failed.
    EXPECT_TRUE(WriteFeatures(drive.path(), available, enabled));
    if (brand >= 0) {
        EXPECT_TRUE(WriteBrand(drive.path(), brand));
    }
    return RunAppHost({QStringLiteral("screens")}, drive.path());
}

// Shared lookup for the tests below, which compare the text as a whole or by its beginning. Since
// the expected texts are not empty, an empty value fails those comparisons instead of passing
// unnoticed.
QString Value(const SAppRun &run, const QString &key)
{
    return run.Lines().value(key);
}

// Turns the space separated id list into single ids, so "0 1 2" gives three entries in the
// reported order. Skipping empty parts matters for an empty value: it gives an empty list, where a
// plain split would give one empty string. Testing whole entries also keeps id "7" from being
// found inside "172", as a search in the raw text would.
QStringList Screens(const SAppRun &run)
{
    return Value(run, QStringLiteral("screens")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Every window that exists is built once under its id, hidden, the main windows
// without parent and the setup pages as children of the setup manager.
TEST(TVerdaApplicationScreens, WithEveryFeatureEachWindowExistsOnceHiddenUnderItsId)
{
    // Feature 15 is the only one switched on as well as available. The row for id 11 depends on
    // it: its last number is 1 here and would be 0 with 15 merely available.
    const SAppRun run = RunScreens(QString::fromLatin1(AllFeatures), QStringLiteral("15"));
    // Stops the test on a failed run, because the many comparisons below would otherwise all fail
    // for the same cause. The host's standard error is added to the message to show that cause.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The map's menus were built first: their elements are the controls the user controls
    // screen lists.
    EXPECT_GT(Value(run, QStringLiteral("user_controls")).toInt(), 0);

    // The rows must stay in ascending id order, starting with -10, because the ids collected from
    // them are later compared with the reported list position by position. A new window needs a
    // row at its place in that order. Ids without a row, such as 5 or 14 to 19, are thereby
    // expected not to exist.
    const struct
    {
        int id;
        // The beginning of the reported line: class name, then "none" or "setup" for the parent,
        // then 1 for a hidden window. Ids 8, 9 and 11 also fix the number after that. Id 46 stops
        // after the parent, because that window is not hidden and its full line is compared
        // separately below.
        const char *window;
    } expected[] = {
        {-10, "TStevraMaxPointsExceeded none 1"},
        {0, "TMapView none 1"},
        {1, "TAbout none 1"},
        {2, "TSystemInfomation none 1"},
        {3, "TGPS none 1"},
        {4, "TASCSetup none 1"},
        {6, "TJobs none 1"},
        {7, "TJobsFullView none 1"},
        {8, "TDiagnostics none 1 1"},
        {9, "TDiagnosticsFullView none 1 1"},
        {10, "TWeatherStation none 1"},
        {11, "TVirtualTerminal none 1 1"},
        {12, "TCameraMiniView none 1"},
        {13, "TCameraFullView none 1"},
        {20, "TSmartRefillView none 1"},
        {21, "TSelectFile none 1"},
        {22, "TABLine none 1"},
        {23, "TNudgeOptions none 1"},
        {24, "TGPSDriftOptions none 1"},
        {25, "TStevraTuning none 1"},
        {26, "TStevraAdvancedTuning none 1"},
        {27, "TStevraWASTuning none 1"},
        {28, "TStevraCalibration none 1"},
        {29, "TNewFile none 1"},
        {30, "TNewFileWithMessage none 1"},
        {31, "TNewField none 1"},
        {32, "TJobInfoEdit none 1"},
        {33, "THeadlandOptions none 1"},
        {34, "TActionEditor none 1"},
        {35, "TBoundaryOffset none 1"},
        {36, "TFlagPointTask none 1"},
        {37, "TFlagPointEditor none 1"},
        {38, "TEditFlagPointTask none 1"},
        {39, "TBoundaryEditWindow none 1"},
        {40, "TJobBoundaryRegions none 1"},
        {41, "TStevraTiltCalibration none 1"},
        {42, "TStevraCompassCalibration none 1"},
        {43, "TStevraWASCalibration none 1"},
        {44, "TStevraMINSCalibration none 1"},
        {45, "TStevraTestValidation none 1"},
        {46, "TLegal none"},
        {47, "TConfirmPowerDown none 1"},
        {48, "TIncorrectPowerDown none 1"},
        {49, "TNH3AcknowledgeDialog none 1"},
        {50, "TStevraLineWarning none 1"},
        {51, "TInsertUSBMessage none 1"},
        {52, "TUSBErrorMessage none 1"},
        {53, "TJobExportFailedMessage none 1"},
        {54, "TMaxCamerasExceededDialog none 1"},
        {55, "TStevraHPInitSeeding none 1"},
        {56, "TNudgePatternFailedMessage none 1"},
        {57, "TFieldReferencePointFailureMsgDialog none 1"},
        {58, "TLoadImplementConfirmationDialog none 1"},
        {59, "TSatellites none 1"},
        {60, "TRTKDiagnostics none 1"},
        {61, "TSteeringStatus none 1"},
        {62, "TSteeringAlarms none 1"},
        {63, "TMasterStatus none 1"},
        {64, "TVRCLoadFiles none 1"},
        {65, "TMasterStatus none 1"},
        {66, "TTaskTotalsPopup none 1"},
        {67, "TSelectImplementDialog none 1"},
        {68, "TRestoreCoverageProgress none 1"},
        {69, "TGPSOutput setup 1"},
        {70, "TImplement setup 1"},
        {71, "TVehicleSetup setup 1"},
        {72, "TRadar setup 1"},
        {73, "TSerialPortSetup setup 1"},
        {74, "TLanguage setup 1"},
        {75, "TLightbarWidth setup 1"},
        {76, "TEnvironment setup 1"},
        {77, "TImplementEventAudio setup 1"},
        {78, "TUserAccessLevel setup 1"},
        {79, "TUserControls setup 1"},
        {80, "TStevraSteeringControllerSetup setup 1"},
        {81, "TTimeDateSetup setup 1"},
        {82, "TUnitsSetup setup 1"},
        {83, "TGPSReceiver setup 1"},
        {84, "TGPSAdvOptions setup 1"},
        {85, "TCorrectionSource2 setup 1"},
        {86, "TRTKGPRSSetup setup 1"},
        {87, "TRTKUHFSetup setup 1"},
        {88, "TUtilities setup 1"},
        {89, "TSelectFeatureConsole setup 1"},
        {90, "TSelectFeatureGuidance setup 1"},
        {91, "TSelectFeatureImplement setup 1"},
        {92, "TSelectFeatureKinlets setup 1"},
        {93, "TSelectFeatureMMI setup 1"},
        {94, "TSelectFeatureWireless setup 1"},
        {95, "TASCSections setup 1"},
        {96, "TASCTiming setup 1"},
        {97, "TSpreaderSectionTiming setup 1"},
        {98, "TASCSettingsLocation setup 1"},
        {99, "TImplementType setup 1"},
        {100, "TNewFactoryImplement setup 1"},
        {101, "TVehicleType setup 1"},
        {102, "TCropvaneMiniView none 1"},
        {103, "TInventoryManager none 1"},
        {104, "TSelectProfile setup 1"},
        {105, "TSelectProfile setup 1"},
        {106, "TNewVehicle setup 1"},
        {107, "TPointOfInterest none 1"},
        {108, "TSwitchBox none 1"},
        {109, "TSwitchBoxSetup setup 1"},
        {110, "TRemoteViewECUSetup setup 1"},
        {111, "TSectionSwitchSetup setup 1"},
        {112, "TSpeedSetup setup 1"},
        {113, "TEncoderSetup setup 1"},
        {114, "TSensorSetup setup 1"},
        {115, "TSprayerSettingsFlow setup 1"},
        {116, "TSprayerSettingsPressure setup 1"},
        {117, "TSprayerSettingsPressureControl setup 1"},
        {118, "TSprayerSettingsControlValve setup 1"},
        {119, "TSprayerSettingsPumpSpeed setup 1"},
        {120, "TSprayerSettingsTank setup 1"},
        {121, "TSeederLiquidSettingsTank setup 1"},
        {122, "TSeederLiquidSettingsFlow setup 1"},
        {123, "TSeederLiquidSettingsPressure setup 1"},
        {124, "TMultiChannelLinkInlineEdit setup 1"},
        {125, "TSeederNH3SettingsTank setup 1"},
        {126, "TSeederNH3SettingsFlow setup 1"},
        {127, "TSeederNH3SettingsPressure setup 1"},
        {128, "TMultiChannelLinkInlineEdit setup 1"},
        {129, "TSeederGranularSettingsTank setup 1"},
        {130, "TECUSetup setup 1"},
        {131, "TECUAdd setup 1"},
        {132, "TECUUpgrade setup 1"},
        {133, "TECUSimulationSettings setup 1"},
        {134, "TVRCWizard none 1"},
        {135, "TSpreaderSettingsSpinner setup 1"},
        {136, "TSpreaderSettingsBin setup 1"},
        {137, "TSpreaderSettingsControlValve setup 1"},
        {138, "TSpreaderSettingsControlValve setup 1"},
        {139, "TISOBUSImpFunctionSettings setup 1"},
        {140, "THarvesterSettingsYield setup 1"},
        {141, "TFlagPointSetup setup 1"},
        {142, "TGeneralAlarmSetup setup 1"},
        {143, "TImplementAlarmSetup setup 1"},
        {144, "TSprayerAlarmSetup setup 1"},
        {145, "TSpreaderAlarmSetup setup 1"},
        {146, "TSeederAlarmSetup setup 1"},
        {147, "THarvesterAlarmSetup setup 1"},
        {148, "TAntennaSetup setup 1"},
        {149, "TVehicleSpeedOutputSetup setup 1"},
        {150, "TProductSetup setup 1"},
        {151, "TProductSetup setup 1"},
        {152, "TProductSetup setup 1"},
        {153, "TVirtualTerminalSetup setup 1"},
        {154, "TTaskControllerSetup setup 1"},
        {155, "TQuickStartSetup setup 1"},
        {156, "TSpreaderSettingsActuatorSetup setup 1"},
        {157, "TSeederSettingsFan setup 1"},
        {158, "TSeederSettingsPump setup 1"},
        {159, "TSeederTankGrouping setup 1"},
        {160, "TSeederSettingsBlockedHead setup 1"},
        {161, "TSeederGranularSectionSense setup 1"},
        {162, "TMultiChannelLinkInlineEdit setup 1"},
        {163, "TMultiChannelLinkInlineEdit setup 1"},
        {164, "TImplementInputSetup setup 1"},
        {165, "TSeederSettingsDrillControl setup 1"},
        {166, "TSeederSettingsDownforce setup 1"},
        {167, "TSeederSettingsDownforceValve setup 1"},
        {168, "TSeederSettingsPackForceSetup setup 1"},
        {169, "TSeederSettingsDownforcePackingFixed setup 1"},
        {170, "TJobZenfa none 1"},
        {171, "TJobZenfaResults none 1"},
        {172, "TCameraGeneralSettings setup 1"},
        {173, "TCameraColourSettings setup 1"},
        {174, "TCameraEnhanceSettings setup 1"},
        {175, "TCameraOptionSettings setup 1"},
        {176, "TCameraNetworkSettings setup 1"},
        {177, "TCameraTriggerSettings setup 1"},
        {178, "TControlledTrafficConfig none 1"},
        {179, "TControlledTrafficNewProjectLines none 1"},
        {180, "TControlledTrafficAsDrivenWizard none 1"},
        {181, "TControlledTrafficSplitLinesWizard none 1"},
        {182, "TControlledTrafficOffsetLinesWizard none 1"},
        {183, "TImportTaskData none 1"},
        {184, "TExportTaskData none 1"},
        {185, "TC::Task_data::UI::Element_widget none 1"},
        {186, "TC::Task_data::UI::Element_widget none 1"},
        {187, "TC::Task_data::UI::Element_widget none 1"},
        {188, "TC::Task_data::UI::Task_chooser none 1"},
        {189, "TExportTaskData none 1"},
        {190, "TC::Task_data::UI::Prescription_wizard none 1"},
        {191, "TKeypadSetup setup 1"},
        {192, "TImplementOutputSetup setup 1"},
        {193, "TControlledTrafficImportOptimalLines none 1"},
        {194, "TDrillFoldSetup setup 1"},
        {195, "TNewISOECUDialog none 1"},
        {196, "TNewISOImplementWizard none 1"},
    };
    QStringList ids;
    for (const auto &window : expected) {
        ids << QString::number(window.id);
        // Only the beginning has to match, so a line may carry further numbers that the row leaves
        // open: "TAbout none 1" accepts both "TAbout none 1 0" and "TAbout none 1 1". The message
        // repeats the id and the whole reported line, since the failed condition alone would just
        // say false.
        EXPECT_TRUE(Value(run, QStringLiteral("screen_%1").arg(window.id)).startsWith(QLatin1String(window.window)))
            << window.id << ": " << Value(run, QStringLiteral("screen_%1").arg(window.id)).toStdString();
    }
    // Comparing the whole lists catches what the loop cannot: a window under an id that has no
    // row, an id reported twice, and a changed order.
    EXPECT_EQ(Screens(run), ids);
    // The legal notice is the start screen: shown once start-up is complete.
    EXPECT_EQ(Value(run, QStringLiteral("screen_46")), QStringLiteral("TLegal none 0 1"));
    // The setup pages have an order of their own, which is not the id order: it starts with 69,
    // 80, 75, 74. The text holds the id of each row marked "setup" above, so adding or removing
    // such a page means changing both places. Moving a page changes this text alone.
    EXPECT_EQ(Value(run, QStringLiteral("page_order")),
              QStringLiteral("69 80 75 74 95 96 97 99 100 83 84 85 86 87 72 104 105 101 106 70 71 191 109 110 111 112 130 131 132 133 113 114 144 115 116 117 118 119 120 121 122 123 124 125 126 127 128 129 160 161 165 166 167 169 98 78 79 89 90 91 88 92 94 146 157 158 159 168 194 153 154 141 155 148 149 93 162 163 164 192 137 138 135 136 145 156 139 150 151 152 73 76 77 81 82 142 143 140 147 172 173 174 175 176 177"));
    EXPECT_EQ(Value(run, QStringLiteral("background_null")), QStringLiteral("1"));
    // The numbers in these two keys are not window ids. In the table above id 8 is TDiagnostics
    // and id 26 is TStevraAdvancedTuning, while the windows expected here have the ids 39 and 38.
    EXPECT_EQ(Value(run, QStringLiteral("pick_8")), QStringLiteral("TBoundaryEditWindow"));
    EXPECT_EQ(Value(run, QStringLiteral("pick_26")), QStringLiteral("TEditFlagPointTask"));

    // Ids 150 to 152 share the class TProductSetup, so their rows in the table look alike. The
    // number and title checked here are what tells the three pages apart and would reveal two of
    // them being swapped.
    EXPECT_EQ(Value(run, QStringLiteral("product_150")), QStringLiteral("0 Granular Product Setup"));
    EXPECT_EQ(Value(run, QStringLiteral("product_151")), QStringLiteral("1 Liquid Product Setup"));
    EXPECT_EQ(Value(run, QStringLiteral("product_152")), QStringLiteral("2 NH3 Product Setup"));
    // The same holds for ids 124, 128, 162 and 163, which are all TMultiChannelLinkInlineEdit.
    // Each is told apart by the class name reported for its group.
    EXPECT_EQ(Value(run, QStringLiteral("group_124")), QStringLiteral("TSeederLiquidSettingsControlValve 1"));
    EXPECT_EQ(Value(run, QStringLiteral("group_128")), QStringLiteral("TSeederNH3SettingsControlValve 1"));
    EXPECT_EQ(Value(run, QStringLiteral("group_162")), QStringLiteral("TSeederGranularSettingsDrive 1"));
    EXPECT_EQ(Value(run, QStringLiteral("group_163")), QStringLiteral("TSeederGranularSettingsControl 1"));
}

// Each case starts the host with a reduced set of available features, or with another brand, and
// checks samples of the ids that must be missing and of those that must remain. The cases also
// work against each other: id 124 is missing with "0,66" but present with "0,8", and id 150 the
// other way round, so neither depends on feature 0 alone.
TEST(TVerdaApplicationScreens, ConditionsLeaveTheirIdsEmpty)
{
    const struct
    {
        const char *name;
        QString available;
        // Empty in all the cases here, so the differences between them come from the available
        // list and the brand, not from features being switched on.
        QString enabled;
        int brand;
        // Not a complete list. An id that is in neither list of a case is simply not checked
        // there, so a new condition is covered only once its ids are added.
        QStringList absent;
        // Needed as a counterweight: with an empty screen list every check for a missing id would
        // pass. At least one id that must exist shows that the screens were really created.
        QStringList present;
    } cases[] = {
        {"no core console", QStringLiteral("2,8,26,66"), QString(), -1, {QStringLiteral("0"), QStringLiteral("180")},
         {QStringLiteral("11"), QStringLiteral("47"), QStringLiteral("108")}},
        {"no seeder", QStringLiteral("0,66"), QString(), -1,
         {QStringLiteral("121"), QStringLiteral("122"), QStringLiteral("124"), QStringLiteral("125"),
          QStringLiteral("126"), QStringLiteral("128"), QStringLiteral("129"), QStringLiteral("162"),
          QStringLiteral("163"), QStringLiteral("92"), QStringLiteral("113"), QStringLiteral("114"),
          QStringLiteral("164"), QStringLiteral("192"), QStringLiteral("146"), QStringLiteral("123"),
          QStringLiteral("127"), QStringLiteral("160"), QStringLiteral("161"), QStringLiteral("165"),
          QStringLiteral("166"), QStringLiteral("167"), QStringLiteral("169"), QStringLiteral("157"),
          QStringLiteral("158"), QStringLiteral("159"), QStringLiteral("168"), QStringLiteral("194"), QStringLiteral("98")},
         {QStringLiteral("150"), QStringLiteral("104")}},
        {"no products, rate control or cameras", QStringLiteral("0,8"), QString(), -1,
         {QStringLiteral("150"), QStringLiteral("151"), QStringLiteral("152"), QStringLiteral("108"),
          QStringLiteral("13"), QStringLiteral("172"), QStringLiteral("176"), QStringLiteral("177"), QStringLiteral("110")},
         {QStringLiteral("124")}},
        {"no sprayer, task totals view or full diagnostics", QStringLiteral("0"), QString(), -1,
         {QStringLiteral("115"), QStringLiteral("116"), QStringLiteral("117"), QStringLiteral("118"),
          QStringLiteral("119"), QStringLiteral("120"), QStringLiteral("7"), QStringLiteral("144"),
          QStringLiteral("9")},
         {QStringLiteral("109"), QStringLiteral("111"), QStringLiteral("112"), QStringLiteral("57"),
          QStringLiteral("72"), QStringLiteral("141"), QStringLiteral("139"), QStringLiteral("191"),
          QStringLiteral("8")}},
        {"brand without a legal disclaimer", QStringLiteral("0"), QString(), 2, {QStringLiteral("46")},
         {QStringLiteral("47"), QStringLiteral("0"), QStringLiteral("95")}},
        {"no spreader", QStringLiteral("0"), QString(), -1,
         {QStringLiteral("135"), QStringLiteral("136"), QStringLiteral("145"), QStringLiteral("156"),
          QStringLiteral("137")},
         {QStringLiteral("74"), QStringLiteral("97")}},
    };
    for (const auto &condition : cases) {
        // Adds the case name to each failure message in this round, since the id alone would not
        // say which feature set was used.
        SCOPED_TRACE(condition.name);
        const SAppRun run = RunScreens(condition.available, condition.enabled, condition.brand);
        // A failure here leaves the whole test, not just this round, so the cases after it are not
        // run.
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QStringList screens = Screens(run);
        for (const QString &id : condition.absent)
            EXPECT_FALSE(screens.contains(id)) << id.toStdString();
        for (const QString &id : condition.present)
            EXPECT_TRUE(screens.contains(id)) << id.toStdString();
    }
}

// The virtual terminal is built in any case and set up by the screen creation only when
// feature 15 is on.
TEST(TVerdaApplicationScreens, TheVirtualTerminalIsSetUpOnlyWithItsFeatureOn)
{
    // The two runs differ only in the enabled list. The full line is compared, not just its
    // beginning, because the difference is in the last number: 1 with feature 15 on, 0 with it
    // only available. The window itself is there both times, still hidden.
    EXPECT_EQ(Value(RunScreens(QStringLiteral("15"), QStringLiteral("15")), QStringLiteral("screen_11")),
              QStringLiteral("TVirtualTerminal none 1 1"));
    EXPECT_EQ(Value(RunScreens(QStringLiteral("15")), QStringLiteral("screen_11")),
              QStringLiteral("TVirtualTerminal none 1 0"));
}

// A new ISOBUS ECU, end to end in the running application: the event manager's question,
// Yes to the implement wizard (named after the pool's device), the profile written, and
// the wizard's OK offering the load through the confirmation, whose OK hands it on once.
TEST(TVerdaApplicationScreens, ANewISOBUSECUGetsItsProfileThroughTheWizardAndItsLoadIsConfirmed)
{
    // Has to live until the host has finished, because its destructor deletes the folder the
    // application works on.
    QTemporaryDir drive;
    ASSERT_TRUE(WriteFeatures(drive.path(), QStringLiteral("0"), QString()));
    const SAppRun run = RunAppHost({QStringLiteral("isoimplement")}, drive.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The rows follow the steps of the dialogue, from the question to the confirmed load. When
    // several fail, the first one is usually the place to look, as the later steps build on it.
    // The name "Boomer" has to come back in three places: as the wizard's name, in its success
    // message and in the title of the confirmation.
    const struct
    {
        const char *key;
        const char *value;
    } expected[] = {
        {"question_visible", "1"},
        {"question_tip", "Do not ask to create implement for this ECU again."},
        {"wizard_visible", "1"},
        {"wizard_step", "Choose Implement Type"},
        {"wizard_name", "Boomer"},
        {"wizard_created", "'Boomer' was created successfully."},
        {"profile_6565", "1"},
        {"wizard_closed", "1"},
        {"confirmation_visible", "1"},
        {"confirmation_title", "Load 'Boomer'?"},
        {"confirmed", "1"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run shows how far the sequence got. The
    // key is printed because every comparison comes from the same source line.
    for (const auto &line : expected)
        EXPECT_EQ(Value(run, QString::fromLatin1(line.key)), QString::fromLatin1(line.value)) << line.key;
}

// The profiles found for a detected ECU are offered in the chooser; a refused one keeps it
// open and says why on the standard error only, a loadable one goes to the confirmation.
TEST(TVerdaApplicationScreens, TheImplementChooserHandsOnlyALoadableProfileToTheConfirmation)
{
    QTemporaryDir drive;
    ASSERT_TRUE(WriteFeatures(drive.path(), QStringLiteral("0,2"), QString()));
    const SAppRun run = RunAppHost({QStringLiteral("chooseimplement")}, drive.path());
    // Refusing a profile is normal operation, not a failed run: the host must still end with 0
    // although it has written to standard error.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Groups of numbers and the chooser's rows are each reported as one text. The rows are
    // name=file pairs joined by "|", so the comparison covers their number and their order too:
    // Scraper has to come before Boomer.
    const struct
    {
        const char *key;
        const char *value;
    } expected[] = {
        {"chooser_visible", "1"},
        {"chooser_title", "ECU Detected"},
        {"chooser_message", "Please select the appropriate profile for this ECU."},
        {"chooser_rows", "Scraper=Scraper.ini|Boomer=Boomer.ini"},
        {"nothing_selected", "1 0"},
        {"refused", "1 0 0"},
        {"taken", "0 1"},
        {"confirmation_visible", "1"},
        {"confirmation_title", "Load 'Boomer'?"},
        {"crossed", "1 0 1 0"},
    };
    for (const auto &line : expected)
        EXPECT_EQ(Value(run, QString::fromLatin1(line.key)), QString::fromLatin1(line.value)) << line.key;
    // Looks for the message inside the output, so other lines on standard error do no harm. The
    // message itself must match exactly, including the line break and the two spaces after the
    // function name. The two literals are joined by the compiler into one text.
    EXPECT_TRUE(run.errors.contains(QLatin1String("TSelectImplementDialog::OnOk:\n  cannot load implement: To use "
                                                  "this implement, please enable Water Conservation")))
        << run.errors.toStdString();
}

// The operator's way through the real setup contents: Vehicle > Select opens the vehicle
// chooser; an item whose feature the console lacks is not offered.
TEST(TVerdaApplicationScreens, TheSetupContentsLeadToTheirPages)
{
    // Each case names the menu items to follow from the top of the setup contents and the page
    // they must lead to. Where an item is not offered, the expected result is screen -1 and page
    // "none 0". The serial ports page is tested both ways: with "0,2,20" the path ends at id 73,
    // with "0,2" it leads nowhere.
    const struct
    {
        const char *name;
        QString available;
        QStringList path;
        QString screen;
        QString page;
        // The active implement's parameters; none: the default implement.
        const char *implement = nullptr;
    } cases[] = {
        {"the vehicle chooser", QStringLiteral("0,2"), {QStringLiteral("Vehicle"), QStringLiteral("Select")},
         QStringLiteral("104"), QStringLiteral("TSelectProfile 1")},
        {"the implement chooser", QStringLiteral("0,2"), {QStringLiteral("Implement"), QStringLiteral("Select")},
         QStringLiteral("105"), QStringLiteral("TSelectProfile 1")},
        {"no vehicle without implement control", QStringLiteral("0"), {QStringLiteral("Vehicle")},
         QStringLiteral("-1"), QStringLiteral("none 0")},
        // A Zephon seeder system: implement controller type 3 of family 1.
        {"the ECU upgrade page", QStringLiteral("0,2"),
         {QStringLiteral("Implement"), QStringLiteral("ECU"), QStringLiteral("Upgrade ECU")}, QStringLiteral("132"),
         QStringLiteral("TECUUpgrade 1"), "6564=4\n6565=3\n6568=1\n"},
        {"the Add/Replace ECU page", QStringLiteral("0,2"),
         {QStringLiteral("Implement"), QStringLiteral("ECU"), QStringLiteral("Add/Replace ECU")}, QStringLiteral("131"),
         QStringLiteral("TECUAdd 1"), "6564=4\n6565=3\n6568=1\n"},
        {"the time and date page", QStringLiteral("0,2"),
         {QStringLiteral("User"), QStringLiteral("Region"), QStringLiteral("Time/Date")}, QStringLiteral("81"),
         QStringLiteral("TTimeDateSetup 1")},
        {"the units page", QStringLiteral("0,2"),
         {QStringLiteral("User"), QStringLiteral("Region"), QStringLiteral("Units")}, QStringLiteral("82"),
         QStringLiteral("TUnitsSetup 1")},
        {"the environment page", QStringLiteral("0,2"), {QStringLiteral("User"), QStringLiteral("Environment")},
         QStringLiteral("76"), QStringLiteral("TEnvironment 1")},
        {"the serial ports page", QStringLiteral("0,2,20"), {QStringLiteral("System"), QStringLiteral("Serial Ports")},
         QStringLiteral("73"), QStringLiteral("TSerialPortSetup 1")},
        {"no serial ports page without its feature", QStringLiteral("0,2"),
         {QStringLiteral("System"), QStringLiteral("Serial Ports")}, QStringLiteral("-1"), QStringLiteral("none 0")},
        {"the speed emulation page", QStringLiteral("0,2,106"), {QStringLiteral("Implement"), QStringLiteral("Speed")},
         QStringLiteral("149"), QStringLiteral("TVehicleSpeedOutputSetup 1")},
        {"the ECU simulation page", QStringLiteral("0,2"),
         {QStringLiteral("Implement"), QStringLiteral("ECU"), QStringLiteral("ECU Simulation")}, QStringLiteral("133"),
         QStringLiteral("TECUSimulationSettings 1"), "6564=4\n6565=3\n6568=1\n6578=2\n6581=true\n"},
        // A seeder whose sections the console switches by its table, on one granular boom.
        {"the general section control page", QStringLiteral("0,2,8"),
         {QStringLiteral("Implement"), QStringLiteral("Section Control"), QStringLiteral("General")},
         QStringLiteral("98"), QStringLiteral("TASCSettingsLocation 1"),
         "6564=4\n6565=3\n6568=1\n6578=2\n9129=true\n6572=1\n6433=1\n"},
        {"the map coverage triggers page", QStringLiteral("0,2,93"),
         {QStringLiteral("Implement"), QStringLiteral("ECU Map Coverage")}, QStringLiteral("110"),
         QStringLiteral("TRemoteViewECUSetup 1"), "6565=15\n6578=2\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir drive;
        ASSERT_TRUE(WriteFeatures(drive.path(), c.available, QString()));
        // Without parameters neither file is written, and the drive holds the feature list only.
        if (c.implement) {
            ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Implements/Seeder/Seeder.ini"),
                                               QByteArray("[Parameters]\n") + c.implement));
            // Makes the implement just written the active one. The name has to agree with the
            // folder and file name Seeder used above, or the parameters would not belong to the
            // implement selected here.
            ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/SystemSettings.ini"),
                                               "[Active]\nImplement=Seeder\n"));
        }
        // The mode name comes first and each menu item follows as an entry of its own, for example
        // setup-path, Implement, ECU, Upgrade ECU. Items with spaces or a slash, like "Add/Replace
        // ECU", thus stay whole. The type has to be written out, since a bare braced list cannot
        // be the left side of a plus.
        const SAppRun run = RunAppHost(QStringList {QStringLiteral("setup-path")} + c.path, drive.path());
        // Also required of the cases that lead nowhere: a missing menu item is reported as a
        // result, not as an error of the run.
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Both the id and the class are needed. The vehicle and implement choosers both report
        // "TSelectProfile 1", and only the ids 104 and 105 show that the path led to the right
        // one.
        EXPECT_EQ(Value(run, QStringLiteral("screen")), c.screen);
        EXPECT_EQ(Value(run, QStringLiteral("page")), c.page);
    }
}
