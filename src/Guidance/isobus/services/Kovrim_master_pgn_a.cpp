#include "Kovrim_master_pgn_a.h"

namespace Kovrim_master_pgn_a {

namespace {

constexpr quint8 SlaveIdentityReply = 3;
constexpr quint8 GetStateReply = 4;
constexpr quint8 SetStateReply = 5;
constexpr quint8 VersionReply = 8;
constexpr quint8 StateBitsKept = 0x0B; // bits 0, 1 and 3
constexpr quint32 AnyValue = 0xFFFFFFFF;

} // namespace

MasterState MasterState::Read(const Iso::Message &message)
{
    MasterState state;
    state.bits = quint8((message.data[1] & 0x7) | ((message.data[2] & 0x1) << 3));
    state.code = quint8((message.data[2] >> 1) & 0x1F);
    state.value = quint32(message.data[4]) | quint32(message.data[5]) << 8 | quint32(message.data[6]) << 16
                  | quint32(message.data[7]) << 24;
    return state;
}

void MasterState::Write(unsigned char *frame) const
{
    frame[1] = quint8(bits & 0x3);
    frame[2] = quint8(((bits >> 3) & 0x1) | ((code & 0x1F) << 1));
    frame[3] = 0xFF;
    for (int i = 0; i < 4; ++i)
        frame[4 + i] = quint8(value >> (8 * i));
}

CommandMsgInterface::CommandMsgInterface(quint8 commandCode, quint8 replyCode)
    : m_commandCode(commandCode)
    , m_replyCode(replyCode)
{
}

CommandMsgInterface::~CommandMsgInterface() = default;

void CommandMsgInterface::Reset()
{
    m_status = Pending;
    m_tries = 0;
    m_stamp = 0;
}

void CommandMsgInterface::Serialize(unsigned char *frame)
{
    frame[0] = m_commandCode;
}

void CommandMsgInterface::Sent(qint64 now)
{
    Set(Awaiting, true);
    Set(Pending, true);
    ++m_tries;
    m_stamp = now;
}

CommandMsgGetInternalSlaveIdentity::CommandMsgGetInternalSlaveIdentity()
    : CommandMsgInterface(Code, SlaveIdentityReply)
{
}

void CommandMsgGetInternalSlaveIdentity::Decode(const Iso::Message &message)
{
    m_slaveIdentity = qint32(message.data[1]) + 256 * qint32(message.data[2]) + 65536 * qint32(message.data[3]);
    Set(Pending, false);
}

CommandMsgGetState::CommandMsgGetState()
    : CommandMsgInterface(Code, GetStateReply)
{
}

void CommandMsgGetState::Decode(const Iso::Message &message)
{
    m_state = MasterState::Read(message);
    Set(Pending, false);
}

CommandMsgSetState::CommandMsgSetState()
    : CommandMsgInterface(Code, SetStateReply)
{
}

void CommandMsgSetState::Serialize(unsigned char *frame)
{
    CommandMsgInterface::Serialize(frame);
    m_requested.Write(frame);
}

void CommandMsgSetState::Decode(const Iso::Message &message)
{
    m_echoed = MasterState::Read(message);
    const bool valueAgrees = m_echoed.value == AnyValue || m_echoed.value == m_requested.value;
    if ((m_echoed.bits & StateBitsKept) == (m_requested.bits & StateBitsKept) && m_echoed.code == m_requested.code
        && valueAgrees)
        Set(Pending, false);
}

CommandMsgGetMasterVersion::CommandMsgGetMasterVersion()
    : CommandMsgInterface(Code, VersionReply)
{
}

void CommandMsgGetMasterVersion::Decode(const Iso::Message &message)
{
    const int index = message.data[1];
    if (index == 1) {
        m_version.clear();
        m_lastIndex = message.data[2];
        m_collecting = true;
    } else if (!m_collecting) {
        if (index == m_lastIndex)
            Set(Pending, false);
        return;
    }
    for (int i = 4; i < 8 && message.data[i] != 0; ++i)
        m_version.append(QChar::fromLatin1(char(message.data[i])));
    if (index == m_lastIndex) {
        m_collecting = false;
        Set(Pending, false);
    }
}

} // namespace Kovrim_master_pgn_a
