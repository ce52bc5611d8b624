/*
 * Checks when TTroubleCodeManager emits activeTroubleCodes and what the signal carries. A spy
 * records the emissions in order, so their running count tells whether a call changed the set of
 * active codes.
 */
#include "TTroubleCodeManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Takes the first argument of the emission at the index, which must exist; the counts are
// therefore asserted before most lookups.
QVector<TComponentCodePair> Announced(const QSignalSpy &spy, int index)
{
    return spy.at(index).at(0).value<QVector<TComponentCodePair>>();
}

} // namespace

TEST(TTroubleCodeManager, AnnouncesTheActiveCodesWheneverTheyChange)
{
    TTroubleCodeManager codes;
    QSignalSpy announced(&codes, &TTroubleCodeManager::activeTroubleCodes);
    const auto component = EDiagnosticComponent(2);
    codes.RegisterTroubleCode(component, 1065, EDTCSeverity(0), QStringLiteral("WAS"),
                              QStringLiteral("Wheel angle sensor not calibrated"), 0, 0);
    codes.RegisterTroubleCode(component, 1062, EDTCSeverity(1), QStringLiteral("Bias"),
                              QStringLiteral("Mounting bias not calibrated"), 1, 0);
    // Registering inactive codes announces nothing.
    EXPECT_EQ(announced.count(), 0);

    codes.ActivateTroubleCode(component, 1065);
    codes.ActivateTroubleCode(component, 1065);
    codes.ActivateTroubleCode(component, 1062);
    // Three calls give two announcements, because activating 1065 twice changes nothing the second
    // time.
    ASSERT_EQ(announced.count(), 2);
    // The list is ordered by number, not by activation: 1062 comes first although it was activated
    // last.
    EXPECT_EQ(Announced(announced, 1), (QVector<TComponentCodePair> {{2, 1062}, {2, 1065}}));

    // Registering an active code again leaves it inactive, which is a change too.
    codes.RegisterTroubleCode(component, 1065, EDTCSeverity(0), QString(), QString(), 0, 0);
    ASSERT_EQ(announced.count(), 3);
    EXPECT_EQ(Announced(announced, 2), (QVector<TComponentCodePair> {{2, 1062}}));
    codes.ActivateTroubleCode(EDiagnosticComponent(9), 1);
    // Activating an unregistered code is ignored and stays silent.
    EXPECT_EQ(announced.count(), 3);

    // An explicit request emits even though nothing has changed, which adds the announcement at
    // index 3.
    codes.EmitActiveTroubleCodes();
    EXPECT_EQ(Announced(announced, 3), codes.GetActiveTroubleCodes());
    EXPECT_EQ(codes.GetTroubleCodeText(2, 1062), QStringLiteral("Mounting bias not calibrated"));
    EXPECT_EQ(codes.GetTroubleCodeSeverity(2, 1062), 1);
    EXPECT_EQ(codes.GetTroubleCodeText(2, 7), QString());
    EXPECT_EQ(codes.GetTroubleCodeClass(2, 1062), 1);
    EXPECT_EQ(codes.GetTroubleCodeClass(2, 1065), 0);
    // An unknown code gives class 0, the same as 1065 registered with class 0, so the class alone
    // cannot tell whether a code exists.
    EXPECT_EQ(codes.GetTroubleCodeClass(2, 7), 0);
}
