/*
 * Puts one series of writes through two containers with different defaults, checking sizes and
 * out-of-range reads after each write and the full contents last.
 */
#include "EditContainer.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

TEST(EditContainerTest, ReadingPastTheEndGivesTheDefaultAndSettingThereGrowsWithDefaults)
{
    EditContainer<QString> texts;
    // True is the default, not a first element; unlike bool's own false, it shows up in filled
    // gaps.
    EditContainer<bool> offered {true};
    const struct
    {
        int index;
        const char *text;
        bool flag;
        int size; // after the set
    } cases[] = {
        {2, "third", false, 3},
        {0, "first", true, 3},
        {5, "sixth", false, 6},
        // A negative index changes nothing.
        {-1, "none", false, 6},
    };
    // Both containers carry over between cases, so order matters: index 0 leaves size 3 only
    // because index 2 went first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        texts.setAt(c.index, QString::fromLatin1(c.text));
        offered.setAt(c.index, c.flag);
        EXPECT_EQ(texts.size(), c.size);
        EXPECT_EQ(offered.size(), c.size);
        EXPECT_EQ(texts.at(c.size), QString());
        EXPECT_TRUE(offered.at(c.size));
        EXPECT_TRUE(offered.at(-1));
    }
    EXPECT_EQ(texts.values(), (QStringList {"first", "", "third", "", "", "sixth"}));
    // Indexes 1, 3 and 4 were never set; growth filled them with true.
    EXPECT_EQ(offered.values(), (QList<bool> {true, true, false, true, true, false}));
    EXPECT_EQ(texts.at(2), texts.value(2));
}
