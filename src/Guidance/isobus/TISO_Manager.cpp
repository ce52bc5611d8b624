#include "TISO_Manager.h"

TJIN_Client *TISO_Manager::GetJINClient(int)
{
    // The links are created when the manager starts on the bus.
    return nullptr;
}
