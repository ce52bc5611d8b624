/*
 * Checks what the feature manager tells the operator about tanks and products: alarm texts
 * carrying a channel's name, conflicts between a product's rates and a channel's, changed
 * calibration factors, and the shared message dialog. Tests write products and channel parameters
 * into a configuration, call the manager and read back texts, return values or windows. The table
 * tests build a new configuration and manager for each row and point the global ConfigManager at
 * it, which they must set back to the fixture's own at the end.
 */
#include "FeatureManagerFixture.h"

#include "TAlarmManager.h"
#include "TControllerAlarm.h"
#include "TMessageDialog.h"
#include "TProductRateConflict.h"

namespace feature_manager_alarm_texts_test {

namespace {
// Parameters with a channel are used as a base plus the channel counted from 0: ChannelEnabled + 8
// is 6842, the ninth channel. The bases for name and enabling lie 9 apart, so a channel above 8
// would land in the next group.
constexpr int ImplementType = 6564;
constexpr int ChannelCount = 6571;
constexpr int ChannelKind = 6816;
constexpr int ChannelName = 6825;
constexpr int ChannelEnabled = 6834;
constexpr int ChannelDrive = 6852;
constexpr int TankProduct = 7014;
constexpr int NameByProduct = 7097;
constexpr int ProductWizardFeature = 66;
} // namespace

// Three tanks of a generic implement, the second without a drive, named by their
// own names or their products.
class FeatureManagerAlarmTexts : public FeatureManagerTest
{
protected:
    void SetUp() override
    {
        FeatureManagerTest::SetUp();
        m_config.SetProductParam("p-water", 1, "Water");
        m_config.SetProductParam("p-urea", 1, "Urea");
        // A drive of -1 means the channel has none. Channel 1 still has a name and a product, so
        // leaving it out can only be due to the drive.
        Set({{ImplementType, 3}, {ChannelCount, 3},
             {ChannelName + 0, "Front"}, {TankProduct + 0, "p-water"}, {ChannelDrive + 0, 0},
             {ChannelName + 1, "Middle"}, {TankProduct + 1, "p-urea"}, {ChannelDrive + 1, -1},
             {ChannelName + 2, "Rear"}, {TankProduct + 2, "p-urea"}, {ChannelDrive + 2, 1}});
        for (int channel = 0; channel < 3; ++channel) {
            // Each alarm gets numbers of its own, and %1 in its text is the place the manager
            // fills in.
            auto *alarm = new TControllerAlarm(channel, 14000 + channel, QStringLiteral("Tank Empty"), 2, 1, -1,
                                               EDiagnosticComponent(1), 50001 + channel, EDTCSeverity(2),
                                               QStringLiteral("%1 empty"), QString());
            m_alarms.AddControllerAlarm(alarm);
            // Alarms are added in channel order, so the index in this list is the channel.
            m_tankAlarms.push_back(alarm);
        }
        m_withAlarms = std::make_unique<TPluginFeatureManager>(&m_config, &m_alarms, nullptr, m_features.get());
    }

    void TearDown() override
    {
        // This manager works on the base fixture's configuration and features, so it goes before
        // the base takes them down.
        m_withAlarms.reset();
        FeatureManagerTest::TearDown();
    }

    QString AlarmText(int channel) const { return m_tankAlarms[channel]->GetAlarmDisplayString(); }

