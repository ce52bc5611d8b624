/*
 * Holds the latest GGA, VTG and GSA under one mutex until a timer tick takes them, and passes
 * other sentences straight on through a queued signal. Callers in other threads store sentences or
 * emit signals; the writes to the port happen in the slots, in the thread this object lives in.
 * That thread needs a running event loop, or neither ticks nor queued sentences are handled. The
 * output connection is looked up once, at construction, so the controller must have it by then.
 */
#include "TGPSOutputSend.h"

#include "ConsoleParams.h"

#include "FeatureQueries.h"
#include "GpsNumbers.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TGpsControllerServices.h"

#include <QMutexLocker>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {


constexpr int RateParam = 12610;
constexpr int AltitudeDecimalsParam = 12619;
constexpr int TimeDecimalsParam = 12620;
constexpr int PositionDecimalsParam = 12621;

// The settings store 143 for the fastest rate, which runs at 100 ms.
int ConfiguredRate()
{
    // Read once per sender, at construction, so a later change of the setting arrives through
    // SetRate. ConfigManager must exist by then.
    const int rate = ConfigManager->GetParam(EParamID(RateParam)).toInt();
    return rate == 143 ? 100 : rate;
}

TConnection *OutputConnection()
{
    return GpsControllerServicesPtr ? GpsControllerServicesPtr->GpsOutputConnection() : nullptr;
}

QString Fixed(double value, int decimals, int width)
{
    // Zero-padded to the full width, as NMEA times and positions have leading zeros: 90507 with 2
    // decimals and width 9 becomes 090507.00.
    return QStringLiteral("%1").arg(value, width, 'f', decimals, QLatin1Char('0'));
}

} // namespace

TGPSOutputSend::TGPSOutputSend(QObject *parent)
    : QObject(parent),
      m_rate(ConfiguredRate()),
      m_connection(OutputConnection()),
      m_timer(new QTimer(this)),
      m_enabled(IsFeatureEnabled(NMEAOutputFeature))
{
    // Queued, so a tick or a sentence is handled after whatever the thread is doing.
    connect(m_timer, &QTimer::timeout, this, &TGPSOutputSend::sendGPS, Qt::QueuedConnection);
    connect(this, &TGPSOutputSend::ReceiveNMEA, this, &TGPSOutputSend::OnReceiveNMEA, Qt::QueuedConnection);
    // The timer is only ever started and stopped in its own thread, whoever asks.
    connect(this, &TGPSOutputSend::timeStop, m_timer, &QTimer::stop);
    // The overload must be named, as QTimer::start also exists without an argument.
    connect(this, &TGPSOutputSend::timeStart, m_timer, qOverload<int>(&QTimer::start));
}

TGPSOutputSend::~TGPSOutputSend() = default;

int TGPSOutputSend::GetRate() const
{
    return m_rate;
}

bool TGPSOutputSend::IsEnabled() const
{
    return m_enabled;
}

// Keeps the flag for IsEnabled and does not touch the timer; sending is switched by Start and
// Stop.
void TGPSOutputSend::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool TGPSOutputSend::IsRunning() const
{
    return m_running;
}

void TGPSOutputSend::Start()
{
    m_running = true;
    // A stored rate of 143 becomes 100 and so a tick every 110 ms; GetRate still answers 100.
    emit timeStart(m_rate + 10);
}

void TGPSOutputSend::Stop()
{
    m_running = false;
    emit timeStop();
}

// Also starts a sender that was stopped, since Start sets the running flag.
void TGPSOutputSend::SetRate(int milliseconds)
{
    m_rate = milliseconds;
    Stop();
    Start();
}

void TGPSOutputSend::SetGGA(const QByteArray &sentence)
{
    Store(m_gga, sentence);
}

void TGPSOutputSend::SetVTG(const QByteArray &sentence)
{
    Store(m_vtg, sentence);
}

void TGPSOutputSend::SetGSA(const QByteArray &sentence)
{
    Store(m_gsa, sentence);
}

void TGPSOutputSend::EmitReceiveNMEA(const QByteArray &sentence)
{
    emit ReceiveNMEA(sentence);
}

char TGPSOutputSend::Checksum(const QByteArray &text)
{
    char checksum = 0;
    // Starts at 1 to leave out the leading '$', and expects the text to be cut before the '*'. For
    // "$AB" this is 0x41 ^ 0x42 = 0x03; a text of one character or none gives 0.
    for (int i = 1; i < text.size(); ++i)
        checksum ^= text.at(i);
    return checksum;
}

