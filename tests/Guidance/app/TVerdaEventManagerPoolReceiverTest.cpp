#include "TVerdaEventManagerFixture.h"

#include "ECU.h"
#include "TISO_Manager.h"
#include "TNewISOECUDialog.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <thread>

namespace verda_event_manager_pool_receiver_test {

namespace {

constexpr int QuestionScreen = 195;

// An implement ECU of some maker, its NAME as the bus carries it.
QByteArray ImplementName()
{
    const quint64 name = 7 | quint64(100) << 21 | quint64(4) << 49 | quint64(2) << 60;
    QByteArray raw;
    for (int i = 0; i < 8; ++i)
        raw.append(char((name >> (8 * i)) & 0xff));
    return raw;
}

// The manager hears of each pool the ISOBUS manager announces, once its windows are
// connected.
class PoolReceiverTest : public EventManagerTest
{
protected:
    void SetUp() override
    {
        EventManagerTest::SetUp();
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        TScreenNavigator::AddScreen<TNewISOECUDialog>(QuestionScreen, nullptr);
        Manager().SetUp();
    }

    void TearDown() override
    {
        m_Controller->m_isoManager = nullptr;
        EventManagerTest::TearDown();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    // The stack announces the pool in the ISOBUS thread; the manager's answer is queued.
    void AnnouncePool(Implement_control::ECU *ecu)
    {
        std::thread isobus([this, ecu] { m_Iso.OnTCPoolActivated(ecu); });
        isobus.join();
        QCoreApplication::processEvents();
    }

    bool QuestionAsked()
    {
        Manager().PromptNextPendingISOECU();
        auto *question = TScreenNavigator::GetScreen(QuestionScreen);
        const bool shown = question->isVisible();
        question->hide();
        return shown;
    }

    QTemporaryDir m_Drive;
    TISO_Manager m_Iso;
};

TEST_F(PoolReceiverTest, ThePoolsOfTheBusReachTheManagerOnceItsWindowsAreConnected)
{
    Implement_control::ECU early(ImplementName());
    AnnouncePool(&early);
    EXPECT_FALSE(QuestionAsked());

    m_Controller->m_isoManager = &m_Iso;
    Manager().OnLegalAcknowledged();
    Manager().ConnectWindows();
    // The pool active already is told as the manager registers, queued; the manager's
    // answer is queued in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QuestionAsked());
}

TEST_F(PoolReceiverTest, WithoutTheISOBUSManagerNothingIsRegistered)
{
    Manager().OnLegalAcknowledged();
    Manager().ConnectWindows();
    Implement_control::ECU ecu(ImplementName());
    AnnouncePool(&ecu);
    EXPECT_FALSE(QuestionAsked());
}

} // namespace

} // namespace verda_event_manager_pool_receiver_test
