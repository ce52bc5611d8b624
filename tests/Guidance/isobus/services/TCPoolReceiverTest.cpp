/*
 * Checks whom TISO_Manager tells when an implement's pool becomes active or goes away. Receivers
 * register with a NAME and a mask, and the tests play the bus by calling OnTCPoolActivated and
 * OnTCPoolDeleted themselves. Receivers registered beforehand hear within that call, while pools
 * already active reach a late receiver through the event queue. The last two tests start the
 * manager's thread, wait for its ISO manager, and end with Stop() and then wait().
 */
#include "ECU.h"
#include "Iso_manager.h"
#include "TISO_Manager.h"

#include "Task.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QList>

#include <gtest/gtest.h>

#include <memory>

using TC::Task_data::Elements::Client::Task;

namespace {

// Hears of the pools by the methods the manager calls by name.
class TPoolListener : public QObject
{
    Q_OBJECT

public:
    QList<Implement_control::ECU *> activated;
    QList<Implement_control::ECU *> deleted;

public slots:
    void OnTCPoolActivated(Implement_control::ECU *ecu) { activated.append(ecu); }
    void OnTCPoolDeleted(Implement_control::ECU *ecu) { deleted.append(ecu); }
};

// Two implements of one maker on the bus: NAMEs that differ in their low bytes.
class TCPoolReceiverTest : public ::testing::Test
{
protected:
    static constexpr quint64 Sprayer = 0xA00E840012345678ULL;
    static constexpr quint64 Spreader = 0xA00E8400123456FFULL;

    // Writes the NAME highest byte first: Sprayer becomes A0 0E 84 00 12 34 56 78, so the two ECUs
    // differ in the last byte alone.
    static QByteArray RawName(quint64 name)
    {
        QByteArray bytes;
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.append(char((name >> shift) & 0xFF));
        return bytes;
    }

    // Runs the calls queued for the test's thread; without it a queued notification stays pending.
    static void Deliver() { QCoreApplication::processEvents(); }

