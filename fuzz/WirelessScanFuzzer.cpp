// Bytes a wireless driver hands over as scan results, and the kernel's signal table, read
// as the console reads them. The scan results lie in a buffer of exactly their size, so
// that any read past their end is one past the buffer.
//
// Read-back: every network listed has a name of at most 32 characters, a known
// encryption type and a level a driver can report; a signal read is scaled to 0..100.

#include "FuzzSupport.h"
#include "TWirelessNetworkScan.h"
#include "TWirelessNetworkSignal.h"

#include <linux/wireless.h>

#include <QByteArray>
#include <QString>

#include <vector>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// One event of the kernel's scan stream: its length with the head, its kind, its value.
QByteArray Event(quint16 kind, const QByteArray &value)
{
    const quint16 length = quint16(4 + value.size());
    QByteArray event;
    event.append(char(length & 0xFF)).append(char(length >> 8)).append(char(kind & 0xFF)).append(char(kind >> 8));
    return event + value;
}

// A network's name as the stream carries it: its length and flags, then its bytes.
QByteArray Name(const QByteArray &name)
{
    return QByteArray(1, char(name.size())) + QByteArray(1, '\0') + QByteArray("\1\0", 2) + name;
}

// Two networks as a driver lists them: an open one and one announcing WPA2 in its
// elements, each with its address, name, signal and encryption.
std::vector<QByteArray> Seeds(const QString &)
{
    const QByteArray address = QByteArray("\1\0\x02\x11\x22\x33\x44\x55", 8) + QByteArray(8, '\0');
    // Quality 60 of 70, a level of -56 dBm.
    const QByteArray signal("\x3c\xc8\0\x08", 4);
    const QByteArray open = QByteArray("\0\0\0\x80", 4);
    const QByteArray encrypted = QByteArray("\0\0\0\0", 4);
    const QByteArray rsn("\x16\0\0\0\x30\x14\x01\0\0\x0f\xac\x04\x01\0\0\x0f\xac\x04\x01\0\0\x0f\xac\x02\0\0", 26);
    const QByteArray scan = Event(SIOCGIWAP, address) + Event(SIOCGIWESSID, Name("Yard")) + Event(IWEVQUAL, signal)
        + Event(SIOCGIWENCODE, open) + Event(SIOCGIWAP, address) + Event(SIOCGIWESSID, Name("Workshop"))
        + Event(IWEVQUAL, signal) + Event(SIOCGIWENCODE, encrypted) + Event(IWEVGENIE, rsn);
    return {scan};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start();
    FuzzSupport::WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > size_t(TWirelessNetworkScan::ResultBufferSize))
        return 0;
    std::unique_ptr<char[]> results(new char[size]);
    std::memcpy(results.get(), data, size);
    const TWirelessAccessPoints table = TWirelessNetworkScan::DecodeScanResults(results.get(), int(size));
    if (!table.isEmpty())
        FuzzSupport::Taken();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const SWirelessAccessPoint &record = it.value();
        if (it.key().isEmpty() || it.key().size() > 32 || record.encryption < WirelessOpen
            || record.encryption > WirelessWPAWPA2 || record.quality < 0 || record.quality > 255
            || record.level < SIGNAL_LEVEL_MINIMUM || record.level > 63)
            std::abort();
    }

    const QByteArray table2(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    float quality = -1;
    float level = -1;
    float noise = -1;
    if (TWirelessNetworkSignal::ParseSignal(table2, QStringLiteral("wlan0"), data[0] % 3, &quality, &level, &noise)
        && (!(quality >= 0 && quality <= 100) || !(level >= 0 && level <= 100)))
        std::abort();
    return 0;
}
