#ifndef ISO_ID_SERVER_H
#define ISO_ID_SERVER_H

#include "Iso_manager.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPair>

namespace Corlix::Can {
struct Frame;
}

// The ID server's work on the buses it watches: after each address claim it asks the
// control function for its identities (software, ECU, product, compliance), takes the
// answers as single frames or whole transport-protocol messages, and asks every control
// function for its claim once a period; one that misses two such requests while the bus's
// link is there, and sends nothing else under its address, is gone.
// Every call but the period's own comes with the stack's mutex held; notifications are
// queued to the ID interface, so none is emitted under it.
class Iso_manager::Id_server
{
public:
    static constexpr quint32 SoftwareIdPgn = 0xFEDA;
    static constexpr quint32 EcuIdPgn = 0xFDC5;
    static constexpr quint32 ProductIdPgn = 0xFC8D;
    static constexpr quint32 CompliancePgn = 0xFD42;
    static constexpr int DefaultPresencePeriodMs = 5000;

    explicit Id_server(Iso_manager *stack);
    ~Id_server();

    void on_claim(unsigned int bus, quint8 address, quint64 value);
    // Any frame from that address: a control function that sends under the address it
    // claimed is present, whether or not it answers the requests for claims.
    void on_heard(unsigned int bus, quint8 source);
    // A single frame.
    void on_frame(unsigned int bus, const Corlix::Can::Frame &frame);
    // A message, single frame or transported.
    void on_message(unsigned int bus, quint8 source, quint32 pgn, const QByteArray &data);
    // The bus's link is back: the requests missed while it was away were not the control
    // functions' to answer.
    void on_link_back(unsigned int bus);
    // Takes the mutex itself.
    void on_presence_round();
    void set_presence_period(int ms);

private:
    Iso_manager *const m_stack;
    QTimer *m_presence;
    // Per bus and NAME value, the presence requests missed in a row.
    QHash<QPair<unsigned int, quint64>, int> m_misses;
    // Per bus and NAME value, the address its identities were asked at.
    QHash<QPair<unsigned int, quint64>, quint8> m_addresses;
    // Per bus, the link's changes as the last round saw them.
    QHash<unsigned int, quint64> m_linkSeen;
};

#endif
