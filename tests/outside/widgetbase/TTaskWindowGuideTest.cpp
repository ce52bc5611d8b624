#include "TGuideWidget.h"
#include "TScreen.h"
#include "TTaskWindow.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A main screen with one guide pane per step of group 0, and windows of its own that
// declare their pages.
class TTaskWindowGuideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainScreen = &m_Screen;
        m_Screen.show();
        for (int step = 0; step < 12; ++step) {
            m_Panes.append(new TGuideWidget(nullptr, 0, step));
            m_Screen.AddGuideWidget(0, m_Panes.last());
        }
    }
    void TearDown() override { MainScreen = nullptr; }

    TTaskWindow *Window(int group, int step)
    {
        auto *window = new TTaskWindow(&m_Screen);
        window->SetGuideId(group, step);
        return window;
    }

    // The step of the one pane shown, -1 for none, -2 for more than one.
    int ShownStep() const
    {
        int shown = -1;
        for (TGuideWidget *pane : m_Panes) {
            if (pane->isVisible())
                shown = shown == -1 ? pane->GetStep() : -2;
        }
        return shown;
    }

    // Whether the window lies in front of the pane on the screen.
    bool InFront(const QWidget *window, int step) const
    {
        const QObjectList &stack = m_Screen.children();
        return stack.indexOf(const_cast<QWidget *>(window)) > stack.indexOf(m_Panes.at(step));
    }

    TScreen m_Screen;
    QList<TGuideWidget *> m_Panes;
};

} // namespace

// The guide turns to the page of the window the operator opens, behind that window; a
// window over it has its own page, and as the windows close the pages come back in
// turn, down to the menus' page, which the menus may change meanwhile.
TEST_F(TTaskWindowGuideTest, TheGuideFollowsTheWindowsInFront)
{
    m_Screen.ShowGuide(0, 1);
    ASSERT_EQ(ShownStep(), 1);
    QSignalSpy changes(&m_Screen, &TScreen::GuideStateChanged);

    TTaskWindow *select = Window(0, 3);
    select->ShowWindow(false);
    EXPECT_EQ(ShownStep(), 3);
    EXPECT_TRUE(InFront(select, 3));

    TTaskWindow *name = Window(0, 9);
    name->show();
    EXPECT_EQ(ShownStep(), 9);
    EXPECT_TRUE(InFront(name, 9));

    // A menu opened meanwhile changes the page that comes back, not the one shown.
    m_Screen.ShowGuide(0, 5);
    EXPECT_EQ(ShownStep(), 9);

    name->HideWindow();
    EXPECT_EQ(ShownStep(), 3);
    select->OnCancel();
    EXPECT_EQ(ShownStep(), 5);
    EXPECT_TRUE(m_Screen.IsGuideActive());
    EXPECT_EQ(changes.count(), 0) << "a turn of the page is no start or end of the guide";
}

// A shown window that changes or withdraws its page turns the guide with it; a window
// without a page, a hidden one and a deleted one leave the guide alone.
TEST_F(TTaskWindowGuideTest, OnlyAShownWindowWithAPageTurnsTheGuide)
{
    m_Screen.ShowGuide(0, 8);
    TTaskWindow *window = Window(0, 6);
    window->ShowWindow(false);
    ASSERT_EQ(ShownStep(), 6);
    window->SetGuideId(0, 9);
    EXPECT_EQ(ShownStep(), 9);
    window->ResetGuideId();
    EXPECT_EQ(ShownStep(), 8);

    TTaskWindow *plain = Window(-1, -1);
    plain->ShowWindow(false);
    EXPECT_EQ(ShownStep(), 8);
    TTaskWindow *hidden = Window(0, 11);
    EXPECT_EQ(ShownStep(), 8);
    hidden->SetGuideId(0, 4);
    EXPECT_EQ(ShownStep(), 8);

    std::unique_ptr<TTaskWindow> gone(Window(0, 2));
    gone->ShowWindow(false);
    EXPECT_EQ(ShownStep(), 2);
    gone.reset();
    m_Screen.ShowGuide(0, 0);
    EXPECT_EQ(ShownStep(), 0);
}

// Without a guide shown a window's page starts nothing; Job Assist pressed while the
// window is up starts the guide on the window's page, and its end leaves the window be.
TEST_F(TTaskWindowGuideTest, JobAssistStartsOnThePageOfTheWindowUp)
{
    TTaskWindow *window = Window(0, 4);
    window->ShowWindow(false);
    EXPECT_EQ(ShownStep(), -1);
    EXPECT_FALSE(m_Screen.IsGuideActive());

    m_Screen.ShowGuide(0, 0);
    EXPECT_EQ(ShownStep(), 4);
    EXPECT_TRUE(InFront(window, 4));
    m_Screen.HideGuide();
    EXPECT_EQ(ShownStep(), -1);
    EXPECT_TRUE(window->isVisible());
    window->HideWindow();
    EXPECT_EQ(ShownStep(), -1);
    m_Screen.ShowGuide(0, 0);
    EXPECT_EQ(ShownStep(), 0);
}
