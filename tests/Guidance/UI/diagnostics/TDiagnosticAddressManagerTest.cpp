/*
 * Checks the lookups that describe a diagnostic address by component and code, and the dialogs
 * that a registry object owns. The lookups are static and answer from the stored parameters, the
 * current feature set and the central controller, so the tests change those and ask again without
 * creating a registry. The chosen channel is shared by later name lookups, so a test that changes
 * it sets it back to 0. Only the dialog test needs an instance, and there ownership and lifetime
 * matter.
 */
#include "DiagnosticsTestConsole.h"

#include "TDiagnosticAddressManager.h"
#include "TDiagnosticConfigureSectionDialog.h"
#include "TFeatureManager.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QWidget>

namespace {

using TRegistryTest = DiagnosticsTest;

// An empty name means that there is no such address. That holds past the end of a table, as for
// 0/8, for the negative code 4/-1, and for gaps inside one, such as 1/23 between two named codes.
TEST_F(TRegistryTest, EveryAddressIsNamedFromItsTable)
{
    const struct
    {
        int component;
        int code;
        // Some names are numbered from the code. In component 3, code 32 is 11 past 21, which
        // gives sensors 11 * 20 + 1 = 221 to 240. In component 4, code 16 is ECU 15 and code 51 is
        // Poll 51 - 17 = 34.
        const char *name;
    } cases[] = {
        {0, 0, "Internal Temperature"}, {0, 1, "External Voltage"},   {0, 2, "Battery Voltage"},
        {0, 7, "USB Drive"},            {0, 8, ""},                   {1, 22, "RTK Link Quality"},
        {1, 23, ""},                    {1, 24, "RTK Time Since Last Message"},
        {2, 0, "Controller Status"},    {2, 19, "Security Status"},   {2, 20, ""},
        {3, 5, "Actual ADC"},           {3, 21, "Blockage Sensors 01 to 20"},
        {3, 32, "Blockage Sensors 221 to 240"},                       {3, 34, "Section Monitor Speed"},
        {3, 39, "Draft Force"},         {3, 40, ""},                  {4, 0, "Total Received Comms"},
        {4, 1, "Total Missed Comms"},   {4, 2, "Missed - ECU 1"},     {4, 16, "Missed - ECU 15"},
        {4, 17, "Missed - Poll 0"},     {4, 51, "Missed - Poll 34"},  {4, -1, ""},
        {5, 0, "Wind"},                 {5, 3, "Vehicle Heading"},    {5, 4, ""},
        {6, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.component << "/" << c.code);
        EXPECT_EQ(TDiagnosticAddressManager::GetName(EDiagnosticComponent(c.component), c.code),
                  QString::fromUtf8(c.name));
    }
}

TEST_F(TRegistryTest, TheFlowRateIsADischargeRateOnTheChannelsThatDischarge)
{
    // 6816 plus the channel holds the channel's type. Type 6 turns the name into a discharge rate;
    // type 4 on channel 2 and the unset channel 0 keep the flow rate.
    m_config.SetParam(EParamID(6816 + 1), 6, false);
    m_config.SetParam(EParamID(6816 + 2), 4, false);
    const QString names[] = {"Flow Rate", "Discharge Rate", "Flow Rate"};
    for (int channel = 0; channel < 3; ++channel) {
        TDiagnosticAddressManager::SetChannel(channel);
        EXPECT_EQ(TDiagnosticAddressManager::GetChannel(), channel);
        EXPECT_EQ(TDiagnosticAddressManager::GetName(DiagnosticImplement, 10), names[channel]);
    }
    // The channel is static state that outlives this test, so it goes back to 0 for the ones that
    // follow.
    TDiagnosticAddressManager::SetChannel(0);
}

// Without diagnostics, component 0 loses codes 0 and 3 but keeps 5, 7 and -1, while code 4 is
// refused either way. Component 5 depends on feature 100 and not on the diagnostics flag.
TEST_F(TRegistryTest, AConsoleWithoutHealthReadingsOffersOnlyItsMemoryTimeAndDrive)
{
    const struct
    {
        bool diagnostics;
        QStringList features;
        int component;
        int code;
        bool offered;
    } cases[] = {
        {true, {}, 0, 0, true},   {true, {}, 0, 3, true},    {true, {}, 0, 4, false}, {false, {}, 0, 4, false},
        {false, {}, 0, 0, false}, {false, {}, 0, 3, false},  {false, {}, 0, 5, true}, {false, {}, 0, 7, true},
        {false, {}, 0, -1, true}, {false, {}, 1, 0, true},   {false, {}, 5, 0, false},
        {false, {"100"}, 5, 0, true}, {true, {}, 5, 2, false}, {true, {"100"}, 5, 2, true},
        {true, {}, 3, 39, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.diagnostics << " " << c.component << "/" << c.code);
        // Replaces the whole feature set, so no case builds on the one before.
        UseConsole(c.features, c.diagnostics);
        EXPECT_EQ(TDiagnosticAddressManager::IsAvailable(EDiagnosticComponent(c.component), c.code), c.offered);
    }
}

// Channel 0 alone is the fallback: it is the answer without a controller, without a feature
// manager, and for values that are not read per channel.
TEST_F(TRegistryTest, OnlyTheRateAndAuxiliaryValuesAreReadPerChannel)
{
    EXPECT_EQ(TDiagnosticAddressManager::GetChannels(DiagnosticImplement, 0), QList<int>({0}))
        << "without a central controller";
    TVerdaController controller;
    EXPECT_EQ(TDiagnosticAddressManager::GetChannels(DiagnosticImplement, 7), QList<int>({0}))
        << "without a feature manager";

    // An ISOBUS implement with three enabled channels and two auxiliary ones.
    for (const auto &value : std::initializer_list<std::pair<int, QVariant>> {
             {6565, 1}, {6571, 3}, {6834, true}, {6835, true}, {6836, true}, {9580, true}, {9589, 2}})
        m_config.SetParam(EParamID(value.first), value.second, false);
    TFeatureManager features(&m_config, nullptr, nullptr, m_features.get());
    controller.m_featureManager = &features;
    // The three enabled channels are 0 to 2, and the auxiliary ones are numbered from 8, so two of
    // them are 8 and 9. Rate values cover both groups, auxiliary values only the second.
    const QList<int> rate {0, 1, 2, 8, 9};
    const QList<int> auxiliary {8, 9};
    const struct
    {
        // The codes sit at the edges of the ranges: 15 is still per rate channel and 16 is not,
        // and 35 and 39 are auxiliary while 34 and 40 next to them are not.
        int component;
        int code;
        QList<int> channels;
    } cases[] = {
        {3, 0, rate},  {3, 4, rate}, {3, 5, {0}},        {3, 6, rate},        {3, 15, rate},
        {3, 16, {0}},  {3, 34, {0}}, {3, 35, auxiliary}, {3, 39, auxiliary}, {3, 40, {0}},
        {1, 0, {0}},   {2, 16, {0}}, {4, 3, {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.component << "/" << c.code);
        EXPECT_EQ(TDiagnosticAddressManager::GetChannels(EDiagnosticComponent(c.component), c.code), c.channels);
    }
    // Every implement value up to the fluctuation count but the actual ADC is one per rate channel.
    const struct
    {
        int code;
        bool perChannel;
    } codes[] = {
        {0, true},  {1, true},  {2, true},  {3, true},  {4, true},  {5, false}, {6, true},  {7, true},
        {8, true},  {9, true},  {10, true}, {11, true}, {12, true}, {13, true}, {14, true}, {15, true},
    };
    for (const auto &c : codes) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TDiagnosticAddressManager::GetChannels(DiagnosticImplement, c.code),
                  c.perChannel ? rate : QList<int>({0}));
    }
    // The feature manager is destroyed before the controller, being declared later, so the
    // controller must let go of it first.
    controller.m_featureManager = nullptr;
}

