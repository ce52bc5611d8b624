/*
 * Holds TFeatureManager to its rules on implement profiles and on the names and duties entered for
 * one. The fixture builds a real manager whose limits come from a Features.ini on a temporary
 * drive, and each case writes a profile file there and compares both the verdict and the error
 * text. The remaining tests call static checks that need no manager and no drive. Error strings
 * start as "before", so a test can tell text that was cleared, replaced or left alone.
 */
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Profiles on a drive of the test's own, judged against the console's capabilities.
class ImplementProfileValidation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and keeps the test body from running without a drive.
        ASSERT_TRUE(m_Drive.isValid());
        ConfigManager = &m_Config;
        // The variable and the file are both in place before TAppFeatures is constructed, so
        // whatever it reads while being built already carries these limits.
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        QSettings features(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        features.setValue(QStringLiteral("Capabilities/MaxSections"), 24);
        features.setValue(QStringLiteral("Capabilities/MaxSprayerTanks"), 2);
        features.setValue(QStringLiteral("Capabilities/MaxSectionControlECUs"), 1);
        features.setValue(QStringLiteral("Capabilities/SeederSupported"), false);
        // The QSettings object lives until SetUp ends, which is after the manager is built, so its
        // destructor would write the file too late. sync() puts the values on disk now.
        features.sync();
        m_Features = std::make_unique<TAppFeatures>(nullptr, nullptr, nullptr);
        m_Manager = std::make_unique<TFeatureManager>(&m_Config, nullptr, nullptr, m_Features.get());
    }
    void TearDown() override
    {
        // The manager holds raw pointers to the configuration and the features, so it goes first,
        // while both still exist and ConfigManager is still set.
        m_Manager.reset();
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    // Writes the parameters to a new file and returns its path. The local QSettings is destroyed
    // on return, which flushes the values before the caller can open the file.
    QString Profile(const QMap<int, QVariant> &parameters)
    {
        // The counter rises before use, giving profile1.ini, profile2.ini and so on, so no case
        // sees keys that an earlier one left behind.
        const QString path = m_Drive.filePath(QStringLiteral("profile%1.ini").arg(++m_Profiles));
        QSettings profile(path, QSettings::IniFormat);
        for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
            profile.setValue(QStringLiteral("Parameters/%1").arg(parameter.key()), parameter.value());
        return path;
    }

    // Members are destroyed in reverse order, so the drive outlives the configuration and features
    // declared after it.
    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    std::unique_ptr<TAppFeatures> m_Features;
    std::unique_ptr<TFeatureManager> m_Manager;
    int m_Profiles = 0;
};

