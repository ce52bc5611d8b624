/*
 * Drives the global home screen window through its manage, load and delete modes and checks the
 * grid, the buttons, the menu, the editor and the questions it asks. The window tests mostly save
 * some screens in the manager, open the window in a mode, then press buttons by id or emit the
 * widgets' signals. Ids are 100 plus the screen's index, so 103 means the fourth screen. Saving
 * and restoring happen only when the event loop runs, so ProcessEvents stands between such a press
 * and the check of its result, and checks before it show that nothing has happened yet.
 */
#include "GlobalHomeScreenEnvironment.h"

#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScrollArea.h"
#include "TTaskWindowGlobalHomeScreen.h"
#include "TTaskWindowGlobalHomeScreenMenu.h"
#include "TTextEditWidget.h"

#include <gtest/gtest.h>

namespace {

class TTaskWindowGlobalHomeScreenTest : public ::testing::Test
{
protected:
    TTaskWindowGlobalHomeScreenTest()
        : m_Manager(m_Env.NewManager())
        , m_Window(*m_Manager.GetTaskWindow())
    {
    }

    // The mode goes in before the window is shown, so that it opens laid out for this mode and not
    // for the one it had before.
    void Open(EGlobalHomeScreenWindowMode mode)
    {
        m_Window.SetMode(mode);
        m_Window.ShowWindow(true);
    }

    // Asks for isHidden and not for isVisible, because a button in a window that is not shown is
    // never visible, whatever its own state. The indexes come back in rising order.
    QList<int> ShownButtons() const
    {
        QList<int> shown;
        for (int i = 0; i < 16; ++i) {
            if (!m_Window.GetScreenButton(i)->isHidden())
                shown.append(i);
        }
        return shown;
    }

    // Members are initialised in the order they are declared: the manager comes from the
    // environment and the window from the manager, so this order must stay.
    TGlobalHomeScreenEnvironment m_Env;
    TGlobalHomeScreenManager &m_Manager;
    TTaskWindowGlobalHomeScreen &m_Window;
};

} // namespace

TEST(TGlobalHomeScreenGridTest, CellsFillColumnsOfAtLeast200PixelsAndLeaveRoomForTheScrollBar)
{
    // Columns are the full width over 200, at least one, and rows are 200 pixels high. Five cells
    // in 450 x 400 take 2 columns and 3 rows; 600 pixels exceed 400, so 34 are kept for the scroll
    // bar and a cell gets (450 - 34) / 2 = 208. Four cells need exactly 400, so there is no bar
    // and each gets 225. With 800 x 600, 766 / 4 rounds down to 191, so a cell can end up narrower
    // than 200.
    const struct
    {
        int cells, width, height;
        int columns, rows, cellWidth;
    } cases[] = {
        {5, 450, 400, 2, 3, 208},
        {4, 450, 400, 2, 2, 225},
        {1, 450, 199, 2, 1, 208},
        {3, 450, 199, 2, 2, 208},
        {16, 800, 600, 4, 4, 191},
        {0, 450, 400, 0, 0, 0},
        {2, 150, 400, 1, 2, 150},
    };
    for (const auto &c : cases) {
        const SGlobalHomeScreenGrid grid = TTaskWindowGlobalHomeScreen::ComputeGrid(c.cells, c.width, c.height);
        EXPECT_EQ(grid.columns, c.columns) << c.cells << " " << c.width;
        EXPECT_EQ(grid.rows, c.rows) << c.cells << " " << c.width;
        EXPECT_EQ(grid.cellWidth, c.cellWidth) << c.cells << " " << c.width;
    }
}

