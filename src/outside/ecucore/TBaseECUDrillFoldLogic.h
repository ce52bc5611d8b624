#ifndef TBASEECUDRILLFOLDLOGIC_H
#define TBASEECUDRILLFOLDLOGIC_H

#include <atomic>

// The logic of a seeder's drill-fold ECU, which folds the drill's wings. The drill-fold
// plug-in derives its own and hands it to the console; the console only passes it on to
// the seeder's device logic.
class TBaseECUDrillFoldLogic
{
public:
    TBaseECUDrillFoldLogic() = default;
    virtual ~TBaseECUDrillFoldLogic() = default;
    TBaseECUDrillFoldLogic(const TBaseECUDrillFoldLogic &) = delete;
    TBaseECUDrillFoldLogic &operator=(const TBaseECUDrillFoldLogic &) = delete;

    virtual void SetActive(bool active) { m_active = active; }

    bool IsActive() const { return m_active; }

private:
    std::atomic<bool> m_active {false};
};

#endif
