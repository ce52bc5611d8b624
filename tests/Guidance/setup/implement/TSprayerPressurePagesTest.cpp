/*
 * Drives the sprayer pressure, pressure control and pump speed pages, and opens the flow and
 * control valve pages for the checks they share. Parameters are stored per channel, at a base id
 * plus the channel index, and the pages are opened on them. Edits stay in the page until
 * SafeToCloseWindow() accepts them, so tests read the configuration after that call and not
 * before. To see exactly what a page writes, a test opens it, overwrites the parameters behind it,
 * and then lists the ids recorded while it closes.
 */
#include "SetupPageFixture.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSprayerSettingsControlValve.h"
#include "TSprayerSettingsFlow.h"
#include "TSprayerSettingsPressure.h"
#include "TSprayerSettingsPressureControl.h"
#include "TSprayerSettingsPumpSpeed.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"

#include <QLocale>

#include <cmath>
#include <memory>

namespace {

class SprayerPressurePagesTest : public SetupPageTest
{
protected:
    // Sets the channel count and one type per channel: {1, 0} stores 2 in 6571, 1 in 6816 and 0 in
    // 6817. Types left over from a longer earlier list are not erased; the smaller count is what
    // leaves them out.
    void Channels(std::initializer_list<int> types)
    {
        Set(6571, int(types.size()));
        int channel = 0;
        for (int type : types)
            Set(6816 + channel++, type);
    }
    template <typename T> std::unique_ptr<T> Open()
    {
        auto page = std::make_unique<T>(nullptr);
        page->ShowWindow(true);
        return page;
    }
    // Collects the visible rows in ascending order, so a test can compare the whole layout at once
    // and catch an extra row as well as a missing one.
    static QList<int> ShownRows(const TInlineEdit &page)
    {
        QList<int> shown;
        for (int row = 0; row < page.GetPropertyCount(); ++row) {
            if (Shown(page, row))
                shown << row;
        }
        return shown;
    }
    // Every parameter of channel c that one of the pressure pages writes.
    void ListenToChannel(const QList<int> &bases, int c)
    {
        for (int base : bases)
            m_Recorder.Listen(m_Config, EParamID(base + c));
    }
    // What the page would write back, changed behind its back: each write then shows.
    void Scramble(const QList<int> &bases, int c)
    {
        for (int base : bases)
            Set(base + c, -7);
        // Drops the records made by the loop above, so what is listed later comes from the page
        // alone. This has to run after the page has opened, or the page would load -7 as its own
        // values.
        m_Recorder.writes.clear();
    }
    // Stores an invalid QVariant in place of each value, so that what one case wrote can't carry
    // over into the next one in a loop.
    void Forget(const QList<int> &bases, int c)
    {
        for (int base : bases)
            Set(base + c, QVariant());
    }
    // Takes the channel off each recorded id, which lets one expected list serve for whichever
    // channel is tested: 7767 on channel 1 becomes 7766. The recorded order is kept, and the
    // comparisons depend on it.
    QList<int> WrittenBases(int c) const
    {
        QList<int> written;
        for (int id : WrittenIds())
            written << id - c;
        return written;
    }
};

// Pressure page: rows by controller and sensor type, in row order.
enum
{
    SensorRow,
    GainRow,
    MaximumPressureRow,
    MinimumVoltageRow,
    MaximumVoltageRow,
    AlarmMinimumRow,
    AlarmMaximumRow,
    HoldRow,
    PressureThresholdRow,
    SpeedThresholdRow
};

// The bases listened to on the pressure page. No single sensor type writes them all, so the ones
// missing from a case's list are checked to be left alone.
const QList<int> PressureParams = {7766, 7910, 7757, 7820, 7829, 7838, 7775, 7883, 7856, 7964, 7973, 7982};

TEST_F(SprayerPressurePagesTest, EachSensorTypeShowsAndStoresItsOwnRows)
{
    // The option is the position in the sensor row, the type is what is stored. Types 1 and 3 both
    // show as option 1, and types 2 and 4 as option 2, but they differ in the rows shown and the
    // parameters written.
    const struct
    {
        int type;
        int option;
        QList<int> shown;
        QList<int> written;
    } cases[] = {
        {0, 0, {SensorRow}, {7766, 7910, 7964, 7973, 7982}},
        {1, 1, {SensorRow, GainRow, AlarmMinimumRow, AlarmMaximumRow, HoldRow},
         {7766, 7757, 7883, 7856, 7964, 7973, 7982}},
        {2, 2, {SensorRow, GainRow, AlarmMinimumRow, AlarmMaximumRow, HoldRow},
         {7766, 7757, 7883, 7856, 7964, 7973, 7982}},
        {3, 1, {SensorRow, MaximumPressureRow, AlarmMinimumRow, AlarmMaximumRow, HoldRow},
         {7766, 7775, 7883, 7856, 7964, 7973, 7982}},
        {4, 2,
         {SensorRow, MaximumPressureRow, MinimumVoltageRow, MaximumVoltageRow, AlarmMinimumRow, AlarmMaximumRow,
          HoldRow},
         {7766, 7820, 7829, 7838, 7883, 7856, 7964, 7973, 7982}},
    };
    ListenToChannel(PressureParams, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "sensor type " << c.type);
        Forget(PressureParams, 1);
        Channels({0, 0});
        // Makes the second tank the active one, so the page opens on tab 1 and a write that
        // ignored the channel offset would not match.
        Set(12097, 1);
        Set(7766 + 1, c.type);
        Set(7910 + 1, 2);
        // Both ranges are in order, 100 to 400 for the alarms and 0.5 to 4.5 for the voltages.
        // Otherwise the page would refuse to close and write nothing.
        Set(7883 + 1, 100);
        Set(7856 + 1, 400);
        Set(7838 + 1, 0.5);
        Set(7829 + 1, 4.5);
        auto page = Open<TSprayerSettingsPressure>();
        ASSERT_EQ(page->GetActivePropertyPage(), 1);
        EXPECT_EQ(page->GetProperty(SensorRow)->Value, c.option);
        EXPECT_EQ(ShownRows(*page), c.shown);
        // Taken after opening, so that the comparison below counts only the notification sent on
        // closing.
        const int before = m_Features.rates[1]->settingsChanged;
        // Every listened parameter now holds -7, so even a value the user never touched counts as
        // a change when the page writes it back.
        Scramble(PressureParams, 1);
        EXPECT_TRUE(page->SafeToCloseWindow());
        EXPECT_EQ(WrittenBases(1), c.written);
        EXPECT_EQ(Param(7766 + 1).toInt(), c.type) << "types 1 and 2 are kept as the configuration has them";
        if (c.type == 0) {
            EXPECT_EQ(Param(7910 + 1).toInt(), 0) << "without a sensor there is no pressure control";
        }
        EXPECT_EQ(m_Features.rates[1]->settingsChanged, before + 1);
        // Closing the page on tank 1 must not notify the rate object of tank 0.
        EXPECT_EQ(m_Features.rates[0]->settingsChanged, 0);
    }
}

