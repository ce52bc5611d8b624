#include "FeatureManagerFixture.h"

using FeatureManagerControllerKindTest = FeatureManagerTest;

// The controller type of the active configuration, parameter 6565.
TEST_F(FeatureManagerControllerKindTest, PartnersAreTypesFourToThirteenAndTheHarvesterIsSeventeen)
{
    const struct
    {
        int type;
        bool partner;
        bool harvester;
    } cases[] = {{0, false, false}, {1, false, false}, {3, false, false}, {4, true, false}, {8, true, false},
                 {13, true, false}, {14, false, false}, {16, false, false}, {17, false, true}, {-1, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        Set(6565, c.type);
        EXPECT_EQ(m_manager->IsPartnerController(), c.partner);
        EXPECT_EQ(m_manager->IsHarvesterController(), c.harvester);
    }
}
