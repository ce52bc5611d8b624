#include "TWirelessNetworkScan.h"

#include "TWirelessNetworkTools.h"

#include <QTimer>

#include <cstddef>
#include <cstring>
#include <iwlib.h>
#include <sys/select.h>

namespace {

// The version of the wireless extensions the event layout is read in.
constexpr int WirelessExtensionsVersion = 21;

constexpr unsigned char RSNElement = 0x30;
constexpr unsigned char VendorElement = 0xDD;

// The encryption an information element announces: WPA2 for an RSN element, WPA for
// the vendor element of the WPA OUI (00 50 F2, type 1), else none. limit: the bytes of
// the element that lie inside the event.
int ClassifyElement(const unsigned char *element, int limit)
{
    const int usable = std::min(element[1] + 2, limit);
    if (element[0] == RSNElement)
        return usable > 3 ? WirelessWPA2 : WirelessOpen;
    if (element[0] == VendorElement && usable > 7 && element[2] == 0x00 && element[3] == 0x50 && element[4] == 0xF2
        && element[5] == 0x01)
        return WirelessWPA;
    return WirelessOpen;
}

int CombineEncryption(int current, int announced)
{
    if ((current == WirelessWPA && announced == WirelessWPA2) || (current == WirelessWPA2 && announced == WirelessWPA)
        || current == WirelessWPAWPA2)
        return WirelessWPAWPA2;
    return announced;
}

struct SCell
{
    QString name;
    SWirelessAccessPoint record;
};

// The bytes of an event's data that lie inside the buffer: the event's own length field
// may claim more than the driver wrote.
int BytesInside(const void *data, int declared, const char *begin, const char *end)
{
    const char *first = static_cast<const char *>(data);
    if (!first || first < begin || first >= end)
        return 0;
    return int(std::min<std::ptrdiff_t>(declared, end - first));
}

void StoreCell(TWirelessAccessPoints &table, const SCell &cell)
{
    if (!cell.name.isEmpty())
        table.insert(cell.name, cell.record);
}

} // namespace

TWirelessNetworkScan::TWirelessNetworkScan(TWirelessNetworkTools *tools)
    : TThreadedObject(QStringLiteral("WirelessNetworkScanning"))
    , m_tools(tools)
    , m_request(std::make_unique<iwreq>())
{
    std::memset(m_request.get(), 0, sizeof(iwreq));
}

TWirelessNetworkScan::~TWirelessNetworkScan()
{
    if (m_socket >= 0)
        iw_sockets_close(m_socket);
}

void TWirelessNetworkScan::Initialise()
{
    if (!m_initialised) {
        m_initialised = true;
        m_accessPoints.clear();
    }
}

// A scan still waiting for its results when the thread ends gives its socket back.
void TWirelessNetworkScan::Finalise()
{
    if (m_socket >= 0) {
        iw_sockets_close(m_socket);
        m_socket = -1;
    }
    m_initialised = false;
}

void TWirelessNetworkScan::StartScan()
{
    QMetaObject::invokeMethod(this, "PerformScanPrivate", Qt::AutoConnection);
}

TWirelessAccessPoints TWirelessNetworkScan::GetAccessPoints() const
{
    TWirelessAccessPoints copy = m_accessPoints;
    copy.detach();
    return copy;
}

int TWirelessNetworkScan::IssueRequest(unsigned long request, iwreq &data)
{
    return ::ioctl(m_socket, request, &data) < 0 ? errno : 0;
}

int TWirelessNetworkScan::OpenControlSocket()
{
    return iw_sockets_open();
}

void TWirelessNetworkScan::SetInterfaceName()
{
    const QByteArray name = m_tools->GetInterfaceName().toLocal8Bit();
    std::memset(m_request->ifr_name, 0, IFNAMSIZ);
    std::memcpy(m_request->ifr_name, name.constData(), std::min<size_t>(name.size(), IFNAMSIZ));
}

void TWirelessNetworkScan::PerformScanPrivate()
{
    const int up = m_tools->BringInterfaceUp();
    if (up != WirelessSuccess) {
        emit ScanComplete(up);
        return;
    }
    m_socket = OpenControlSocket();
    if (m_socket < 0) {
        m_socket = -1;
        emit ScanComplete(WirelessSocketFailed);
        return;
    }
    m_accessPoints.clear();
    SetInterfaceName();
    m_request->u.data.pointer = nullptr;
    m_request->u.data.length = 0;
    m_request->u.data.flags = 0;
    const int error = IssueRequest(SIOCSIWSCAN, *m_request);
    if (error != 0) {
        FinishScan(error == EPERM ? WirelessScanNotPermitted : WirelessScanRefused);
        return;
    }
    m_retryCount = 0;
    QTimer::singleShot(NETWORK_OPERATION_TIMEOUT, this, &TWirelessNetworkScan::OnScan);
}

