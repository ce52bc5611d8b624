/*
 * Checks how degree-minute-second texts are split into an angle, and how a braced, comma-separated
 * record is split into two such angles and a height. Both types keep the pieces as the texts they
 * were given, so nothing here compares numbers. The tables pair each input with the validity and
 * the pieces expected, including what is still readable after a failed parse. The equality tests
 * rest on the same rule: two values match only if both are valid and their texts agree.
 */
#include "TDmsAngle.h"
#include "TDmsPosition.h"

#include <gtest/gtest.h>

TEST(TDmsAngleTest, ParseTable)
{
    // Each number is the text up to its closing letter. In "N51D30" the D closes the degrees, but
    // no M closes "30", so the minutes stay empty and the angle is invalid. Seconds without their
    // S are dropped as well, yet the angle remains valid.
    struct TCase
    {
        const char *text;
        bool valid;
        char hemisphere;
        const char *degrees;
        const char *minutes;
        const char *seconds;
    };
    const TCase cases[] = {
        {"n51d30m12.5s", true, 'N', "51", "30", "12.5"},
        {"N51D30M12.5", true, 'N', "51", "30", ""},
        {"W001D15M02.5S", true, 'W', "001", "15", "02.5"},
        {"S33D30M0S", true, 'S', "33", "30", "0"},
        {"EDMS", true, 'E', "", "", ""},
        // The texts are kept as they are, whatever they hold.
        {"E 4D 5.0M6S", true, 'E', " 4", " 5.0", "6"},
        {"N51D30", false, 'N', "51", "", ""},
        {"N51", false, 'N', "", "", ""},
        {"X51D30M1S", false, 'X', "", "", ""},
        {"51D30M1S", false, '5', "", "", ""},
        {"", false, '\0', "", "", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.text);
        TDmsAngle angle;
        angle.Parse(c.text);
        EXPECT_EQ(angle.IsValid(), c.valid);
        // The hemisphere is the first character in upper case, kept even when it is no hemisphere:
        // "X51D30M1S" gives 'X' and no numbers.
        EXPECT_EQ(angle.Hemisphere(), c.hemisphere);
        EXPECT_EQ(angle.Degrees(), QByteArray(c.degrees));
        EXPECT_EQ(angle.Minutes(), QByteArray(c.minutes));
        EXPECT_EQ(angle.Seconds(), QByteArray(c.seconds));
    }
}

// The second text is shorter than the first, so minutes or seconds left over from the first parse
// would show here.
TEST(TDmsAngleTest, ParseAgainForgetsTheEarlierAngle)
{
    TDmsAngle angle;
    angle.Parse("N51D30M12.5S");
    angle.Parse("N51D30");
    EXPECT_FALSE(angle.IsValid());
    EXPECT_EQ(angle.Minutes(), QByteArray());
    EXPECT_EQ(angle.Seconds(), QByteArray());
}

TEST(TDmsAngleTest, EqualityComparesTextsOfValidAngles)
{
    const auto parsed = [](const char *text) {
        TDmsAngle angle;
        angle.Parse(text);
        return angle;
    };
    EXPECT_EQ(parsed("N51D30M12.5S"), parsed("n51d30m12.5s"));
    EXPECT_NE(parsed("N51D30M12.5S"), parsed("N51D30M12.50S"));
    EXPECT_NE(parsed("N51D30M12.5S"), parsed("S51D30M12.5S"));
    // Both angles are valid, but the right one has no closing S and so holds empty seconds, not
    // "12.5".
    EXPECT_NE(parsed("N51D30M12.5S"), parsed("N51D30M12.5"));
    const TDmsAngle invalid = parsed("N51D30");
    // An invalid angle is unequal even to itself, so a failed parse can't pass for a match.
    EXPECT_FALSE(invalid == invalid);
    EXPECT_NE(TDmsAngle(), TDmsAngle());
}

TEST(TDmsPositionTest, ParseTable)
{
    struct TCase
    {
        // The braces are optional and fields after the fourth are ignored. A wrong leading tag or
        // a missing fourth field leaves the height empty, while a bad angle makes the position
        // invalid but still leaves the height "7" readable. An empty height is accepted.
        const char *text;
        bool valid;
        const char *height;
    };
    const TCase cases[] = {
        {"{W84,N51D30M12.3456S,W001D15M02.5S,120.4}", true, "120.4"},
        {"{w84,N1D2M3S,E4D5M6S,7}", true, "7"},
        {"W84,N1D2M3S,E4D5M6S,7", true, "7"},
        {"{W84,N1D2M3S,E4D5M6S,7,extra}", true, "7"},
        {"{W84,N1D2M3S,E4D5M6S,}", true, ""},
        {"{WGS,N1D2M3S,E4D5M6S,7}", false, ""},
        {"{W84,N1D2M3S,E4D5M6S}", false, ""},
        {"{W84,N1D2,E4D5M6S,7}", false, "7"},
        {"{W84,N1D2M3S,Q4D5M6S,7}", false, "7"},
        {"", false, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.text);
        const TDmsPosition position(c.text);
        EXPECT_EQ(position.IsValid(), c.valid);
        EXPECT_EQ(position.Height(), QByteArray(c.height));
    }

    const TDmsPosition position("{W84,N51D30M12.3456S,W001D15M02.5S,120.4}");
    EXPECT_EQ(position.Latitude().Hemisphere(), 'N');
    EXPECT_EQ(position.Latitude().Seconds(), QByteArray("12.3456"));
    EXPECT_EQ(position.Longitude().Hemisphere(), 'W');
    EXPECT_EQ(position.Longitude().Degrees(), QByteArray("001"));
}

TEST(TDmsPositionTest, EqualityComparesAnglesAndHeightTexts)
{
    const TDmsPosition stored("{W84,N51D30M12.5S,W001D15M02.5S,120.4}");
    EXPECT_EQ(stored, TDmsPosition("{w84,n51d30m12.5s,w001d15m02.5s,120.4}"));
    // The same place written otherwise is another position: only the texts count.
    EXPECT_NE(stored, TDmsPosition("{W84,N51D30M12.50S,W001D15M02.5S,120.4}"));
    EXPECT_NE(stored, TDmsPosition("{W84,N51D30M12.5S,W001D15M02.6S,120.4}"));
    // The height is compared as text too, so "120.4" and "120.40" differ.
    EXPECT_NE(stored, TDmsPosition("{W84,N51D30M12.5S,W001D15M02.5S,120.40}"));

    const TDmsPosition invalid("{WGS,N51D30M12.5S,W001D15M02.5S,120.4}");
    EXPECT_FALSE(invalid == invalid);
    EXPECT_NE(TDmsPosition(), TDmsPosition());
}
