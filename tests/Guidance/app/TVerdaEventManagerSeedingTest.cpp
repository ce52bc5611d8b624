#include "TVerdaEventManagerFixture.h"

#include "TStevraHPInitSeeding.h"

#include <QPushButton>
#include <QWidget>

namespace verda_event_manager_seeding_test {

// The seeding prompt comes up only for the steering link's own receivers (types 2 and
// 5) on the satellite-delivered precise services, and always as a fresh question.
TEST_F(EventManagerTest, TheSeedingPromptIsAskedOnlyForPreciseSatelliteServicesOfTheSteeringReceiver)
{
    TScreenNavigator::AddScreen<TStevraHPInitSeeding>(TStevraHPInitSeeding::ScreenId, nullptr);
    auto *prompt = static_cast<TStevraHPInitSeeding *>(TScreenNavigator::GetScreen(TStevraHPInitSeeding::ScreenId));
    const struct
    {
        int type;
        int source;
        bool asked;
    } cases[] = {{2, 8, true},   {5, 22, true},  {2, 19, true}, {3, 8, false},
                 {2, 14, false}, {5, 7, false}, {0, 9, false}, {2, -1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.source);
        SetParam(12570, c.type);
        SetParam(12571, c.source);
        // A prompt left in its outcome.
        prompt->PromptSeedingFailed();
        prompt->hide();
        Manager().ShowSeedingPromptIfRequired();
        EXPECT_EQ(!prompt->isHidden(), c.asked);
        if (c.asked) {
            EXPECT_TRUE(prompt->GetMessage().startsWith(QLatin1String("Do you wish to seed the ")));
            EXPECT_FALSE(prompt->GetButton(1)->isHidden());
        }
    }
}

} // namespace verda_event_manager_seeding_test