void TWirelessNetworkScan::OnScan()
{
    // The thread ended the scan meanwhile.
    if (m_socket < 0)
        return;
    SetInterfaceName();
    timeval noWait {0, 0};
    if (::select(0, nullptr, nullptr, nullptr, &noWait) < 0) {
        FinishScan(WirelessWaitOrWriteFailed);
        return;
    }
    char buffer[ResultBufferSize];
    m_request->u.data.pointer = buffer;
    m_request->u.data.length = ResultBufferSize;
    m_request->u.data.flags = 0;
    const int error = IssueRequest(SIOCGIWSCAN, *m_request);
    m_request->u.data.pointer = nullptr;
    if (error == E2BIG) {
        FinishScan(WirelessResultsTooLarge);
        return;
    }
    if (error == EAGAIN && m_retryCount < SCAN_RETRIES) {
        ++m_retryCount;
        QTimer::singleShot(NETWORK_OPERATION_TIMEOUT, this, &TWirelessNetworkScan::OnScan);
        return;
    }
    if (error != 0) {
        FinishScan(WirelessResultsUnreadable);
        return;
    }
    const int length = std::min<int>(m_request->u.data.length, ResultBufferSize);
    if (length > 0)
        m_accessPoints = DecodeScanResults(buffer, length);
    FinishScan(WirelessSuccess);
}

void TWirelessNetworkScan::FinishScan(int error)
{
    if (m_socket >= 0)
        iw_sockets_close(m_socket);
    m_socket = -1;
    m_retryCount = 0;
    emit ScanComplete(error);
}

TWirelessAccessPoints TWirelessNetworkScan::DecodeScanResults(const char *buffer, int length)
{
    TWirelessAccessPoints table;
    if (length <= 0)
        return table;
    // libiw copies an event's fixed-size value whole even where a damaged stream ends
    // inside it: it is given a copy with room behind the end, and the data it points
    // into is cut to the end again below.
    constexpr int Slack = int(sizeof(iw_event)) + 64;
    QByteArray copy(length + Slack, '\0');
    std::memcpy(copy.data(), buffer, size_t(length));
    char *const begin = copy.data();
    const char *const end = begin + length;
    stream_descr stream;
    iw_init_event_stream(&stream, begin, length);
    iw_event event;
    SCell cell;
    while (iw_extract_event_stream(&stream, &event, WirelessExtensionsVersion) > 0) {
        switch (event.cmd) {
        case SIOCGIWAP:
            StoreCell(table, cell);
            cell = SCell();
            break;
        case SIOCGIWESSID:
            if (event.u.essid.flags != 0) {
                char name[IW_ESSID_MAX_SIZE + 1] = {};
                const int inside = BytesInside(event.u.essid.pointer, event.u.essid.length, begin, end);
                if (inside > 0)
                    std::memcpy(name, event.u.essid.pointer, std::min(inside, IW_ESSID_MAX_SIZE));
                cell.name = QString::fromLatin1(name);
            }
            break;
        case IWEVQUAL: {
            const int level = event.u.qual.level;
            int reported = 0;
            if (level != 0)
                reported = level >= 64 ? level - 256 : level;
            else if (!(event.u.qual.updated & (IW_QUAL_DBM | IW_QUAL_RCPI)))
                break;
            cell.record.quality = std::max<int>(cell.record.quality, event.u.qual.qual);
            cell.record.level = std::max(cell.record.level, reported);
            break;
        }
        case SIOCGIWENCODE:
            if (event.u.data.flags & IW_ENCODE_DISABLED)
                cell.record.encryption = WirelessOpen;
            else if (cell.record.encryption == WirelessOpen)
                cell.record.encryption = WirelessWEP;
            break;
        case IWEVGENIE: {
            const auto *elements = static_cast<const unsigned char *>(event.u.data.pointer);
            const int total = BytesInside(elements, event.u.data.length, begin, end);
            // Each element is read only up to the event's end, not the length it
            // claims: the lengths are whatever a radio nearby sent. One that claims to
            // run past the end is the last.
            for (int offset = 0; offset < total - 1;) {
                const unsigned char *element = elements + offset;
                const int left = total - offset;
                if (element[0] == RSNElement || element[0] == VendorElement) {
                    const int announced = ClassifyElement(element, left);
                    if (announced != WirelessOpen)
                        cell.record.encryption = CombineEncryption(cell.record.encryption, announced);
                }
                offset += element[1] + 2;
            }
            break;
        }
        default:
            break;
        }
    }
    StoreCell(table, cell);
    return table;
}
