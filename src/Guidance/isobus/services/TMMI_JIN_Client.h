#ifndef TMMI_JIN_CLIENT_H
#define TMMI_JIN_CLIENT_H

#include "TFrameLinkClient.h"

class TMMIPort;

// The single-frame link to the hard-key box (ECU kind 16) on the box bus: one byte port
// per box, known by the box's NAME text, and the discovery of the boxes whose status
// frames are heard. The box broadcasts on 0xFF03; the console answers it on 0xEF00.
// Discovery (kind 16) sends nothing: the boxes' own status frames are collected.
class TMMI_JIN_Client : public TFrameLinkClient
{
    Q_OBJECT

public:
    static constexpr int MMIDeviceKind = 16;
    static constexpr quint8 PreferredAddress = 236;
    static constexpr quint32 ReceivePGN = 0xFF03;
    static constexpr quint32 SendPGN = 0xEF00;

    explicit TMMI_JIN_Client(TISO_Manager *manager = nullptr);
    ~TMMI_JIN_Client() override;

protected:
    TFramePort *NewPort(const QString &boxName) override;
    // SendPGN, not the PGN the boxes broadcast on.
    quint32 SendingPGN() const override;
};

#endif
