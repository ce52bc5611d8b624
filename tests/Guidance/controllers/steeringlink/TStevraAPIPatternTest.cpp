#include "SteeringLinkFixture.h"

// The pattern kind and flags the steering link gives the controller, by the pattern
// operation the central controller calls for each guidance mode.
namespace {

using TStevraAPIPatternTest = LinkedSteeringLinkFixture;

TEST_F(TStevraAPIPatternTest, EachGuidanceModesPatternSendsItsKindAndFlags)
{
    m_Link->SetSteeringEnabled(true);
    const struct
    {
        const char *mode;
        void (*apply)(TStevraAPI &);
        const char *sent;
    } modes[] = {
        {"0 AB line", [](TStevraAPI &link) { link.SetPatternStraight(); }, "SetPatternKind(1,0,0,0)"},
        {"1 curve", [](TStevraAPI &link) { link.SetPatternCurve(false, false, false); }, "SetPatternKind(3,0,1,0)"},
        {"2 identical curve", [](TStevraAPI &link) { link.SetPatternCurve(true, false, true); },
         "SetPatternKind(3,0,1,1)"},
        {"3 pivot", [](TStevraAPI &link) { link.SetPatternPivot(); }, "SetPatternKind(4,0,0,0)"},
        {"4 optimal lines as curves", [](TStevraAPI &link) { link.SetPatternCurve(true, false, false); },
         "SetPatternKind(3,0,1,0)"},
        {"5 project lines", [](TStevraAPI &link) { link.SetPatternCurve(true, true, false); },
         "SetPatternKind(3,0,1,0)"},
        {"6 guide-lock", [](TStevraAPI &link) { link.SetPatternGuideLock(); }, "SetPatternKind(3,1,1,0)"},
    };
    for (const auto &c : modes) {
        m_Fake->calls.clear();
        c.apply(*m_Link);
        ASSERT_FALSE(m_Fake->calls.isEmpty()) << c.mode;
        EXPECT_EQ(m_Fake->calls.first(), c.sent) << c.mode;
    }
    // Guide-lock drops the smoothing as well.
    EXPECT_EQ(m_Fake->calls.last(), "SetSmoothingRadius(0)");

    // With steering off only the engine takes the pattern.
    m_Link->SetSteeringEnabled(false);
    m_Fake->calls.clear();
    m_Link->SetPatternPivot();
    EXPECT_TRUE(m_Fake->calls.isEmpty());
}

TEST_F(TStevraAPIPatternTest, ASwathShiftBeyond998IsIgnored)
{
    m_Fake->calls.clear();
    m_Link->SetSwathShift(999);
    m_Link->SetSwathShift(-999);
    m_Link->SetSwathShift(-998);
    m_Link->SetSwathShift(998);
    EXPECT_EQ(m_Fake->calls, QStringList({"SetSwathShift(-998)", "SetSwathShift(998)"}));
}

} // namespace
