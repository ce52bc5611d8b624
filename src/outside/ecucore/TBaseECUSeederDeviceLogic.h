#ifndef TBASEECUSEEDERDEVICELOGIC_H
#define TBASEECUSEEDERDEVICELOGIC_H

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <atomic>

class TBaseECUDrillFoldLogic;

// The seeder-wide logic of a seeder's ECUs. The seeder plug-in derives its own; the
// console uses this one while it simulates a seeder.
class TBaseECUSeederDeviceLogic
{
public:
    TBaseECUSeederDeviceLogic() = default;
    virtual ~TBaseECUSeederDeviceLogic() = default;
    TBaseECUSeederDeviceLogic(const TBaseECUSeederDeviceLogic &) = delete;
    TBaseECUSeederDeviceLogic &operator=(const TBaseECUSeederDeviceLogic &) = delete;

    // Writes whether the section requests follow the master switch; the caller presets
    // true.
    virtual void QueryMasterSwitchGating(bool *gated) const
    {
        if (gated)
            *gated = m_masterSwitchGating;
    }

    // The drill-fold logic the seeder's row units follow while the drill folds.
    virtual void SetDrillFoldLogic(TBaseECUDrillFoldLogic *logic) { m_drillFoldLogic = logic; }
    TBaseECUDrillFoldLogic *GetDrillFoldLogic() const { return m_drillFoldLogic; }

    // The seeder side: row units that ignore the master switch answer false.
    void SetMasterSwitchGating(bool gated) { m_masterSwitchGating = gated; }

    // The speed the seeder's fan turns at, in the unit of the fan speed to start; 0 for a
    // fan the seeder does not have. The seeder side reports it.
    virtual double GetFanSpeed(int fan) const
    {
        return fan >= 0 && fan < FanCount ? m_fanSpeeds[fan].load() : 0.0;
    }
    void SetFanSpeed(int fan, double speed)
    {
        if (fan >= 0 && fan < FanCount)
            m_fanSpeeds[fan] = speed;
    }
    static constexpr int FanCount = 8;
    // Writes the seeder's working state for the implement sound events; the caller
    // presets 0, which the console's own simulated seeder leaves as it is.
    virtual void QuerySeederState(int * /*state*/) const {}

    // Nonzero when no sensor answers on the monitoring input; without hardware none does.
    virtual int IsSensorMissing(int input) const
    {
        QMutexLocker locker(&m_inputsMutex);
        return m_answeringInputs.contains(input) ? 0 : 1;
    }
    // Whether the seeder has finished finding its sensors.
    virtual bool IsSensorDetectionDone() const { return m_detectionDone; }
    // The monitoring inputs of each monitoring module.
    virtual int GetInputsPerModule() const { return m_inputsPerModule; }
    // The console changed the seeder's settings: the seeder reads them again.
    virtual void SettingsChanged() {}
    // The seeder side: the inputs its sensors answer on, and how far detection got.
    void SetSensorAnswering(int input, bool answering)
    {
        QMutexLocker locker(&m_inputsMutex);
        if (answering)
            m_answeringInputs.insert(input);
        else
            m_answeringInputs.remove(input);
    }
    void SetSensorDetectionDone(bool done) { m_detectionDone = done; }
    void SetInputsPerModule(int inputs) { m_inputsPerModule = inputs; }

private:
    std::atomic<bool> m_masterSwitchGating {true};
    mutable QMutex m_inputsMutex;
    QSet<int> m_answeringInputs;
    std::atomic<bool> m_detectionDone {true};
    std::atomic<int> m_inputsPerModule {40};
    std::atomic<TBaseECUDrillFoldLogic *> m_drillFoldLogic {nullptr};
    std::atomic<double> m_fanSpeeds[FanCount] {};
};

#endif
