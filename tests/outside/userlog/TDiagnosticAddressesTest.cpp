/*
 * Checks the table of code limits, looked up by component and by type. A hit is a pointer to two
 * ints, the first and the last code; a combination without codes, or one outside the enums, gives
 * null.
 */
#include "TDiagnosticAddresses.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(TDiagnosticAddresses, TheTableGivesEachComponentsFirstAndLastCode)
{
    const std::pair<int, int> values[] = {{0, 7}, {0, 24}, {0, 19}, {0, 39}, {0, 51}, {0, 3}};
    for (int component = 0; component < 6; ++component) {
        // The pointer is checked before use, since indexing a null result would crash the test
        // run.
        const int *limits = TDiagnosticAddresses::GetCodeLimits(EDiagnosticComponent(component), DiagnosticValue);
        ASSERT_NE(limits, nullptr) << component;
        EXPECT_EQ(std::make_pair(limits[0], limits[1]), values[component]) << component;
    }
    const int *events = TDiagnosticAddresses::GetCodeLimits(DiagnosticConsole, DiagnosticEvent);
    ASSERT_NE(events, nullptr);
    // A lower bound, so the table may gain events without breaking this test.
    EXPECT_GE(events[1], 15) << "the logging header's event";
    EXPECT_EQ(TDiagnosticAddresses::GetCodeLimits(DiagnosticEnvironment, DiagnosticEvent), nullptr);
    EXPECT_EQ(TDiagnosticAddresses::GetCodeLimits(EDiagnosticComponent(6), DiagnosticValue), nullptr);
    EXPECT_EQ(TDiagnosticAddresses::GetCodeLimits(DiagnosticConsole, EDiagnosticType(2)), nullptr);
}

} // namespace
