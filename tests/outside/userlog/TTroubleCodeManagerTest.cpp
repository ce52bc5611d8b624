/*
 * Checks that trouble codes are kept under component and number together, and that activating,
 * describing and deactivating reach just the code named. Codes must be registered first; calls for
 * an unregistered pair are ignored, and looking one up gives an entry with number 0.
 */
#include "TTroubleCodeManager.h"

#include <gtest/gtest.h>

namespace {

constexpr EDiagnosticComponent GPS = EDiagnosticComponent(1);
constexpr EDiagnosticComponent Steering = EDiagnosticComponent(2);

TEST(TTroubleCodeManagerTest, KeepsWhatIsRegisteredPerComponentAndNumber)
{
    TTroubleCodeManager manager;
    // The last two arguments are the class and the description type; the 1 here is what
    // GetDescriptionType returns below.
    manager.RegisterTroubleCode(GPS, 30410, EDTCSeverity(2), QStringLiteral("A"), QStringLiteral("Fallback"), 0, 1);

    const SRegisteredTroubleCode code = manager.GetTroubleCode(GPS, 30410);
    EXPECT_EQ(code.number, 30410);
    EXPECT_EQ(code.severity, EDTCSeverity(2));
    EXPECT_EQ(code.kind, QStringLiteral("A"));
    EXPECT_EQ(code.description, QStringLiteral("Fallback"));
    EXPECT_EQ(manager.GetDescriptionType(GPS, 30410), 1);
    // The same number of another component is another code.
    EXPECT_EQ(manager.GetTroubleCode(Steering, 30410).number, 0);
    // 0 is also a type that can be registered, so the entry's number is the way to tell an unknown
    // code.
    EXPECT_EQ(manager.GetDescriptionType(Steering, 30410), 0);
}

TEST(TTroubleCodeManagerTest, SwitchesOnlyTheCodeItIsGiven)
{
    TTroubleCodeManager manager;
    manager.RegisterTroubleCode(GPS, 30410, EDTCSeverity(2), QStringLiteral("A"), QStringLiteral("Fallback"), 0, 0);
    // Sharing the number across both components would expose a lookup that goes by number alone.
    manager.RegisterTroubleCode(Steering, 30410, EDTCSeverity(1), QStringLiteral("A"), QStringLiteral("Other"), 0, 0);

    manager.ActivateTroubleCode(GPS, 30410);
    EXPECT_TRUE(manager.IsTroubleCodeActive(GPS, 30410));
    EXPECT_FALSE(manager.IsTroubleCodeActive(Steering, 30410));

    // Changes the text in place, without registering the code again, which would make it inactive.
    manager.SetDescription(GPS, 30410, QStringLiteral("Fallback active"));
    EXPECT_EQ(manager.GetTroubleCode(GPS, 30410).description, QStringLiteral("Fallback active"));

    manager.DeactivateTroubleCode(GPS, 30410);
    EXPECT_FALSE(manager.IsTroubleCodeActive(GPS, 30410));

    // Unknown codes stay unknown.
    manager.ActivateTroubleCode(GPS, 1);
    manager.SetDescription(GPS, 1, QStringLiteral("x"));
    EXPECT_FALSE(manager.IsTroubleCodeActive(GPS, 1));
    // Neither activating nor describing creates an entry, so the number is still 0.
    EXPECT_EQ(manager.GetTroubleCode(GPS, 1).number, 0);
}

} // namespace
