#include "TMenuToolbar.h"

#include "MenuElementRecipe.h"
#include "ScreenGlobals.h"
#include "TMenuElementButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QSignalSpy>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class TMenuToolbarTestAccess
{
public:
    static void EnterState(TMenuToolbar &toolbar, int state) { toolbar.EnterState(state); }
    static bool Gliding(const TMenuToolbar &toolbar)
    {
        return toolbar.m_Glide && toolbar.m_Glide->state() == QAbstractAnimation::Running;
    }
};

namespace {

TElementState Element(int id, bool shortcut = false, bool visible = true)
{
    TElementState element = MakeMenuElement(EControl(id), TMMIDef("Menu", "MENU"),
                                            TMMIDef(QString::number(id), QString::number(id)),
                                            TActivationConfig(nullptr, "OnAction", ElementHideAllMenus),
                                            QString::number(id), QStringLiteral("Icon"));
    element.SetShortcut(shortcut);
    element.SetVisible(visible);
    return element;
}

// A root strip at rest at the right edge and a sub-menu strip opened from the root's
// second element, in a canvas of the panel's size.
class TMenuToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Canvas.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_Root = std::make_unique<TMenuToolbar>(&m_Canvas, 1, "Root", QVector<TElementState>({Element(1), Element(2),
                                                                                                Element(3)}),
                                                1.0f);
        m_Root->SetArea(QRect(SCREEN_WIDTH - TASK_TOOLBAR_BUTTON_WIDTH, 0, TASK_TOOLBAR_BUTTON_WIDTH, 400));
        m_Root->ShowAtRest();
        m_Root->SetAnimated(false);
    }

    std::unique_ptr<TMenuToolbar> Flyout(const QVector<TElementState> &elements)
    {
        auto strip = std::make_unique<TMenuToolbar>(&m_Canvas, 2, "Sub", elements, 1.0f);
        strip->SetArea(m_FlyoutArea);
        strip->SetParentToolbar(m_Root.get(), 2);
        return strip;
    }

    static int ButtonY(const TMenuToolbar &strip, int index) { return strip.GetButtons()[index]->y(); }

    // Sliding out covers the button and the connector.
    const float m_SlideOut = -float(TASK_TOOLBAR_BUTTON_WIDTH + 20);
    const QRect m_FlyoutArea {0, VIEW_ICONS_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT};
    QWidget m_Canvas;
    std::unique_ptr<TMenuToolbar> m_Root;
};

TEST_F(TMenuToolbarTest, AShortcutFlyoutSlidesOutFromBehindItsParent)
{
    auto strip = Flyout({Element(10, true), Element(11)});
    const QPoint opener = m_Root->GetElementPosition(2);
    EXPECT_EQ(strip->GetAnchor(), opener);
    strip->SetTargetState(TMenuToolbar::StateShortcuts);

    strip->Animate(1);
    EXPECT_EQ(strip->GetState(), TMenuToolbar::StateSlidingOut);
    EXPECT_EQ(strip->pos(), opener + QPoint(-2, 0)) << "it starts under the opener's button";
    EXPECT_TRUE(strip->isVisibleTo(&m_Canvas));

    // 2000 pixels a second: the connector shows once the strip has moved past its width.
    strip->Animate(9);
    EXPECT_FLOAT_EQ(strip->GetCurrentOffset(), -20.0f);
    EXPECT_FALSE(strip->GetConnector()->isVisibleTo(&m_Canvas));
    strip->Animate(1);
    EXPECT_TRUE(strip->GetConnector()->isVisibleTo(&m_Canvas));
    EXPECT_EQ(strip->GetConnector()->x(), strip->x() + TASK_TOOLBAR_BUTTON_WIDTH);

    strip->Animate(100);
    EXPECT_EQ(strip->GetState(), TMenuToolbar::StateShortcuts);
    EXPECT_FLOAT_EQ(strip->GetCurrentOffset(), m_SlideOut);
    EXPECT_EQ(strip->x(), opener.x() + int(m_SlideOut));
    EXPECT_FALSE(strip->GetButtons()[1]->isVisibleTo(strip.get())) << "only the shortcut shows";
    EXPECT_EQ(strip->height(), TASK_TOOLBAR_BUTTON_HEIGHT);
}