TEST_F(TRegistryTest, TheTwoSectionValuesHaveTheirOwnHiddenDialogs)
{
    QWidget parent;
    auto registry = std::make_unique<TDiagnosticAddressManager>(&parent);
    // The widget passed in becomes the parent of the dialogs and not of the registry, so the
    // registry's lifetime is up to the unique_ptr alone.
    EXPECT_EQ(registry->parent(), nullptr);
    TDiagnosticConfigureSectionDialog *cycles = registry->GetConfigureDialog(DiagnosticImplement, 16);
    TDiagnosticConfigureSectionDialog *monitor = registry->GetConfigureDialog(DiagnosticImplement, 34);
    ASSERT_NE(cycles, nullptr);
    ASSERT_NE(monitor, nullptr);
    EXPECT_NE(cycles, monitor);
    for (TDiagnosticConfigureSectionDialog *dialog : {cycles, monitor}) {
        EXPECT_TRUE(dialog->IsSetUp());
        EXPECT_TRUE(dialog->isHidden());
        EXPECT_EQ(dialog->parentWidget(), &parent);
    }
    // A dialog exists only for the right pair of component and code; any other pair tried here
    // yields null, so a caller has to check.
    EXPECT_EQ(registry->GetConfigureDialog(DiagnosticSteering, 16), nullptr);
    EXPECT_EQ(registry->GetConfigureDialog(DiagnosticImplement, 15), nullptr);

    // Each stores its section in its own parameter.
    m_config.SetParam(EParamID(12632), 2u, false);
    m_config.SetParam(EParamID(12633), 6u, false);
    // Showing loads the stored section, which counts from 0, and displays it from 1: 2 becomes 3
    // and 6 becomes 7. The two values differ so that swapped parameters would be noticed.
    monitor->ShowWindow(false);
    cycles->ShowWindow(false);
    EXPECT_EQ(monitor->GetSection(), 3);
    EXPECT_EQ(cycles->GetSection(), 7);

    // The parent widget is still alive at this point, so an empty child list proves that the
    // registry itself deleted the dialogs.
    registry.reset();
    EXPECT_TRUE(parent.findChildren<TDiagnosticConfigureSectionDialog *>().isEmpty())
        << "the registry deletes its dialogs";
}

