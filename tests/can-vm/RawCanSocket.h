#ifndef RAWCANSOCKET_H
#define RAWCANSOCKET_H

#include <QString>

#include <linux/can.h>

#include <optional>

// What the tests here need of the machine they run in: the virtual CAN interfaces "vcan0"
// and "vcan1" and the right to change them (they run as root in tests/can-vm/run-in-can-vm). Empty when
// it has them, else why not.
QString CanMachineMissing();
// A shell command line run to its end; true when it exited 0.
bool RunShell(const QString &command);

// A raw CAN socket of the kernel on vcan0: the other side of the wire, as candump and
// cansend see it. Frames of every kind, those of other sockets of this machine too.
class RawCanSocket
{
public:
    explicit RawCanSocket(const char *interface = "vcan0");
    ~RawCanSocket();
    RawCanSocket(const RawCanSocket &) = delete;
    RawCanSocket &operator=(const RawCanSocket &) = delete;

    bool IsValid() const { return m_fd >= 0; }
    // Opens it again, on the interface of that name there is now.
    bool Reopen(const char *interface = "vcan0");
    int Descriptor() const { return m_fd; }
    // Only frames whose identifier's bits in the mask are those of canId (the flags
    // included: CAN_EFF_FLAG for 29 bits).
    void Only(canid_t canId, canid_t mask = CAN_EFF_MASK);
    bool Send(canid_t canId, const void *data, int length);
    // The next frame, waiting up to ms; with its kernel stamp (microseconds) when asked.
    std::optional<can_frame> Receive(int ms = 30000, qint64 *stampUs = nullptr);

private:
    int m_fd = -1;
};

#endif
