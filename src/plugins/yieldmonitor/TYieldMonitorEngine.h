#ifndef TYIELDMONITORENGINE_H
#define TYIELDMONITORENGINE_H

#include "TSectionAndRateControlEngine.h"

#include <QMutex>
#include <QPointer>

#include <array>
#include <atomic>

class TYieldMonitorBlock;
class TYieldMonitorPixmapManager;

// The tabs of the yield figures: the current values and the job and three sub totals.
enum ETYieldMonitoringTab : int
{
    YieldTabCurrent = 0,
    YieldTabJobTotals = 1,
    YieldTabSubTotals1 = 2,
    YieldTabSubTotals2 = 3,
    YieldTabSubTotals3 = 4
};

// The figures of one tab: ten 32-bit fields.
struct TYieldData
{
    quint32 SampleCount = 0;
    float WetYield = 0.0f;
    float DryYield = 0.0f;
    float WetProductivity = 0.0f;
    float DryProductivity = 0.0f;
    float Moisture = 0.0f;
    float WetHarvested = 0.0f;
    float DryHarvested = 0.0f;
    float CutRate = 0.0f;
    // The last running total of rate channel 3 the tab has seen.
    float LastTotalReading = 0.0f;
};

constexpr int YieldTabCount = 5;
constexpr int YieldChannelCount = 5;

// What the engine shares with the views; the mutex guards all of it.
struct TYieldMonitorData
{
    std::array<TTankRateState, YieldChannelCount> Channels {};
    std::array<TYieldData, YieldTabCount> Tabs {};
    TControllerRateState Controller;
    QMutex Mutex;
};

// The yield engine: every 200 ms it reads the yield logic's rate channels through the
// feature manager, keeps the current values and the running means and totals of the four
// totals tabs, and stores them in the configuration about once a second.
//
// It lives in the yield monitor thread, whose event loop runs its updates; the GUI thread
// reads the figures through the getters, which copy under the mutex.
class TYieldMonitorEngine : public TSectionAndRateControlEngine
{
    Q_OBJECT

public:
    explicit TYieldMonitorEngine(QObject *parent = nullptr);
    ~TYieldMonitorEngine() override;

    void Initialise() override;
    void Finalise() override;

    TTankRateState GetTankRateState(int channel, TInternalChannel internalChannel) override;
    TControllerRateState GetControllerRateState(int channel) override;
    void OnChannelConfigurationChanged(int channel) override;

    virtual TYieldData GetYieldData(ETYieldMonitoringTab tab);
    virtual void ReloadYieldData(ETYieldMonitoringTab tab);
    virtual void ClearJobData(ETYieldMonitoringTab tab);

    void UpdateConfig();
    void ReconfigureYieldMonitorDashboard();

    bool IsDataLoaded() const { return m_DataLoaded; }
    const TYieldMonitorPixmapManager *GetPixmapManager() const { return m_PixmapManager; }
    // The dashboard blocks, null while the main screen has no dashboard.
    TYieldMonitorBlock *GetBlock(int block) const;

public slots:
    void UpdateData() override;
    virtual void OnResetJobRelatedData();
    // A job's stored figures become every tab's.
    virtual void OnJobLoaded();
    virtual void OnJobUnloaded();

private:
    void ReleaseBlocks();

    TYieldMonitorPixmapManager *m_PixmapManager = nullptr;
    // The dashboard the screens replace takes its blocks along.
    std::array<QPointer<TYieldMonitorBlock>, 3> m_Blocks {};
    int m_Tick = 0;
    bool m_LastWorking = false;
    std::atomic<bool> m_DataLoaded {false};
};

// The one engine and its data record; null before and after.
extern TYieldMonitorEngine *YieldMonitorEngine;
extern TYieldMonitorData *YieldMonitorData;

#endif
