#include "ControllerConsole.h"

#include "TBaseECULogic.h"
#include "TBoomSectionState.h"
#include "TFeatureManager.h"

// A simulated implement whose booms the test configures.
class TVerdaControllerSectionConfiguration : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(EParamID(6581), true, false); // the console simulates the implement
        m_Config.SetParam(EParamID(6565), 2, false);
    }

    TVerdaController &BuildBooms(const QVector<QPair<int, int>> &sectionsAndSwitches)
    {
        m_Config.SetParam(EParamID(6572), sectionsAndSwitches.size(), false);
        for (int boom = 0; boom < sectionsAndSwitches.size(); ++boom) {
            m_Config.SetParam(EParamID(48 + boom), sectionsAndSwitches[boom].first, false);
            m_Config.SetParam(EParamID(54 + boom), sectionsAndSwitches[boom].second, false);
        }
        return Build({0});
    }

    TBaseECULogic *Boom(int boom) { return m_Controller->m_featureManager->GetECULogic(boom); }
    bool HasMapping(int boom, int section) { return m_Config.HasParamIndexed(EParamID(2833), boom, section); }
    int Mapping(int boom, int section) { return m_Config.GetParamIndexed2(EParamID(2833), boom, section).toInt(); }

    void Configure(int switchType, bool resetMapping, bool resetSwitchStates)
    {
        m_Config.SetParam(EParamID(6506), switchType, false);
        m_Controller->UpdateSectionConfiguration(resetMapping, resetSwitchStates);
    }
};

// Without switches every section follows switch 0 and stands on; the mapping is written
// whatever the caller asks.
TEST_F(TVerdaControllerSectionConfiguration, WithoutSwitchesEverySectionIsOnAndMapped)
{
    BuildBooms({{4, 0}, {2, 0}});
    m_Config.SetParam(EParamID(12637), true, false);
    Configure(0, false, false);
    for (int boom = 0; boom < 2; ++boom) {
        SCOPED_TRACE(boom);
        ASSERT_NE(Boom(boom), nullptr);
        EXPECT_EQ(Boom(boom)->GetSectionState(), TBoomSectionState(boom == 0 ? 4 : 2, true));
        EXPECT_TRUE(HasMapping(boom, 0));
        EXPECT_EQ(Mapping(boom, 1), 0);
    }
    EXPECT_FALSE(m_Config.GetParam(EParamID(12637)).toBool());
}

// Virtual switches: a reset stores every switch on; otherwise the remembered switches
// come back, and a stored bit beyond the switches stays off.
TEST_F(TVerdaControllerSectionConfiguration, VirtualSwitchesAreRememberedOrReset)
{
    BuildBooms({{6, 3}, {40, 32}});
    Configure(1, true, true);
    EXPECT_EQ(m_Config.GetParam(EParamID(91)).toUInt(), 0b111u);
    EXPECT_EQ(m_Config.GetParam(EParamID(92)).toUInt(), 0xFFFFFFFFu);
    EXPECT_TRUE(m_Config.GetParam(EParamID(12637)).toBool());
    EXPECT_EQ(Mapping(0, 5), 2);
    EXPECT_EQ(Mapping(1, 39), 31);

    m_Config.SetParam(EParamID(91), 0b1010u, false);
    Configure(1, false, false);
    const TBoomSectionState restored = Boom(0)->GetSectionState();
    EXPECT_EQ(restored.Size(), 3u);
    EXPECT_EQ(restored.GetLegacyMask(), 0b010u);
    EXPECT_EQ(m_Config.GetParam(EParamID(91)).toUInt(), 0b1010u) << "the stored switches stay as they are";
}

// Physical switches: the console starts every section off and maps only on request.
TEST_F(TVerdaControllerSectionConfiguration, PhysicalSwitchesStartEverySectionOff)
{
    for (int switchType : {2, 3}) {
        SCOPED_TRACE(switchType);
        // The controller's start-up configures the sections already.
        m_Config.SetParam(EParamID(6506), switchType, false);
        BuildBooms({{4, 2}, {0, 2}});
        Configure(switchType, false, true);
        EXPECT_EQ(Boom(0)->GetSectionState(), TBoomSectionState(4, false));
        EXPECT_TRUE(m_Config.GetParam(EParamID(12637)).toBool());
    }
    EXPECT_FALSE(HasMapping(0, 0));
    Configure(2, true, false);
    EXPECT_EQ(Mapping(0, 3), 1);
    EXPECT_FALSE(HasMapping(1, 0)) << "a boom without sections gets no mapping";
}

TEST_F(TVerdaControllerSectionConfiguration, VirtualSwitchesOnABoomWithoutSectionsMapNothing)
{
    BuildBooms({{0, 3}});
    Configure(1, true, true);
    EXPECT_FALSE(HasMapping(0, 0));
    EXPECT_EQ(m_Config.GetParam(EParamID(91)).toUInt(), 0u) << "no section was there to switch on";
}

TEST_F(TVerdaControllerSectionConfiguration, TheDefaultImplementChangesNothing)
{
    TSystemSettingsProxy().SetActiveImplement(TSystemSettings::DefaultImplementProfile);
    BuildBooms({{4, 0}});
    m_Config.SetParam(EParamID(12637), true, false);
    Boom(0)->SetSectionState(TBoomSectionState(4, false));
    Configure(0, true, true);
    EXPECT_TRUE(m_Config.GetParam(EParamID(12637)).toBool());
    EXPECT_FALSE(HasMapping(0, 0));
    EXPECT_EQ(Boom(0)->GetSectionState(), TBoomSectionState(4, false));
}

// Switching automatic section control off still rebuilds the configuration.
TEST_F(TVerdaControllerSectionConfiguration, AutomaticSectionControlIsSwitchedForEveryBoom)
{
    TVerdaController &controller = BuildBooms({{2, 0}, {3, 0}});
    m_Config.SetParam(EParamID(6506), 0, false);
    controller.EnableASC(true);
    EXPECT_TRUE(Boom(0)->IsAutoSectionControl());
    EXPECT_TRUE(Boom(1)->IsAutoSectionControl());
    m_Config.SetParamIndexed(EParamID(2833), 1, 2, 9, false);
    controller.EnableASC(false);
    EXPECT_FALSE(Boom(0)->IsAutoSectionControl());
    EXPECT_FALSE(Boom(1)->IsAutoSectionControl());
    EXPECT_EQ(Mapping(1, 2), 0) << "the section configuration was rebuilt";
    EXPECT_EQ(LogMessages(QStringLiteral("EnableASC")), (QStringList {QStringLiteral("enable"), QStringLiteral("disable")}));
}
