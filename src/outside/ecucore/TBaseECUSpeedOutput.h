#ifndef TBASEECUSPEEDOUTPUT_H
#define TBASEECUSPEEDOUTPUT_H

#include <atomic>

// The implement's ground-speed output: what it is given, it puts out as the ground
// speed signal of the implement. The implement-logic plug-ins derive their own.
class TBaseECUSpeedOutput
{
public:
    TBaseECUSpeedOutput() = default;
    virtual ~TBaseECUSpeedOutput() = default;
    TBaseECUSpeedOutput(const TBaseECUSpeedOutput &) = delete;
    TBaseECUSpeedOutput &operator=(const TBaseECUSpeedOutput &) = delete;

    // km/h.
    virtual void SetGroundSpeed(float speed) { m_groundSpeed = speed; }
    float GetGroundSpeed() const { return m_groundSpeed; }

private:
    std::atomic<float> m_groundSpeed {0.0f};
};

#endif