TEST_F(SprayerPressurePagesTest, TheSensorOptionsStoreCurrentAndVoltageTypes)
{
    Channels({0});
    Set(7883, 10);
    Set(7856, 20);
    Set(7838, 1);
    Set(7829, 4);
    // Each pass opens on the type stored by the pass before, so the options are also tried as
    // changes between sensors. An option picked by the user stores type 3 or 4, never 1 or 2.
    for (const auto &[option, type] : {std::pair {1, 3}, std::pair {2, 4}, std::pair {0, 0}}) {
        auto page = Open<TSprayerSettingsPressure>();
        ASSERT_TRUE(Edit(*page, SensorRow, option));
        ASSERT_TRUE(page->SafeToCloseWindow());
        EXPECT_EQ(Param(7766).toInt(), type);
        auto reopened = Open<TSprayerSettingsPressure>();
        EXPECT_EQ(reopened->GetProperty(SensorRow)->Value, option);
    }
}

// One row stands for two parameters: 7820 for the voltage sensor and 7775 for the current sensor.
// After the switch to current, the entered 1200 must land in 7775 while 7820 keeps its 700.
TEST_F(SprayerPressurePagesTest, TheMaximumPressureRowFollowsTheSensorKind)
{
    Channels({0});
    Set(7883, 10);
    Set(7856, 20);
    Set(7820, 700.0);
    Set(7775, 1000.0);
    Set(7766, 4);
    auto page = Open<TSprayerSettingsPressure>();
    EXPECT_EQ(page->GetProperty(MaximumPressureRow)->Value, 700.0);
    EXPECT_EQ(int(page->GetProperty(MaximumPressureRow)->UnitsType), 82);
    // The step began as a float, and 0.1f widened to double is not equal to 0.1, so the expected
    // value is widened the same way.
    EXPECT_EQ(page->GetProperty(MinimumVoltageRow)->Step, double(0.1f));
    ASSERT_TRUE(Edit(*page, SensorRow, 1));
    EXPECT_EQ(page->GetProperty(MaximumPressureRow)->Value, 1000.0) << "the current sensor has its own";
    ASSERT_TRUE(Edit(*page, MaximumPressureRow, 1200));
    // Editing a hidden row is refused, which is how Edit() reports a row that doesn't apply.
    EXPECT_FALSE(Edit(*page, MinimumVoltageRow, 2)) << "a current sensor has no voltage rows";
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(7775).toDouble(), 1200.0);
    EXPECT_EQ(Param(7820).toDouble(), 700.0);
}

