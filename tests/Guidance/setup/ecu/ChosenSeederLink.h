#ifndef CHOSENSEEDERLINK_H
#define CHOSENSEEDERLINK_H

#include "TISO_Manager.h"
#include "TKovrim_JIN_Client.h"

#include <QStringList>

// The seeder master link as the bus would answer a discovery: the "kind:NAME" entries of
// the modules behind the selected master, as the test chooses them.
class TChosenSeederLink : public TKovrim_JIN_Client
{
public:
    void StartDiscovery(int mode) override { started.append(mode); }
    QStringList FinishDiscovery(int mode) override { return mode == EcuKind ? entries : QStringList(); }

    QList<int> started;
    QStringList entries;
};

// An ISO manager whose seeder link is the chosen one; it starts no stack.
class TChosenSeederISOManager : public TISO_Manager
{
public:
    TISO_Manager_client *GetJINClient(int index) override { return index == 1 ? &seeder : nullptr; }

    TChosenSeederLink seeder;
};

#endif
