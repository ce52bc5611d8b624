#ifndef TISO_MANAGER_H
#define TISO_MANAGER_H

class TJIN_Client;

// The ISOBUS manager: the implement bus with its task controller, file server,
// virtual terminal and the single-frame links to the makers' ECUs.
class TISO_Manager
{
public:
    TISO_Manager() = default;
    virtual ~TISO_Manager() = default;
    TISO_Manager(const TISO_Manager &) = delete;
    TISO_Manager &operator=(const TISO_Manager &) = delete;

    // The single-frame link of that index (0 the Tarkel link, 1 the seeder master
    // link); null when it was not created.
    virtual TJIN_Client *GetJINClient(int index);
};

#endif