TEST_F(TRegistryTest, StatusesHaveColoursAndLetters)
{
    // The status number is the index into this array, so the order of the colours is part of the
    // check. Numbers outside 0 to 4 give an invalid QColor.
    const QColor colours[] = {statusGoodColor, statusDegradedColor, statusCautionColor, statusBadColor,
                              statusUnknownColor};
    for (int status = 0; status <= 4; ++status) {
        EXPECT_TRUE(TDiagnosticAddressManager::GetStatusColor(status).isValid());
        EXPECT_EQ(TDiagnosticAddressManager::GetStatusColor(status), colours[status]);
    }
    EXPECT_FALSE(TDiagnosticAddressManager::GetStatusColor(5).isValid());
    EXPECT_FALSE(TDiagnosticAddressManager::GetStatusColor(-1).isValid());

    // The match is case sensitive: 'g' is 0, but 'G' falls to 4, the unknown status, as do an
    // unlisted letter and the null character.
    const std::pair<char, int> letters[] = {{'g', 0}, {'d', 1}, {'c', 2}, {'b', 3}, {'G', 4}, {'x', 4}, {'\0', 4}};
    for (const auto &letter : letters)
        EXPECT_EQ(TDiagnosticAddressManager::StatusFromLetter(letter.first), letter.second) << letter.first;
}

// Group n starts at n * 20 and ends before (n + 1) * 20, counted from 0, so group 11 is 220 to 240
// and is named "221 to 240". Group 12 lies past the last one and yields the empty range (0, 0).
TEST_F(TRegistryTest, TheBlockageGroupsCoverTwentySensorsEach)
{
    EXPECT_EQ(TDiagnosticAddressManager::GetBlockageGroup(0), qMakePair(0, 20));
    EXPECT_EQ(TDiagnosticAddressManager::GetBlockageGroup(11), qMakePair(220, 240));
    EXPECT_EQ(TDiagnosticAddressManager::GetBlockageGroup(12), qMakePair(0, 0));
}

} // namespace