TEST_F(TMenuToolbarTest, TimeLeftOverFromOnePhaseCarriesIntoTheNext)
{
    auto strip = Flyout({Element(10, true), Element(11, true)});
    strip->SetTargetState(TMenuToolbar::StateShortcuts);
    // 84 pixels of slide take 42 ms; the 8 ms left move the second button 16 pixels.
    strip->Animate(50);
    EXPECT_EQ(strip->GetState(), TMenuToolbar::StateExpandingToShortcuts);
    EXPECT_EQ(ButtonY(*strip, 1), 16);
    strip->Animate(25);
    EXPECT_EQ(strip->GetState(), TMenuToolbar::StateShortcuts);
    EXPECT_EQ(ButtonY(*strip, 1), TASK_TOOLBAR_BUTTON_HEIGHT);
}

TEST_F(TMenuToolbarTest, ACountOrScaleChangeReLaysOutAtOnceAndReturns)
{
    auto strip = Flyout({Element(10), Element(11), Element(12)});
    strip->SetTargetState(TMenuToolbar::StateFull);
    strip->Animate(1000);
    ASSERT_EQ(strip->GetState(), TMenuToolbar::StateFull);

    strip->SetButtonScale(1.25f);
    EXPECT_EQ(strip->GetState(), TMenuToolbar::StateFullRelaidOut);
    EXPECT_EQ(ButtonY(*strip, 2), 2 * 70) << "the buttons jump to their new places";
    EXPECT_EQ(strip->GetButtons()[2]->height(), 70);
    strip->Animate(20);
    EXPECT_EQ(strip->GetState(), TMenuToolbar::StateFull);

    auto shortcuts = Flyout({Element(20, true), Element(21, true)});
    shortcuts->SetTargetState(TMenuToolbar::StateShortcuts);
    shortcuts->Animate(1000);
    ASSERT_EQ(shortcuts->GetState(), TMenuToolbar::StateShortcuts);
    shortcuts->SetElements({Element(22, true), Element(20, true), Element(21, true)});
    EXPECT_EQ(shortcuts->GetState(), TMenuToolbar::StateShortcutsRelaidOut);
    EXPECT_EQ(ButtonY(*shortcuts, 2), 2 * TASK_TOOLBAR_BUTTON_HEIGHT);
    shortcuts->Animate(20);
    EXPECT_EQ(shortcuts->GetState(), TMenuToolbar::StateShortcuts);
}

TEST_F(TMenuToolbarTest, HidingSlidesBackAndHides)
{
    auto strip = Flyout({Element(10), Element(11)});
    strip->SetTargetState(TMenuToolbar::StateFull);
    strip->Animate(1000);
    strip->SetTargetState(TMenuToolbar::StateHidden);
    strip->Animate(1000);
    EXPECT_EQ(strip->GetState(), TMenuToolbar::StateHidden);
    EXPECT_FALSE(strip->isVisibleTo(&m_Canvas));
    EXPECT_FALSE(strip->GetConnector()->isVisibleTo(&m_Canvas));
    EXPECT_FLOAT_EQ(strip->GetCurrentOffset(), 0.0f);
}

TEST_F(TMenuToolbarTest, ADestroyedParentLeavesTheStripWhereItWas)
{
    auto strip = Flyout({Element(10), Element(11)});
    const QPoint anchor = strip->GetAnchor();
    m_Root.reset();
    EXPECT_EQ(strip->GetParentToolbar(), nullptr);
    strip->RecenterOnParent();
    EXPECT_EQ(strip->GetAnchor(), anchor);
}

TEST_F(TMenuToolbarTest, TheStripFollowsItsOpener)
{
    auto strip = Flyout({Element(10), Element(11)});
    strip->SetTargetState(TMenuToolbar::StateFull);
    strip->Animate(1000);
    const QPoint anchor = strip->GetAnchor();
    const int y = strip->y();
    m_Root->move(m_Root->x(), m_Root->y() + 30);
    emit m_Root->PositionChanged();
    EXPECT_EQ(strip->GetAnchor(), anchor + QPoint(0, 30));
    EXPECT_GT(strip->y(), y);
}

TEST_F(TMenuToolbarTest, TheRootStripAtRestNeverSlides)
{
    const QPoint position = m_Root->pos();
    for (int target : {8, 5, 0, 8}) {
        m_Root->SetTargetState(target);
        m_Root->ShowAtRest();
        m_Root->Animate(500);
        EXPECT_FLOAT_EQ(m_Root->GetCurrentOffset(), 0.0f) << target;
        EXPECT_EQ(m_Root->pos().x(), position.x()) << target;
    }
    EXPECT_EQ(position, QPoint(SCREEN_WIDTH - TASK_TOOLBAR_BUTTON_WIDTH, 0));
    EXPECT_EQ(ButtonY(*m_Root, 2), 2 * TASK_TOOLBAR_BUTTON_HEIGHT);
}

