#include "TScreenNavigator.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// The plug-in's own registry, compiled from the same source in a namespace of its own.
namespace plugin_registry {
void AddScreen(int id);
TWindow *GetScreen(int id);
void RemoveAllScreens();
} // namespace plugin_registry

namespace screen_navigator_test {

namespace {

// A window that counts what the registry asks of it and runs a hook on each.
class TProbeWindow : public TWindow
{
public:
    explicit TProbeWindow(QWidget *parent = nullptr) : TWindow(parent) {}
    TProbeWindow(QWidget *parent, const int &first, const QString &second)
        : TWindow(parent), m_First(first), m_Second(second)
    {
    }
    ~TProbeWindow() override
    {
        if (m_OnDestroy)
            m_OnDestroy();
    }

    void Setup() override
    {
        TWindow::Setup();
        ++m_Setups;
    }
    void MakeSystemConnections() override
    {
        ++m_Connections;
        if (m_OnConnect)
            m_OnConnect();
    }

    int m_First = 0;
    QString m_Second;
    int m_Setups = 0;
    int m_Connections = 0;
    std::function<void()> m_OnConnect;
    std::function<void()> m_OnDestroy;
};

class TThrowingWindow : public TWindow
{
public:
    explicit TThrowingWindow(QWidget *parent) : TWindow(parent) { throw std::runtime_error("no resources"); }
};

TProbeWindow *Probe(int id)
{
    return static_cast<TProbeWindow *>(TScreenNavigator::GetScreen(id));
}

void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class TScreenNavigatorTest : public ::testing::Test
{
protected:
    void TearDown() override { TScreenNavigator::RemoveAllScreens(); }
};

TEST_F(TScreenNavigatorTest, AddScreenBuildsTheWindowFromItsArgumentsAndHidesIt)
{
    QWidget parent;
    TScreenNavigator::AddScreen<TProbeWindow>(3, &parent, 42, QStringLiteral("levels"));

    TProbeWindow *window = Probe(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent(), &parent);
    EXPECT_EQ(window->m_First, 42);
    EXPECT_EQ(window->m_Second, QStringLiteral("levels"));
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(window->testAttribute(Qt::WA_WState_ExplicitShowHide)) << "hidden by the registry";
    TScreenNavigator::RemoveAllScreens(); // while its parent lives
}

TEST_F(TScreenNavigatorTest, AThrowingConstructorRegistersNothing)
{
    EXPECT_THROW(TScreenNavigator::AddScreen<TThrowingWindow>(5, nullptr), std::runtime_error);
    EXPECT_EQ(TScreenNavigator::GetScreen(5), nullptr);
    EXPECT_TRUE(TScreenNavigator::Screens.isEmpty());
}

TEST_F(TScreenNavigatorTest, DynamicIdsCountDownAndAreNeverHandedOutAgain)
{
    EXPECT_EQ(TScreenNavigator::AddDynamicScreen(nullptr), 0);
    const int first = TScreenNavigator::AddDynamicScreen(new TProbeWindow);
    EXPECT_LE(first, -10);
    EXPECT_EQ(TScreenNavigator::AddDynamicScreen(nullptr), 0);
    EXPECT_EQ(TScreenNavigator::AddDynamicScreen(new TProbeWindow), first - 1) << "a null window takes no id";
    EXPECT_TRUE(TScreenNavigator::GetScreen(first)->isHidden());

    TScreenNavigator::RemoveAllScreens();
    EXPECT_EQ(TScreenNavigator::GetScreen(first), nullptr);
    EXPECT_EQ(TScreenNavigator::AddDynamicScreen(new TProbeWindow), first - 2);
}

TEST_F(TScreenNavigatorTest, ASecondWindowUnderAnIdLeavesTheFirstAliveAndHidden)
{
    TScreenNavigator::AddScreen<TProbeWindow>(47, nullptr);
    QPointer<TWindow> first = TScreenNavigator::GetScreen(47);
    TScreenNavigator::AddScreen<TProbeWindow>(47, nullptr);

    EXPECT_NE(TScreenNavigator::GetScreen(47), first.data());
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isHidden());
    delete first.data();
}

TEST_F(TScreenNavigatorTest, ARemovedWindowLivesUntilTheEventLoopRuns)
{
    TScreenNavigator::AddScreen<TProbeWindow>(21, nullptr);
    QPointer<TWindow> window = TScreenNavigator::GetScreen(21);
    TScreenNavigator::RemoveScreen(21);
    TScreenNavigator::RemoveScreen(22);

    EXPECT_EQ(TScreenNavigator::GetScreen(21), nullptr);
    EXPECT_FALSE(window.isNull());
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(TScreenNavigatorTest, LookingUpAnUnknownIdAddsNoEntry)
{
    TScreenNavigator::AddScreen<TProbeWindow>(1, nullptr);
    EXPECT_EQ(TScreenNavigator::GetScreen(99), nullptr);
    EXPECT_EQ(TScreenNavigator::Screens.size(), 1);
    TScreenNavigator::SetupScreen(99);
    EXPECT_EQ(TScreenNavigator::Screens.size(), 1);
}

TEST_F(TScreenNavigatorTest, SetUpAndConnectReachEveryWindowOnceAndNotOnesRegisteredMeanwhile)
{
    for (int id : {1, 2, 3})
        TScreenNavigator::AddScreen<TProbeWindow>(id, nullptr);
    Probe(2)->m_OnConnect = [] { TScreenNavigator::AddScreen<TProbeWindow>(4, nullptr); };

    TScreenNavigator::SetupScreen(1);
    TScreenNavigator::SetupAllScreens();
    TScreenNavigator::ConnectAllScreens();

    EXPECT_EQ(Probe(1)->m_Setups, 2);
    for (int id : {2, 3}) {
        EXPECT_EQ(Probe(id)->m_Setups, 1);
        EXPECT_EQ(Probe(id)->m_Connections, 1);
    }
    ASSERT_NE(Probe(4), nullptr);
    EXPECT_EQ(Probe(4)->m_Connections, 0);
}

TEST_F(TScreenNavigatorTest, RemoveAllSurvivesDestructorsThatUseTheRegistry)
{
    QPointer<TWindow> others[3];
    for (int id : {10, 11, 12, 13})
        TScreenNavigator::AddScreen<TProbeWindow>(id, nullptr);
    Probe(10)->m_OnDestroy = [] { TScreenNavigator::RemoveScreen(11); };
    Probe(11)->m_OnDestroy = [] { TScreenNavigator::GetScreen(12); };
    Probe(12)->m_OnDestroy = [] { TScreenNavigator::AddScreen<TProbeWindow>(30, nullptr); };
    // A registered child goes with its registered parent, and only once.
    auto *child = new TProbeWindow(Probe(13));
    TScreenNavigator::AddScreen<TProbeWindow>(14, nullptr);
    TScreenNavigator::Screens.insert(15, child);
    for (int index = 0; index < 3; ++index)
        others[index] = TScreenNavigator::GetScreen(10 + index);

    TScreenNavigator::RemoveAllScreens();

    EXPECT_TRUE(TScreenNavigator::Screens.isEmpty());
    for (const QPointer<TWindow> &window : others)
        EXPECT_TRUE(window.isNull());
}

TEST_F(TScreenNavigatorTest, APluginRegistryIsSeparateFromTheProgramsOne)
{
    TScreenNavigator::AddScreen<TProbeWindow>(7, nullptr);
    plugin_registry::AddScreen(7);

    EXPECT_NE(plugin_registry::GetScreen(7), nullptr);
    EXPECT_NE(plugin_registry::GetScreen(7), TScreenNavigator::GetScreen(7));
    plugin_registry::RemoveAllScreens();
    EXPECT_EQ(plugin_registry::GetScreen(7), nullptr);
    EXPECT_NE(TScreenNavigator::GetScreen(7), nullptr);
}

} // namespace

} // namespace screen_navigator_test