TEST_F(ImplementProfileValidation, AProfileMustFitTheConsole)
{
    // The limit is inclusive: 24 sections pass where MaxSections is 24. In the next case 25
    // sections on one boom fail, though the other boom has only 10. The case with three tanks
    // breaks two limits at once and expects both messages, each ended by a newline, while the
    // messages that stand alone have none.
    const struct
    {
        const char *what;
        QMap<int, QVariant> parameters;
        bool valid;
        // The last case is refused with an empty text, so callers must go by the returned verdict
        // and not by whether there is a message.
        const char *error;
    } cases[] = {
        {"ISOBUS within the sections", {{6565, 1}, {6572, 1}, {48, 24}}, true, ""},
        {"too many sections", {{6565, 1}, {6572, 2}, {48, 10}, {49, 25}}, false,
         "Console supports a maximum of 24 sections"},
        {"seeders not supported", {{6565, 3}, {6564, 4}}, false,
         "Seeder implement profile is not supported on this console."},
        {"a seeder family profile of another kind", {{6565, 3}, {6564, 0}}, true, ""},
        {"Tarkel sprayer", {{6565, 0}, {6564, 0}, {6571, 2}, {6816, 0}, {6817, 1}}, true, ""},
        {"no main tank", {{6565, 0}, {6564, 0}, {6571, 1}, {6816, 1}}, false,
         "There must be at least one main tank in the implement."},
        {"section control on a channel that is not there",
         {{6565, 0}, {6564, 0}, {6571, 1}, {6816, 0}, {6574, 3}}, false,
         "The channel selected for section control is not a valid channel number."},
        {"too many tanks and Tarkels",
         {{6565, 0}, {6564, 0}, {6571, 3}, {6816, 0}, {6445, QStringLiteral("2,0,5,1,5")}}, false,
         "Console supports a maximum of 2 sprayer tanks.\nConsole supports a maximum of 1 Tarkels for section "
         "control.\n"},
        {"one channel of kind 2 without section control or wheel sensor",
         {{6565, 0}, {6564, 0}, {6571, 1}, {6816, 2}}, true, ""},
        {"one channel of kind 2 with the wheel sensor on channel 1",
         {{6565, 0}, {6564, 0}, {6571, 1}, {6816, 2}, {6575, 1}}, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A valid profile expects "" and not "before", which shows that the validator clears the
        // text even when it has nothing to report.
        QString error = QStringLiteral("before");
        EXPECT_EQ(m_Manager->ValidateImplementCapabilities(Profile(c.parameters), &error), c.valid);
        EXPECT_EQ(error, QLatin1String(c.error));
    }
}

TEST(ImplementNameChecks, ChannelNamesMustBeUnique)
{
    // Comparison is case-sensitive, so "Water" and "water" may stand together. The repeated name
    // need not be adjacent, as "B" at positions 1 and 3 shows, and two empty names count as a
    // clash.
    const struct
    {
        std::vector<QString> names;
        bool clash;
    } cases[] = {
        {{}, false},
        {{"Water"}, false},
        {{"Water", "Fert", "water"}, false},
        {{"Water", "Fert", "Water"}, true},
        {{"A", "B", "C", "B"}, true},
        {{"", ""}, true},
    };
    for (const auto &c : cases) {
        QString error = QStringLiteral("before");
        // True means a clash here, the reverse of the validator's result, and the text is written
        // only in that case.
        const bool clash = TFeatureManager::CheckUniqueChannelNames(&error, c.names.data(), int(c.names.size()));
        EXPECT_EQ(clash, c.clash) << c.names.size() << " names";
        EXPECT_EQ(error, c.clash ? "Channel names must be unique." : "before");
    }
}

TEST(ImplementNameChecks, ANewNameMustNotBeInUse)
{
    // "Middle" is at index 2, so with a count of 2 it lies outside the names compared and is free
    // to use.
    const QString used[] = {"Front", "Rear", "Middle"};
    QString error = QStringLiteral("before");
    EXPECT_FALSE(TFeatureManager::CheckNameNotUsed(&error, "Side", used, 3));
    // Only the first count names are in use.
    EXPECT_FALSE(TFeatureManager::CheckNameNotUsed(&error, "Middle", used, 2));
    EXPECT_FALSE(TFeatureManager::CheckNameNotUsed(&error, "rear", used, 3));
    // Still the starting text after three calls that found the name free.
    EXPECT_EQ(error, "before");
    EXPECT_TRUE(TFeatureManager::CheckNameNotUsed(&error, "Rear", used, 3));
    EXPECT_EQ(error, "The name Rear is already being used.");
}

TEST(ImplementNameChecks, EveryECUMustControlSomethingAndOneBoth)
{
    const char *const eachECU = "Each ECU must be configured for Section and/or Rate Control.";
    const char *const oneBoth = "There must be at least one ECU configured for both Section and Rate Control.";
    // With duties {1,0} and {0,1} each ECU has one, but none has both, so the second message
    // applies. With {1,0} and {1,0} the first ECU has both, yet the second has none and the first
    // message applies. An empty list fails for want of an ECU with both.
    const struct
    {
        std::vector<int> section;
        std::vector<int> rate;
        bool valid;
        const char *error;
    } cases[] = {
        {{}, {}, false, oneBoth},
        {{1}, {1}, true, "before"},
        {{1, 0}, {0, 1}, false, oneBoth},
        {{1, 1, 0}, {1, 0, 1}, true, "before"},
        {{1, 0}, {1, 0}, false, eachECU},
        {{0, 1}, {0, 1}, false, eachECU},
    };
    for (const auto &c : cases) {
        // Plain bool arrays are passed because std::vector<bool> has no array of bool to hand out.
        // They have room for four ECUs, so a longer case needs larger arrays, and both lists of a
        // case must have the same length.
        bool section[4] = {};
        bool rate[4] = {};
        for (size_t i = 0; i < c.section.size(); ++i) {
            section[i] = c.section[i];
            rate[i] = c.rate[i];
        }
        QString error = QStringLiteral("before");
        EXPECT_EQ(TFeatureManager::CheckECUControlAssignment(&error, section, rate, unsigned(c.section.size())),
                  c.valid)
            << c.section.size() << " ECUs";
        EXPECT_EQ(error, c.error);
    }
}