// Source 1 shows the pressure threshold, 2 the speed threshold, 3 both and 0 neither. The same
// page is used throughout, so rows must disappear again as well as appear.
TEST_F(SprayerPressurePagesTest, TheHoldSourceShowsItsThresholds)
{
    Channels({0});
    Set(7766, 3);
    const struct
    {
        int source;
        bool pressure;
        bool speed;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    auto page = Open<TSprayerSettingsPressure>();
    for (const auto &c : cases) {
        ASSERT_TRUE(Edit(*page, HoldRow, c.source));
        EXPECT_EQ(Shown(*page, PressureThresholdRow), c.pressure) << c.source;
        EXPECT_EQ(Shown(*page, SpeedThresholdRow), c.speed) << c.source;
    }
    // Source 3 is still chosen here, yet removing the sensor hides both thresholds together with
    // the hold row.
    ASSERT_TRUE(Edit(*page, SensorRow, 0));
    EXPECT_EQ(ShownRows(*page), QList<int> {SensorRow});
}

// On this controller the second option stores type 4, where the ordinary page stores type 3 for
// the same position. The two models differ in the option texts only; the rows and the stored type
// are the same.
TEST_F(SprayerPressurePagesTest, TheSeederECUOffersOneSensorSwitch)
{
    const struct
    {
        int model;
        QStringList options;
    } cases[] = {{1, {"None", "Voltage"}}, {2, {"Disabled", "Enabled"}}};
    for (const auto &c : cases) {
        Channels({0});
        Set(6565, 3);
        Set(6568, c.model);
        Set(7766, 0);
        Set(7883, 10);
        Set(7856, 20);
        auto page = Open<TSprayerSettingsPressure>();
        const TEditProperty *row = page->GetProperty(SensorRow);
        EXPECT_EQ(row->Label, QStringLiteral("Sensor"));
        EXPECT_EQ(Options(*page, SensorRow), c.options);
        EXPECT_TRUE(row->IllustrationPerOption);
        EXPECT_EQ(row->IllustrationKeys,
                  (QStringList {"PressureControl-disabled", "PressureControl-enabled"}));
        EXPECT_EQ(ShownRows(*page), QList<int> {SensorRow});
        ASSERT_TRUE(Edit(*page, SensorRow, 1));
        // The voltage rows appear without the alarm and hold rows that type 4 brings on the other
        // controller.
        EXPECT_EQ(ShownRows(*page), (QList<int> {SensorRow, MaximumPressureRow, MinimumVoltageRow, MaximumVoltageRow}));
        EXPECT_EQ(row->Value, 1.0);
        // The minimum of 1 and maximum of 4 give the page a valid voltage range to close with.
        ASSERT_TRUE(Edit(*page, MinimumVoltageRow, 1));
        ASSERT_TRUE(Edit(*page, MaximumVoltageRow, 4));
        EXPECT_TRUE(page->SafeToCloseWindow());
        EXPECT_EQ(Param(7766).toInt(), 4) << "model " << c.model;
    }
}

// Type 0 skips both checks, type 3 is checked for alarms only, and type 4 for alarms and then
// voltages. With type 4, alarms 500 to 100 and volts 5 to 5, both ranges are wrong, but only the
// alarm dialog may open. Equal limits count as wrong too, as 100 to 100 shows.
TEST_F(SprayerPressurePagesTest, TheAlarmRangeIsCheckedBeforeTheVoltageRange)
{
    const QString alarm =
        QStringLiteral("Minimum alarm value must be less than maximum alarm value. Please ensure setup is correct.");
    const QString voltage =
        QStringLiteral("Minimum voltage must be less than the maximum voltage. Please ensure setup is correct.");
    const struct
    {
        int type;
        double alarmMinimum;
        double alarmMaximum;
        double minimumVoltage;
        double maximumVoltage;
        // Names the dialog expected to open; null means that the page accepts its values.
        const char *refusal;
    } cases[] = {
        {0, 500, 100, 5, 5, nullptr}, {3, 100, 100, 1, 4, "alarm"}, {4, 500, 100, 5, 5, "alarm"},
        {4, 100, 500, 5, 5, "voltage"}, {3, 100, 500, 5, 5, nullptr}, {4, 100, 500, 1, 4, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " alarms " << c.alarmMinimum << "-" << c.alarmMaximum
                                        << " volts " << c.minimumVoltage << "-" << c.maximumVoltage);
        Channels({0});
        Set(7766, c.type);
        Set(7883, c.alarmMinimum);
        Set(7856, c.alarmMaximum);
        Set(7838, c.minimumVoltage);
        Set(7829, c.maximumVoltage);
        Set(7910, 1);
        auto page = Open<TSprayerSettingsPressure>();
        // Called directly first, so the dialogs can be examined before an attempt to close runs
        // the check again.
        EXPECT_EQ(page->validate(), c.refusal == nullptr);
        const bool alarmRefused = c.refusal && QLatin1String(c.refusal) == QLatin1String("alarm");
        const bool voltageRefused = c.refusal && QLatin1String(c.refusal) == QLatin1String("voltage");
        EXPECT_EQ(page->GetAlarmRangeDialog()->isVisible(), alarmRefused);
        EXPECT_EQ(page->GetVoltageRangeDialog()->isVisible(), voltageRefused);
        EXPECT_EQ(page->GetAlarmRangeDialog()->GetTitle(), QStringLiteral("Invalid Alarm Range"));
        EXPECT_EQ(page->GetVoltageRangeDialog()->GetTitle(), QStringLiteral("Invalid Voltage Range"));
        if (alarmRefused) {
            EXPECT_EQ(page->GetAlarmRangeDialog()->GetMessage(), alarm);
        }
        if (voltageRefused) {
            EXPECT_EQ(page->GetVoltageRangeDialog()->GetMessage(), voltage);
        }
        // A refused page is not left and keeps what is stored.
        Set(7766, 9);
        // The 9 stored just before is a marker. A page that closes replaces it with the case's
        // sensor type, and a refused one leaves it in place.
        EXPECT_EQ(page->SafeToCloseWindow(), c.refusal == nullptr);
        EXPECT_EQ(Param(7766).toInt(), c.refusal ? 9 : c.type);
    }
}

// Pressure control page.
enum
{
    ModeRow,
    NozzleRow,
    ReferenceRow,
    CalibrationRow,
    ActualRateRow,
    DensityRow,
    SwitchPointRow
};

// The bases in the order the page writes them, since the test compares them as a sequence: five
// first, then the actual rates of the fifteen nozzle sizes, then three more.
QList<int> PressureControlParams()
{
    QList<int> ids = {7910, 8144, 8153, 7928, 7955};
    // Sizes lie nine ids apart, which leaves room for nine tanks in each block. Size 3 on channel
    // 1 is 8009 + 27 + 1 = 8037.
    for (int size = 0; size < 15; ++size)
        ids << 8009 + 9 * size;
    return ids + QList<int> {8000, 7919, 7946};
}

// The last two columns are the values expected in 7919 and 7946. Nozzle 3 gives 300 and its own
// actual rate of 0.45, while nozzle 15 takes the reference 250 and calibration 1.75 entered for
// it. Mode 0 shows the mode row alone.
TEST_F(SprayerPressurePagesTest, TheModeDecidesTheRowsAndWhatIsStored)
{
    const struct
    {
        int mode;
        int nozzle;
        QList<int> shown;
        double pressure;
        double flow;
    } cases[] = {
        {0, 3, {ModeRow}, 0, 0},
        {1, 3, {ModeRow, NozzleRow, ActualRateRow, DensityRow}, 300, 0.45},
        {2, 3, {ModeRow, NozzleRow, ActualRateRow, DensityRow, SwitchPointRow}, 300, 0.45},
        {1, 15, {ModeRow, NozzleRow, ReferenceRow, CalibrationRow, DensityRow}, 250, 1.75},
    };
    ListenToChannel(PressureControlParams(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " nozzle " << c.nozzle);
        Forget(PressureControlParams(), 1);
        Channels({0, 0});
        Set(12097, 1);
        Set(7766 + 1, 3);
        Set(7910 + 1, c.mode);
        Set(8000 + 1, c.nozzle);
        Set(8144 + 1, 250.0);
        Set(8153 + 1, 1.75);
        Set(8009 + 9 * 3 + 1, 0.45);
        auto page = Open<TSprayerSettingsPressureControl>();
        EXPECT_EQ(ShownRows(*page), c.shown);
        EXPECT_TRUE(page->GetProperty(ModeRow)->Enabled);
        const int before = m_Features.rates[1]->settingsChanged;
        Scramble(PressureControlParams(), 1);
        ASSERT_TRUE(page->SafeToCloseWindow());
        // Mode 0 writes nothing but the mode, so the nozzle settings survive being switched off.
        // Both other modes write the full list, whichever rows are visible.
        EXPECT_EQ(WrittenBases(1), c.mode == 0 ? QList<int> {7910} : PressureControlParams());
        if (c.mode != 0) {
            EXPECT_EQ(Param(7919 + 1).toDouble(), c.pressure);
            EXPECT_FLOAT_EQ(Param(7946 + 1).toFloat(), float(c.flow));
        }
        EXPECT_EQ(m_Features.rates[1]->settingsChanged, before + 1);
    }
}

// The row is disabled but still displays mode 2, so opening the page doesn't hide what is stored.
TEST_F(SprayerPressurePagesTest, WithoutASensorTheModeCannotBeChanged)
{
    Channels({0});
    Set(7766, 0);
    Set(7910, 2);
    auto page = Open<TSprayerSettingsPressureControl>();
    EXPECT_FALSE(page->GetProperty(ModeRow)->Enabled);
    EXPECT_EQ(page->GetProperty(ModeRow)->Value, 2.0) << "a mode stored earlier is still shown";
    EXPECT_FALSE(Edit(*page, ModeRow, 0));
}

TEST_F(SprayerPressurePagesTest, EachIsoSizeKeepsItsOwnActualRate)
{
    Channels({0});
    Set(7766, 3);
    Set(7910, 2);
    Set(8000, 0);
    // Gives each size a distinct rate, from 0.1 for size 0 up to 1.5 for size 14, so a value taken
    // from the wrong size is noticed.
    for (int size = 0; size < 15; ++size)
        Set(8009 + 9 * size, 0.1 * (size + 1));
    auto page = Open<TSprayerSettingsPressureControl>();
    EXPECT_FLOAT_EQ(float(page->GetProperty(ActualRateRow)->Value), 0.1f);
    ASSERT_TRUE(Edit(*page, ActualRateRow, 0.33));
    // Moving from size 0 to size 5 must show 0.6 and still remember the 0.33 just entered for size
    // 0, which is stored only on closing.
    ASSERT_TRUE(Edit(*page, NozzleRow, 5));
    EXPECT_FLOAT_EQ(float(page->GetProperty(ActualRateRow)->Value), 0.6f);
    ASSERT_TRUE(Edit(*page, ModeRow, 1));
    EXPECT_FALSE(Shown(*page, SwitchPointRow));
    ASSERT_TRUE(Edit(*page, ModeRow, 2));
    EXPECT_TRUE(Shown(*page, SwitchPointRow));
    ASSERT_TRUE(Edit(*page, NozzleRow, 15));
    EXPECT_FALSE(Shown(*page, ActualRateRow));
    EXPECT_FALSE(Edit(*page, ActualRateRow, 9)) << "the custom nozzle has no actual rate";
    ASSERT_TRUE(page->SafeToCloseWindow());
    // Only size 0 may have changed. The refused entry of 9 must not have reached any size,
    // although the custom nozzle was selected when the page closed.
    for (int size = 0; size < 15; ++size)
        EXPECT_FLOAT_EQ(Param(8009 + 9 * size).toFloat(), size == 0 ? 0.33f : 0.1f * float(size + 1)) << size;
    EXPECT_EQ(Param(8000).toInt(), 15);
}

// An entry of 1.44 is stored as 1.2, and reopening squares it back to 1.44. The tolerances allow
// for rounding on the way through the root and back.
TEST_F(SprayerPressurePagesTest, TheDensityIsKeptAsItsSquareRoot)
{
    Channels({0});
    Set(7766, 3);
    Set(7910, 1);
    auto page = Open<TSprayerSettingsPressureControl>();
    ASSERT_TRUE(Edit(*page, DensityRow, 1.44));
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_NEAR(Param(7955).toDouble(), 1.2, 1e-6);
    auto reopened = Open<TSprayerSettingsPressureControl>();
    EXPECT_NEAR(reopened->GetProperty(DensityRow)->Value, 1.44, 1e-5);
}

TEST_F(SprayerPressurePagesTest, TheSwitchPointTakesTheInjectionUnitsOnAnInjectionChannel)
{
    // The first tank gets the opposite kind of channel to the one tested, so a row left as it was
    // built for tank 0 shows the wrong maximum, step and units. Of the values checked, metric
    // changes only the decimals: 1 when set, 2 when not.
    const struct
    {
        int channelType;
        bool metric;
        double maximum;
        double step;
        int units;
        int decimals;
    } cases[] = {{1, true, 10, 10, 64, 1}, {1, false, 10, 10, 64, 2}, {0, true, 1000, 1, 62, 1}, {7, false, 1000, 1, 62, 2}};
    for (const auto &c : cases) {
        // The rows are built before the page opens on the second tank.
        Channels({c.channelType == 1 ? 0 : 1, c.channelType});
        Set(12097, 1);
        Set(12742, c.metric);
        auto page = Open<TSprayerSettingsPressureControl>();
        ASSERT_EQ(page->GetActivePropertyPage(), 1);
        const TEditProperty *row = page->GetProperty(SwitchPointRow);
        SCOPED_TRACE(testing::Message() << "type " << c.channelType << " metric " << c.metric);
        EXPECT_EQ(row->Maximum, c.maximum);
        EXPECT_EQ(row->Step, c.step);
        EXPECT_EQ(int(row->UnitsType), c.units);
        EXPECT_EQ(row->Precision, c.decimals);
        // Asserted because the two lines below index the list.
        ASSERT_EQ(row->UnitIncrements.size(), 2);
        EXPECT_EQ(int(row->UnitIncrements[0].Type), 65);
        EXPECT_EQ(int(row->UnitIncrements[1].Type), 63);
    }
}

TEST_F(SprayerPressurePagesTest, TheNozzleTextsFollowTheRegionalUnitsAtEachShow)
{
    const QString flow = TUnitAbbreviations::UnitAbbreviations[62];
    // Passes text through the same conversion the page's texts are expected to have, so the
    // comparison doesn't depend on how numbers are displayed.
    const auto shown = [](const QString &text) { return TUnits::InternalToDisplayableFloatStr(text); };
    const struct
    {
        bool metric;
        bool us;
        int pressureUnit;
        QString suffix;
    } cases[] = {
        {true, false, 0, QStringLiteral(" 300 ") + TUnitAbbreviations::UnitAbbreviations[82]},
        {true, false, 1, QLatin1Char(' ') + shown(QStringLiteral("43.5 ") + TUnitAbbreviations::UnitAbbreviations[83])},
        {true, false, 2, QStringLiteral(" 3 ") + TUnitAbbreviations::UnitAbbreviations[84]},
        {true, false, 3, QString()},
        {false, true, 0, QStringLiteral(" 300 ") + TUnitAbbreviations::UnitAbbreviations[82]},
    };
    Channels({0});
    // One page is kept for all cases and shown again after each change, which proves that the
    // texts are rebuilt on every show and not just on creation.
    auto page = std::make_unique<TSprayerSettingsPressureControl>(nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "metric " << c.metric << " unit " << c.pressureUnit);
        Set(12742, c.metric);
        Set(12743, c.us);
        Set(12746, c.pressureUnit);
        page->ShowWindow(true);
        const QStringList options = Options(*page, NozzleRow);
        // Fifteen sizes and the custom entry.
        ASSERT_EQ(options.size(), 16);
        // With metric units the rate is the text 0.4 followed by the unit. Otherwise the expected
        // text comes from converting 0.4f, a float widened to double.
        const QString flowText =
            c.metric ? shown(QStringLiteral("0.4")) + QLatin1Char(' ') + flow
                     : TUnits::GetVolumePerTimeString(false, c.us, double(0.4f), false, EUnitsType(62), 0, 1.0f, -1, nullptr);
        // For pressure unit 0 in metric, the text reads 01, then in brackets the rate with its
        // unit and 300 with the pressure unit. Unit 3 leaves the pressure out, so the bracket
        // closes right after the rate.
        EXPECT_EQ(options[3], QStringLiteral("01 (") + flowText + c.suffix + QLatin1Char(')'));
        EXPECT_TRUE(options[14].startsWith(QStringLiteral("15 (")));
        EXPECT_EQ(options[15], QStringLiteral("Custom"));
        // Hidden so that the next ShowWindow() is a real show with the new units.
        page->hide();
    }
}

