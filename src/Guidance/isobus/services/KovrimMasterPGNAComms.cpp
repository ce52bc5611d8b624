#include "KovrimMasterPGNAComms.h"

#include "Known_names.h"
#include "KovrimReceiver.h"
#include "TKovrim_JIN_Client.h"
#include "TLocalTime.h"

#include <QtDebug>

#include <cstring>

using namespace Kovrim_master_pgn_a;

namespace {

constexpr quint32 IdentityMask = 0x1FFFFF;
constexpr quint32 NoOwner = 0xFFFFFFFF;
constexpr quint8 ReleaseCode = 1;
constexpr quint8 RefusedCode = 5;
constexpr quint8 StateBit0 = 0x1;
constexpr quint8 StateBit1 = 0x2;
constexpr quint8 StateBit3 = 0x8;

} // namespace

KovrimMasterPGNAComms::KovrimMasterPGNAComms(TKovrim_JIN_Client *client, KovrimReceiver *receiver)
    : m_client(client)
    , m_receiver(receiver)
    , m_slaveIdentity(std::make_unique<CommandMsgGetInternalSlaveIdentity>())
    , m_getState(std::make_unique<CommandMsgGetState>())
    , m_setState(std::make_unique<CommandMsgSetState>())
    , m_version(std::make_unique<CommandMsgGetMasterVersion>())
{
    std::memset(m_frame, 0xFF, sizeof m_frame);
    for (CommandMsgInterface *command : {static_cast<CommandMsgInterface *>(m_slaveIdentity.get()),
                                         static_cast<CommandMsgInterface *>(m_getState.get()),
                                         static_cast<CommandMsgInterface *>(m_setState.get()),
                                         static_cast<CommandMsgInterface *>(m_version.get())}) {
        m_commands.insert(command->CommandCode(), command);
        m_replies.insert(command->ReplyCode(), command);
    }
    m_identification.insert(m_slaveIdentity->CommandCode(), m_slaveIdentity.get());
    m_identification.insert(m_getState->CommandCode(), m_getState.get());
}

KovrimMasterPGNAComms::~KovrimMasterPGNAComms() = default;

void KovrimMasterPGNAComms::Begin(quint64 masterName)
{
    m_name = JIN_name::RAWNAME(JIN_name::NAME::from_value(masterName).bytes());
    m_state = Identifying;
    ResetCommands();
}

void KovrimMasterPGNAComms::ResetCommands()
{
    for (CommandMsgInterface *command : qAsConst(m_commands))
        command->Reset();
}

CommandMsgInterface *KovrimMasterPGNAComms::GetCommand(quint8 code) const
{
    return m_commands.value(code);
}

QString KovrimMasterPGNAComms::GetVersion() const
{
    return m_version->Version();
}

qint32 KovrimMasterPGNAComms::GetSlaveIdentity() const
{
    return m_slaveIdentity->SlaveIdentity();
}

void KovrimMasterPGNAComms::Send(CommandMsgInterface *command)
{
    std::memset(m_frame, 0xFF, sizeof m_frame);
    command->Serialize(m_frame);
    m_client->SendToMaster(m_name, m_frame, sizeof m_frame);
    command->Sent(TLocalTime::getCurrentTime());
}

void KovrimMasterPGNAComms::ResendPass()
{
    std::memset(m_frame, 0xFF, sizeof m_frame);
    const QMap<quint8, CommandMsgInterface *> *commands = nullptr;
    if (m_state == Identifying)
        commands = &m_identification;
    else if (m_state == SettingState || m_state == Ready)
        commands = &m_commands;
    if (!commands)
        return;
    const qint64 now = TLocalTime::getCurrentTime();
    for (CommandMsgInterface *command : *commands) {
        if (command->Is(CommandMsgInterface::Awaiting)) {
            // A clock that went back counts as a time-out, so a reset clock never stalls a command.
            const bool timedOut = now - command->Stamp() >= command->Timeout() || now < command->Stamp();
            if (!timedOut)
                continue;
            command->Set(CommandMsgInterface::Awaiting, false);
            if (command->Tries() > 2)
                command->Set(CommandMsgInterface::Failed, true);
        }
        if (command->Is(CommandMsgInterface::Pending) && command->Tries() <= 2)
            Send(command);
    }
}

