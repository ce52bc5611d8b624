/*
 * Checks the bytes a TLightBar writes to its device for LED masks, brightness, LED colours and
 * palette entries. The fixture puts the device path into the configuration first, because the
 * light bar is built against it. The tests then call one method at a time and compare the next
 * frame on the other end, or the silence, with the expected bytes. Frames arrive in the order they
 * were written, so a frame left unread would shift the comparisons after it.
 */
#include "DriveWalkCases.h"
#include "PseudoTerminal.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TLightBar.h"
#include "FeatureNumbers.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr EParamID DevicePathParam = EParamID(12737);
constexpr int PatternFrameSize = 17;

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The checksum is passed as a literal, so these expectations do not depend on WithChecksum. The 6
// bytes here, 10 of payload and 1 of checksum make up PatternFrameSize.
QByteArray PatternFrame(const char *payloadHex, const char *checksumHex)
{
    return Hex("18EF7859020A") + Hex(payloadHex) + Hex(checksumHex);
}

// Header, command, length and payload, with the checksum worked out here.
QByteArray WithChecksum(QByteArray frame)
{
    // Only the low byte of the sum goes out: 0x18 + 0xEF + 0x78 + 0x59 + 0x02 + 0x0A = 0x1E4 for
    // the all-off frame, which gives E4.
    unsigned int sum = 0;
    for (char byte : qAsConst(frame))
        sum += static_cast<unsigned char>(byte);
    return frame.append(char(sum & 0xFF));
}

const QByteArray AllOff = PatternFrame("00000000000000000000", "E4");

// A light bar on a pseudo-terminal; the test reads what it writes on the master side.
class TLightBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Terminal.IsValid());
        ConfigManager = &m_Config;
        m_Config.SetParam(DevicePathParam, m_Terminal.SlavePath(), false);
    }
    void TearDown() override
    {
        // The destructor still writes a frame, so the light bar goes before the configuration it
        // was built with is withdrawn.
        m_LightBar.reset();
        ConfigManager = nullptr;
    }

    // Built with feature 65 on, the construction frame already taken.
    void Construct(bool enabled = true)
    {
        m_Features.features.SetEnabledSet(enabled ? std::set<int> {LightbarFeature} : std::set<int> {});
        m_LightBar.reset(new TLightBar);
        // The constructor darkens the LEDs with the feature off as well. Taking that frame here
        // leaves the line empty for the test.
        ASSERT_EQ(Read(PatternFrameSize), AllOff);
    }

    QByteArray Read(int expected) { return m_Terminal.ReadFromMaster(expected, 2000); }
    QByteArray Nothing() { return m_Terminal.ReadAvailable(100); }

    PseudoTerminal m_Terminal;
    TConfigManager m_Config;
    ScopedFixedFeatures m_Features {{LightbarFeature}, {LightbarFeature}};
    std::unique_ptr<TLightBar> m_LightBar;
};

} // namespace

TEST_F(TLightBarTest, MaskBitsLightTheirLEDsInTheDefaultColours)
{
    Construct();
    const struct
    {
        // Bit 0 ends up in the last payload byte and bit 18 in the first. Bit 9 (0x200) is LED 18
        // - 9 = 9, the high nibble of payload byte 4, and its code 4 makes that byte 40.
        unsigned int mask;
        QByteArray frame;
    } cases[] = {
        {0x0, AllOff},
        {0x200, PatternFrame("00000000400000000000", "24")},
        // Codes 1111 333 22 4 22 333 1111, LED 2k in the low nibble, LED 18 alone.
        {0x7FFFF, WithChecksum(Hex("18EF7859020A11113323422233131101"))},
        {0x40000, PatternFrame("01000000000000000000", "E5")},
        {0x1, PatternFrame("00000000000000000001", "E5")},
        // Bits above the 19 LEDs are ignored.
        {0xFFF80200, PatternFrame("00000000400000000000", "24")},
    };
    for (const auto &c : cases) {
        m_LightBar->TurnOnLEDS(c.mask);
        EXPECT_EQ(Read(PatternFrameSize).toHex(), c.frame.toHex()) << std::hex << c.mask;
    }
}