    TAlarmManager m_alarms;
    std::vector<TControllerAlarm *> m_tankAlarms;
    std::unique_ptr<TPluginFeatureManager> m_withAlarms;
};

TEST_F(FeatureManagerAlarmTexts, ChannelsWithADriveGetTheirNameAndProduct)
{
    m_withAlarms->UpdateAlarmDynamicText();

    EXPECT_EQ(AlarmText(0), "Front empty");
    // The channel without a drive gets an empty name, and the space of the pattern remains.
    EXPECT_EQ(AlarmText(1), " empty");
    EXPECT_EQ(AlarmText(2), "Rear empty");
    const QMap<int, QString> products {{0, "Water"}, {2, "Urea"}};
    EXPECT_EQ(m_withAlarms->ProductNames(), products);
}

TEST_F(FeatureManagerAlarmTexts, NamingOptionChangeRenamesTheAlarms)
{
    m_withAlarms->UpdateAlarmDynamicText();
    // The change notice alone must bring the texts up to date.
    m_config.SetParam(EParamID(NameByProduct), true, true);

    // Named by product, the text starts with the channel counted from 1, so channel 2 reads "3:
    // Urea". Channel 1 stays empty here too, although it has a product.
    EXPECT_EQ(AlarmText(0), "1: Water empty");
    EXPECT_EQ(AlarmText(2), "3: Urea empty");
    EXPECT_EQ(AlarmText(1), " empty");

    m_config.SetParam(EParamID(NameByProduct), false, true);
    EXPECT_EQ(AlarmText(0), "Front empty");
}

TEST_F(FeatureManagerAlarmTexts, ProductWithoutANameIsLeftOut)
{
    // This product was never given a name. The channel is then missing from the map instead of
    // being listed with an empty text.
    Set(TankProduct + 2, "p-unknown");
    m_withAlarms->UpdateProductNames();
    const QMap<int, QString> products {{0, "Water"}};
    EXPECT_EQ(m_withAlarms->ProductNames(), products);
}

using FeatureManagerRateConflicts = FeatureManagerTest;

TEST_F(FeatureManagerRateConflicts, ComparesEnabledChannelsWithinTolerance)
{
    struct Case {
        const char *what;
        int channel;
        bool enabled;
        const char *product;
        int rate;
        double difference;
        bool conflict;
    };
    // The rows place the tolerance between 1e-8, which passes as rounding, and 1e-6, which is a
    // conflict in either direction. The two rows with a difference of 5.0 show that a disabled
    // channel or a nameless product is not compared at all.
    const Case cases[] = {
        {"equal rates", 0, true, "p-water", 0, 0.0, false},
        {"rounding only", 0, true, "p-water", 1, 1e-8, false},
        {"first rate differs", 0, true, "p-water", 0, 1e-6, true},
        {"third rate differs", 0, true, "p-water", 2, -1e-6, true},
        {"last channel", 8, true, "p-water", 1, 0.5, true},
        {"disabled channel", 3, false, "p-water", 0, 5.0, false},
        {"product without a name", 3, true, "p-blank", 0, 5.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TConfigManager config;
        // The global points at a local object that dies with the row. Keep to EXPECT inside the
        // loop: a failing ASSERT would return before the pointer is set back.
        ConfigManager = &config;
        config.SetProductParam("p-water", 1, "Water");
        config.SetProductParam("p-blank", 1, "");
        const double rates[] = {12.5, 80.0, 150.25};
        for (int rate = 0; rate < 3; ++rate) {
            config.SetProductParam("p-water", 5 + rate, rates[rate]);
            config.SetProductParam("p-blank", 5 + rate, rates[rate]);
            // The product's three rates are parameters 5 to 7, the channel's are values 7 to 9.
            // Only the row's chosen rate is shifted: a difference of 0.5 on rate 1 gives the
            // channel 80.5 against the product's 80.0.
            config.SetChannelValue(c.channel, 7 + rate,
                                   rates[rate] + (rate == c.rate ? c.difference : 0.0));
        }
        config.SetParam(EParamID(ChannelEnabled + c.channel), c.enabled, false);
        config.SetParam(EParamID(TankProduct + c.channel), c.product, false);

        // Created after the configuration it points to, and so destroyed before it.
        TFeatureManager manager(&config, nullptr, nullptr, m_features.get());
        EXPECT_EQ(manager.CheckProductRateConflicts(), c.conflict);
    }
    ConfigManager = &m_config;
}

TEST_F(FeatureManagerRateConflicts, ConflictShowsTheDialogWhenItExists)
{
    m_config.SetProductParam("p-water", 1, "Water");
    m_config.SetProductParam("p-water", 5, 10.0);
    // The channel is given no rates of its own, so the product's 10.0 has nothing to agree with.
    Set({{ChannelEnabled + 1, true}, {TankProduct + 1, "p-water"}});

    // Without the product wizard feature there is no dialog, yet the conflict is told.
    EXPECT_TRUE(m_manager->CheckProductRateConflicts());

    UseFeatures({ProductWizardFeature}, {ProductWizardFeature});
    TProductRateConflict *dialog = m_manager->GetProductRateConflict();
    ASSERT_NE(dialog, nullptr);
    // The dialog exists as soon as the feature is on, but stays hidden until a check finds a
    // conflict.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(m_manager->CheckProductRateConflicts());
    EXPECT_TRUE(dialog->isVisible());
    delete dialog;
}

// A channel works with its own calibration values; a product whose factors changed since
// (a new density rescales them) no longer agrees with them, and the operator is told.
TEST_F(FeatureManagerRateConflicts, AChannelWhoseProductsFactorsChangedShowsTheProductChange)
{
    // One base for each of the three factors, again with the channel added: the third factor of
    // channel 8 is parameter 7154 + 8 = 7162.
    constexpr int ChannelCalibration[] = {7136, 7145, 7154};
    struct Case
    {
        const char *what;
        int channel;
        bool enabled;
        int tankChannel;
        int value;
        double difference;
        bool changed;
    };
    // In the last row the factors differ by 0.5, but the product's only tank profile belongs to
    // channel 3 while channel 2 is checked, so there is nothing to compare with.
    const Case cases[] = {
        {"equal factors", 2, true, 2, 0, 0.0, false},
        {"rounding only", 2, true, 2, 1, 1e-8, false},
        {"first factor differs", 2, true, 2, 0, 1e-6, true},
        {"third factor differs", 8, true, 8, 2, -0.25, true},
        {"disabled channel", 2, false, 2, 0, 0.5, false},
        {"no tank of the product on the channel", 2, true, 3, 0, 0.5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TConfigManager config;
        ConfigManager = &config;
        const TTankProfileKey tank {c.tankChannel, 1, QStringLiteral("{implement}")};
        config.SetProductParam("p-urea", 1, "Urea");
        config.SetProductParam("p-urea", 8, QVariant::fromValue(TTankProfileKeyList {tank}));
        const double factors[] = {1.5, 2.25, 3.0};
        for (int value = 0; value < 3; ++value) {
            // Factors are stored per tank profile, so this key must be the one listed for the
            // product above. In the row for channel 8 the product keeps 3.0 while the channel gets
            // 2.75.
            config.SetProductCalFactor("p-urea", tank, value, factors[value]);
            config.SetParam(EParamID(ChannelCalibration[value] + c.channel),
                            factors[value] + (value == c.value ? c.difference : 0.0), false);
        }
        config.SetParam(EParamID(ChannelEnabled + c.channel), c.enabled, false);
        config.SetParam(EParamID(TankProduct + c.channel), "p-urea", false);

        TFeatureManager manager(&config, nullptr, nullptr, m_features.get());
        EXPECT_EQ(manager.CheckProductChanges(), c.changed);
        TMessageDialog *window = manager.GetProductChangeWindow();
        // A window that was never created counts as not shown, so rows without a change pass
        // either way.
        EXPECT_EQ(window && window->isVisible(), c.changed);
        if (window) {
            EXPECT_EQ(window->GetTitle(), "Product Changed");
            EXPECT_TRUE(window->GetMessage().contains(QStringLiteral("Urea")));
            // The operator reads channels counted from 1: channel 8 appears as "channel 9".
            EXPECT_TRUE(window->GetMessage().contains(QStringLiteral("channel %1").arg(c.channel + 1)));
        }
    }
    // The last row's configuration is gone by now, and code that runs after this test would
    // otherwise reach it through the global.
    ConfigManager = &m_config;
}

TEST_F(FeatureManagerTest, ShowMessageReusesOneDialog)
{
    // The dialog is created by the first message, not with the manager.
    EXPECT_EQ(m_manager->MessageDialog(), nullptr);
    m_manager->ShowMessage("First", "One");
    TMessageDialog *dialog = m_manager->MessageDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsSetUp());

    m_manager->ShowMessage("Second", "Two");
    // The same pointer shows that the second message replaced the title and text of the first
    // instead of opening another window.
    EXPECT_EQ(m_manager->MessageDialog(), dialog);
    EXPECT_EQ(dialog->GetTitle(), "Second");
    EXPECT_EQ(dialog->GetMessage(), "Two");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetType(), TMessageDialog::OkDialog);
}

} // namespace feature_manager_alarm_texts_test