void KovrimMasterPGNAComms::Step()
{
    switch (m_state) {
    case Identifying: {
        bool allFailed = true;
        bool anyPending = false;
        for (const CommandMsgInterface *command : qAsConst(m_identification)) {
            allFailed = allFailed && command->Is(CommandMsgInterface::Failed);
            anyPending = anyPending || command->Is(CommandMsgInterface::Pending);
        }
        if (allFailed) {
            Fail();
        } else if (!anyPending) {
            m_state = SettingState;
            SendSetState(m_client->IsReleasing() ? Release : AfterIdentification);
        }
        break;
    }
    case SettingState:
        if (m_setState->Is(CommandMsgInterface::Failed)) {
            Fail();
        } else if (!m_setState->Is(CommandMsgInterface::Pending)) {
            m_state = Ready;
            if (IsSelected() && m_client->IsISONamesWaitRunning()) {
                m_client->StopISONamesWait();
                m_client->RequestApplications();
            }
            JIN_name::NAME slave = Known_names::get_kovrim_slave();
            slave.set_identity_number(quint32(GetSlaveIdentity()) & IdentityMask, false);
            m_receiver->AddSlave(slave.value(), this);
            m_getState->Reset();
            m_keepAliveStep = 0;
            m_missedKeepAlives = 0;
        }
        break;
    case Ready:
        if (m_setState->Is(CommandMsgInterface::Failed)) {
            Fail();
        } else if (m_missedKeepAlives > 1) {
            m_state = Idle;
            m_receiver->ForgetCurrentMaster(GetNameValue());
            ResetCommands();
        } else if (m_keepAliveStep < KeepAliveSteps) {
            ++m_keepAliveStep;
        } else {
            m_keepAliveStep = 0;
            if (m_getState->Is(CommandMsgInterface::Failed)) {
                ++m_missedKeepAlives;
            } else {
                m_missedKeepAlives = 0;
                if (!m_getState->State().bit(2)) {
                    m_state = Identifying;
                    ResetCommands();
                    return;
                }
            }
            m_getState->SetTries(1);
            m_getState->Set(CommandMsgInterface::Failed, false);
            Send(m_getState.get());
        }
        break;
    default:
        break;
    }
}

bool KovrimMasterPGNAComms::IsSelected() const
{
    return GetSlaveIdentity() == qint32(m_receiver->GetSelectedName() & IdentityMask);
}

void KovrimMasterPGNAComms::SendSetState(int kind)
{
    MasterState requested;
    requested.value = NoOwner;
    requested.code = 0;
    requested.bits = StateBit0;
    if (IsSelected()) {
        m_receiver->SetCurrentMaster(GetNameValue());
        if (m_receiver->GetMasterState())
            requested.bits |= StateBit1;
        requested.value = m_client->GetOwnerValue();
        m_client->EmitMasterFound(GetNameValue());
    } else if (kind == Release) {
        requested.code = ReleaseCode;
        requested.bits |= StateBit3;
    } else if (kind == AfterIdentification && m_getState->State().bit(0) && m_getState->State().bit(1)) {
        // Another console holds it: the master is not taken, and fails at the next step.
        m_setState->Set(CommandMsgInterface::Failed, true);
        requested.code = RefusedCode;
        requested.bits |= StateBit3;
    }
    m_setState->SetRequested(requested);
    m_setState->SetTries(0);
    Send(m_setState.get());
}

void KovrimMasterPGNAComms::SendClaim(bool on, quint32 ownerValue)
{
    MasterState requested;
    requested.bits = quint8(StateBit0 | (on ? StateBit1 : 0));
    requested.code = 0;
    requested.value = ownerValue;
    m_setState->SetRequested(requested);
    m_setState->SetTries(0);
    Send(m_setState.get());
}

void KovrimMasterPGNAComms::HandleReply(const Iso::Message &message)
{
    if (message.length < 1)
        return;
    if (CommandMsgInterface *command = m_replies.value(message.data[0]))
        command->Decode(message);
}

void KovrimMasterPGNAComms::Fail()
{
    m_state = Failed;
    // The NAME text of the single-frame links: the NAME value in hexadecimal.
    qWarning().noquote() << QStringLiteral("\"%1\": PGNA S_FAILED").arg(GetNameValue(), 0, 16);
    m_receiver->ForgetCurrentMaster(GetNameValue());
}
