#include "TSharedPixmapManager.h"
#include "TTabBar.h"

#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

// A tab shows its picture where the resources or the drawn pictures hold one; without
// one its face names the page by its title, and a text given keeps its place.
TEST(TTabBarTest, ATabWithoutItsPictureShowsItsTitle)
{
    QPixmap drawn(16, 16);
    drawn.fill(Qt::red);
    TSharedPixmapManager::SetNamedPixmap(QStringLiteral("TabBarTestPicture"), drawn);
    const struct
    {
        const char *icon;
        const char *text;
        const char *shown;
        bool pictured;
    } cases[] = {
        {"TabBarTestPicture", "", "", true},
        {"NoSuchTabPicture", "", "Job Statistics", false},
        {"NoSuchTabPicture", "Fuel", "Fuel", false},
    };
    TTabBar bar(nullptr, false, true);
    for (int tab = 0; tab < int(std::size(cases)); ++tab) {
        const auto &c = cases[tab];
        bar.AddTab(tab, QLatin1String(c.icon), QLatin1String(c.text), QStringLiteral("Job Statistics"));
        const QPushButton *button = bar.GetTabButton(tab);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QLatin1String(c.shown)) << c.icon;
        EXPECT_EQ(!button->icon().isNull(), c.pictured) << c.icon;
        EXPECT_EQ(button->toolTip(), QStringLiteral("Job Statistics"));
    }
    TSharedPixmapManager::RemoveNamedPixmap(QStringLiteral("TabBarTestPicture"));
}