TEST_F(SprayerPressurePagesTest, AStoredNozzleNoTableHoldsIsTheCustomNozzle)
{
    // One value above the last option and one below the first. Both select option 15, and closing
    // replaces them with 15, so the reference of 200 is what ends up in 7919.
    for (const int stored : {20, -3}) {
        Channels({0});
        Set(7766, 3);
        Set(7910, 1);
        Set(8000, stored);
        Set(8144, 200.0);
        auto page = Open<TSprayerSettingsPressureControl>();
        EXPECT_EQ(page->GetProperty(NozzleRow)->Value, 15.0);
        EXPECT_TRUE(Shown(*page, ReferenceRow));
        ASSERT_TRUE(page->SafeToCloseWindow());
        EXPECT_EQ(Param(8000).toInt(), 15);
        EXPECT_EQ(Param(7919).toDouble(), 200.0);
    }
}

// Pump speed page.
TEST_F(SprayerPressurePagesTest, PumpSpeedIsFixedOnAnInjectionTankAndShowsItsPulsesAtOnce)
{
    // Tank 0 is an injection tank and tank 1 is not, so a single page covers both the locked and
    // the editable row.
    Channels({1, 0});
    Set(7199 + 1, 12);
    auto page = Open<TSprayerSettingsPumpSpeed>();
    ASSERT_EQ(page->GetActivePropertyPage(), 0);
    EXPECT_FALSE(page->GetProperty(0)->Enabled);
    EXPECT_FALSE(Edit(*page, 0, 1));
    page->GetTabButton(1)->click();
    ASSERT_EQ(page->GetActivePropertyPage(), 1);
    EXPECT_TRUE(page->GetProperty(0)->Enabled);
    EXPECT_FALSE(Shown(*page, 1));
    EXPECT_EQ(page->GetProperty(0)->IllustrationKeys, (QStringList {"pumpSpeed_disabled", "pumpSpeed_enabled"}));
    ASSERT_TRUE(Edit(*page, 0, 1));
    // The pulses row appears as soon as the option is chosen and already holds the stored 12,
    // without the page being closed or reopened.
    EXPECT_TRUE(Shown(*page, 1));
    EXPECT_EQ(page->GetProperty(1)->Value, 12.0);
    EXPECT_FALSE(Param(7208 + 1).toBool()) << "nothing is written before the page is left";
    // The fraction is dropped, not rounded: 24.7 is stored as 24.
    ASSERT_TRUE(Edit(*page, 1, 24.7));
    const int before = m_Features.rates[1]->settingsChanged;
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_TRUE(Param(7208 + 1).toBool());
    EXPECT_EQ(Param(7199 + 1).toInt(), 24);
    EXPECT_EQ(m_Features.rates[1]->settingsChanged, before + 1);
    EXPECT_EQ(page->GetProperty(1)->Minimum, 1.0);
    EXPECT_EQ(page->GetProperty(1)->Maximum, 100.0);
}

