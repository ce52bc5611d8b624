#include "TRadarFrequencyOutput.h"

#include "ControllersNumbers.h"

#include "Radar_output_interface_client.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"

#include <QDBusConnection>
#include <QtGlobal>

namespace {

// Pulses per metre.
constexpr EParamID CalibrationFactorParam = EParamID(12625);

const QString SystemService = QStringLiteral("com.belvor.system");
const QString FrequencyOutputPath = QStringLiteral("/com/belvor/system/device/io/output/frequency/0");

} // namespace

TRadarFrequencyOutput::TRadarFrequencyOutput(TAppFeatures *features)
    : m_features(features)
{
}

TRadarFrequencyOutput::~TRadarFrequencyOutput()
{
    SetFrequency(0.0f);
    delete m_client;
    m_client = nullptr;
}

void TRadarFrequencyOutput::Connect()
{
    if (!m_client)
        m_client = new Radar_output_interface_client(SystemService, FrequencyOutputPath, QDBusConnection::systemBus());
    SetFrequency(0.0f);
}

void TRadarFrequencyOutput::OnGPSSpeed(float speed, bool valid)
{
    // One call at a time: this record is skipped while the last one is on its way.
    if (!m_pendingReply.isFinished())
        return;
    if (!valid || !m_features || !m_features->IsEnabled(RadarOutputFeature)) {
        SetFrequency(0.0f);
        return;
    }
    const double factor = ConfigManager ? ConfigManager->GetParam(CalibrationFactorParam).toDouble() : 0.0;
    SetFrequency(float(factor * speed));
}

void TRadarFrequencyOutput::SetFrequency(float frequency)
{
    if (!m_client)
        return;
    // Whole pulses per second, the low 32 bits of the rounded value.
    const int value = int(quint32(qint64(double(frequency) + 0.5)));
    if (value == m_lastFrequency)
        return;
    m_lastFrequency = value;
    // A failed call only counts as finished: the next different value is sent anyway.
    m_pendingReply = m_client->set(uint(value));
}

int TRadarFrequencyOutput::GetLastFrequency() const
{
    return m_lastFrequency;
}
