#ifndef KERNELBUSTEST_H
#define KERNELBUSTEST_H

#include "Iso_manager.h"

#include "TestSupport.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// The console's stack on the CAN machine's interfaces: a test of it skips elsewhere. The
// buses it names go over the interfaces by the bus settings of a system root of the test's
// own, which the programs the test starts find through the environment too.
class KernelBusTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // Each bus (its name, the interface it goes over) in the bus settings from now on.
    bool UseBuses(std::initializer_list<std::pair<const char *, const char *>> buses);
    // Waits until the stack holds that address for the local name.
    static bool Claimed(const Iso_manager &stack, Iso::name_reg_id_t id, quint8 address, int ms = 60000);

private:
    QTemporaryDir m_Root;
    std::unique_ptr<TestSupport::SystemRootGuard> m_Sysroot;
};

// The address the stack's local names last claimed as its events tell it, -1 before any.
class ClaimedAddress
{
public:
    explicit ClaimedAddress(Iso_manager &stack);
    int operator()() const { return m_Address; }

private:
    // Ends the connection with this watch, before or after the stack.
    QObject m_Context;
    int m_Address = -1;
};

#endif
