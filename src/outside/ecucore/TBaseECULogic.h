#ifndef TBASEECULOGIC_H
#define TBASEECULOGIC_H

#include <atomic>

class TBaseECUDeviceLogic;

// The section control of one boom of the implement. The implement-logic plug-ins
// derive their own; the console uses this one while it simulates the implement.
class TBaseECULogic
{
public:
    explicit TBaseECULogic(int boom);
    virtual ~TBaseECULogic() = default;
    TBaseECULogic(const TBaseECULogic &) = delete;
    TBaseECULogic &operator=(const TBaseECULogic &) = delete;

    // Switches the boom's section control on or off.
    virtual void SetActive(bool active);
    virtual void SetDeviceLogic(TBaseECUDeviceLogic *device);
    // Run once by the console's initialisation; the implement logic may prepare its
    // boom here. The console's own logic has nothing to prepare.
    virtual void OnStartup() {}

    int GetBoom() const { return m_boom; }
    bool IsActive() const { return m_active; }
    TBaseECUDeviceLogic *GetDeviceLogic() const { return m_device; }

private:
    const int m_boom;
    std::atomic<bool> m_active {false};
    std::atomic<TBaseECUDeviceLogic *> m_device {nullptr};
};

#endif
