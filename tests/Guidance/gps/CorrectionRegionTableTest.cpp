#include "CorrectionRegionTable.h"

#include <gtest/gtest.h>

TEST(CorrectionRegionTableTest, RegionListsFollowTheChosenColumn)
{
    struct Case
    {
        const char *name;
        bool usesHPRegionCodes;
        int source;
        QVector<int> regions;
    };
    const Case cases[] = {
        {"VBS beams whatever the source", false, 7, {0, 1, 2, 3, 4, 5, 6}},
        {"VBS beams for TerraSTAR too", false, 22, {0, 1, 2, 3, 4, 5, 6}},
        {"TerraSTAR regions", true, 22, {7, 8, 9, 10, 11, 12, 13, 14}},
        {"HP/XP/G2 regions, Asia not offered", true, 9, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 14}},
        {"HP/XP/G2 regions for a fallback source", true, 17, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OfferedCorrectionRegions(c.usesHPRegionCodes, c.source), c.regions);
    }
}

TEST(CorrectionRegionTableTest, MissingCodesAreNullNotJustEmpty)
{
    EXPECT_TRUE(RegionHPCodeArray[2].isNull());
    EXPECT_TRUE(RegionHPCodeArray[2].isEmpty());
    EXPECT_TRUE(RegionVBSCodeStrArray[7].isNull());
    EXPECT_TRUE(RegionTerraSTARCodeArray[0].isNull());
    for (int region = 0; region < CorrectionRegionCount; ++region) {
        SCOPED_TRACE(region);
        for (const QByteArray &code : {RegionHPCodeArray[region], RegionTerraSTARCodeArray[region],
                                       RegionVBSCodeStrArray[region].toLatin1()})
            EXPECT_EQ(code.isNull(), code.isEmpty());
        EXPECT_FALSE(RegionNameStrArray[region].isEmpty());
    }
}
