#ifndef TTASKCONTROLLERPOOLS_H
#define TTASKCONTROLLERPOOLS_H

#include <QObject>
#include <QtGlobal>

namespace Implement_control {
class ECU;
}

// The console's task-controller pools as an implement-logic plug-in reaches them. The
// plug-in is handed the console's ISO manager as a plain object and asks it for this
// interface by name (qobject_cast), so that it needs no header of the console.
class TTaskControllerPools
{
public:
    virtual ~TTaskControllerPools() = default;

    // Registers the receiver for the pools whose NAME matches the name under the mask
    // (mask 0: every pool), once more for each call; it is queued an
    // "OnTCPoolActivated(Implement_control::ECU*)" for each matching pool active already.
    virtual void AddTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask) = 0;
    // Every registration of the receiver under that filter goes; its others stay.
    virtual void RemoveTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask) = 0;
    // Sets a process-data value of an active pool's implement; nothing for another ECU.
    virtual void SetValue(Implement_control::ECU *ecu, quint16 element, quint16 ddi, int value) = 0;
};

#define TTaskControllerPools_iid "agterm.TTaskControllerPools/1"
Q_DECLARE_INTERFACE(TTaskControllerPools, TTaskControllerPools_iid)

#endif
