#ifndef ISO_MANAGER_H
#define ISO_MANAGER_H

#include "Iso_position.h"
#include "Isoman_tc_server.h"

#include <QMutex>

// The ISOBUS stack, one per process. Only what the console uses of it is here: the
// manual-position input, which keeps the latest position for the stack's servers.
// Any thread may hand in a position.
class Iso_manager
{
public:
    // Takes a copy of the position; 0, or -1 for a null position.
    int handle_manual_position(const Iso::Position *position);

    // The latest position handed in, and how many were.
    Iso::Position manual_position() const;
    int manual_position_count() const;

    // The task-controller server.
    Isoman::TC::Server &tcsrv() { return m_tcServer; }

private:
    mutable QMutex m_mutex;
    Iso::Position m_position;
    int m_count = 0;
    Isoman::TC::Server m_tcServer;
};

#endif
