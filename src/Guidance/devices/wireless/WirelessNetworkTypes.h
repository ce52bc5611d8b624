#ifndef WIRELESSNETWORKTYPES_H
#define WIRELESSNETWORKTYPES_H

#include <QHash>
#include <QMetaType>
#include <QString>

// The result of a wireless scan, client connection or hot-spot start; 0 is success.
enum EWirelessNetworkError : int
{
    WirelessSuccess = 0,
    WirelessNoAdaptor = 1,
    WirelessHotSpotAlreadyOn = 2,
    WirelessSocketFailed = 3,
    WirelessScanRefused = 4,
    WirelessScanNotPermitted = 5,
    WirelessResultsTooLarge = 6,
    WirelessResultsUnreadable = 7,
    // Scan: waiting for the results failed. Connection and hot spot: a configuration
    // file could not be written (or would have carried a value that is no value).
    WirelessWaitOrWriteFailed = 8,
    // Not confirmed, no address, or a daemon that did not stay up.
    WirelessNotConfirmed = 9,
};

// A network's protection, as the setup screens and the remembered networks carry it.
enum EWirelessEncryptionType : int
{
    WirelessOpen = 0,
    WirelessWEP = 1,
    WirelessWPA = 2,
    WirelessWPA2 = 3,
    WirelessWPAWPA2 = 4,
};

// The lowest signal level in dBm, that of a network no quality report was heard for.
constexpr int SIGNAL_LEVEL_MINIMUM = -192;

// One scanned network.
struct SWirelessAccessPoint
{
    int encryption = WirelessOpen; // EWirelessEncryptionType
    int quality = 0;               // the best link quality heard, in driver units
    int level = SIGNAL_LEVEL_MINIMUM; // the best signal level heard, in dBm
};

inline bool operator==(const SWirelessAccessPoint &a, const SWirelessAccessPoint &b)
{
    return a.encryption == b.encryption && a.quality == b.quality && a.level == b.level;
}

// A scan's result: network name to its record.
using TWirelessAccessPoints = QHash<QString, SWirelessAccessPoint>;

// Period of the polls of a connection, a hot-spot start and a scan, in milliseconds.
constexpr int NETWORK_OPERATION_TIMEOUT = 250;
// Polls for wpa_supplicant's connection event (25 s) and for an address (7.5 s).
constexpr int COMPLETE_NETWORK_CONNECTION_RETRYS = 100;
constexpr int OBTAIN_NETWORK_ADDRESS_RETRYS = 30;
// Polls after the first that may still find the scan results not ready.
constexpr int SCAN_RETRIES = 20;
// Period of the manager's look at the adaptor and the link.
constexpr int CONNECTION_MONITOR_TIMEOUT = 5000;

// wpa_supplicant's log: "wpa_supplicant" ".log" under "/tmp/".
extern const QString LOG_FILE_NAME;
extern const QString LOG_FILE_EXTENSION;
extern const QString LOG_FILE_PATH;

Q_DECLARE_METATYPE(EWirelessNetworkError)
Q_DECLARE_METATYPE(SWirelessAccessPoint)

#endif
