#include "TRemoteAssistanceManager.h"

#include "TMessageDialog.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace remote_assistance_look_under_way_test {

namespace {

// The processes behind a look that the test holds once it has begun: the look reports
// what ran when it began, however the processes changed while it was held.
class THeldLook
{
public:
    QString operator()()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const bool running = m_Running;
        ++m_Begun;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return !m_Held; });
        return running ? QStringLiteral("77: /usr/bin/anydesk") : QString();
    }
    void Hold()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Held = true;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Held = false;
        }
        m_Changed.notify_all();
    }
    void SetRunning(bool running)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Running = running;
    }
    int Begun()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Begun;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Running = false;
    bool m_Held = false;
    int m_Begun = 0;
};

// The manager looking through the held look; the operator is not asked for want of an
// answer while the test holds the looks.
class TLookedAssistance : public TRemoteAssistanceManager
{
public:
    explicit TLookedAssistance(THeldLook &look)
        : TRemoteAssistanceManager([&look](const QString &) { return look(); }, 600000, StartSettleMs)
    {
    }
};

} // namespace

// A request that comes while a look at the processes is under way is not answered by that
// look, which may predate a support program started since: the look taken after the
// request finds the program, and the request waits for the operator. Granted by the
// earlier look, the master switch and engage would pass unconfirmed while a remote person
// could operate the machine.
TEST(TRemoteAssistanceLookUnderWayTest, ALookBegunBeforeARequestDoesNotAnswerIt)
{
    // No keypad device: the system root is the test's own, empty.
    QTemporaryDir root;
    TestSupport::SystemRootGuard guard(root.path());
    THeldLook look;
    TLookedAssistance manager(look);
    QSignalSpy master(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm);
    QSignalSpy engage(&manager, &TRemoteAssistanceManager::VirtualEngageConfirm);
    ASSERT_EQ(look.Begun(), 1);
    ASSERT_FALSE(manager.IsRemoteAssistanceRunning());

    look.Hold();
    manager.RequestMasterSwitch();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return look.Begun() == 2; }));
    // While the master switch's look is held, engage is asked for and the program starts.
    manager.RequestVirtualEngage();
    look.SetRunning(true);
    look.Release();

    const auto warningShown = [&] { return manager.GetWarningDialog() && manager.GetWarningDialog()->isVisible(); };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return warningShown() || master.count() > 0 || engage.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(master.count(), 0) << "the master switch passed unconfirmed";
    EXPECT_EQ(engage.count(), 0) << "engage passed unconfirmed";
    ASSERT_TRUE(TestSupport::WaitUntil(warningShown)) << "the program the look after the requests found holds nothing back";
    EXPECT_TRUE(manager.IsRemoteAssistanceRunning());

    manager.OnWarningCancel();
    ASSERT_EQ(master.count(), 1);
    EXPECT_FALSE(master.at(0).at(0).toBool());
    ASSERT_EQ(engage.count(), 1);
    EXPECT_FALSE(engage.at(0).at(0).toBool());
}

} // namespace remote_assistance_look_under_way_test