TEST_F(TTaskWindowGlobalHomeScreenTest, TheSaveButtonTakesTheCellAfterTheScreensUntilSixteenAreSaved)
{
    // One short of sixteen, which leaves just the last cell, index 15, for the save button.
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 15);
    Open(GHS_WINDOW_MANAGE);
    EXPECT_EQ(m_Window.GetTitle(), QStringLiteral("Manage Global Home Screens"));
    EXPECT_EQ(ShownButtons().size(), 16);
    TPushButton *save = m_Window.GetScreenButton(15);
    EXPECT_EQ(save->text(), QStringLiteral("<Save Home Screen>"));
    // The caption shown and the untranslated text are kept apart, and on a free cell they differ.
    EXPECT_EQ(save->GetUntranslatedText(), QStringLiteral("<Empty Slot>"));
    EXPECT_TRUE(save->isEnabled());
    // The save cell holds no screen, so it offers no menu to toggle or delete one.
    EXPECT_TRUE(m_Window.GetMenuButton(15)->isHidden());
    EXPECT_EQ(m_Window.GetScreenButton(0)->text(), QStringLiteral("1. Screen 1"));

    m_Window.HideWindow();
    // Adds to the fifteen already saved, so the last cell turns from the save button into the
    // sixteenth screen.
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 1);
    Open(GHS_WINDOW_MANAGE);
    EXPECT_EQ(m_Window.GetScreenButton(15)->text(), QStringLiteral("16. Screen 16"));
    // The expected grid is worked out from the scroll area's real size, so the check does not
    // depend on how large the window is.
    const SGlobalHomeScreenGrid grid = TTaskWindowGlobalHomeScreen::ComputeGrid(
        16, m_Window.GetScrollArea()->width(), m_Window.GetScrollArea()->height());
    EXPECT_EQ(m_Window.GetColumns(), grid.columns);
    EXPECT_EQ(m_Window.GetRows(), grid.rows);
    EXPECT_EQ(m_Window.GetContainer()->size(), QSize(grid.cellWidth * grid.columns, grid.rows * 200));
}

TEST_F(TTaskWindowGlobalHomeScreenTest, LoadModeShowsOnlyTheActiveScreensInTheFirstCells)
{
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 4);
    // Toggling a freshly saved screen switches it off, which leaves the screens at 1 and 3 active.
    m_Manager.OnGlobalHomeScreenToggled(0);
    m_Manager.OnGlobalHomeScreenToggled(2);
    Open(GHS_WINDOW_LOAD);

    EXPECT_EQ(m_Window.GetTitle(), QStringLiteral("Load a Global Home Screen"));
    // A button keeps the index of its screen; only the cells close up. Button 3 therefore moves to
    // the second cell but still answers to id 103.
    ASSERT_EQ(ShownButtons(), QList<int>({1, 3}));
    EXPECT_EQ(m_Window.GetScreenButton(1)->text(), QStringLiteral("2. Screen 2"));
    EXPECT_EQ(m_Window.GetScreenButton(3)->text(), QStringLiteral("4. Screen 4"));
    EXPECT_EQ(m_Window.GetScreenButton(1)->pos(), QPoint(0, 0));
    // The second shown cell: beside the first, or below it in a single column.
    const QPoint second = m_Window.GetColumns() > 1 ? QPoint(m_Window.GetCellWidth(), 0) : QPoint(0, 200);
    EXPECT_EQ(m_Window.GetScreenButton(3)->pos(), second);
    EXPECT_TRUE(m_Window.GetMenuButton(1)->isHidden());
    // The thumbnail sits centred at the top of the button.
    const TPushButton *button = m_Window.GetScreenButton(1);
    EXPECT_EQ(button->GetIconPosition(), QPoint((button->width() - button->GetIconPixmap().width()) / 2, 10));

    // Pressing one closes the window and the restore follows.
    m_Window.OnScreenButtonClicked(103);
    EXPECT_FALSE(m_Window.isVisible());
    // The window has closed, but no screen is current until the events have run.
    EXPECT_EQ(m_Manager.GetCurrentIndex(), -1);
    TGlobalHomeScreenEnvironment::ProcessEvents();
    EXPECT_EQ(m_Manager.GetCurrentIndex(), 3);
}

