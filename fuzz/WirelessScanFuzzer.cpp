// Bytes a wireless driver hands over as scan results, and the kernel's signal table, read
// as the console reads them. The scan results lie in a buffer of exactly their size, so
// that any read past their end is one past the buffer.
//
// Read-back: every network listed has a name of at most 32 characters, a known
// encryption type and a level a driver can report; a signal read is scaled to 0..100.

#include "TWirelessNetworkScan.h"
#include "TWirelessNetworkSignal.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > size_t(TWirelessNetworkScan::ResultBufferSize))
        return 0;
    std::unique_ptr<char[]> results(new char[size]);
    std::memcpy(results.get(), data, size);
    const TWirelessAccessPoints table = TWirelessNetworkScan::DecodeScanResults(results.get(), int(size));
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
