#ifndef TCONNECTION_H
#define TCONNECTION_H

class TPort;

// A port to read from and a port to write to, which may be one and the same, one
// missing, or two different ports (reads relayed by the steering controller, commands
// sent to the receiver's own port). The outside ECU link library calls it through its
// virtual table, so the order of the virtual operations must not change.
class TConnection
{
public:
    // The ports stay owned by the caller.
    TConnection(TPort *readPort, TPort *writePort);
    virtual ~TConnection();

    // 0, without touching the port, when the port is missing or not open.
    virtual int Read(char *buffer, int size);
    virtual int Write(const char *data, int length);
    virtual TPort *GetReadPort();
    virtual TPort *GetWritePort();

private:
    TPort *m_readPort;
    TPort *m_writePort;
};

#endif