TEST_F(TTaskWindowGlobalHomeScreenTest, AnInactiveScreenCannotBePressedButItsMenuToggles)
{
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 2);
    m_Manager.OnGlobalHomeScreenToggled(1);
    Open(GHS_WINDOW_MANAGE);
    EXPECT_FALSE(m_Window.GetScreenButton(1)->isEnabled());
    // Managing keeps a switched off screen in view, greyed, so that its menu can still be reached;
    // load mode hides it.
    EXPECT_FALSE(m_Window.GetScreenButton(1)->isHidden());
    EXPECT_EQ(m_Window.GetMenuButton(1)->GetIconName(), QStringLiteral("GlobalHomeSetupInactive"));
    EXPECT_EQ(m_Window.GetMenuButton(0)->GetIconName(), QStringLiteral("GlobalHomeSetupActive"));

    emit m_Window.GetMenuButton(1)->Clicked(101);
    TTaskWindowGlobalHomeScreenMenu *menu = m_Window.GetMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->GetTitle(), QStringLiteral("2. Screen 2"));
    EXPECT_EQ(menu->GetActivateButton()->text(), QStringLiteral("Inactive"));
    EXPECT_FALSE(menu->GetActivateButton()->isChecked());

    menu->GetActivateButton()->click();
    // The manager has the new state at once, while the captions, the icon and the enabled button
    // are checked after the events have run.
    EXPECT_EQ(m_Manager.GetActiveState(1), 1);
    TGlobalHomeScreenEnvironment::ProcessEvents();
    EXPECT_EQ(menu->GetActivateButton()->text(), QStringLiteral("Active"));
    EXPECT_TRUE(menu->GetActivateButton()->isChecked());
    EXPECT_TRUE(m_Window.GetScreenButton(1)->isEnabled());
    EXPECT_EQ(m_Window.GetMenuButton(1)->GetIconName(), QStringLiteral("GlobalHomeSetupActive"));
}

TEST_F(TTaskWindowGlobalHomeScreenTest, TheMenuStaysInsideTheWindow)
{
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 1);
    Open(GHS_WINDOW_MANAGE);
    TTaskWindowGlobalHomeScreenMenu *menu = m_Window.GetMenu();
    menu->SetScreen(0, 1);
    // Asked for 50 pixels beyond the lower right corner, the menu is pushed back until its own
    // corner meets the window's. The call with -20 is held at 0 in the same way.
    menu->ShowAt(QStringLiteral("1. Screen 1"), m_Window.width() + 50, m_Window.height() + 50, true);
    EXPECT_EQ(menu->pos(), QPoint(m_Window.width() - menu->width(), m_Window.height() - menu->height()));
    menu->ShowAt(QStringLiteral("1. Screen 1"), -20, -20, true);
    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    EXPECT_EQ(menu->width(), 150);
}

TEST_F(TTaskWindowGlobalHomeScreenTest, ANewScreenIsSavedThroughTheEditorAfterTheWindowCloses)
{
    Open(GHS_WINDOW_MANAGE);
    // With nothing saved, the only button is the save button in the first cell.
    ASSERT_EQ(ShownButtons(), QList<int>({0}));
    m_Window.OnScreenButtonClicked(100);
    TTextEditWidget *editor = m_Window.GetDescriptionEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->GetValue(), QString());
    // The pressed button carries background 5 while the editor is open and goes back to 0 when it
    // is cancelled.
    EXPECT_EQ(m_Window.GetScreenButton(0)->GetSharedBackground(), SharedPixmapId(5));

    // Cancelled: nothing saved, the window stays, the highlight goes.
    emit editor->Cancel();
    TGlobalHomeScreenEnvironment::ProcessEvents();
    EXPECT_EQ(m_Manager.GetCount(), 0);
    EXPECT_TRUE(m_Window.isVisible());
    EXPECT_EQ(m_Window.GetScreenButton(0)->GetSharedBackground(), SharedPixmapId(0));

    m_Window.OnScreenButtonClicked(100);
    emit editor->NewText(QStringLiteral("Headlands"));
    EXPECT_FALSE(m_Window.isVisible());
    // The order matters here: the window is gone first, and the screen is saved only afterwards.
    EXPECT_EQ(m_Manager.GetCount(), 0);
    TGlobalHomeScreenEnvironment::ProcessEvents();
    ASSERT_EQ(m_Manager.GetCount(), 1);
    EXPECT_EQ(m_Manager.GetDescription(0), QStringLiteral("Headlands"));
}