TEST_F(TLightBarTest, DisablingDarkensOnceAndSilencesMasks)
{
    Construct();
    m_LightBar->SetEnabled(true);
    EXPECT_TRUE(Nothing().isEmpty());

    m_LightBar->SetEnabled(false);
    EXPECT_EQ(Read(PatternFrameSize), AllOff);
    m_LightBar->SetEnabled(false);
    m_LightBar->TurnOnLEDS(0x200);
    EXPECT_TRUE(Nothing().isEmpty());

    // Enabling repaints nothing, and the mask given while disabled is not kept: the next frame
    // comes from the next TurnOnLEDS.
    m_LightBar->SetEnabled(true);
    EXPECT_TRUE(Nothing().isEmpty());
    m_LightBar->TurnOnLEDS(0x200);
    EXPECT_EQ(Read(PatternFrameSize), PatternFrame("00000000400000000000", "24"));
}

TEST_F(TLightBarTest, BrightnessGoesOutDimmedBelowSixtyAndEvenWhileDisabled)
{
    Construct(false);
    const struct
    {
        // Below 60 a lower value is sent, so 37 goes out as 22 and both 55 and 59.9 as 44. From 60
        // on the fraction is cut off, and 150 is held at 100.
        double requested;
        int sent;
    } cases[] = {{0, 2}, {4, 2}, {5, 3}, {37, 22}, {55, 44}, {59.9, 44}, {60, 60}, {80.9, 80}, {100, 100}, {150, 100}};
    for (const auto &c : cases) {
        m_LightBar->SetBrightness(c.requested);
        EXPECT_EQ(Read(8).toHex(), WithChecksum(Hex("18EF78590301").append(char(c.sent))).toHex()) << c.requested;
    }
    m_LightBar->SetBrightness(80);
    EXPECT_EQ(Read(8), Hex("18EF78590301502C"));
}

TEST_F(TLightBarTest, ColoursAndPaletteFollowTheDeviceProtocol)
{
    Construct();
    // Setting colours sends no frame by itself, since the first bytes read back are those of the
    // mask. Its two outermost LEDs carry code 6 from the second list.
    m_LightBar->SetLEDColours(QVector<unsigned char>(18, 7));
    m_LightBar->SetLEDColours(QVector<unsigned char>(20, 6));
    m_LightBar->TurnOnLEDS(0x40001);
    EXPECT_EQ(Read(PatternFrameSize).toHex(), PatternFrame("06000000000000000006", "F0").toHex());

    // The index travels in the high nibble, 15 << 4 = 0xF0, followed by red, green and blue. Index
    // 16 does not fit there and sends nothing.
    m_LightBar->SetPaletteColour(15, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(Read(11).toHex(), Hex("18EF78590104F01020302D").toHex());
    m_LightBar->SetPaletteColour(16, Qt::white);
    EXPECT_TRUE(Nothing().isEmpty());
}

// A pseudo-terminal drops what is still in flight when the port closes, so a FIFO
// stands for the device here: what the destructor wrote stays readable.
TEST_F(TLightBarTest, DestructionDarkensTheLEDsWhateverTheState)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("lightbar"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reading end is opened first and without blocking: opening a FIFO for reading would
    // otherwise wait for a writer, and a writer's blocking open would wait for a reader.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(reader, -1);
    const auto take = [reader] {
        char bytes[64];
        // A read gives 0 when no writer is left and -1 when the pipe is empty but still open for
        // writing; both count as no frame.
        const ssize_t n = ::read(reader, bytes, sizeof bytes);
        return n > 0 ? QByteArray(bytes, int(n)) : QByteArray();
    };
    m_Config.SetParam(DevicePathParam, fifo, false);
    m_Features.features.SetEnabledSet({});

    // A light bar that waits on the pipe fails instead of holding the program up.
    DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({fifo}, [&] {
        m_LightBar.reset(new TLightBar);
        EXPECT_EQ(take(), AllOff) << "before feature 65 is asked";
        m_LightBar->TurnOnLEDS(0x200);
        EXPECT_TRUE(take().isEmpty());
        m_LightBar.reset();
        EXPECT_EQ(take(), AllOff);
        return true;
    });
    ::close(reader);
}

TEST_F(TLightBarTest, WithoutADeviceItConstructsAndDropsEveryFrame)
{
    // This replaces the path from SetUp before the light bar is built, so the silent
    // pseudo-terminal shows that no frame went there.
    m_Config.SetParam(DevicePathParam, QString(), false);
    TLightBar lightBar;
    lightBar.TurnOnLEDS(0x7FFFF);
    lightBar.SetBrightness(50);
    EXPECT_TRUE(Nothing().isEmpty());
}