QString TGPSOutputSend::FormatGGA(const QByteArray &sentence)
{
    const QByteArray trimmed = sentence.trimmed();
    const QString asReceived = QString::fromLatin1(trimmed) + QLatin1String("\r\n");
    // The address and 14 fields make 15 parts; the checksum has no comma before it and stays
    // attached to the last one.
    const QStringList parts = QString::fromLatin1(trimmed.constData()).split(QLatin1Char(','));
    if (parts.size() != 15)
        return asReceived;

    // An empty field does not convert, so a GGA without a position leaves unchanged instead of
    // being filled with zeros.
    bool ok[5] = {};
    const double time = parts[1].toDouble(&ok[0]);
    const double latitude = parts[2].toDouble(&ok[1]);
    const double longitude = parts[4].toDouble(&ok[2]);
    const double altitude = parts[9].toDouble(&ok[3]);
    const double geoidSeparation = parts[11].toDouble(&ok[4]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool converted) { return converted; }))
        return asReceived;

    // Read anew for each sentence, unlike the rate.
    const int timeDecimals = ConsoleParam(TimeDecimalsParam).toInt();
    const int positionDecimals = ConsoleParam(PositionDecimalsParam).toInt();
    const int altitudeDecimals = ConsoleParam(AltitudeDecimalsParam).toInt();

    // Joined rather than filled into a pattern, so that no field is read as a marker.
    QStringList fields = parts;
    // The widths count the digits before the point, the point and the decimals: hhmmss needs 6 +
    // 1, ddmm 4 + 1 and dddmm 5 + 1. With 4 decimals a longitude of 1131 becomes 01131.0000.
    fields[1] = Fixed(time, timeDecimals, timeDecimals + 7);
    fields[2] = Fixed(latitude, positionDecimals, positionDecimals + 5);
    fields[4] = Fixed(longitude, positionDecimals, positionDecimals + 6);
    // The heights are not padded, as they have no fixed width and may be negative.
    fields[9] = QString::number(altitude, 'f', altitudeDecimals);
    fields[11] = QString::number(geoidSeparation, 'f', 1);
    QString text = fields.join(QLatin1Char(','));

    const int star = text.indexOf(QLatin1Char('*'));
    if (star < 0)
        return asReceived;
    // The received checksum no longer fits the rewritten fields, so it is cut off before the new
    // one is computed.
    text.truncate(star);
    // Unsigned, so that a value with its top bit set is not sign-extended and stays two hex
    // digits.
    const auto checksum = static_cast<unsigned char>(Checksum(text.toLatin1()));
    return text + QStringLiteral("*%1\r\n").arg(checksum, 2, 16, QLatin1Char('0')).toUpper();
}

void TGPSOutputSend::sendGPS()
{
    if (!m_connection)
        return;
    // All three are taken before the first write, and the mutex is free again by then, so a slow
    // port does not hold up the thread that stores sentences.
    const QByteArray gga = Take(m_gga);
    const QByteArray vtg = Take(m_vtg);
    const QByteArray gsa = Take(m_gsa);
    if (!gga.isEmpty())
        Send(FormatGGA(gga).toLatin1());
    SendLine(vtg);
    SendLine(gsa);
}

void TGPSOutputSend::OnReceiveNMEA(QByteArray data)
{
    if (m_connection)
        SendLine(data);
}

void TGPSOutputSend::Store(TSentence &sentence, const QByteArray &bytes)
{
    QMutexLocker locker(&m_mutex);
    // Overwrites a sentence not yet sent: if three arrive between two ticks, the last one goes
    // out.
    sentence.bytes = bytes;
    sentence.fresh = true;
}

QByteArray TGPSOutputSend::Take(TSentence &sentence)
{
    QMutexLocker locker(&m_mutex);
    if (!sentence.fresh)
        return QByteArray();
    // The bytes stay, but without the flag the next tick gets an empty array and does not repeat
    // them.
    sentence.fresh = false;
    return sentence.bytes;
}

void TGPSOutputSend::Send(const QByteArray &bytes)
{
    m_connection->Write(bytes.constData(), bytes.size());
}

void TGPSOutputSend::SendLine(const QByteArray &sentence)
{
    const QByteArray line = sentence.trimmed();
    if (!line.isEmpty())
        Send(line + "\r\n");
}
