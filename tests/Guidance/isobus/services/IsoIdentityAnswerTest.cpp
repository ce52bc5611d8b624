#include "IsoBusFixture.h"

#include "IdentitySim.h"
#include "Iso_transport.h"
#include "Isoman_own_names.h"

#include <QElapsedTimer>

namespace iso_identity_answer_test {

namespace {

constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 AcknowledgementPgn = 0xE800;
constexpr quint8 TaskController = Isoman::Own_names::TaskControllerAddress;

// A diagnostics tool on the bus: it asks for identities and takes the answers, single
// frames or whole transport sessions (to it or broadcast).
class Asker : public IdentitySim
{
public:
    struct Answer
    {
        quint8 source;
        quint8 destination;
        quint32 pgn;
        QByteArray data;
    };

    Asker(const QString &bus, const JIN_name::NAME &name, quint8 address)
        : IdentitySim(bus, name, address)
        , m_transport([this](const Corlix::Can::Frame &frame) {
                          Send(frame.pgn(), frame.destination(), frame.priority(),
                               QByteArray(reinterpret_cast<const char *>(frame.data), frame.dlc));
                      },
                      [this](quint8 source, quint8 destination, quint32 pgn, const QByteArray &data) {
                          answers.append({source, destination, pgn, data});
                      },
                      [this](quint8 address) { return address == Address(); })
    {
        m_clock.start();
    }

    void Ask(quint32 pgn, quint8 destination)
    {
        Send(RequestPgn, destination, 6, QByteArray(1, char(pgn)) + char(pgn >> 8) + char(pgn >> 16));
    }
    QVector<Answer> AnswersOf(quint32 pgn) const
    {
        QVector<Answer> of;
        for (const Answer &answer : answers) {
            if (answer.pgn == pgn)
                of.append(answer);
        }
        return of;
    }
    // The acknowledgements of the console's task controller for a PGN, by control byte.
    QVector<int> AcknowledgementsFor(quint32 pgn) const
    {
        QVector<int> controls;
        for (const Heard &heard : ReceivedOf(AcknowledgementPgn)) {
            const QByteArray data = heard.data();
            const quint32 named = quint8(data[5]) | (quint8(data[6]) << 8) | (quint32(quint8(data[7])) << 16);
            if (heard.frame.source() == TaskController && named == pgn)
                controls.append(quint8(data[0]));
        }
        return controls;
    }

    QVector<Answer> answers;

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override
    {
        IdentitySim::OnFrame(frame);
        if (m_transport.on_frame(frame, m_clock.elapsed()))
            return;
        if (frame.pgn() == SoftwareIdPgn || frame.pgn() == EcuIdPgn || frame.pgn() == ProductIdPgn)
            answers.append({frame.source(), frame.destination(), frame.pgn(),
                            QByteArray(reinterpret_cast<const char *>(frame.data), frame.dlc)});
    }

private:
    Isoman::Transport m_transport;
    QElapsedTimer m_clock;
};

class IsoIdentityAnswerTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartManager({}, {23}));
        tool.Claim();
        ASSERT_TRUE(tool.WaitForConsole());
        tool.ClearReceived();
    }

    Asker tool {isoBus, JIN_name::NAME(2, 0, 0, 130 + 1, 0, 0, 69, 17, true), 0x90};
};

const QByteArray SoftwareAnswer = QByteArray("\x01") + "Console 7in 2.4*";

struct SAsked
{
    const char *title;
    quint32 pgn;
    QByteArray expected;
};

} // namespace

// The task controller tells a tool that asks it who it is: its software identification
// as the console names itself, in connection mode to the one asking, and ECU and
// product identification with every field not available, each in a single frame.
TEST_F(IsoIdentityAnswerTest, TheTaskControllerAnswersTheIdentificationRequestsToIt)
{
    const SAsked cases[] = {
        {"software", IdentitySim::SoftwareIdPgn, SoftwareAnswer},
        {"ECU", IdentitySim::EcuIdPgn, QByteArray("******") + QByteArray(2, '\xFF')},
        {"product", IdentitySim::ProductIdPgn, QByteArray("***") + QByteArray(5, '\xFF')},
    };
    for (const SAsked &asked : cases) {
        SCOPED_TRACE(asked.title);
        tool.Ask(asked.pgn, TaskController);
        ASSERT_TRUE(tool.WaitFor([&] { return !tool.AnswersOf(asked.pgn).isEmpty(); }));
        tool.Run(100);
        const QVector<Asker::Answer> answers = tool.AnswersOf(asked.pgn);
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].source, TaskController);
        EXPECT_EQ(answers[0].data.toHex(), asked.expected.toHex());
        EXPECT_TRUE(tool.AcknowledgementsFor(asked.pgn).isEmpty()) << "no refusal beside the answer";
    }
    const QVector<Asker::Answer> software = tool.AnswersOf(IdentitySim::SoftwareIdPgn);
    EXPECT_EQ(software[0].destination, tool.Address()) << "sent to the one that asked";
}

// Asked by everyone, it answers by broadcast; a group it does not supply stays refused
// as before, and a request to an address the console does not hold is left to its owner.
TEST_F(IsoIdentityAnswerTest, ARequestToAllIsBroadcastAndOtherGroupsStayRefused)
{
    tool.Ask(IdentitySim::SoftwareIdPgn, 0xFF);
    ASSERT_TRUE(tool.WaitFor([&] {
        for (const Asker::Answer &answer : tool.AnswersOf(IdentitySim::SoftwareIdPgn)) {
            if (answer.source == TaskController)
                return true;
        }
        return false;
    }));
    for (const Asker::Answer &answer : tool.AnswersOf(IdentitySim::SoftwareIdPgn)) {
        EXPECT_EQ(answer.destination, 0xFF);
        EXPECT_EQ(answer.data, SoftwareAnswer);
    }

    tool.Ask(IdentitySim::CompliancePgn, TaskController);
    ASSERT_TRUE(tool.WaitFor([&] { return !tool.AcknowledgementsFor(IdentitySim::CompliancePgn).isEmpty(); }));
    EXPECT_EQ(tool.AcknowledgementsFor(IdentitySim::CompliancePgn), QVector<int>({1})) << "a negative one";

    tool.answers.clear();
    tool.Ask(IdentitySim::EcuIdPgn, 0x42);
    tool.Ask(IdentitySim::ProductIdPgn, TaskController);
    ASSERT_TRUE(tool.WaitFor([&] { return !tool.AnswersOf(IdentitySim::ProductIdPgn).isEmpty(); }));
    EXPECT_TRUE(tool.AnswersOf(IdentitySim::EcuIdPgn).isEmpty());
}

} // namespace iso_identity_answer_test
