// The setup contents' menus as the operator meets them on the 800 x 480 panel: the
// stack 736 px wide right of the navigation column, 318 px tall, a level every 110 px.
#include "TConfigMenu.h"
#include "TStackableWidget.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int StackWidth = 736;
constexpr int StackHeight = 318;
constexpr int MenuHeight = 110;

class TSetupMenuStackTest : public ::testing::Test
{
protected:
    TSetupMenuStackTest()
    {
        m_Stack.setGeometry(64, 98, StackWidth, StackHeight);
        m_Stack.SetLevelOffset(MenuHeight);
        m_Stack.show();
    }

    // A menu of that many items, shown at the level as the setup manager shows it.
    TConfigMenu *Show(int level, int items)
    {
        auto *menu = new TConfigMenu(&m_Stack, level > 0, 0, QStringLiteral("Menu%1").arg(level));
        for (int item = 0; item < items; ++item)
            menu->AddItem(0, QStringLiteral("Item %1").arg(item), QStringLiteral("Item %1").arg(item), item, nullptr);
        menu->SetMenuSize(MenuHeight);
        m_Stack.ShowLevel(level, menu);
        menu->OnShowMenu();
        return menu;
    }

    TStackableWidget m_Stack {nullptr, 0, MenuHeight, false};
};

// Where each item lies in the stack.
std::vector<QRect> Items(const TConfigMenu *menu)
{
    std::vector<QRect> areas;
    for (const TConfigMenuElement *element : menu->GetItems())
        areas.push_back(element->geometry().translated(menu->pos()));
    return areas;
}

TEST_F(TSetupMenuStackTest, AMenuTooWideForTheStackIsNarrowedToFitAndOneThatFitsKeepsItsItems)
{
    const struct
    {
        int items;
        int itemWidth;
    } cases[] = {
        // Four items fit at their own width; seven or nine would run past both ends.
        {4, 104},
        {7, (StackWidth - 6 * 8) / 7},
        {9, (StackWidth - 8 * 8) / 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items);
        const TConfigMenu *menu = Show(0, c.items);
        const std::vector<QRect> areas = Items(menu);
        ASSERT_EQ(int(areas.size()), c.items);
        for (size_t at = 0; at < areas.size(); ++at) {
            EXPECT_EQ(areas[at].width(), c.itemWidth);
            EXPECT_GE(areas[at].left(), 0) << "item " << at << " lies left of the stack";
            EXPECT_LE(areas[at].right(), StackWidth - 1) << "item " << at << " lies right of the stack";
            if (at > 0) {
                EXPECT_GT(areas[at].left(), areas[at - 1].right()) << "item " << at << " lies over the one before";
            }
        }
        // Centred across the stack.
        EXPECT_NEAR(areas.front().left(), StackWidth - 1 - areas.back().right(), 1);
    }
}

TEST_F(TSetupMenuStackTest, AMenuWithHiddenItemsIsLaidOutByTheItemsShown)
{
    TConfigMenu *menu = Show(0, 8);
    // Two items hidden leave six, which fit: 6 x 104 + 5 x 8 = 664.
    menu->SetItemVisible(menu->GetItems()[0]->GetHandle(), false);
    menu->SetItemVisible(menu->GetItems()[1]->GetHandle(), false);
    EXPECT_EQ(menu->width(), 664);
    EXPECT_EQ(menu->GetItems()[2]->width(), 104);
    EXPECT_EQ(menu->pos().x(), (StackWidth - 664) / 2);
}

TEST_F(TSetupMenuStackTest, TheDeepestLevelIsInSightAndLevelsThatFitStayWhereTheyWere)
{
    std::vector<TConfigMenu *> levels;
    for (int level = 0; level < 3; ++level)
        levels.push_back(Show(level, 3));
    // Three levels: each at its own offset, the third running a little past the end.
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(levels[level]->pos().y(), level * MenuHeight) << "level " << level;

    // A fourth would start below the stack's end: it ends where the stack ends, the
    // levels above it keep their spacing.
    levels.push_back(Show(3, 3));
    EXPECT_EQ(levels[3]->geometry().bottom(), StackHeight - 1);
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(levels[level + 1]->pos().y() - levels[level]->pos().y(), MenuHeight) << "level " << level;

    // Back to three levels, and to the table of contents alone: where they were.
    m_Stack.HideFrom(levels[3]);
    EXPECT_EQ(levels[0]->pos().y(), 0);
    EXPECT_EQ(levels[2]->pos().y(), 2 * MenuHeight);
    levels.push_back(Show(3, 3));
    m_Stack.HideFrom(levels[1]);
    EXPECT_EQ(levels[0]->pos().y(), 0);
}

TEST_F(TSetupMenuStackTest, ALevelThatLaysItselfOutAgainIsCentredAgain)
{
    TConfigMenu *menu = Show(0, 2);
    const int before = menu->pos().x();
    menu->SetItemVisible(menu->AddItem(0, QStringLiteral("More"), QStringLiteral("More"), 9, nullptr), true);
    EXPECT_EQ(menu->width(), 3 * 104 + 2 * 8);
    EXPECT_EQ(menu->pos().x(), (StackWidth - menu->width()) / 2);
    EXPECT_LT(menu->pos().x(), before);
}

