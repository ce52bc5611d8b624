#include "CameraInputSwitch.h"
#include "PseudoTerminal.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace camera_input_switch_test {

namespace {

const QString Root = QStringLiteral("/sys/devices/pci0000:00");
const QString Hub = Root + QStringLiteral("/0000:00:1d.7/usb1/1-1");
const QString Video0 = Hub + QStringLiteral("/1-1.2/1-1.2:1.0/video4linux/video0");
const QString Serial0 = Hub + QStringLiteral("/1-1.1/1-1.1:1.0/ttyUSB0");

class CameraInputSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Root.isValid()); }

    void Dir(const QString &path) { ASSERT_TRUE(QDir().mkpath(m_Root.path() + path)); }
    void Link(const QString &path, const QString &target)
    {
        ASSERT_TRUE(QFile::link(m_Root.path() + target, m_Root.path() + path));
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Guard {m_Root.path()};
};

TEST_F(CameraInputSwitchTest, WalkFindsTheNodeAndTheSerialPortsMetBeforeIt)
{
    Dir(Serial0);
    Dir(Video0);
    // Eight characters: not a port; the walk goes on below it.
    Dir(Hub + QStringLiteral("/1-1.0/ttyUSB10/ttyUSB1"));
    // Met only after the capture device.
    Dir(Hub + QStringLiteral("/1-1.3/1-1.3:1.0/ttyUSB2"));
    // Another PCI device is never walked.
    Dir(Root + QStringLiteral("/0000:00:1a.0/usb2/2-1/2-1:1.0/ttyUSB3"));
    Dir(Root + QStringLiteral("/0000:00:1a.0/usb2/2-1/2-1:1.0/video4linux/video1"));
    // USB ports link to their peers: a cycle back up to the hub.
    Link(Hub + QStringLiteral("/1-1.1/port"), Hub);
    Dir(Hub + QStringLiteral("/1-1.2/driver/ttyUSB4"));

    QVector<QString> ports;
    EXPECT_EQ(FindSysfsNode(Root, QStringLiteral("video0"), ports), Video0);
    EXPECT_EQ(ports, QVector<QString>({Hub + QStringLiteral("/1-1.0/ttyUSB10/ttyUSB1"), Serial0}));

    ports.clear();
    EXPECT_TRUE(FindSysfsNode(Root, QStringLiteral("video1"), ports).isEmpty());
    EXPECT_FALSE(ports.contains(Root + QStringLiteral("/0000:00:1a.0/usb2/2-1/2-1:1.0/ttyUSB3")));
    EXPECT_EQ(ports.size(), 3) << "every port under the controller, once, the cycle notwithstanding";
}

TEST(CameraInputSwitch, SerialPortBelongsToTheCaptureDeviceOnTheSameHub)
{
    struct SCase
    {
        QString video;
        QString serial;
        bool same;
    };
    const SCase cases[] = {
        {Video0, Serial0, true},
        {Video0, Root + QStringLiteral("/0000:00:1d.7/usb1/1-2/1-2.1/1-2.1:1.0/ttyUSB1"), false},
        {Video0, QStringLiteral("/sys/devices/ttyUSB0"), true},
        {Root + QStringLiteral("/0000:00:1d.7/usb1/video0"), Serial0, true},
        {QString(), Serial0, true},
        // Deeper devices compare more of the path: all but their last four components.
        {Hub + QStringLiteral("/1-1.2/1-1.2.1/1-1.2.1:1.0/video4linux/video0"),
         Hub + QStringLiteral("/1-1.2/1-1.2.2/1-1.2.2:1.0/ttyUSB0"), true},
        {Hub + QStringLiteral("/1-1.2/1-1.2.1/1-1.2.1:1.0/video4linux/video0"), Serial0, false},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(SameUsbBranch(c.video, c.serial), c.same) << c.video.toStdString() << " " << c.serial.toStdString();
}

TEST_F(CameraInputSwitchTest, SelectingAnInputSendsItsCommandOverTheSerialPort)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.IsValid());
    Dir(QStringLiteral("/dev"));
    ASSERT_TRUE(QFile::link(terminal.SlavePath(), m_Root.path() + QStringLiteral("/dev/ttyUSB0")));

    SelectSwitchInput(QStringLiteral("/dev/ttyUSB0"), 2);
    EXPECT_EQ(terminal.ReadFromMaster(6, 20000), QByteArray::fromHex("234353330AEC"));

    SelectSwitchInput(QStringLiteral("/dev/ttyUSB0"), 4);
    SelectSwitchInput(QStringLiteral("/dev/ttyUSB0"), 0);
    EXPECT_EQ(terminal.ReadFromMaster(6, 20000), QByteArray::fromHex("234353310AEA")) << "input 4 sends nothing";
}

TEST(CameraInputSwitch, CommandsCarryTheInputAndTheirCheckByte)
{
    EXPECT_EQ(SwitchCommand(0), QByteArray::fromHex("234353310AEA"));
    EXPECT_EQ(SwitchCommand(3), QByteArray::fromHex("234353340AED"));
    EXPECT_TRUE(SwitchCommand(4).isEmpty());
}

} // namespace

} // namespace camera_input_switch_test
