#ifndef TMASTERSWITCHICON_H
#define TMASTERSWITCHICON_H

#include <QString>

// The console's toolbar as the ISOBUS console client shows its master switch: the
// permanent toolbar implements it.
class TMasterSwitchIcon
{
public:
    virtual ~TMasterSwitchIcon() = default;

    // The name of the master switch's icon for the implement in use.
    virtual QString MasterSwitchIconName() const = 0;
};

#endif
