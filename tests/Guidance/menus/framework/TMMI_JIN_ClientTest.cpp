/*
 * Drives TMMI_JIN_Client without a bus, by calling its Bus methods as the bus side would. Incoming
 * messages go by device to a port, which buffers them and signals in its own thread; outgoing
 * writes pass through the function given to SetBusSend. Ports are created, found again and deleted
 * through the client by device name.
 */
#include "TMMIPort.h"
#include "TMMI_JIN_Client.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

// A name is collected only between StartDiscovery and FinishDiscovery, and only for the hard-key
// kind. Names are lower-case hex without leading zeros, sorted and free of duplicates. The list
// survives, so asking again gives the same answer.
TEST(TMMI_JIN_ClientTest, CollectsDeviceNamesOnlyWhileDiscovering)
{
    TMMI_JIN_Client client;
    client.BusDeviceSeen(0x11);
    client.StartDiscovery(3); // not the hard-key kind
    client.BusDeviceSeen(0x12);
    client.StartDiscovery(TMMI_JIN_Client::MMIDeviceKind);
    client.BusDeviceSeen(0x00a0000000000b0cULL);
    client.BusDeviceSeen(0x2f);
    client.BusDeviceSeen(0x2f);
    EXPECT_TRUE(client.FinishDiscovery(3).isEmpty());
    EXPECT_EQ(client.FinishDiscovery(16), QStringList({"2f", "a0000000000b0c"}));
    client.BusDeviceSeen(0x30);
    EXPECT_EQ(client.FinishDiscovery(16), QStringList({"2f", "a0000000000b0c"}));
}

TEST(TMMI_JIN_ClientTest, GivesOneOpenPortPerDevice)
{
    TMMI_JIN_Client client;
    // Empty text, text that is not hex and a name of 17 digits are refused, as a 64-bit identity
    // has at most 16.
    for (const char *text : {"", "xyz", "12345678901234567"})
        EXPECT_EQ(client.CreatePort(QString::fromLatin1(text), nullptr), nullptr) << text;
    TPort *port = client.CreatePort(QStringLiteral("2F"), nullptr);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(port->GetName(), QStringLiteral("2f"));
    EXPECT_EQ(client.CreatePort(QStringLiteral("2f"), nullptr), port);
}

TEST(TMMI_JIN_ClientTest, CarriesDeviceMessagesToThePortAndAnnouncesThem)
{
    TMMI_JIN_Client client;
    auto *port = static_cast<TMMIPort *>(client.CreatePort(QStringLiteral("2f"), QThread::currentThread()));
    QSignalSpy announced(port, &TMMIPort::ReadDataReady);
    client.BusDeviceMessage(0x2f, QByteArray::fromHex("0102030405060708"));
    client.BusDeviceMessage(0x30, QByteArray::fromHex("ff")); // another device
    EXPECT_EQ(announced.count(), 0); // told in the port's thread, through its events
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toInt(), 8);
    char bytes[16];
    EXPECT_EQ(port->Read(bytes, 5), 5);
    // The first read took five of the eight bytes, so only three are left, however many are asked
    // for.
    EXPECT_EQ(port->Read(bytes, 16), 3);

    client.DeletePort(QStringLiteral("2f"));
    client.BusDeviceMessage(0x2f, QByteArray::fromHex("01")); // no port any more: dropped
}

// Write returns the number of bytes taken: 0 before the name is claimed, then at most 8, the size
// of one message. Of ten bytes the last two stay with the caller.
TEST(TMMI_JIN_ClientTest, SendsAtMostOneMessageOnceTheNameIsClaimed)
{
    TMMI_JIN_Client client;
    QVector<QByteArray> sent;
    client.SetBusSend([&sent](quint64 device, const QByteArray &data) {
        EXPECT_EQ(device, 0x2fu);
        sent.append(data);
        return true;
    });
    TPort *port = client.CreatePort(QStringLiteral("2f"), nullptr);
    const QByteArray ten = QByteArray::fromHex("0102030405060708090a");
    EXPECT_EQ(port->Write(ten.constData(), ten.size()), 0);
    EXPECT_FALSE(client.IsLocalNameClaimed());
    client.BusLocalNameClaimed(true);
    EXPECT_EQ(port->Write(ten.constData(), ten.size()), 8);
    EXPECT_EQ(port->Write(ten.constData(), 3), 3);
    EXPECT_EQ(sent, QVector<QByteArray>({ten.left(8), ten.left(3)}));
}

TEST(TMMI_JIN_ClientTest, APortClosesWithItsThread)
{
    TMMI_JIN_Client client;
    QThread thread;
    thread.start();
    TPort *port = client.CreatePort(QStringLiteral("2f"), &thread);
    EXPECT_EQ(port->thread(), &thread);
    thread.quit();
    // The thread has to be finished before the port's state is read from here.
    thread.wait();
    EXPECT_FALSE(port->IsOpen());
    client.DeletePort(QStringLiteral("2f"));
}
