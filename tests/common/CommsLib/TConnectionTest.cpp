/*
 * Checks how a connection passes reads and writes to two separately given ports, and that it does
 * not own them. One test covers ports that cannot be used, the other sends bytes through a virtual
 * port and a pseudo terminal.
 */
#include "PseudoTerminal.h"
#include "TConnection.h"
#include "TSerialPort.h"
#include "TVirtualPort.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// A closed serial port would answer -1: the connection must not ask it.
TEST(TConnectionTest, AMissingOrClosedPortGivesNothing)
{
    TSerialPort closed(false, false);
    struct Case
    {
        const char *name;
        TPort *read;
        TPort *write;
    };
    // A null port and a port that was never opened must look the same to the caller: 0 bytes, no
    // error value.
    const Case cases[] = {
        {"no ports", nullptr, nullptr},
        {"closed ports", &closed, &closed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TConnection connection(c.read, c.write);
        char buffer[8];
        EXPECT_EQ(connection.Read(buffer, sizeof buffer), 0);
        EXPECT_EQ(connection.Write("abc", 3), 0);
        EXPECT_EQ(connection.GetReadPort(), c.read);
        EXPECT_EQ(connection.GetWritePort(), c.write);
    }
}

// The steering controller's relay: bytes come from the virtual port, commands go out
// on the receiver's own serial port.
TEST(TConnectionTest, ReadsFromOnePortAndWritesToTheOther)
{
    TestSupport::SystemRootGuard noRoot {QString()};
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.IsValid());
    TSerialPort receiver(false, false);
    // The receiver opens the slave end, so what it writes can be read back from the master.
    receiver.open(terminal.SlavePath(), 115200);
    ASSERT_TRUE(receiver.IsOpen());
    TVirtualPort relay;
    relay.open(QStringLiteral("relay"), 0);
    ASSERT_TRUE(relay.AddData("$GPGGA\r\n", 8));

    {
        // The inner scope destroys the connection while both ports live on, which the checks after
        // it depend on.
        TConnection connection(&relay, &receiver);
        char buffer[16];
        // Eight bytes wait and the buffer holds 16, so a short read has to return 8 and not wait
        // for more.
        const int got = connection.Read(buffer, sizeof buffer);
        EXPECT_EQ(QByteArray(buffer, got), QByteArray("$GPGGA\r\n"));
        EXPECT_EQ(connection.Write("%1%RE\r\n", 7), 7);
        EXPECT_EQ(terminal.ReadFromMaster(7), QByteArray("%1%RE\r\n"));
    }
    EXPECT_TRUE(receiver.IsOpen()) << "the connection leaves its ports alone when it goes";
    EXPECT_TRUE(relay.AddData("x", 1));
}
