/*
 * Checks what TDiagnosticAddressManager::GetValue answers for the implement, comms and environment
 * components: the number, the text, the unit and the status. The fixture lends a
 * TImplementFeatures to the controller's m_featureManager, so a row finds its source in logic
 * objects the test owns and can change or withhold. A test sets parameters and logic state first
 * and then calls Read, which gathers the returned number and the three outputs in one SValue. The
 * selected rate channel is static state of the address manager, so the fixture puts it back to 0
 * around each test and each table case.
 */
#include "DiagnosticsTestConsole.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECUDrillFoldLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TDiagnosticAddressManager.h"
#include "TFeatureManager.h"
#include "TVerdaController.h"

#include <functional>

namespace {

// An implement whose logic objects the test holds: three rate channels on boom 0, the
// device, seeder and fold logics; any of them can be taken away.
class TImplementFeatures : public TFeatureManager
{
public:
    TImplementFeatures(TConfigManager *config, TAppFeatures *features)
        : TFeatureManager(config, nullptr, nullptr, features)
    {
        // Each logic sits at the index of its channel number, which GetRateLogic and Record both
        // rely on.
        for (int channel = 0; channel < 3; ++channel)
            rates.push_back(std::make_unique<TBaseECURateLogic>(channel));
    }
    // A channel outside 0 to 2 gives null instead of an index past the vector. The size is cast to
    // int so that a negative channel is compared as a signed number.
    TBaseECURateLogic *GetRateLogic(int channel) override
    {
        return withRate && channel >= 0 && channel < int(rates.size()) ? rates[std::size_t(channel)].get() : nullptr;
    }
    TBaseECULogic *GetECULogic(int boom) override { return withSections && boom == 0 ? &boomLogic : nullptr; }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return withDevice ? &device : nullptr; }
    TBaseECUSeederDeviceLogic *GetSeederDeviceLogic() override { return withSeeder ? &seeder : nullptr; }
    TBaseECUDrillFoldLogic *GetDrillFoldLogic() override { return withFold ? &fold : nullptr; }
    // The list does not depend on withRate. A case can therefore keep channel 0 active and still
    // have no rate logic behind it, which differs from an empty channel list.
    QList<int> GetRateChannels(bool) override { return channels; }

    // The objects are owned here, and the getters hand out raw pointers that stay valid until the
    // fixture resets the implement.
    std::vector<std::unique_ptr<TBaseECURateLogic>> rates;
    TBaseECULogic boomLogic {0};
    TBaseECUDeviceLogic device;
    TBaseECUSeederDeviceLogic seeder;
    TBaseECUDrillFoldLogic fold;
    QList<int> channels {0, 1, 2};
    // Clearing one of these flags makes its getter answer null while the object stays alive, so
    // state already set on it is not lost.
    bool withRate = true;
    bool withSections = true;
    bool withDevice = true;
    bool withSeeder = true;
    bool withFold = true;
};

// Holds everything one GetValue call gives back: the returned number and what was written through
// the three pointers.
struct SValue
{
    double result;
    QString text;
    QString unit;
    int status;
};

// The helpers and members that the table lambdas use are public, because a lambda reaching them
// through a TImplementValuesTest reference could not use protected ones from the class TEST_F
// derives.
class TImplementValuesTest : public DiagnosticsTest
{
protected:
    // The base set-up runs first because the parameters and the feature manager are built on its
    // m_config and m_features.
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        for (int channel = 0; channel < 3; ++channel) {
            // This parameter switches the channel on; the disabled channel case clears it for
            // channel 0 and gets "---" even though the logic stays connected.
            m_config.SetParam(EParamID(6834 + channel), true, false);
            m_config.SetParam(EParamID(6843 + channel), 0, false);
            m_config.SetParam(EParamID(6816 + channel), 4, false);
        }
        m_config.SetParam(EParamID(6565), 1, false);
        m_implement = std::make_unique<TImplementFeatures>(&m_config, m_features.get());
        // The controller only borrows the pointer; m_implement keeps the ownership.
        m_controller.m_featureManager = m_implement.get();
        // All channels start connected, so a case about lost comms has to disconnect just the
        // channel it reads.
        for (auto &rate : m_implement->rates)
            rate->SetConnected(true);
        TDiagnosticAddressManager::SetChannel(0);
    }
    // The controller's pointer is cleared before the implement is destroyed. The controller is a
    // plain member that lives through repeated TearDown and SetUp calls, so it would otherwise
    // keep a dangling pointer.
    void TearDown() override
    {
        TDiagnosticAddressManager::SetChannel(0);
        m_controller.m_featureManager = nullptr;
        m_implement.reset();
        DiagnosticsTest::TearDown();
    }

