/*
 * Covers the ECU record's defaults, its setters, the text derived from its class number and its
 * lifetime behind the shared TECUPtr handle.
 */
#include "TECU.h"

#include <gtest/gtest.h>

TEST(TECUTest, FreshECUReadsItsDefaults)
{
    TECU ecu;
    EXPECT_EQ(ecu.GetISOName(), 0u);
    EXPECT_EQ(ecu.GetName(), "ECU");
    EXPECT_EQ(ecu.GetDetail(), "N/A");
    EXPECT_EQ(ecu.GetECUClass(), 0);
    EXPECT_EQ(ecu.GetECUClassString(), "None");
}

TEST(TECUTest, SettersAreReadBackAndClassTextFollowsTheClass)
{
    TECU ecu;
    ecu.SetISOName(0xA00086000C1F4E21ull);
    ecu.SetName("Left drive");
    ecu.SetDetail("SN 1234");
    ecu.SetECUClass(3);
    EXPECT_EQ(ecu.GetISOName(), 0xA00086000C1F4E21ull);
    EXPECT_EQ(ecu.GetName(), "Left drive");
    EXPECT_EQ(ecu.GetDetail(), "SN 1234");
    EXPECT_EQ(ecu.GetECUClass(), 3);
    EXPECT_EQ(ecu.GetECUClassString(), "Zephon PX-47");
}

TEST(TECUTest, ClassTable)
{
    // The position in the array is the class number. Several numbers share a text, such as 1, 2, 9
    // and 10, so the text can't be turned back into a class.
    const char *expected[] = {"None", "Zephon RK-62", "Zephon RK-62", "Zephon PX-47", "Zephon PX-47 Aux CPU",
                              "VX-3", "QDU-5",        "QSU-2",        "W48",          "Zephon RK-62",
                              "Zephon RK-62"};
    // The second pass shows that a lookup doesn't change what later lookups return.
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(TECU::GetECUClassString(c), expected[c]) << "class " << c << " pass " << pass;
}

TEST(TECUTest, ClassOutsideTheTableReadsEmpty)
{
    EXPECT_TRUE(TECU::GetECUClassString(11).isEmpty());
    EXPECT_TRUE(TECU::GetECUClassString(-1).isEmpty());
}

namespace {
// Counts its own destruction in an int owned by the test, which must outlive the last handle.
struct TCountedECU : TECU
{
    explicit TCountedECU(int *deleted) : m_deleted(deleted) {}
    ~TCountedECU() override { ++*m_deleted; }
    int *m_deleted;
};
} // namespace

TEST(TECUTest, LastHandleDeletesTheECU)
{
    int deleted = 0;
    TECUPtr kept;
    {
        TECUPtr detected(new TCountedECU(&deleted));
        kept = detected;
    }
    // The inner handle has gone out of scope, but the copy still keeps the object alive.
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(kept->GetName(), "ECU");
    kept.reset();
    EXPECT_EQ(deleted, 1);
}
