/*
 * Feeds condensed texts to FromCondensed and compares the runs and the warnings it produces. A
 * text starts with a channel count, followed by pairs of channel index and section count, and each
 * run starts where the sections of the accepted runs before it end.
 */
#include "CondensedDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Empty parts between commas are skipped. In 2,9,5,1,5 the pair for channel 9 is dropped and its
// five sections take up no room, so channel 1 starts at section 0.
TEST(FromCondensed, ReadsTheRunsAndDropsWhatIsCorrupt)
{
    const struct
    {
        const char *text;
        std::vector<std::vector<int>> runs;
    } cases[] = {
        {"", {}},
        {"0", {}},
        {"-1,0,5", {}},
        {"2,0,5,1,5", {{0, 0, 5}, {1, 5, 5}}},
        {",2,,0,5,1,5,", {{0, 0, 5}, {1, 5, 5}}},
        {"4,0,1,1,1,2,1,3,1", {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}},
        {"2,0,5", {}},
        {"2,9,5,1,5", {{1, 0, 5}}},
        {"1,0,11", {}},
        {"1,2,8", {{2, 0, 8}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::vector<int>> runs;
        for (const SChannelSectionRun &run : FromCondensed(QLatin1String(c.text)))
            runs.push_back({run.channel, run.firstSection, run.sectionCount});
        EXPECT_EQ(runs, c.runs);
    }
}

// At most three pairs are read: a count of 5 with four pairs yields three runs and no warning.
TEST(FromCondensed, SaysWhatIsCorruptOnTheWarningStream)
{
    const struct
    {
        const char *text;
        std::vector<std::vector<int>> runs;
        QStringList warnings;
    } cases[] = {
        {"", {}, {}},
        {"0", {}, {}},
        {"-1", {}, {}},
        {"1,0,5", {{0, 0, 5}}, {}},
        {"2,0,5", {},
         {"FromCondensed: corrupt data: 2,0,5 does not contain enough information about each channel"}},
        {"2,9,5,1,7", {{1, 0, 7}}, {"FromCondensed: corrupt data: 9 is not a valid channel index."}},
        {"2,0,11,1,7", {{1, 0, 7}}, {"FromCondensed: corrupt data: 11 is not a valid number of sections."}},
        {"2,0,5,0,7", {{0, 0, 5}, {0, 5, 7}}, {}},
        {"5,0,1,1,1,2,1,3,1", {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}, {}},
    };
    TestSupport::WarningLog log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the log here leaves only the warnings of the current text to compare.
        log.Clear();
        std::vector<std::vector<int>> runs;
        for (const SChannelSectionRun &run : FromCondensed(QLatin1String(c.text)))
            runs.push_back({run.channel, run.firstSection, run.sectionCount});
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(log.Warnings(), c.warnings);
    }
}