    TISO_Manager m_Manager;
    Implement_control::ECU m_Sprayer {RawName(Sprayer)};
    Implement_control::ECU m_Spreader {RawName(Spreader)};
};

TEST_F(TCPoolReceiverTest, EachRegistrationHearsOfTheMatchingPoolsOnce)
{
    TPoolListener all;
    TPoolListener sprayers;
    TPoolListener twice;
    // With mask 0 no bit is compared, so this one hears of the spreader too, although it names the
    // sprayer.
    m_Manager.AddTCPoolReceiver(&all, Sprayer, 0);
    m_Manager.AddTCPoolReceiver(&sprayers, Sprayer, ~0ULL);
    // The mask leaves out the lowest byte: ...5678 and ...56FF both become ...5600, so both
    // implements match.
    m_Manager.AddTCPoolReceiver(&twice, 0xA00E840012345600ULL, 0xFFFFFFFFFFFFFF00ULL);
    m_Manager.AddTCPoolReceiver(&twice, 0, 0);

    m_Manager.OnTCPoolActivated(&m_Sprayer);
    m_Manager.OnTCPoolActivated(&m_Spreader);
    // Told at once, in the announcing thread.
    EXPECT_EQ(all.activated, (QList<Implement_control::ECU *> {&m_Sprayer, &m_Spreader}));
    EXPECT_EQ(sprayers.activated, QList<Implement_control::ECU *> {&m_Sprayer});
    // Registrations count singly: two matching filters times two pools make four calls to the same
    // receiver.
    EXPECT_EQ(twice.activated.size(), 4);

    m_Manager.OnTCPoolDeleted(&m_Sprayer);
    // The pool is no longer active by now, so the repeated deletion is told to nobody. That leaves
    // one call for each registration, hence two for the doubly registered receiver.
    m_Manager.OnTCPoolDeleted(&m_Sprayer);
    EXPECT_EQ(all.deleted, QList<Implement_control::ECU *> {&m_Sprayer});
    EXPECT_EQ(sprayers.deleted, QList<Implement_control::ECU *> {&m_Sprayer});
    EXPECT_EQ(twice.deleted.size(), 2);
}

TEST_F(TCPoolReceiverTest, ALateReceiverIsToldOfThePoolsActiveAlreadyQueued)
{
    m_Manager.OnTCPoolActivated(&m_Sprayer);
    m_Manager.OnTCPoolActivated(&m_Spreader);
    TPoolListener late;
    m_Manager.AddTCPoolReceiver(&late, 0, 0);
    EXPECT_TRUE(late.activated.isEmpty());
    Deliver();
    EXPECT_EQ(late.activated.size(), 2);
    // Only membership is checked, so the order in which a late receiver hears of the pools stays
    // open.
    EXPECT_TRUE(late.activated.contains(&m_Sprayer) && late.activated.contains(&m_Spreader));
}

TEST_F(TCPoolReceiverTest, RemovingOneFilterKeepsTheReceiversOthers)
{
    TPoolListener listener;
    // A filter without mask is every pool's, whatever NAME it names.
    m_Manager.AddTCPoolReceiver(&listener, Spreader, 0);
    m_Manager.AddTCPoolReceiver(&listener, Sprayer, ~0ULL);
    // Finds the registration made with Spreader, because under mask 0 both NAMEs reduce to 0. The
    // full-mask filter has another mask and stays, so only the sprayer is heard of below.
    m_Manager.RemoveTCPoolReceiver(&listener, 12345, 0);
    m_Manager.OnTCPoolActivated(&m_Sprayer);
    m_Manager.OnTCPoolActivated(&m_Spreader);
    EXPECT_EQ(listener.activated, QList<Implement_control::ECU *> {&m_Sprayer});

    m_Manager.RemoveTCPoolReceiver(&listener, Sprayer, ~0ULL);
    m_Manager.OnTCPoolDeleted(&m_Sprayer);
    EXPECT_TRUE(listener.deleted.isEmpty());
}

TEST_F(TCPoolReceiverTest, ADestroyedReceiverIsNeverCalledAgain)
{
    auto gone = std::make_unique<TPoolListener>();
    TPoolListener stays;
    m_Manager.AddTCPoolReceiver(gone.get(), 0, 0);
    m_Manager.AddTCPoolReceiver(gone.get(), Sprayer, ~0ULL);
    m_Manager.AddTCPoolReceiver(&stays, 0, 0);
    // Nothing is unregistered by hand: destroying the receiver must end both of its registrations,
    // or the activation below would call into freed memory.
    gone.reset();
    m_Manager.OnTCPoolActivated(&m_Sprayer);
    EXPECT_EQ(stays.activated, QList<Implement_control::ECU *> {&m_Sprayer});
}

// A receiver without the method for an event is left out of it.
TEST_F(TCPoolReceiverTest, AReceiverWithoutTheMethodIsLeftOut)
{
    QObject plain;
    TPoolListener listener;
    // Registered ahead of the listener, so the test also shows that a receiver lacking the slots
    // doesn't keep a later one from being told.
    m_Manager.AddTCPoolReceiver(&plain, 0, 0);
    m_Manager.AddTCPoolReceiver(&listener, 0, 0);
    m_Manager.OnTCPoolActivated(&m_Sprayer);
    m_Manager.OnTCPoolDeleted(&m_Sprayer);
    EXPECT_EQ(listener.activated.size(), 1);
    EXPECT_EQ(listener.deleted.size(), 1);
}

TEST_F(TCPoolReceiverTest, ThePoolsEndWithTheStack)
{
    TPoolListener listener;
    m_Manager.AddTCPoolReceiver(&listener, 0, 0);
    m_Manager.start();
    // The ISO manager comes up in the manager's own thread, some time after start() returns.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Manager.GetIsoManager() != nullptr; }));
    m_Manager.OnTCPoolActivated(&m_Sprayer);
    m_Manager.Stop();
    m_Manager.wait();
    // No events are processed after Stop(), so the deletion has to be told directly, before wait()
    // returns.
    EXPECT_EQ(listener.deleted, QList<Implement_control::ECU *> {&m_Sprayer});
}

// The server may drop its selection as it reads its task data again: a planned task is
// handed to it once more as it starts.
TEST(TaskServerSelectionTest, APlannedTaskIsSelectedOnTheServerAgainAsItStarts)
{
    TISO_Manager manager;
    manager.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.GetIsoManager() != nullptr; }));
    Isoman::TC::Server &server = manager.GetIsoManager()->tcsrv();
    const Task task(QStringLiteral("Seeding"));
    manager.SelectTask(task);
    EXPECT_TRUE(server.selected_task().same(task));

    // Clears the selection on the server alone; the manager still has the task selected and must
    // hand it over in StartTask().
    server.select_task(Task());
    manager.StartTask();
    EXPECT_TRUE(server.selected_task().same(task));
    // The manager works on the same underlying task as this handle, so its changes of status show
    // here.
    EXPECT_EQ(task.status().get(), Task::Running);
    manager.StopTask();
    EXPECT_EQ(task.status().get(), Task::Paused);

    // A paused task is not planned any more: the server keeps what it has.
    server.select_task(Task());
    manager.StartTask();
    EXPECT_FALSE(server.selected_task().valid());
    manager.StopTask();

    manager.Stop();
    manager.wait();
}

} // namespace

#include "TCPoolReceiverTest.moc"
