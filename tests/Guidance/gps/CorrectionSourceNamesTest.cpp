#include "CorrectionSourceNames.h"

#include <gtest/gtest.h>

TEST(CorrectionSourceNamesTest, FullShortAndTranslatedNamesLineUp)
{
    struct Case
    {
        int source;
        const char *full;
        const char *shortName;
    };
    const Case cases[] = {
        {0, "NONE", "NONE"},
        {5, "EGNOS (Test Mode)", "EGNOS"},
        {7, "OmniSTAR VBS", "OmniSTAR"},
        {12, "SBAS (EGNOS Type 0)", "SBAS"},
        {16, "RTK (NTRIP)", "RTK"},
        {19, "OmniSTAR G2 (Fallback)", "OmniSTAR"},
        {21, "DGPS (NTRIP)", "DGPS"},
        {TerraSTARCorrectionSource, "TerraSTAR D", "TerraSTAR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(CorrectionSourceStrArray[c.source], QString::fromLatin1(c.full));
        EXPECT_EQ(CorrectionSourceShortStrArray[c.source], QString::fromLatin1(c.shortName));
    }
    // No translator exists while statics are built.
    EXPECT_EQ(CorrectionSourceTranslatedStrArray, CorrectionSourceStrArray);
    for (const QString &name : CorrectionSourceShortStrArray)
        EXPECT_FALSE(name.isEmpty());
}
