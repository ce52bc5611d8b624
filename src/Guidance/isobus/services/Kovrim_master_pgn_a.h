#ifndef KOVRIM_MASTER_PGN_A_H
#define KOVRIM_MASTER_PGN_A_H

#include "Iso_message.h"

#include <QString>
#include <QtGlobal>

// The command set of the seeder master ECUs on the proprietary A PGN: 8-byte frames
// whose first byte is the command code, answered by a frame whose first byte is the
// reply code.
namespace Kovrim_master_pgn_a {

// What a master reports of itself and what the console asks of it: four state bits, a
// 5-bit state code and a 32-bit value. Only compared and copied here; their meaning is
// the master firmware's.
struct MasterState
{
    quint8 bits = 0x1;
    quint8 code = 0;
    quint32 value = 0xFFFFFFFF;

    bool bit(int n) const { return (bits >> n) & 1; }
    // Bytes 1, 2 and 4-7 of a GetState reply or a SetState frame.
    static MasterState Read(const Iso::Message &message);
    void Write(unsigned char *frame) const;
};

// One command with its resend bookkeeping. Not a QObject: the master's comms object
// owns four of them and runs them under the seeder link's lock.
class CommandMsgInterface
{
public:
    enum StatusBit : quint8
    {
        Failed = 0x1,   // tries used up
        Awaiting = 0x2, // sent, no reply yet
        Pending = 0x4,  // an answer is wanted
    };
    static constexpr int TimeoutMs = 100;

    CommandMsgInterface(quint8 commandCode, quint8 replyCode);
    virtual ~CommandMsgInterface();

    // Pending again, with no tries and no stamp.
    virtual void Reset();
    // Writes the request into the 8-byte frame (filled with 0xFF); the base writes the
    // command code.
    virtual void Serialize(unsigned char *frame);
    // Takes a reply whose first byte is the reply code; clears Pending when the reply
    // answers the command.
    virtual void Decode(const Iso::Message &message) = 0;

    quint8 CommandCode() const { return m_commandCode; }
    quint8 ReplyCode() const { return m_replyCode; }
    int Timeout() const { return m_timeout; }
    bool Is(StatusBit bit) const { return m_status & bit; }
    void Set(StatusBit bit, bool on) { m_status = on ? quint8(m_status | bit) : quint8(m_status & ~bit); }
    int Tries() const { return m_tries; }
    void SetTries(int tries) { m_tries = tries; }
    qint64 Stamp() const { return m_stamp; }
    // One more send, now.
    void Sent(qint64 now);

private:
    const quint8 m_commandCode;
    const quint8 m_replyCode;
    const int m_timeout = TimeoutMs;
    quint8 m_status = Pending;
    int m_tries = 0;
    qint64 m_stamp = 0;
};

class CommandMsgGetInternalSlaveIdentity : public CommandMsgInterface
{
public:
    static constexpr quint8 Code = 131;
    CommandMsgGetInternalSlaveIdentity();
    void Decode(const Iso::Message &message) override;
    // -1 until answered.
    qint32 SlaveIdentity() const { return m_slaveIdentity; }

private:
    qint32 m_slaveIdentity = -1;
};

class CommandMsgGetState : public CommandMsgInterface
{
public:
    static constexpr quint8 Code = 132;
    CommandMsgGetState();
    void Decode(const Iso::Message &message) override;
    // State bit 0 and value -1 until answered.
    const MasterState &State() const { return m_state; }

private:
    MasterState m_state;
};

class CommandMsgSetState : public CommandMsgInterface
{
public:
    static constexpr quint8 Code = 133;
    CommandMsgSetState();
    void Serialize(unsigned char *frame) override;
    // Accepted when the echo repeats state bits 0, 1 and 3, the code and the value; an
    // echoed value of 0xFFFFFFFF stands for any value.
    void Decode(const Iso::Message &message) override;
    const MasterState &Requested() const { return m_requested; }
    void SetRequested(const MasterState &state) { m_requested = state; }
    const MasterState &Echoed() const { return m_echoed; }

private:
    MasterState m_requested;
    MasterState m_echoed;
};

class CommandMsgGetMasterVersion : public CommandMsgInterface
{
public:
    static constexpr quint8 Code = 136;
    CommandMsgGetMasterVersion();
    // Frames numbered from 1; the first names the last one's number; each carries four
    // characters, ending at the first zero byte.
    void Decode(const Iso::Message &message) override;
    // Empty until the first frame arrived.
    QString Version() const { return m_version; }

private:
    QString m_version;
    int m_lastIndex = 0;
    bool m_collecting = false;
};

} // namespace Kovrim_master_pgn_a

#endif
