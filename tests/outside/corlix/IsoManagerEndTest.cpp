#include "Iso_manager.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The console sets its stack up anew (its buses changed) while it runs on: a stack whose
// task controller served clients ends whole, nothing of it left at work on the stack
// that is gone (the sanitizer tells a watch of its clients that reads it after its end).
TEST(IsoManagerEnd, NothingOfAStackWhoseTaskControllerServedClientsWorksOnAfterIt)
{
    auto stack = std::make_unique<Iso_manager>();
    ASSERT_EQ(stack->add_bus("stack-end-iso", true, false, true, false, false), 0);
    stack->start();
    stack->tcsrv().start();
    stack->tcsrv().start_manager();
    // The clients' watch runs some rounds.
    bool watched = false;
    QTimer::singleShot(1000, [&watched] { watched = true; });
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return watched; }, 60000));
    stack.reset();
    // Timers fire in the order they fall due: once this one fired, a watch of a quarter of
    // a second left behind has had its turn.
    bool after = false;
    QTimer::singleShot(1000, [&after] { after = true; });
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return after; }, 60000));
}

} // namespace
