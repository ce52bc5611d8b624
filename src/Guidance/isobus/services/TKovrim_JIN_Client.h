#ifndef TKOVRIM_JIN_CLIENT_H
#define TKOVRIM_JIN_CLIENT_H

#include "TJIN_Client.h"

#include <QReadWriteLock>

// The single-frame link to the Kovrim seeder master ECUs (ECU kind 3). A master stands
// for the slave and input/output modules behind it; the console selects one master by
// the NAME of its internal slave and claims or frees it. The link has no byte port.
//
// NAME texts of this link are the hexadecimal text of the byte-reversed NAME.
class TKovrim_JIN_Client : public TJIN_Client
{
public:
    TKovrim_JIN_Client() = default;

    TPort *CreatePort(const QString &name, QThread *thread) override;
    void ReleasePort(const QString &name) override;

    // Kind 3 asks every ECU on the bus for its NAME, so that the masters among them
    // report the modules behind them; other kinds do nothing.
    void StartDetection(int mode) override;
    // Kind 3: one entry "%1:%2" per module the current master reported: %1 is 2 for a
    // slave module, 3 for an input/output module and 0 for any other, %2 the module's
    // NAME text. Other kinds: empty.
    QStringList GetDetectedNames(int mode) override;

    // Selects the master whose internal slave has this NAME text (text that is no
    // number selects none) and drops the current claim.
    virtual void SetMasterName(const QString &name);
    // Claims (true) or keeps but frees (false) the selected master.
    virtual void SetMasterState(bool on);

private:
    QReadWriteLock m_lock;
    quint64 m_selectedName = 0;
    bool m_masterState = false;
};

#endif