// Pump numbers count from one, so tank 1 is Pump 2. The title includes the implement's name and
// the tab's tooltip doesn't. A name passed to GetScreenTitle() replaces the word Pump and still
// gets the number after it.
TEST_F(SprayerPressurePagesTest, ThePumpSpeedTitleNamesTheImplementAndThePump)
{
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("I"));
    Channels({0, 0});
    Set(12097, 1);
    auto page = Open<TSprayerSettingsPumpSpeed>();
    EXPECT_EQ(page->GetScreenTitle(QString()), QStringLiteral("Pump Speed Setup - I - Pump 2"));
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Pump Speed Setup - I - Pump 2"));
    EXPECT_EQ(page->GetTabButton(0)->toolTip(), QStringLiteral("Pump Speed Setup - Pump 1"));
    EXPECT_EQ(page->GetScreenTitle(QStringLiteral("Boom Pump")), QStringLiteral("Pump Speed Setup - I - Boom Pump 2"));
    // The active implement is set outside the page, so it is reset here for whatever runs next.
    // The checks above don't end the test when they fail, so this line is still reached.
    TSystemSettingsProxy().SetActiveImplement(QString());
}

TEST_F(SprayerPressurePagesTest, EverySprayerPageOpensOnTheSprayersActiveTank)
{
    Channels({0, 0, 2});
    Set(12097, 1);
    // The pages are held through their common base class so that one loop can check them all; the
    // class name in the trace tells which one failed.
    const std::unique_ptr<TImplementInlineEdit> pages[] = {
        Open<TSprayerSettingsFlow>(), Open<TSprayerSettingsPressure>(), Open<TSprayerSettingsPressureControl>(),
        Open<TSprayerSettingsControlValve>(), Open<TSprayerSettingsPumpSpeed>()};
    for (const auto &page : pages) {
        SCOPED_TRACE(page->metaObject()->className());
        EXPECT_EQ(page->GetActivePropertyPage(), 1);
        EXPECT_TRUE(page->IsChannelTabVisible(0));
        EXPECT_FALSE(page->IsChannelTabVisible(2)) << "a channel without an ECU channel has no tab";
        EXPECT_FALSE(page->HasGeneralTab());
    }
}

