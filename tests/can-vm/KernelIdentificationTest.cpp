#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "J1939Socket.h"
#include "KernelBusTest.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace kernel_identification_test {

namespace {

constexpr quint8 Tool = 0x90;
constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 SoftwareIdPgn = 0xFEDA;
constexpr quint32 EcuIdPgn = 0xFDC5;
constexpr quint32 ProductIdPgn = 0xFC8D;

// The console's stack on vcan0 with its task controller and virtual terminal, named as
// the console names itself.
class KernelIdentificationTest : public KernelBusTest
{
protected:
    void SetUp() override
    {
        KernelBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(UseBuses({{"identification", "vcan0"}}));
        m_Stack = std::make_unique<Iso_manager>();
        ASSERT_EQ(m_Stack->add_bus("identification", false, false, true, false, false), 0);
        m_Stack->set_isobus_software_ids({"Console 7in 2.4"});
        const Iso::name_reg_id_t tc =
            m_Stack->register_local_name(0, Isoman::Own_names::task_controller(4711), m_Tc);
        const Iso::name_reg_id_t vt =
            m_Stack->register_local_name(0, Isoman::Own_names::virtual_terminal(4711, 0), m_Vt);
        m_Stack->start();
        ASSERT_TRUE(Claimed(*m_Stack, tc, m_Tc) && Claimed(*m_Stack, vt, m_Vt));
    }

    // The answer of that PGN from that address to the tool's request, or empty. The
    // stack lives in this thread: its events run while the answer is awaited.
    QByteArray Ask(J1939Socket &tool, quint8 to, quint32 pgn)
    {
        const QByteArray request = QByteArray(1, char(pgn)) + char(pgn >> 8) + char(pgn >> 16);
        EXPECT_TRUE(tool.Send(to, RequestPgn, request)) << std::strerror(errno);
        QByteArray answer;
        TestSupport::WaitUntil(
            [&] {
                for (J1939Socket::SMessage message; (message = tool.Receive(0)).pgn != J1939_NO_PGN;) {
                    if (message.pgn == pgn && message.source == to) {
                        answer = message.data;
                        return true;
                    }
                }
                return false;
            },
            60000);
        return answer;
    }

    const quint8 m_Tc = Isoman::Own_names::TaskControllerAddress;
    const quint8 m_Vt = Isoman::Own_names::VirtualTerminalAddress;
    std::unique_ptr<Iso_manager> m_Stack;
};

} // namespace

// A diagnostics tool on a kernel socket asks the task controller and the virtual terminal
// who they are: the software identification names the console, the ECU and product
// identification have every field not available.
TEST_F(KernelIdentificationTest, TheTerminalAndTaskControllerAnswerAKernelSocket)
{
    J1939Socket tool(Tool);
    ASSERT_TRUE(tool.IsValid());
    for (const quint8 to : {m_Tc, m_Vt}) {
        SCOPED_TRACE(int(to));
        EXPECT_EQ(Ask(tool, to, SoftwareIdPgn), QByteArray("\x01") + "Console 7in 2.4*");
        EXPECT_EQ(Ask(tool, to, EcuIdPgn).toHex(), (QByteArray("******") + QByteArray(2, '\xFF')).toHex());
        EXPECT_EQ(Ask(tool, to, ProductIdPgn).toHex(), (QByteArray("***") + QByteArray(5, '\xFF')).toHex());
    }
}

} // namespace kernel_identification_test
