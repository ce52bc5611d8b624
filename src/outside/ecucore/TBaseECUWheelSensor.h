#ifndef TBASEECUWHEELSENSOR_H
#define TBASEECUWHEELSENSOR_H

#include <atomic>

// The implement's wheel sensor. The implement-logic plug-ins derive their own; the
// console uses this one while it simulates the implement.
class TBaseECUWheelSensor
{
public:
    TBaseECUWheelSensor() = default;
    virtual ~TBaseECUWheelSensor() = default;
    TBaseECUWheelSensor(const TBaseECUWheelSensor &) = delete;
    TBaseECUWheelSensor &operator=(const TBaseECUWheelSensor &) = delete;

    virtual void SetActive(bool active) { m_active = active; }

    bool IsActive() const { return m_active; }

    // The ground speed the sensor measures, km/h.
    virtual float GetGroundSpeed() const { return m_groundSpeed; }
    void SetGroundSpeed(float speed) { m_groundSpeed = speed; }

private:
    std::atomic<bool> m_active {false};
    std::atomic<float> m_groundSpeed {0.0f};
};

#endif
