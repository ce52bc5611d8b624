#ifndef TSTEVRALINK_H
#define TSTEVRALINK_H

class TConnection;
class TUserLogAccessor;

// The link object of the steering-controller library: it speaks with the steering
// controller and the receiver inside it. The console calls it only under its own link
// lock.
class TStevraLink
{
public:
    virtual ~TStevraLink() = default;

    // Takes n bytes that arrived from the controller off the connection.
    virtual void ProcessReceivedBytes(int n) = 0;
    // A steering controller answers on the connection.
    virtual bool IsConnected() const = 0;
    // The controller's integrated receiver is ready.
    virtual bool IsReceiverReady() const = 0;
};

// The library's five entry points, resolved by these names.
extern "C" {
using TStevraInitialise = int (*)(TUserLogAccessor *userLog);
using TStevraGetLink = TStevraLink *(*)(TConnection *connection, int options);
using TStevraFinalise = void (*)();
using TStevraWaitUntilEmpty = int (*)();
using TStevraDestroy = void (*)();
}

#endif
