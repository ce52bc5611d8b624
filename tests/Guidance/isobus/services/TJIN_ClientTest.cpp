/*
 * Checks how a client hands out ports by hexadecimal ECU name, ties them to a thread and releases
 * them, and how a port answers without a bus. Each test builds its own client or port, so no state
 * passes between them. No event loop runs here, so deferred deletions are delivered by hand.
 */
#include "TJIN_Client.h"

#include "TTarkelPort.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TJIN_Client, OnlyAHexadecimalNameGivesAPort)
{
    TJIN_Client link;
    // The third name has 17 hex digits, 68 bits, one digit more than a 64-bit name can hold.
    for (const char *name : {"", "not a name", "A00086000C20FFFF1", "0x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(link.CreatePort(QLatin1String(name), nullptr), nullptr);
    }
    auto *port = qobject_cast<TTarkelPort *>(link.CreatePort(QStringLiteral("a00086000c20ffff"), nullptr));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetECUName(), 0xA00086000C20FFFFull);
    EXPECT_EQ(link.CreatePort(QStringLiteral("A00086000C20FFFF"), nullptr), port) << "one port per ECU";
}

TEST(TJIN_Client, APortLivesInItsThreadAndClosesWithIt)
{
    QThread thread;
    TJIN_Client link;
    TPort *port = link.CreatePort(QStringLiteral("A00086000C20FFFF"), &thread);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->thread(), &thread);
    // disconnect() returns true only if that connection existed, which proves the hookup without
    // starting the thread.
    EXPECT_TRUE(QObject::disconnect(&thread, &QThread::finished, qobject_cast<TTarkelPort *>(port),
                                    &TTarkelPort::OnThreadFinished));
}

TEST(TJIN_Client, ReleasingAPortDeletesItAndLeavesTheOthers)
{
    TJIN_Client link;
    QPointer<TPort> released = link.CreatePort(QStringLiteral("1"), nullptr);
    QPointer<TPort> kept = link.CreatePort(QStringLiteral("2"), nullptr);
    // Neither an unparsable name nor an unknown ECU may disturb the two existing ports.
    link.ReleasePort(QStringLiteral("no name"));
    link.ReleasePort(QStringLiteral("3"));
    link.ReleasePort(QStringLiteral("1"));
    RunDeferredDeletes();

    EXPECT_TRUE(released.isNull());
    EXPECT_FALSE(kept.isNull());
    EXPECT_NE(link.CreatePort(QStringLiteral("1"), nullptr), nullptr) << "a released ECU can have a port again";
}

TEST(TTarkelPort, WithoutTheBusNothingGoesThrough)
{
    TTarkelPort port(7);
    char buffer[8];
    EXPECT_FALSE(port.open(QStringLiteral("Tarkel"), 0));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    // A failed write gives -1, while the read above reports 0 bytes.
    EXPECT_EQ(port.Write("abc", 3), -1);
}

} // namespace
