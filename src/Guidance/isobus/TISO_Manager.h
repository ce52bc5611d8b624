#ifndef TISO_MANAGER_H
#define TISO_MANAGER_H

#include <QReadWriteLock>

class Iso_manager;
class TJIN_Client;

namespace Iso {
struct Position;
}

// The ISOBUS manager: the implement bus with its task controller, file server,
// virtual terminal and the single-frame links to the makers' ECUs.
class TISO_Manager
{
public:
    TISO_Manager() = default;
    virtual ~TISO_Manager();
    TISO_Manager(const TISO_Manager &) = delete;
    TISO_Manager &operator=(const TISO_Manager &) = delete;

    // Creates the stack object, and releases it again.
    virtual void Initialise();
    virtual void Finalise();

    // The single-frame link of that index (0 the Tarkel link, 1 the seeder master
    // link); null when it was not created.
    virtual TJIN_Client *GetJINClient(int index);

    // Hands the console's position to the stack's manual-position input: the stack's
    // answer, 0 without a stack object. Any thread.
    virtual int HandleManualPosition(Iso::Position *position);

    // Null outside Initialise .. Finalise.
    Iso_manager *GetIsoManager() const;

private:
    mutable QReadWriteLock m_stateLock;
    Iso_manager *m_isoManager = nullptr;
};

#endif
