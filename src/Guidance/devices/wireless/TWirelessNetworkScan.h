#ifndef TWIRELESSNETWORKSCAN_H
#define TWIRELESSNETWORKSCAN_H

#include "TThreadedObject.h"
#include "WirelessNetworkTypes.h"

#include <memory>

struct iwreq;
class TWirelessNetworkTools;

// Finds the access points around the console through the wireless extensions of the
// kernel, on a thread of its own: asks the driver for a scan, polls for the results and
// decodes them into one record per network name.
class TWirelessNetworkScan : public TThreadedObject
{
    Q_OBJECT

public:
    explicit TWirelessNetworkScan(TWirelessNetworkTools *tools);
    ~TWirelessNetworkScan() override;

    // Asks for a scan in the scanner's thread and returns at once; its end comes as
    // ScanComplete.
    virtual void StartScan();
    // The networks of the last scan, a copy of the scanner's own table.
    virtual TWirelessAccessPoints GetAccessPoints() const;

    Q_INVOKABLE void PerformScanPrivate();

    // The networks in a buffer of the kernel's scan events. Reads nothing outside
    // buffer[0, length).
    static TWirelessAccessPoints DecodeScanResults(const char *buffer, int length);

    // The size of the buffer a poll hands the driver.
    static constexpr int ResultBufferSize = 16384;

signals:
    void ScanComplete(int error);

protected:
    void Initialise() override;
    void Finalise() override;

    // The two requests to the driver (a scan's trigger and the reading of its results)
    // on the control socket: 0, or the errno of the failure.
    virtual int IssueRequest(unsigned long request, iwreq &data);
    // The control socket, or a negative number when none could be opened.
    virtual int OpenControlSocket();

private slots:
    void OnScan();

private:
    void SetInterfaceName();
    void FinishScan(int error);

    TWirelessNetworkTools *const m_tools;
    bool m_initialised = false;
    int m_socket = -1;
    const std::unique_ptr<iwreq> m_request;
    int m_retryCount = 0;
    TWirelessAccessPoints m_accessPoints;
};

#endif
