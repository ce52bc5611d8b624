#include "IsoBusFixture.h"

#include "TestCanNode.h"

namespace {

constexpr quint32 GroundSpeedPgn = 65097;
constexpr quint32 CogSogRapidPgn = 129026;

class GroundSpeedOutputTest : public IsoBusFixture
{
protected:
    void SetUp() override { node = std::make_unique<TestCanNode>(isoBus, JIN_name::NAME(2, 0, 0, 1, 0, 0, 1, 5, true), 0x80); }

    std::unique_ptr<TestCanNode> node;
};

} // namespace

TEST_F(GroundSpeedOutputTest, TheIsoBusHearsGroundSpeedEveryHundredMillisecondsWhileSwitchedOn)
{
    SetConfig(13781, true);
    SetConfig(6565, 1);
    node->Claim();
    ASSERT_TRUE(StartManager());
    ASSERT_TRUE(node->WaitFor([&] { return node->ReceivedOf(GroundSpeedPgn).size() >= 2; }));
    node->ClearReceived();
    node->Run(1000);
    const QVector<TestCanNode::Heard> frames = node->ReceivedOf(GroundSpeedPgn);
    EXPECT_GE(frames.size(), 7);
    EXPECT_LE(frames.size(), 12);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(frames.first().frame.data), 8), QByteArray(8, '\xFF'))
        << "not available before any position";
    EXPECT_TRUE(node->ReceivedOf(CogSogRapidPgn).isEmpty());

    Iso::Position position;
    position.speed = 2.5;
    m_Manager->HandleManualPosition(&position);
    // A frame made before the position arrived may still be on its way; the first one that
    // carries a speed must carry this one.
    const auto speedOf = [](const QByteArray &data) { return quint8(data[0]) | (quint8(data[1]) << 8); };
    const auto firstWithSpeed = [&]() -> int {
        for (const TestCanNode::Heard &heard : node->ReceivedOf(GroundSpeedPgn))
            if (speedOf(heard.data()) != 0xFFFF)
                return speedOf(heard.data());
        return -1;
    };
    node->ClearReceived();
    ASSERT_TRUE(node->WaitFor([&] { return firstWithSpeed() != -1; }));
    EXPECT_EQ(firstWithSpeed(), 2500) << "millimetres per second";

    SetConfig(13781, false, true);
    node->Run(300);
    node->ClearReceived();
    node->Run(400);
    EXPECT_TRUE(node->ReceivedOf(GroundSpeedPgn).isEmpty());

    const int isoBusNumber = m_Manager->GetBusNumber(0);
    QVector<QVector<int>> calls;
    for (const Iso_manager::Tx_setup &setup : Stack()->tx_setups())
        calls.append({setup.bus, int(setup.pgn), setup.mode, setup.period_ms});
    EXPECT_EQ(calls, QVector<QVector<int>>({{isoBusNumber, int(GroundSpeedPgn), 2, 100},
                                            {isoBusNumber, int(CogSogRapidPgn), 0, 100},
                                            {isoBusNumber, int(GroundSpeedPgn), 0, 100}}));
}

TEST_F(GroundSpeedOutputTest, ALoadedImplementSwitchesTheCourseAndSpeedMessage)
{
    SetConfig(6565, 1);
    ASSERT_TRUE(StartManager());
    SetConfig(13782, true);
    QMetaObject::invokeMethod(m_Manager.get(), "OnLoadImplement", Qt::QueuedConnection);
    ASSERT_TRUE(node->WaitFor([&] { return node->ReceivedOf(CogSogRapidPgn).size() >= 3; }));
    EXPECT_TRUE(node->ReceivedOf(GroundSpeedPgn).isEmpty());
}
