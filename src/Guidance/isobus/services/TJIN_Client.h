#ifndef TJIN_CLIENT_H
#define TJIN_CLIENT_H

#include "TFrameLinkClient.h"

class TTarkelPort;

// The single-frame link to the section/rate ECUs (ECU kind 0): one byte port per ECU,
// known by the ECU's NAME text, and the discovery of the ECUs on the bus. Its frames
// go both ways on the receive PGN.
class TJIN_Client : public TFrameLinkClient
{
    Q_OBJECT

public:
    static constexpr int EcuKind = 0;
    static constexpr quint8 PreferredAddress = 154;
    static constexpr quint32 ReceivePGN = 0xEF00;

    explicit TJIN_Client(TISO_Manager *manager = nullptr);
    ~TJIN_Client() override;

protected:
    TFramePort *NewPort(const QString &ecuName) override;
    // Kind 0: broadcasts the alive request; the ECUs that answer it are collected.
    void AskPeers() override;
};

#endif
