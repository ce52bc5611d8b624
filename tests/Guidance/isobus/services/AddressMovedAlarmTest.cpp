#include "IsoBusFixture.h"

#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "JIN_name.h"
#include "ParameterRegistry.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TVerdaController.h"
#include "TVirtualTerminalShared.h"
#include "TestCanNode.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

namespace address_moved_alarm_test {

namespace {

namespace Names = Isoman::Own_names;
constexpr quint8 Tc = Names::TaskControllerAddress;

class AddressMovedAlarmTest : public IsoBusFixture
{
protected:
    // The console's alarm bar.
    TVerdaController m_Controller;

    unsigned int Bus() { return unsigned(m_Manager->GetBusNumber(0)); }
    int TaskController() { return Stack()->own_address(Bus(), Names::TaskControllerFunction); }
    TAlarm *Alarm() const { return m_Manager->GetMainThreadAPI()->GetMovedAlarm(); }
    bool Raised() const
    {
        const TAlarm *alarm = Alarm();
        return alarm && alarm->IsAlarmTriggered();
    }
    // This is the GUI thread: it runs no event while it waits, as in a long screen update.
    static bool HeldUntil(const std::function<bool()> &condition, int ms)
    {
        QElapsedTimer held;
        held.start();
        while (!condition() && held.elapsed() < ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return condition();
    }
};

} // namespace

// A control function of higher priority takes the task controller's address while the GUI
// thread is held up: the alarm is on the bar as the move is found, in the stack's thread,
// naming where the task controller went, not behind a call queued for the GUI thread; it
// goes as the task controller is back at its own address, the GUI thread still held. Each
// way is told once in the log.
TEST_F(AddressMovedAlarmTest, TheMoveIsOnTheBarAsItIsFoundWhileTheGuiThreadIsHeldUp)
{
    TestSupport::StderrCapture log;
    ASSERT_TRUE(StartManager());
    ASSERT_NE(VirtualTerminalShared::AlarmManager(), nullptr);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return TaskController() == Tc; }, 30000)) << TaskController();

    // Connected after the console's own handler: in the thread that emits the move, what
    // that handler raised is up by the time this one runs.
    std::atomic<int> moves {0};
    std::atomic<int> raisedWithMove {0};
    std::atomic<qint64> movedAtMs {-1};
    QElapsedTimer clock;
    clock.start();
    QObject context;
    QObject::connect(
        Stack(), &Iso_manager::local_name_moved, &context,
        [&](Iso::name_reg_id_t, unsigned int, quint64, quint8, quint8 to, quint8 preferred) {
            ++moves;
            if (Raised() == (to != preferred))
                ++raisedWithMove;
            movedAtMs = clock.elapsed();
        },
        Qt::DirectConnection);

    TestCanNode stronger(isoBus, JIN_name::NAME::from_value(0x0000010000000000ull | 7), Tc);
    stronger.Claim();
    ASSERT_TRUE(HeldUntil([&] { return Raised(); }, 60000)) << "not told while the GUI thread was held up";
    const qint64 seenMs = clock.elapsed();
    // The alarm is up before the stack's thread comes to this test's handler of the move.
    ASSERT_TRUE(HeldUntil([&] { return moves >= 1; }, 60000));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(raisedWithMove, 1) << "raised after the move was told, not as it was found";
    std::cout << "the move's alarm seen by the held GUI thread " << seenMs - movedAtMs << " ms after the move\n";
    const int address = TaskController();
    ASSERT_NE(address, Tc);
    ASSERT_NE(address, -1);
    EXPECT_EQ(Alarm()->GetParamID(), EParamID(ParameterRegistry::AddressMovedAlarmNumber));
    EXPECT_EQ(Alarm()->GetAlarmDisplayString(),
              QStringLiteral("Task controller moved to address 0x%1").arg(QString::number(address, 16).toUpper()));
    EXPECT_TRUE(VirtualTerminalShared::AlarmManager()->GetRegisteredAlarms().contains(Alarm()));

    stronger.ClaimAt(0x30);
    ASSERT_TRUE(HeldUntil([&] { return TaskController() == Tc; }, 60000)) << "never back at its address";
    EXPECT_TRUE(HeldUntil([&] { return !Raised(); }, 60000)) << "still told while back at its address";
    EXPECT_TRUE(HeldUntil([&] { return moves >= 2; }, 60000));
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(raisedWithMove, 2) << "cleared after the move back was told, not as it was found";
    const QString text = log.Text();
    EXPECT_EQ(text.count(QStringLiteral("Task controller of the console moved from address 0xF7 to ")), 1)
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Task controller of the console is back at its address 0xF7")), 1)
        << text.toStdString();
}

} // namespace address_moved_alarm_test