public:
    static SValue Read(EDiagnosticComponent component, int code)
    {
        // Status starts at -1 so that a call which writes no status can be told from one that
        // reports a grade.
        SValue value {0.0, QString(), QString(), -1};
        value.result = TDiagnosticAddressManager::GetValue(component, code, &value.text, &value.unit, &value.status);
        return value;
    }

    // The record starts from its defaults and replaces the channel's whole record, so fields the
    // callback leaves alone return to their defaults. The channel is used as an index without a
    // check and must be 0 to 2.
    void Record(const std::function<void(SRateLogicDiagnosticRecord &)> &fill, int channel = 0)
    {
        SRateLogicDiagnosticRecord record;
        fill(record);
        m_implement->rates[std::size_t(channel)]->SetDiagnosticRecord(record);
    }

    TVerdaController m_controller;
    std::unique_ptr<TImplementFeatures> m_implement;
};

TEST_F(TImplementValuesTest, RowsReadTheirSourcesAndFormatThem)
{
    // The controller's name is asked for instead of spelled out, and this copy outlives the
    // manager that the loop below destroys.
    const QString isobus = m_implement->GetControllerTypeName(1);
    // The boundary cases pin the formats. A PWM of 99.4 is shown as it is, while 99.5 already
    // reads as 100. A rate is expected with two decimals at 99.99, one at 100 and none at 1000.
    const struct
    {
        const char *name;
        std::function<void(TImplementValuesTest &)> arrange;
        int code;
        // A missing source reads "---", whereas a source with an empty list, such as no sections
        // or no blockage sensors, gives an empty text and the number 0.
        QString text;
        // Expected floats are widened with double(99.4f), since that is not the same number as the
        // literal 99.4 and EXPECT_DOUBLE_EQ allows only a few units in the last place. Rows that
        // speak through their text alone, such as faults and cycle counts, expect NotAvailable
        // here.
        double result;
        int status;
    } cases[] = {
        {"connected, channel 3", [](TImplementValuesTest &) { TDiagnosticAddressManager::SetChannel(2); }, 0,
         QStringLiteral("3: ") + isobus + QStringLiteral(" Connected"), 1.0, DiagnosticStatusGood},
        {"no comms",
         [](TImplementValuesTest &t) { t.m_implement->rates[0]->SetConnected(false); }, 0,
         QStringLiteral("1: ") + isobus + QStringLiteral(" No Comms"), 0.0, DiagnosticStatusBad},
        {"disabled channel",
         [](TImplementValuesTest &t) { t.m_config.SetParam(EParamID(6834), false, false); }, 0,
         QStringLiteral("---"), TDiagnosticAddressManager::NotAvailable, DiagnosticStatusUnknown},
        {"no active channel", [](TImplementValuesTest &t) { t.m_implement->channels.clear(); }, 0,
         QStringLiteral("---"), TDiagnosticAddressManager::NotAvailable, DiagnosticStatusUnknown},
        {"PWM below the full mark", [](TImplementValuesTest &t) { t.Record([](auto &r) { r.PWM = 99.4f; }); }, 11,
         QStringLiteral("99.40%"), double(99.4f), DiagnosticStatusGood},
        {"PWM at the full mark", [](TImplementValuesTest &t) { t.Record([](auto &r) { r.PWM = 99.5f; }); }, 11,
         QStringLiteral("100.00%"), 100.0, DiagnosticStatusGood},
        {"a rate below 100", [](TImplementValuesTest &t) { t.Record([](auto &r) { r.ActualRate = 99.99f; }); }, 7,
         TUnits::GetValueString(double(99.99f), EUnitsType(99), 2, TUnits::NoThreshold, 1.0f), double(99.99f),
         DiagnosticStatusGood},
        {"a rate of 100", [](TImplementValuesTest &t) { t.Record([](auto &r) { r.ActualRate = 100.0f; }); }, 7,
         TUnits::GetValueString(100.0, EUnitsType(99), 1, TUnits::NoThreshold, 1.0f), 100.0, DiagnosticStatusGood},
        {"a rate of 1000", [](TImplementValuesTest &t) { t.Record([](auto &r) { r.ActualRate = 1000.0f; }); }, 7,
         TUnits::GetValueString(1000.0, EUnitsType(99), 0, TUnits::NoThreshold, 1.0f), 1000.0,
         DiagnosticStatusGood},
        {"no rate", [](TImplementValuesTest &) {}, 7,
         TUnits::GetValueString(0.0, EUnitsType(99), 2, TUnits::NoThreshold, 1.0f), 0.0, DiagnosticStatusBad},
        {"not connected", [](TImplementValuesTest &t) { t.m_implement->rates[0]->SetConnected(false); }, 7,
         QStringLiteral("---"), TDiagnosticAddressManager::NotAvailable, DiagnosticStatusUnknown},
        {"pulse count", [](TImplementValuesTest &t) { t.Record([](auto &r) { r.PulseCount = 1234567; }); }, 3,
         QStringLiteral("1.23457e+06"), 1234567.0, DiagnosticStatusGood},
        {"sections on off on",
         [](TImplementValuesTest &t) {
             // Three sections start on and the middle one, index 1, is switched off. The text is
             // "1 0 1" and the number carries the same digits, 101.
             TBoomSectionState states(3, true);
             states.Set(1, false);
             t.m_implement->boomLogic.SetAutoControlActive(true);
             t.m_implement->boomLogic.SetScheduledSectionStates(states);
         },
         13, QStringLiteral("1 0 1"), 101.0, DiagnosticStatusGood},
        {"no sections",
         [](TImplementValuesTest &t) {
             // Auto control is on here too, so this case differs from the one above only in its
             // empty section list.
             t.m_implement->boomLogic.SetAutoControlActive(true);
             t.m_implement->boomLogic.SetScheduledSectionStates(TBoomSectionState());
         },
         13, QString(), 0.0, DiagnosticStatusUnknown},
        {"cycles of a section beyond the counts",
         [](TImplementValuesTest &t) {
             t.m_implement->boomLogic.SetSectionCycleCounts({5, 6});
             // The parameter holds a section index counted from 0. Index 2 lies past the two
             // counts 5 and 6, so the row has no value.
             t.m_config.SetParam(EParamID(12633), 2, false);
         },
         16, QStringLiteral("---"), TDiagnosticAddressManager::NotAvailable, DiagnosticStatusUnknown},
        {"cycles of section 2",
         [](TImplementValuesTest &t) {
             t.m_implement->boomLogic.SetSectionCycleCounts({5, 6});
             // Index 1 is the second section, whose count is 6.
             t.m_config.SetParam(EParamID(12633), 1, false);
         },
         16, TUnits::GetValueString(6.0, EUnitsType(0), -1, TUnits::NoThreshold, 1.0f),
         TDiagnosticAddressManager::NotAvailable, DiagnosticStatusGood},
        {"blockage group 2",
         [](TImplementValuesTest &t) {
             // Only sensors 40 and 45 are switched on, so the row shows two digits. Sensor 41 is
             // given a state below but adds no digit, because its parameter was not set.
             t.m_config.SetParam(EParamID(11102 + 40), true, false);
             t.m_config.SetParam(EParamID(11102 + 45), true, false);
             t.m_implement->seeder.SetBlockageSensorState(45, false);
             t.m_implement->seeder.SetBlockageSensorState(41, false);
         },
         23, QStringLiteral("0 1"), 1.0, DiagnosticStatusGood},
        {"a blockage group without sensors", [](TImplementValuesTest &) {}, 24, QString(), 0.0,
         DiagnosticStatusUnknown},
        {"no faults", [](TImplementValuesTest &) {}, 33, QStringLiteral("No faults"),
         TDiagnosticAddressManager::NotAvailable, DiagnosticStatusGood},
        {"a fold fault", [](TImplementValuesTest &t) { t.m_implement->fold.SetFaultText(QStringLiteral("Jammed")); },
         33, QStringLiteral("Jammed"), TDiagnosticAddressManager::NotAvailable, DiagnosticStatusCaution},
        {"no seeder for the fans", [](TImplementValuesTest &t) { t.m_implement->withSeeder = false; }, 19,
         QStringLiteral("---"), TDiagnosticAddressManager::NotAvailable, DiagnosticStatusUnknown},
        {"master on", [](TImplementValuesTest &t) { t.m_implement->device.SetMasterSwitchOn(true); }, 18,
         QStringLiteral("On"), 1.0, DiagnosticStatusGood},
        {"no speed manager", [](TImplementValuesTest &) {}, 17, QStringLiteral("---"),
         TDiagnosticAddressManager::NotAvailable, DiagnosticStatusUnknown},
        {"tank without a rate logic", [](TImplementValuesTest &t) { t.m_implement->withRate = false; }, 12,
         QStringLiteral("---"), TDiagnosticAddressManager::NotAvailable, DiagnosticStatusUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh fixture, so flags, records and parameters of one case cannot
        // leak into the next. The first pass drops the set-up made by the framework, and the
        // framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        // Arranging has to follow SetUp, which replaces m_implement and selects channel 0 again.
        c.arrange(*this);
        const SValue value = Read(DiagnosticImplement, c.code);
        EXPECT_EQ(value.text, c.text);
        EXPECT_DOUBLE_EQ(value.result, c.result);
        EXPECT_EQ(value.status, c.status);
    }
}

TEST_F(TImplementValuesTest, SectionMonitorShowsItsTimeOnlyWhenAsked)
{
    SSectionMonitorRecord monitor;
    monitor.Speed = 12.0f;
    monitor.R = 0.5f;
    monitor.S = 3;
    monitor.B = 4;
    monitor.T = 7;
    m_implement->seeder.SetSectionMonitorRecord(monitor);
    const QString speed = TUnits::GetValueString(12.0, EUnitsType(137), 1, TUnits::NoThreshold, 1.0f);
    EXPECT_EQ(Read(DiagnosticImplement, 34).text, speed + QStringLiteral(" r:0.50 s:3 b:4"));
    // The record is not sent again: the parameter alone adds the t part, so it is looked up at
    // each read.
    m_config.SetParam(EParamID(6568), 1, false);
    EXPECT_EQ(Read(DiagnosticImplement, 34).text, speed + QStringLiteral(" r:0.50 s:3 b:4 t:7"));
    // The relay text comes before the fold's.
    m_implement->seeder.SetRelayOverCurrentText(QStringLiteral("Relay 2 "));
    // The relay text brings its own trailing blank, and the joined text has exactly that one blank
    // between the two faults.
    m_implement->fold.SetFaultText(QStringLiteral("Jammed"));
    EXPECT_EQ(Read(DiagnosticImplement, 33).text, QStringLiteral("Relay 2 Jammed"));
}

TEST_F(TImplementValuesTest, CommsCountsReadTheirWordAndNothingPastTheRecord)
{
    TCommsStatistics statistics {};
    // Each word holds 1000 plus its index, so a wrong value tells which word was read instead.
    for (int word = 0; word < CommsStatisticsWords; ++word)
        statistics[std::size_t(word)] = 1000 + word;
    m_implement->device.SetCommsStatistics(statistics);
    // Code 0 reads word 0, codes 1 and 2 both read word 1, and the later codes stay one behind:
    // code 17 reads word 16 and code 51 reads word 50. Code 52 would need word 51 and is not
    // available.
    const struct
    {
        int code;
        double result;
        QString text;
    } cases[] = {
        {0, 1000.0, QStringLiteral("1000")}, {1, 1001.0, QStringLiteral("1001")},
        {2, 1001.0, QStringLiteral("1001")}, {17, 1016.0, QStringLiteral("1016")},
        {51, 1050.0, QStringLiteral("1050")}, {52, TDiagnosticAddressManager::NotAvailable, QStringLiteral("---")},
        {400, TDiagnosticAddressManager::NotAvailable, QStringLiteral("---")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const SValue value = Read(DiagnosticComms, c.code);
        EXPECT_DOUBLE_EQ(value.result, c.result);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.unit, QString());
        // Comms rows are never graded in these cases: a valid count has the same Unknown status as
        // a code past the record.
        EXPECT_EQ(value.status, DiagnosticStatusUnknown);
    }
    // Without a device logic every count is 0.
    m_implement->withDevice = false;
    EXPECT_EQ(Read(DiagnosticComms, 0).text, QStringLiteral("0"));
}

TEST_F(TImplementValuesTest, EnvironmentGradesOnlyItsFirstTwoCodes)
{
    // Codes 0 and 1 report Good with no text or number. Code 2 leaves the status at the -1 that
    // Read put there.
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        const SValue value = Read(DiagnosticEnvironment, code);
        EXPECT_EQ(value.result, 0.0);
        EXPECT_EQ(value.text, QString());
        EXPECT_EQ(value.unit, QString());
        EXPECT_EQ(value.status, code < 2 ? DiagnosticStatusGood : -1);
    }
    // A code the implement component does not know leaves the status untouched as well.
    EXPECT_EQ(Read(DiagnosticImplement, 40).status, -1);
}

} // namespace