TEST_F(TMenuToolbarTest, AnimateEndsFromEveryStateTowardsEveryTarget)
{
    const QVector<QVector<TElementState>> contents = {
        {},
        {Element(10, true), Element(11), Element(12, true, false)},
    };
    for (const QVector<TElementState> &elements : contents) {
        for (int state = 0; state <= 10; ++state) {
            for (int target = 0; target <= 10; ++target) {
                auto strip = Flyout(elements);
                TMenuToolbarTestAccess::EnterState(*strip, state);
                strip->SetTargetState(target);
                strip->Animate(1000);
                strip->Animate(1);
                SUCCEED() << state << " " << target;
            }
        }
    }
}

TEST_F(TMenuToolbarTest, PressesAndScrollingCountAsUse)
{
    auto strip = Flyout({Element(10), Element(11)});
    QSignalSpy touched(strip.get(), &TMenuToolbar::MenuTouched);
    QSignalSpy pressed(strip.get(), &TMenuToolbar::ElementPressed);
    QSignalSpy back(strip.get(), &TMenuToolbar::BackRequested);
    strip->GetButtons()[1]->click();
    EXPECT_EQ(touched.count(), 1);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.first(), QVariantList({2, 11}));
    strip->OnMMIBack();
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(strip->GetMMIBehaviour(), 0);
}

// A flyout taller than its room (ten elements where eight and a half would fit, at each
// button size) shows whole elements only, within the room, and scrolls to the rest.
TEST_F(TMenuToolbarTest, AFlyoutTallerThanItsRoomShowsWholeElementsAndScrollsToTheRest)
{
    for (const float scale : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(scale);
        QVector<TElementState> elements;
        for (int id = 10; id < 20; ++id)
            elements.append(Element(id));
        auto strip = Flyout(elements);
        strip->SetButtonScale(scale);
        const int pitch = int(float(TASK_TOOLBAR_BUTTON_HEIGHT) * scale);
        const QRect room(0, VIEW_ICONS_HEIGHT, SCREEN_WIDTH, pitch * 17 / 2);
        strip->SetArea(room);
        strip->SetTargetState(TMenuToolbar::StateFull);
        strip->Animate(1000);
        ASSERT_EQ(strip->GetState(), TMenuToolbar::StateFull);
        // Shown, so that its scroll range follows its content.
        m_Canvas.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(strip->height(), 8 * pitch);
        EXPECT_TRUE(room.contains(strip->geometry())) << strip->y() << " + " << strip->height();

        QScrollBar *bar = strip->verticalScrollBar();
        ASSERT_EQ(bar->maximum(), 2 * pitch);
    }
}

// A flyout a little taller than its room (nine elements where eight and a half would fit)
// closes its buttons up to show every one whole, without a scroll; one taller than that
// keeps its buttons and scrolls, and a root strip keeps its buttons whatever its room.
TEST_F(TMenuToolbarTest, AFlyoutALittleTallerThanItsRoomClosesItsButtonsUpToShowThemAll)
{
    const struct
    {
        float scale;
        int elements;
        bool fits;
    } cases[] = {{1.0f, 9, true}, {1.5f, 9, true}, {1.0f, 10, false}, {1.25f, 11, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.elements << " elements at " << c.scale);
        QVector<TElementState> elements;
        for (int id = 10; id < 10 + c.elements; ++id)
            elements.append(Element(id));
        // An element not shown takes no room.
        elements.append(Element(99, false, false));
        auto strip = Flyout(elements);
        strip->SetButtonScale(c.scale);
        const int pitch = int(float(TASK_TOOLBAR_BUTTON_HEIGHT) * c.scale);
        const QRect room(0, VIEW_ICONS_HEIGHT, SCREEN_WIDTH, pitch * 17 / 2);
        strip->SetArea(room);
        strip->SetTargetState(TMenuToolbar::StateFull);
        strip->Animate(1000);
        ASSERT_EQ(strip->GetState(), TMenuToolbar::StateFull);
        m_Canvas.show();
        QCoreApplication::processEvents();
        // Level with its opener at the room's top, as a flyout of any length stands.
        EXPECT_LE(strip->geometry().bottom(), room.bottom()) << strip->y() << " + " << strip->height();
        const int height = strip->GetButtons()[0]->height();
        if (c.fits) {
            EXPECT_EQ(height, room.height() / c.elements);
            EXPECT_EQ(strip->height(), c.elements * height);
            EXPECT_EQ(strip->verticalScrollBar()->maximum(), 0) << "the flyout still scrolls";
            for (int index = 0; index < c.elements; ++index) {
                EXPECT_EQ(ButtonY(*strip, index), index * height) << index;
                EXPECT_EQ(strip->GetButtons()[index]->height(), height) << index;
            }
        } else {
            EXPECT_EQ(height, pitch);
            EXPECT_GT(strip->verticalScrollBar()->maximum(), 0);
        }
    }
    // The root strip at rest in a room smaller than its three elements.
    m_Root->SetArea(QRect(SCREEN_WIDTH - TASK_TOOLBAR_BUTTON_WIDTH, 0, TASK_TOOLBAR_BUTTON_WIDTH,
                          TASK_TOOLBAR_BUTTON_HEIGHT * 3 - 10));
    EXPECT_EQ(m_Root->GetButtons()[2]->height(), TASK_TOOLBAR_BUTTON_HEIGHT);
}

} // namespace