TEST_F(TTaskWindowGlobalHomeScreenTest, OverwritingAsksFirstAndOffersTheOldDescription)
{
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 1);
    Open(GHS_WINDOW_MANAGE);
    m_Window.OnScreenButtonClicked(100);
    TMessageDialog *dialog = m_Window.GetConfirmationDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Overwrite Home Screen"));
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Do you want to overwrite the Global Home Screen \"Screen 1\"?"));

    // Saying yes does not overwrite yet; it leads on to the editor, which starts with the old
    // description.
    dialog->OnYes();
    ASSERT_TRUE(m_Window.GetDescriptionEditor()->isVisible());
    EXPECT_EQ(m_Window.GetDescriptionEditor()->GetValue(), QStringLiteral("Screen 1"));
    emit m_Window.GetDescriptionEditor()->NewText(QStringLiteral("Screen 1 again"));
    TGlobalHomeScreenEnvironment::ProcessEvents();
    // Still one screen: the new description replaces the old one and no second entry is added.
    EXPECT_EQ(m_Manager.GetCount(), 1);
    EXPECT_EQ(m_Manager.GetDescription(0), QStringLiteral("Screen 1 again"));
}

TEST_F(TTaskWindowGlobalHomeScreenTest, DeletingFromTheMenuAsksAndLaysTheWindowOutAgain)
{
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 3);
    // The screen to be deleted is switched off first, so the end of the test also shows that its
    // disabled state does not stay behind on the cell.
    m_Manager.OnGlobalHomeScreenToggled(2);
    Open(GHS_WINDOW_MANAGE);
    emit m_Window.GetMenuButton(2)->Clicked(102);
    m_Window.GetMenu()->GetDeleteButton()->click();
    // Delete mode lasts only while the question is open; the answer brings back manage mode.
    EXPECT_EQ(m_Window.GetMode(), GHS_WINDOW_DELETE);
    TMessageDialog *dialog = m_Window.GetConfirmationDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Delete Home Screen"));
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Do you want to delete the Global Home Screen \"Screen 3\"?"));

    dialog->OnYes();
    EXPECT_EQ(m_Window.GetMode(), GHS_WINDOW_MANAGE);
    TGlobalHomeScreenEnvironment::ProcessEvents();
    EXPECT_EQ(m_Manager.GetCount(), 2);
    EXPECT_FALSE(m_Window.GetMenu()->isVisible());
    EXPECT_TRUE(m_Window.isVisible());
    // The deleted screen's cell now holds the save button.
    EXPECT_EQ(m_Window.GetScreenButton(2)->text(), QStringLiteral("<Save Home Screen>"));
    EXPECT_TRUE(m_Window.GetScreenButton(2)->isEnabled());
    // Two screens are left, and the save button follows them in the third cell.
    EXPECT_EQ(ShownButtons(), QList<int>({0, 1, 2}));
}

TEST_F(TTaskWindowGlobalHomeScreenTest, AnsweringNoToADeleteKeepsTheScreen)
{
    TGlobalHomeScreenEnvironment::SaveScreens(m_Manager, 1);
    Open(GHS_WINDOW_MANAGE);
    // Calls the window's slot directly, without going through the menu.
    m_Window.OnDeleteHomeScreen(0);
    ASSERT_TRUE(m_Window.GetConfirmationDialog()->isVisible());
    emit m_Window.GetConfirmationDialog()->No();
    TGlobalHomeScreenEnvironment::ProcessEvents();
    EXPECT_EQ(m_Window.GetMode(), GHS_WINDOW_MANAGE);
    EXPECT_EQ(m_Manager.GetCount(), 1);
    // Refusing also takes the highlight off the button.
    EXPECT_EQ(m_Window.GetScreenButton(0)->GetSharedBackground(), SharedPixmapId(0));
    // Ids outside the buttons are ignored.
    m_Window.OnScreenButtonClicked(99);
    // The sixteen buttons have the ids 100 to 115, so 99 and 116 are the nearest ones outside at
    // either end.
    m_Window.OnScreenButtonClicked(116);
    EXPECT_FALSE(m_Window.GetDescriptionEditor()->isVisible());
}