// A configuration can claim more tanks than an implement has: the pages keep to nine, whose
// parameters are their own (a tenth tank's would be another block's first tank's).
TEST_F(SprayerPressurePagesTest, ATankCountAboveNineGivesNineTabs)
{
    Channels({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The active tank lies beyond the ninth as well, so the page has to open on a tab that exists.
    Set(12097, 10);
    // Ids run into the next block past nine tanks: index 9 would give 7766 + 9 = 7775, the first
    // tank's maximum pressure for a current sensor. This value at index 10 must come through
    // unchanged.
    Set(7766 + 10, 4);
    // All nine tanks get a valid alarm range, since the test doesn't fix which tab the page opens
    // on and closing must succeed there.
    for (int tank = 0; tank < 9; ++tank) {
        Set(7883 + tank, 10);
        Set(7856 + tank, 20);
    }
    auto page = Open<TSprayerSettingsPressure>();
    EXPECT_EQ(page->GetNumberOfTabBarButtons(), 9);
    ASSERT_LT(page->GetActivePropertyPage(), 9);
    ASSERT_TRUE(Edit(*page, SensorRow, 1));
    EXPECT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(7766 + page->GetActivePropertyPage()).toInt(), 3);
    EXPECT_EQ(Param(7766 + 10).toInt(), 4) << "nothing is written past the ninth tank";
}

} // namespace