namespace {

// A finger on a button of the strip at a height of the screen, at a time of its own.
void Finger(QWidget *button, QEvent::Type type, int y, ulong time)
{
    const QPoint global(button->mapToGlobal(QPoint(button->width() / 2, 0)).x(), y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, button->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(button, &event);
}

// A finger drawn along a menu taller than its room moves it with the finger; let go
// while still moving fast (a flick), the menu glides on in the finger's direction, as
// far as its ends; a slow stroke, or a finger that rested before it let go, leaves the
// menu where the finger left it; a touch stops a glide.
TEST_F(TMenuToolbarTest, AFlickThrowsTheMenuOnAndASlowStrokeLeavesItWhereTheFingerLeftIt)
{
    const struct
    {
        const char *name;
        int step;      // pixels a move, upwards negative
        ulong every;   // milliseconds between moves
        ulong rest;    // milliseconds between the last move and letting go
        bool glides;
    } cases[] = {
        {"flick up", -20, 5, 0, true},       {"flick down", 20, 5, 0, true},
        {"all in one instant", -20, 0, 0, true}, {"slow stroke", -20, 100, 0, false},
        {"flick then rest", -20, 5, 200, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVector<TElementState> elements;
        for (int id = 10; id < 20; ++id)
            elements.append(Element(id));
        auto strip = Flyout(elements);
        const int pitch = TASK_TOOLBAR_BUTTON_HEIGHT;
        strip->SetArea(QRect(0, VIEW_ICONS_HEIGHT, SCREEN_WIDTH, pitch * 17 / 2));
        strip->SetTargetState(TMenuToolbar::StateFull);
        strip->Animate(1000);
        m_Canvas.show();
        QCoreApplication::processEvents();
        QScrollBar *bar = strip->verticalScrollBar();
        ASSERT_EQ(bar->maximum(), 2 * pitch);
        // A stroke down starts from the menu drawn up to its end.
        const int start = c.step > 0 ? bar->maximum() : 0;
        bar->setValue(start);
        QWidget *button = strip->GetButtons()[4];
        const int y = button->mapToGlobal(QPoint(0, button->height() / 2)).y();
        ulong time = 1000;
        Finger(button, QEvent::MouseButtonPress, y, time);
        for (int move = 1; move <= 3; ++move)
            Finger(button, QEvent::MouseMove, y + move * c.step, time += c.every);
        Finger(button, QEvent::MouseButtonRelease, y + 3 * c.step, time + c.rest);
        const int left = start - 3 * c.step;
        EXPECT_EQ(bar->value(), left) << "the menu did not follow the finger";
        EXPECT_EQ(TMenuToolbarTestAccess::Gliding(*strip), c.glides);
        if (!c.glides)
            continue;
        const int end = c.step < 0 ? bar->maximum() : bar->minimum();
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return bar->value() == end && !TMenuToolbarTestAccess::Gliding(*strip); }))
            << bar->value();
        // Flicked again and touched at once, it stays where the touch found it.
        bar->setValue(start);
        Finger(button, QEvent::MouseButtonPress, y, time += 1000);
        for (int move = 1; move <= 3; ++move)
            Finger(button, QEvent::MouseMove, y + move * c.step, time += c.every);
        Finger(button, QEvent::MouseButtonRelease, y + 3 * c.step, time);
        ASSERT_TRUE(TMenuToolbarTestAccess::Gliding(*strip));
        Finger(button, QEvent::MouseButtonPress, y, time += 1);
        EXPECT_FALSE(TMenuToolbarTestAccess::Gliding(*strip));
        Finger(button, QEvent::MouseButtonRelease, y, time += 1);
    }
}

} // namespace