// The stack of a tall panel: full levels 110 px apart, a minimised one keeping 80 px.
TEST(TStackableWidgetTest, LevelsAreAddedAndTakenOffAtTheTopAndKeepTheRoomTheyAreGiven)
{
    constexpr int Full = 110;
    constexpr int Small = 80;
    TStackableWidget stack {nullptr, Small, Full, false};
    stack.setGeometry(0, 0, 800, 3 * Full + Small);
    stack.SetLevelOffset(Full);
    stack.show();
    std::vector<std::unique_ptr<QWidget>> widgets;
    for (int level = 0; level < 4; ++level) {
        widgets.push_back(std::make_unique<QWidget>());
        widgets.back()->setFixedSize(400, Full);
    }
    const auto tops = [&stack] {
        std::vector<int> at;
        for (int level = 0; level < stack.NumberOfWidgets(); ++level)
            at.push_back(stack.GetLevel(level)->y());
        return at;
    };
    stack.RemoveWidget();
    EXPECT_EQ(stack.NumberOfWidgets(), 0) << "nothing to take off";
    stack.AddWidget(widgets[0].get(), true);
    stack.AddWidget(widgets[1].get(), false);
    stack.AddWidget(widgets[2].get(), true);
    stack.AddWidget(widgets[3].get(), true);
    EXPECT_EQ(tops(), (std::vector<int> {0, Full, Full + Small, 2 * Full + Small}));
    EXPECT_EQ(widgets[3]->x(), 200) << "centred across the stack";

    const struct
    {
        int level;
        bool maximised;
        std::vector<int> tops;
    } changes[] = {
        {1, true, {0, Full, 2 * Full, 3 * Full}},
        {0, false, {0, Small, Small + Full, Small + 2 * Full}},
        {4, false, {0, Small, Small + Full, Small + 2 * Full}},
        {-1, true, {0, Small, Small + Full, Small + 2 * Full}},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.level);
        stack.SetMaximised(c.level, c.maximised);
        EXPECT_EQ(tops(), c.tops);
    }
    // Four levels with the first minimised fill the stack to its end.
    EXPECT_EQ(widgets[3]->geometry().bottom(), stack.height() - 1);

    stack.RemoveWidget();
    EXPECT_EQ(stack.NumberOfWidgets(), 3);
    EXPECT_TRUE(widgets[3]->isHidden());
    EXPECT_EQ(stack.GetLevelOf(widgets[3].get()), -1);
    // A widget added again leaves its old place for the top.
    stack.AddWidget(widgets[1].get(), true);
    EXPECT_EQ(stack.NumberOfWidgets(), 3);
    EXPECT_EQ(stack.GetLevelOf(widgets[1].get()), 2);
    EXPECT_EQ(tops(), (std::vector<int> {0, Small, Small + Full}));
    EXPECT_FALSE(stack.IsMaximised(0));
    EXPECT_TRUE(stack.IsMaximised(2));
    // The stack adopted the widgets; they are the test's own again before they go.
    while (stack.NumberOfWidgets() > 0)
        stack.RemoveWidget();
    for (auto &widget : widgets)
        widget->setParent(nullptr);
}

// The stack of the 800 x 600 panel begins 335 px down the setup window and reaches 10 px
// below its foot: three levels, the table of contents minimised, lie whole on the window.
TEST(TStackableWidgetTest, TheDeepestLevelEndsAtTheFootOfAWindowTheStackReachesBelow)
{
    constexpr int Full = 110;
    constexpr int Small = 80;
    QWidget window;
    window.setGeometry(0, 0, 800, 600);
    TStackableWidget stack {&window, Small, Full, false};
    stack.setGeometry(0, 335, 800, 275);
    stack.SetLevelOffset(Full);
    window.show();
    std::vector<QWidget *> levels;
    for (int level = 0; level < 3; ++level) {
        levels.push_back(new QWidget);
        levels.back()->setFixedSize(400, Full);
        stack.AddWidget(levels.back(), level > 0);
    }
    EXPECT_EQ(stack.mapTo(&window, levels[2]->geometry().bottomLeft()).y(), window.height() - 1);
    EXPECT_EQ(levels[1]->y() - levels[0]->y(), Small);
    EXPECT_EQ(levels[2]->y() - levels[1]->y(), Full);
    // Two levels fit above the foot: they stay where the stack puts them.
    stack.RemoveWidget();
    EXPECT_EQ(levels[0]->y(), 0);
}

// Items narrowed to fit a wide menu break their captions into lines that fit the face; a
// caption that fits stays on one line and the item keeps its caption whole.
TEST_F(TSetupMenuStackTest, ANarrowedItemTakesItsCaptionOnLinesThatFit)
{
    auto *menu = new TConfigMenu(&m_Stack, false, 0, QStringLiteral("Wide"));
    for (const char *caption : {"Pressure Control", "Operator Inputs", "Tank", "Flow", "Pressure", "Control Valve",
                                "Pump Speed", "Speed Source", "Audio"})
        menu->AddItem(0, QString::fromLatin1(caption), QString::fromLatin1(caption), 0, nullptr);
    menu->SetMenuSize(MenuHeight);
    m_Stack.ShowLevel(0, menu);
    menu->OnShowMenu();
    for (const TConfigMenuElement *element : menu->GetItems()) {
        SCOPED_TRACE(element->GetText(1).toStdString());
        ASSERT_LT(element->width(), 104);
        const QStringList lines = element->text().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.join(QLatin1Char(' ')), element->GetText(1));
        const QFontMetrics metrics(element->font());
        const int caption = metrics.horizontalAdvance(element->GetText(1));
        if (caption > element->width())
            EXPECT_GT(lines.size(), 1) << "a caption wider than its item on one line";
        else if (caption < element->width() - 20)
            EXPECT_EQ(lines.size(), 1) << "a caption that fits broken";
        for (const QString &line : lines) {
            if (line.contains(QLatin1Char(' ')))
                EXPECT_LT(metrics.horizontalAdvance(line), element->width()) << line.toStdString();
        }
    }
}

} // namespace
