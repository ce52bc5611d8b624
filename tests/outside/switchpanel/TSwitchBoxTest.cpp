#include "TBaseECULogic.h"
#include "TConfigManager.h"
#include "TSwitchBox.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The virtual switch box as the operator works it: a touch on a switch flips it in the
// boom interface and in the remembered states, and the boom's sections follow it.
namespace {

class TSwitchBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        // Two booms of eight sections; the first with four switches, two sections each.
        m_Config.SetParam(EParamID(6506), 1, false);
        m_Config.SetParam(EParamID(6572), 2, false);
        for (int boom = 0; boom < 2; ++boom) {
            m_Config.SetParam(EParamID(48 + boom), 8, false);
            m_Config.SetParam(EParamID(54 + boom), boom == 0 ? 4 : 8, false);
            m_Booms[boom] = std::make_unique<TBaseECULogic>(boom);
            for (int section = 0; section < 8; ++section)
                m_Config.SetParamIndexed(EParamID(2833), boom, section, boom == 0 ? section / 2 : section, false);
        }
        m_Config.SetParam(EParamID(60), QStringLiteral("Left"), false);
        m_Booms[0]->SetSectionState(TBoomSectionState(4, true));
        m_Booms[1]->SetSectionState(TBoomSectionState(8, true));
        m_Box.SetBoomSource([this](int boom) { return boom < 2 ? m_Booms[boom].get() : nullptr; });
        m_Box.resize(700, 400);
        m_Box.Refresh();
    }
    void TearDown() override { ConfigManager = nullptr; }

    // The shown switch "<boom> <number>": its state and its centre.
    bool Shown(const QString &name, QString *state, QPoint *centre) const
    {
        for (const QString &row : m_Box.ShownRows()) {
            const QStringList fields = row.split(QLatin1Char('\t'));
            if (fields.value(0) != name)
                continue;
            const QStringList area = fields.value(2).split(QLatin1Char(','));
            *state = fields.value(1);
            *centre = QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt()).center();
            return true;
        }
        return false;
    }

    TConfigManager m_Config;
    std::unique_ptr<TBaseECULogic> m_Booms[2];
    TSwitchBox m_Box {nullptr, nullptr};
};

} // namespace

TEST_F(TSwitchBoxTest, ATouchFlipsTheSwitchInTheBoomAndTheRememberedStatesAndItsSectionsFollow)
{
    EXPECT_EQ(m_Box.ShownRows().size(), 12) << "four switches of Left and eight of Boom 2";
    QString state;
    QPoint centre;
    ASSERT_TRUE(Shown(QStringLiteral("Left 3"), &state, &centre));
    EXPECT_EQ(state, QStringLiteral("On"));

    QTest::mouseClick(&m_Box, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(Shown(QStringLiteral("Left 3"), &state, &centre));
    EXPECT_EQ(state, QStringLiteral("Off"));
    EXPECT_FALSE(m_Box.IsSwitchOn(0, 2));
    EXPECT_EQ(m_Config.GetParam(EParamID(91)).toUInt(), 0b1011u);
    // Switch 3 works sections 5 and 6 of the boom; the other boom is left alone.
    TBoomSectionState sections(8, true);
    sections.Set(4, false);
    sections.Set(5, false);
    EXPECT_EQ(m_Booms[0]->GetRequestedSectionStates(), sections);
    EXPECT_EQ(m_Booms[1]->GetRequestedSectionStates(), TBoomSectionState(8, true));
    EXPECT_FALSE(m_Config.HasParam(EParamID(92)));

    // A second touch puts it back on.
    QTest::mouseClick(&m_Box, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(m_Box.IsSwitchOn(0, 2));
    EXPECT_EQ(m_Config.GetParam(EParamID(91)).toUInt(), 0b1111u);
    EXPECT_EQ(m_Booms[0]->GetRequestedSectionStates(), TBoomSectionState(8, true));

    // Switches the boom has not are not there to be worked.
    m_Box.ToggleSwitch(0, 4);
    m_Box.ToggleSwitch(3, 0);
    EXPECT_EQ(m_Config.GetParam(EParamID(91)).toUInt(), 0b1111u);
}

// Each boom remembers its switches under its own parameter, so that after a restart a
// touch on one boom has not changed what another boom comes back with.
TEST_F(TSwitchBoxTest, EachBoomRemembersItsOwnSwitches)
{
    QString state;
    QPoint centre;
    ASSERT_TRUE(Shown(QStringLiteral("Boom 2 5"), &state, &centre));
    QTest::mouseClick(&m_Box, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_FALSE(m_Box.IsSwitchOn(1, 4));
    EXPECT_EQ(m_Config.GetParam(EParamID(92)).toUInt(), 0b11101111u);
    EXPECT_FALSE(m_Config.HasParam(EParamID(91))) << "boom 1's states are not touched";

    ASSERT_TRUE(Shown(QStringLiteral("Left 1"), &state, &centre));
    QTest::mouseClick(&m_Box, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(m_Config.GetParam(EParamID(91)).toUInt(), 0b1110u);
    EXPECT_EQ(m_Config.GetParam(EParamID(92)).toUInt(), 0b11101111u) << "boom 2's states stay";
}

TEST_F(TSwitchBoxTest, TheBoxIsOfferedOnlyWithVirtualSwitchesAndABoomToWork)
{
    EXPECT_TRUE(m_Box.IsOffered());
    EXPECT_TRUE(m_Box.GetUnofferedReason().isEmpty());

    const struct
    {
        int type;
        int booms;
        bool interfaces;
        const char *reason;
    } cases[] = {
        {0, 2, true, "Section Switch"},
        {2, 2, true, "Section Switch"},
        {1, 0, true, "no boom"},
        {1, 2, false, "no boom"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type * 100 + c.booms * 10 + int(c.interfaces));
        m_Config.SetParam(EParamID(6506), c.type, false);
        m_Config.SetParam(EParamID(6572), c.booms, false);
        if (c.interfaces)
            m_Box.SetBoomSource([this](int boom) { return boom < 2 ? m_Booms[boom].get() : nullptr; });
        else
            m_Box.SetBoomSource([](int) { return static_cast<TBaseECULogic *>(nullptr); });
        EXPECT_FALSE(m_Box.IsOffered());
        EXPECT_TRUE(m_Box.GetUnofferedReason().contains(QLatin1String(c.reason)))
            << m_Box.GetUnofferedReason().toStdString();
    }
}
