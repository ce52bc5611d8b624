#include "TRadarFrequencyOutput.h"

#include "TAppFeatures.h"
#include "TConfigManager.h"

#include <QtGlobal>

namespace {

constexpr EFeature RadarOutputFeature = EFeature(22);
// Pulses per metre.
constexpr EParamID CalibrationFactorParam = EParamID(12625);

} // namespace

TRadarFrequencyOutput::TRadarFrequencyOutput(TAppFeatures *features)
    : m_features(features)
{
}

// The console's frequency-output service is not reached yet; the output only keeps
// the value it would send.
void TRadarFrequencyOutput::Connect()
{
    SetFrequency(0.0f);
}

void TRadarFrequencyOutput::OnGPSSpeed(float speed, bool valid)
{
    if (!valid || !m_features || !m_features->IsEnabled(RadarOutputFeature)) {
        SetFrequency(0.0f);
        return;
    }
    const double factor = ConfigManager ? ConfigManager->GetParam(CalibrationFactorParam).toDouble() : 0.0;
    SetFrequency(float(factor) * speed);
}

void TRadarFrequencyOutput::SetFrequency(float frequency)
{
    // Whole pulses per second, the low 32 bits of the rounded value.
    m_lastFrequency = int(quint32(qint64(frequency + 0.5f)));
}

int TRadarFrequencyOutput::GetLastFrequency() const
{
    return m_lastFrequency;
}
