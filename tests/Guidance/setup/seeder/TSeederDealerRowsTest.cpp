// The rows of the seeder's down-force valve and drill control pages that only the dealer
// and the technician are offered.
#include "TSeederSettingsDownforceValve.h"
#include "TSeederSettingsDrillControl.h"

#include "SeederLogicFixture.h"
#include "TAppUserLevels.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

using L = TAppUserLevels;

class TSeederDealerRowsTest : public SeederPageTest
{
protected:
    void SetUp() override
    {
        SeederPageTest::SetUp();
        ASSERT_TRUE(m_Drive.isValid());
        // An empty result from qgetenv cannot tell an unset variable from an empty one, so its
        // presence is kept separately and TearDown() can either put the value back or unset it.
        m_HadDrive = qEnvironmentVariableIsSet("AGTERM_INTERNAL_DRIVE");
        m_PreviousDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        // The dealer's password record, as the factory's tool writes it.
        {
            L maker(nullptr);
            ASSERT_TRUE(maker.SetPassword(L::Expert, QStringLiteral("dealer-7"), QString()));
        }
        QSettings store(L::GetStoreFile(), QSettings::IniFormat);
        // The record was made under the Expert key and moves to the DealerLevel key unchanged.
        // Afterwards the dealer's level opens with "dealer-7", while Expert has no record left and
        // is entered without a password in the test.
        const QString record = store.value(QStringLiteral("Passwords/%1").arg(int(L::Expert))).toString();
        store.remove(QStringLiteral("Passwords/%1").arg(int(L::Expert)));
        store.setValue(QStringLiteral("Passwords/%1").arg(int(L::DealerLevel)), record);
        // Written to disk before m_Levels is built, so that the file already holds the moved
        // record by then.
        store.sync();
        m_Levels = std::make_unique<L>(nullptr);
    }
    void TearDown() override
    {
        // Released while the variable still names the temporary directory, before the old value
        // returns.
        m_Levels.reset();
        if (m_HadDrive)
            qputenv("AGTERM_INTERNAL_DRIVE", m_PreviousDrive);
        else
            qunsetenv("AGTERM_INTERNAL_DRIVE");
        SeederPageTest::TearDown();
    }

    QTemporaryDir m_Drive;
    bool m_HadDrive = false;
    QByteArray m_PreviousDrive;
    std::unique_ptr<L> m_Levels;
};

TEST_F(TSeederDealerRowsTest, TheAdcOffsetAndTheLiftTimeAreTheDealersAndTheTechniciansRows)
{
    SetAll({{9602, 33}, {9580, true}, {6572, 1}, {6433, 3}});
    m_Seeder.Offer(0, {1});
    const struct
    {
        L::EUserLevel level;
        const char *password;
        bool offered;
    } cases[] = {{L::Expert, "", false}, {L::DealerLevel, "dealer-7", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.level));
        ASSERT_TRUE(m_Levels->SetCurrentUserLevel(c.level, QLatin1String(c.password)));
        TSeederSettingsDownforceValve valve(nullptr, m_Levels.get());
        valve.show();
        EXPECT_EQ(SetupPageTest::Shown(valve, TSeederSettingsDownforceValve::AdcOffsetRow), c.offered);
        // The value is loaded whether or not the row is offered: for Expert the row is hidden and
        // still holds the 33 set in 9602.
        EXPECT_EQ(valve.GetProperty(TSeederSettingsDownforceValve::AdcOffsetRow)->Value, 33);
        TSeederSettingsDrillControl drill(nullptr, m_Levels.get());
        drill.show();
        EXPECT_EQ(SetupPageTest::Shown(drill, TSeederSettingsDrillControl::LiftTimeRow), c.offered);
        // Shown at both levels, which ties the missing lift time to the user level and not to the
        // drill settings.
        EXPECT_TRUE(SetupPageTest::Shown(drill, TSeederSettingsDrillControl::LowerTimeRow));
    }
}

} // namespace
