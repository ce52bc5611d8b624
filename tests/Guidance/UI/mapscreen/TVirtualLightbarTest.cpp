/*
 * Drives the virtual light bar through signals of a controller and the accuracy bar through direct
 * setter calls, then compares LED colours, visibility, pixels and cursor positions with worked
 * tables. Nothing here connects light bar and controller: the controller is built first, and its
 * signals reach a light bar constructed after it. The accuracy bar cases need neither a controller
 * nor features.
 */
#include "TAccuracyBar.h"
#include "TAppFeatures.h"
#include "FeatureQueries.h"
#include "TVerdaController.h"
#include "TVirtualLightbar.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace virtual_lightbar_test {

namespace {

using Colour = TVirtualLightbar::ELEDColour;
constexpr Colour O = TVirtualLightbar::LEDOff;
constexpr Colour R = TVirtualLightbar::LEDRed;
constexpr Colour Y = TVirtualLightbar::LEDYellow;
constexpr Colour G = TVirtualLightbar::LEDGreen;
constexpr Colour B = TVirtualLightbar::LEDBlue;

// Bit 0 drives the rightmost LED and bit 18 the leftmost, so a bit lands on LED 18 minus its
// number: 0x200 is bit 9 and lights LED 9 in the middle, 0x1 lights LED 18.
TEST(VirtualLightbarTest, EachMaskBitLightsItsLEDInItsColour)
{
    TVerdaController controller;
    TVirtualLightbar lightbar(nullptr);
    const struct
    {
        unsigned mask;
        std::array<Colour, 19> leds;
    } cases[] = {
        {0x200, {O, O, O, O, O, O, O, O, O, B, O, O, O, O, O, O, O, O, O}},
        {0x7FE00, {R, R, R, R, Y, Y, Y, G, G, B, O, O, O, O, O, O, O, O, O}},
        {0x1, {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, R}},
        {0x3FF, {O, O, O, O, O, O, O, O, O, B, G, G, Y, Y, Y, R, R, R, R}},
        // Bits above the bar are ignored, and every call sets every LED.
        {0xFFF80000u | 0x40000, {R, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O}},
        {0x0, {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O}},
    };
    for (const auto &c : cases) {
        emit controller.RequiredLightbarLEDs(c.mask);
        for (int led = 0; led < TVirtualLightbar::LEDCount; ++led)
            EXPECT_EQ(lightbar.GetLEDColour(led), c.leds[size_t(led)]) << std::hex << c.mask << " LED " << led;
    }
}

TEST(VirtualLightbarTest, ItShowsWhileTheLightBarIsSwitchedOnWithBlackGaps)
{
    TAppFeatures features;
    // Feature 65 must be on before the light bar is constructed for it to start unhidden; the
    // second light bar below is built with the feature off and starts hidden.
    features.SetEnabled(EFeature(65), true);
    SetAppFeatures(&features);
    TVerdaController controller;
    // The parent is declared before its child, so the child is destroyed first and the parent
    // never tries to delete an object on the stack.
    QWidget map;
    map.resize(800, 100);
    TVirtualLightbar lightbar(&map);
    EXPECT_FALSE(lightbar.isHidden());
    lightbar.setFixedSize(800, 10);
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    EXPECT_EQ(lightbar.layout()->spacing(), 9);
    const QImage image = lightbar.grab().toImage();
    EXPECT_EQ(image.pixelColor(799, 0), Qt::black);

    emit controller.LightbarEnabled(false);
    EXPECT_TRUE(lightbar.isHidden());
    emit controller.LightbarEnabled(true);
    EXPECT_FALSE(lightbar.isHidden());

    features.SetEnabled(EFeature(65), false);
    TVirtualLightbar switchedOff(&map);
    EXPECT_TRUE(switchedOff.isHidden());
    // The features object is a local, so the global pointer is cleared before it goes out of
    // scope.
    SetAppFeatures(nullptr);
}

TEST(AccuracyBarTest, TheCursorRunsFromTheRightEndToTheLeftEndOverTheRange)
{
    TAccuracyBar bar(nullptr);
    bar.SetRange(0.0f, 50.0f);
    // The bar picture is 180 wide and the cursor 12: its centre lies 2 inside either end,
    // at 178 for the lower limit and at 2 for the upper one.
    const struct
    {
        float value;
        int cursorX;
    } cases[] = {{0.0f, 172}, {25.0f, 84}, {50.0f, -4}, {80.0f, -4}, {-1.0f, -4}};
    // The centre is 178 - 176 * value / 50: 25 gives 90, less half the cursor is 84. 80 stops at
    // the upper end, and -1 lands there too because it is kept as 100000.
    for (const auto &c : cases) {
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetCursorX(), c.cursorX) << c.value;
    }
}

TEST(AccuracyBarTest, ValuesItCannotShowAreKeptAs100000)
{
    TAccuracyBar bar(nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float value;
        float kept;
    } cases[] = {{-1.0f, 100000.0f}, {100000.0f, 100000.0f}, {nan, 100000.0f}, {0.0f, 0.0f}, {99999.5f, 99999.5f}};
    // NaN never compares equal to itself, so the bar has to replace it for this comparison to
    // pass.
    for (const auto &c : cases) {
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetValue(), c.kept) << c.value;
    }
    // Without a range the cursor waits at the lower limit's end, and painting is safe.
    EXPECT_EQ(bar.GetCursorX(), 172);
    bar.resize(180, 77);
    EXPECT_FALSE(bar.grab().isNull());
}

} // namespace

} // namespace virtual_lightbar_test
