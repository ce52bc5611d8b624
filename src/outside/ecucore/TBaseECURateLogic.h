#ifndef TBASEECURATELOGIC_H
#define TBASEECURATELOGIC_H

#include <atomic>

class TBaseECUDeviceLogic;
class TBaseECULogic;

// What a channel's rate logic reports about its channel. A status of -1 means the
// channel's ECU is not in a usable state.
struct SChannelStatus
{
    float Status = 0.0f;
};

// The rate control of one product channel of the implement. The implement-logic
// plug-ins derive their own; the console uses this one while it simulates the implement.
class TBaseECURateLogic
{
public:
    explicit TBaseECURateLogic(int channel);
    virtual ~TBaseECURateLogic() = default;
    TBaseECURateLogic(const TBaseECURateLogic &) = delete;
    TBaseECURateLogic &operator=(const TBaseECURateLogic &) = delete;

    // Attaches the channel to the section control of its boom.
    virtual void SetECULogic(TBaseECULogic *boomLogic);
    virtual void SetDeviceLogic(TBaseECUDeviceLogic *device);
    // Switches the channel's rate control on or off.
    virtual void SetActive(bool active);
    // Lets the channel go: the implement is disconnected or the console shuts down.
    virtual void ReleaseChannel();
    virtual SChannelStatus GetChannelStatus(int index) const;
    // The rate the channel applies now; nothing is applied while the console only
    // simulates the implement.
    virtual float GetAppliedRate() const { return 0.0f; }

    int GetChannel() const { return m_channel; }
    bool IsActive() const { return m_active; }
    bool IsReleased() const { return m_released; }
    TBaseECULogic *GetECULogic() const { return m_boomLogic; }
    TBaseECUDeviceLogic *GetDeviceLogic() const { return m_device; }

private:
    const int m_channel;
    std::atomic<bool> m_active {false};
    std::atomic<bool> m_released {false};
    std::atomic<TBaseECULogic *> m_boomLogic {nullptr};
    std::atomic<TBaseECUDeviceLogic *> m_device {nullptr};
};

#endif
