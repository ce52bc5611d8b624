#include "IsoLocale.h"

#include "TConfigManager.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr char SuiteName[] = "IsoLocaleTest";

// The decimal symbol is read once a process: the first reading is made, with a decimal
// comma, before any test of the program can make it with settings of its own.
class FirstLocaleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const ::testing::UnitTest *unit = ::testing::UnitTest::GetInstance();
        for (int i = 0; i < unit->total_test_suite_count(); ++i) {
            const ::testing::TestSuite *suite = unit->GetTestSuite(i);
            if (QLatin1String(suite->name()) != QLatin1String(SuiteName) || suite->test_to_run_count() == 0)
                continue;
            TConfigManager config;
            config.SetParam(EParamID(12824), 1, false);
            ConfigManager = &config;
            GetIsoLocale();
            ConfigManager = nullptr;
        }
    }
};

::testing::Environment *const Environment = ::testing::AddGlobalTestEnvironment(new FirstLocaleEnvironment);

// The console's settings as the locale reads them.
class IsoLocaleTest : public ::testing::Test
{
protected:
    IsoLocaleTest() { ConfigManager = &m_Config; }
    ~IsoLocaleTest() override { ConfigManager = nullptr; }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    static std::array<unsigned char, 7> Label(const Iso::Locale &locale)
    {
        std::array<unsigned char, 7> label {};
        IsoLocaleToLabel(locale, label.data());
        return label;
    }

    TConfigManager m_Config;
};

TEST_F(IsoLocaleTest, UnitSystemsFollowTheMetricAndUsSettings)
{
    const struct
    {
        bool metric;
        bool us;
        quint8 distance, volume, mass, temperature, force, generic;
    } cases[] = {
        {true, true, 0, 0, 0, 0, 0, 0},
        {false, true, 1, 2, 2, 1, 1, 2},
        {false, false, 1, 1, 1, 1, 1, 1},
    };
    for (const auto &c : cases) {
        Set(12742, c.metric);
        Set(12743, c.us);
        const Iso::Locale locale = GetIsoLocale();
        EXPECT_EQ(locale.DistanceUnits, c.distance) << c.metric << c.us;
        EXPECT_EQ(locale.VolumeUnits, c.volume) << c.metric << c.us;
        EXPECT_EQ(locale.MassUnits, c.mass) << c.metric << c.us;
        EXPECT_EQ(locale.TemperatureUnits, c.temperature) << c.metric << c.us;
        EXPECT_EQ(locale.ForceUnits, c.force) << c.metric << c.us;
        EXPECT_EQ(locale.GenericUnits, c.generic) << c.metric << c.us;
    }
}

TEST_F(IsoLocaleTest, AreaAndPressureUnitsFollowTheirSettings)
{
    const struct
    {
        int setting;
        quint8 area, pressure;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 3, 1}, {3, 3, 3}, {-1, 3, 3}};
    for (const auto &c : cases) {
        Set(12755, c.setting);
        Set(12746, c.setting);
        const Iso::Locale locale = GetIsoLocale();
        EXPECT_EQ(locale.AreaUnits, c.area) << c.setting;
        EXPECT_EQ(locale.PressureUnits, c.pressure) << c.setting;
    }
}

TEST_F(IsoLocaleTest, TheLanguageIsTheRegionsTwoLetterCode)
{
    // The console's language indexes: 1 German, 11 Norwegian Bokmål, 0 English.
    const struct
    {
        int language;
        char first, second;
    } cases[] = {{1, 'd', 'e'}, {11, 'n', 'o'}, {0, 'e', 'n'}};
    for (const auto &c : cases) {
        Set(12823, c.language);
        const Iso::Locale locale = GetIsoLocale();
        EXPECT_EQ(locale.Language[0], c.first) << c.language;
        EXPECT_EQ(locale.Language[1], c.second) << c.language;
    }
}

// The process's first locale was read with a decimal comma, before any test ran.
TEST_F(IsoLocaleTest, TheDecimalSymbolIsReadOnceAndTheLabelLaidOut)
{
    Set(12824, 1);
    Set(12825, false);
    Set(12826, true);
    Set(12823, 1);
    Iso::Locale locale = GetIsoLocale();
    EXPECT_EQ(locale.DecimalSymbol, 0) << "a comma";
    std::array<unsigned char, 7> label = Label(locale);
    EXPECT_EQ(label[2], 0x1F);
    EXPECT_EQ(label[3], 3) << "month, day, year";

    Set(12824, 0);
    Set(12825, true);
    Set(12826, false);
    locale = GetIsoLocale();
    EXPECT_EQ(locale.DecimalSymbol, 0) << "the first reading holds";
    EXPECT_EQ(locale.TimeFormat, 0);
    EXPECT_EQ(locale.DateFormat, 0);

    // Codes are shifted in as they are.
    locale.Language[0] = 'd';
    locale.Language[1] = 'e';
    locale.DecimalSymbol = 3;
    locale.TimeFormat = 1;
    locale.DistanceUnits = 1;
    locale.AreaUnits = 3;
    locale.VolumeUnits = 2;
    locale.MassUnits = 2;
    locale.TemperatureUnits = 1;
    locale.PressureUnits = 3;
    locale.ForceUnits = 1;
    locale.GenericUnits = 2;
    label = Label(locale);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(label.data()), 7), QByteArray::fromHex("6465DF007A76FF"));
}

} // namespace
