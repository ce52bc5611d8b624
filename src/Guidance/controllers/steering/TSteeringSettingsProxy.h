#ifndef TSTEERINGSETTINGSPROXY_H
#define TSTEERINGSETTINGSPROXY_H

#include "TSteeringSettings.h"
#include "TGlobalVehImplementState.h"

// Short-lived stack handle to the console's steering settings. It forwards without a
// lock (the settings keep no data); before start-up made them and after finalisation
// removed them every query answers false and every result is dropped.
class TSteeringSettingsProxy
{
public:
    TSteeringSettingsProxy() : m_Settings(GlobalSteeringSettings()) {}
    virtual ~TSteeringSettingsProxy() = default;

    bool GetSteeringStatus(bool *out) const { return m_Settings && m_Settings->GetSteeringStatus(out); }
    bool GetCalibrationStatusB(bool *out) const { return m_Settings && m_Settings->GetCalibrationStatusB(out); }
    bool GetCalibrationStatusC(bool *out) const { return m_Settings && m_Settings->GetCalibrationStatusC(out); }
    bool GetHydraulicsCalibrationStatus(bool *out) const
    {
        return m_Settings && m_Settings->GetHydraulicsCalibrationStatus(out);
    }

    void SetCalibrationModeFlag(bool set)
    {
        if (m_Settings)
            m_Settings->SetCalibrationModeFlag(set);
    }
    void SetMountingBiasCalibrationResult(bool succeeded, bool apply)
    {
        if (m_Settings)
            m_Settings->SetMountingBiasCalibrationResult(succeeded, apply);
    }
    void SetCompassCalibrationResult(bool succeeded)
    {
        if (m_Settings)
            m_Settings->SetCompassCalibrationResult(succeeded);
    }
    void SetWASCalibrationResult(bool succeeded)
    {
        if (m_Settings)
            m_Settings->SetWASCalibrationResult(succeeded);
    }
    void SetHydraulicCalibrationDone(bool done)
    {
        if (m_Settings)
            m_Settings->SetHydraulicCalibrationDone(done);
    }

private:
    TSteeringSettings *m_Settings;
};

#endif
