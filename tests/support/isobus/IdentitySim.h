#ifndef IDENTITYSIM_H
#define IDENTITYSIM_H

#include "TestCanNode.h"

#include <QList>

// A control function that tells who it is: it answers the requests for its software,
// ECU and product identification and its compliance certification, '*'-terminated
// fields, in one frame when they fit and as a broadcast transport session otherwise.
class IdentitySim : public TestCanNode
{
    Q_OBJECT

public:
    static constexpr quint32 SoftwareIdPgn = 0xFEDA;
    static constexpr quint32 EcuIdPgn = 0xFDC5;
    static constexpr quint32 ProductIdPgn = 0xFC8D;
    static constexpr quint32 CompliancePgn = 0xFD42;

    using TestCanNode::TestCanNode;

    QList<QByteArray> software;
    QList<QByteArray> ecu;
    QList<QByteArray> product;
    QList<QByteArray> compliance;

    // The requests for identities heard, by PGN.
    int RequestsFor(quint32 pgn) const;
    // Waits until a task controller of the console holds its address, asking for it; as
    // long as a busy machine may keep the console's threads waiting.
    bool WaitForConsole(int ms = 60000);

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override;

private:
    void Answer(quint32 pgn, const QByteArray &payload);
};

#endif
