/*
 * Collects the yield channels' readings at each update, works out averages, dry figures and
 * harvested amounts per tab, and stores them as parameters so that a job can be taken up again.
 * Initialise creates the shared data and connects the job signals, UpdateData fills it, the
 * getters return copies, and Finalise saves a last time and deletes it. The data's mutex guards
 * the figures between these calls. Outside the span from Initialise to Finalise the data pointer
 * is null, which the methods check before use.
 */
#include "TYieldMonitorEngine.h"

#include "EAreaCountersSetting.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TDashboard.h"
#include "TFeatureManager.h"
#include "TScreen.h"
#include "TYieldMonitorBlock.h"
#include "TYieldMonitorPixmapManager.h"

#include <QMutexLocker>

#include <algorithm>

TYieldMonitorEngine *YieldMonitorEngine = nullptr;
TYieldMonitorData *YieldMonitorData = nullptr;

namespace {

constexpr EParamID ChannelCountParam = EParamID(6571);
constexpr EParamID MoistureOffsetParam = EParamID(8245);
constexpr int FirstBlockId = 13518;
// Per tab t, at t from these.
constexpr int SampleCountParam = 7041;
constexpr int WetYieldParam = 7050;
constexpr int WetProductivityParam = 7059;
constexpr int MoistureParam = 7068;
constexpr int WetHarvestedParam = 7077;
constexpr int LastTotalReadingParam = 7086;

// Rate channels of the yield logic.
constexpr int WetYieldChannel = 0;
constexpr int DryYieldChannel = 1;
constexpr int MoistureChannel = 2;
constexpr int WetProductivityChannel = 3;
constexpr int CutRateChannel = 4;

// Every fifth update, once a second, is a save tick.
constexpr int TicksPerSave = 5;

// The sample count of tab 1 is parameter 7041 + 1 = 7042. The bases lie nine apart, so more than
// nine tabs would overlap the next figure's parameters.
EParamID TabParam(int first, int tab)
{
    return EParamID(first + tab);
}

double MoistureOffset()
{
    return ConfigManager->GetParam(MoistureOffsetParam).toDouble();
}

// Converts a wet figure to its dry equivalent, with the offset as the moisture at which both are
// equal. Wet 200 at 18 percent with an offset of 14 gives 200 * 96 / 100 = 192; moisture below the
// offset gives more than the wet figure.
float Dry(float wet, float moisture, double offset)
{
    return float(wet * (100.0f - moisture + offset) / 100.0f);
}

// Extends an average by one sample without keeping the earlier ones: an average of 10 over 4
// samples and a new 20 give (40 + 20) / 5 = 12. A count of 0 yields the sample itself, which is
// how a cleared tab starts again.
float Mean(float old, quint32 count, float sample)
{
    return (old * count + sample) / (count + 1);
}

bool ValidTab(int tab)
{
    return tab >= 0 && tab < YieldTabCount;
}

} // namespace

TYieldMonitorEngine::TYieldMonitorEngine(QObject *parent)
    : TSectionAndRateControlEngine(parent)
{
    SectionAndRateControlEngine = this;
    YieldMonitorEngine = this;
    m_PixmapManager = new TYieldMonitorPixmapManager;
    // The dashboard blocks fetch their icons in their constructor, so the pictures must be loaded
    // before Initialise creates the blocks.
    m_PixmapManager->Initialize();
}

TYieldMonitorEngine::~TYieldMonitorEngine()
{
    YieldMonitorEngine = nullptr;
    delete m_PixmapManager;
    // The shared pointer is cleared only if it still points here, so that another engine which has
    // taken it over is left in place.
    if (SectionAndRateControlEngine == this)
        SectionAndRateControlEngine = nullptr;
}

void TYieldMonitorEngine::Initialise()
{
    TSectionAndRateControlEngine::Initialise();
    // Without a feature manager no data is created, so UpdateData returns at once and the getters
    // answer with default values.
    if (m_FeatureManager == nullptr)
        return;
    YieldMonitorData = new TYieldMonitorData;
    ReconfigureYieldMonitorDashboard();
    // These connections are matched by text at run time: renaming a signal or slot would still
    // compile, but the connection would then fail.
    connect(m_FeatureManager, SIGNAL(ResetJobRelatedData(EAreaCountersSetting)), this,
            SLOT(OnResetJobRelatedData()));
    // The pages of the window take up a loaded job's figures too, but only once the
    // operator has opened it; the figures are stored from the first save tick on, so
    // they must be the job's own from its loading.
    connect(m_FeatureManager, SIGNAL(LoadJobRelatedData()), this, SLOT(OnJobLoaded()));
    // Loading stops the saving of totals just as unloading does, until OnJobLoaded has read the
    // new job's figures.
    connect(m_FeatureManager, SIGNAL(JobLoading()), this, SLOT(OnJobUnloaded()));
    connect(m_FeatureManager, SIGNAL(JobUnloaded()), this, SLOT(OnJobUnloaded()));
}

void TYieldMonitorEngine::ReconfigureYieldMonitorDashboard()
{
    // Read before the dashboard is looked up, so that UpdateData knows its channels even when
    // there is no screen.
    m_ChannelCount = ConfigManager->GetParam(ChannelCountParam).toInt();
    TDashboard *dashboard = MainScreen != nullptr ? MainScreen->GetDashboard() : nullptr;
    if (dashboard == nullptr)
        return;
    // This can run more than once, so the earlier blocks must go before their ids are registered
    // again.
    ReleaseBlocks();
    for (int block = 0; block < int(m_Blocks.size()); ++block) {
        m_Blocks[block] = new TYieldMonitorBlock(block);
        dashboard->RegisterBlock(m_Blocks[block], EParamID(FirstBlockId + block));
    }
}

void TYieldMonitorEngine::UpdateConfig()
{
    if (m_FeatureManager != nullptr) {
        for (int channel = 0; channel < m_ChannelCount; ++channel) {
            if (TBaseECURateLogic *logic = m_FeatureManager->GetRateLogic(channel))
                logic->TakeUpConfiguration();
        }
        if (TBaseECULogic *boom = m_FeatureManager->GetECULogic(0))
            boom->TakeUpConfiguration();
    }
    RefreshAllViews();
}

void TYieldMonitorEngine::UpdateData()
{
    TYieldMonitorData *data = YieldMonitorData;
    if (data == nullptr)
        return;
    {
        // One lock spans the whole calculation, so a reader cannot get a tab that is half updated.
        // It is released before the views are refreshed, because views that read figures take the
        // same mutex through the getters.
        QMutexLocker lock(&data->Mutex);
        m_Tick = (m_Tick + 1) % TicksPerSave;
        const bool saveTick = m_Tick == 0;

        bool working = false;
        if (m_FeatureManager != nullptr) {
            if (TBaseECURateLogic *first = m_FeatureManager->GetRateLogic(0))
                data->Controller = first->GetControllerRateState();
            // The configured count may exceed the array, so the smaller of the two limits the
            // loop. A channel without rate logic keeps its last state.
            const int channels = std::min(m_ChannelCount, YieldChannelCount);
            for (int channel = 0; channel < channels; ++channel) {
                if (TBaseECURateLogic *logic = m_FeatureManager->GetRateLogic(channel))
                    data->Channels[channel] = logic->GetRateState(0);
            }
            if (TBaseECUDeviceLogic *device = m_FeatureManager->GetDeviceLogic())
                working = device->IsWorking();
        }
        const double offset = MoistureOffset();
        const auto &ch = data->Channels;

        TYieldData &current = data->Tabs[YieldTabCurrent];
        current.WetYield = ch[WetYieldChannel].GetCurrentValue();
        current.Moisture = ch[MoistureChannel].GetCurrentValue();
        current.DryYield = ch[DryYieldChannel].GetCurrentValue();
        current.WetProductivity = ch[WetProductivityChannel].GetCurrentValue();
        // Dry productivity is calculated from the wet figure, whereas dry yield has a channel of
        // its own.
        current.DryProductivity = Dry(current.WetProductivity, current.Moisture, offset);
        current.WetHarvested = ch[WetYieldChannel].GetRunningTotal();
        current.DryHarvested = ch[DryYieldChannel].GetRunningTotal();
        current.CutRate = ch[CutRateChannel].GetCurrentValue();

        // The other tabs count their harvest from this channel's running total; the current tab
        // shows the yield channels' totals directly.
        const float total = ch[WetProductivityChannel].GetRunningTotal();
        for (int tab = YieldTabJobTotals; tab < YieldTabCount; ++tab) {
            TYieldData &figures = data->Tabs[tab];
            if (working) {
                // Averages grow only while the device is working, so standing still does not
                // dilute them. All of them must use the same count, which is why it is raised
                // last.
                const quint32 n = figures.SampleCount;
                figures.WetYield = Mean(figures.WetYield, n, ch[WetYieldChannel].GetCurrentValue());
                figures.Moisture = Mean(figures.Moisture, n, ch[MoistureChannel].GetCurrentValue());
                figures.CutRate = Mean(figures.CutRate, n, ch[CutRateChannel].GetCurrentValue());
                figures.DryYield = Mean(figures.DryYield, n, ch[DryYieldChannel].GetCurrentValue());
                figures.WetProductivity =
                    Mean(figures.WetProductivity, n, ch[WetProductivityChannel].GetCurrentValue());
                figures.DryProductivity = Dry(figures.WetProductivity, figures.Moisture, offset);
                figures.SampleCount = n + 1;
            }
            // A total that restarted, or the first reading of a fresh configuration, only
            // becomes the reading the next step counts from.
            if (total > 0) {
                // Only the increase is added: from a last reading of 500 to a total of 512 adds
                // 12. If the total then restarts at 3, nothing is added and counting goes on from
                // 3.
                if (total - figures.LastTotalReading > 0 && figures.LastTotalReading > 0)
                    figures.WetHarvested += total - figures.LastTotalReading;
                figures.LastTotalReading = total;
                figures.DryHarvested = Dry(figures.WetHarvested, figures.Moisture, offset);
            }
            // Averages are saved once per five updates during work, and again on the first update
            // after it stops, so that the samples since the last save tick are kept.
            if ((working && saveTick) || (!working && m_LastWorking)) {
                ConfigManager->SetParam(TabParam(SampleCountParam, tab), uint(figures.SampleCount), true);
                ConfigManager->SetParam(TabParam(WetYieldParam, tab), double(figures.WetYield), true);
                ConfigManager->SetParam(TabParam(WetProductivityParam, tab), double(figures.WetProductivity), true);
                ConfigManager->SetParam(TabParam(MoistureParam, tab), double(figures.Moisture), true);
            }
            // Totals are written only once stored figures have been read in; otherwise the amounts
            // in memory could overwrite those of the job being loaded.
            if (m_DataLoaded && saveTick) {
                ConfigManager->SetParam(TabParam(WetHarvestedParam, tab), double(figures.WetHarvested), true);
                ConfigManager->SetParam(TabParam(LastTotalReadingParam, tab), double(figures.LastTotalReading),
                                        true);
            }
        }
        // Set after the loop, so that each tab sees the moment at which work stopped.
        m_LastWorking = working;
    }
    RefreshAllViews();
}

void TYieldMonitorEngine::ReloadYieldData(ETYieldMonitoringTab tab)
{
    TYieldMonitorData *data = YieldMonitorData;
    if (data == nullptr || !ValidTab(tab))
        return;
    const double offset = MoistureOffset();
    QMutexLocker lock(&data->Mutex);
    TYieldData &figures = data->Tabs[tab];
    figures.SampleCount = quint32(ConfigManager->GetParam(TabParam(SampleCountParam, tab)).toInt());
    figures.WetYield = float(ConfigManager->GetParam(TabParam(WetYieldParam, tab)).toDouble());
    figures.WetProductivity = float(ConfigManager->GetParam(TabParam(WetProductivityParam, tab)).toDouble());
    figures.Moisture = float(ConfigManager->GetParam(TabParam(MoistureParam, tab)).toDouble());
    figures.WetHarvested = float(ConfigManager->GetParam(TabParam(WetHarvestedParam, tab)).toDouble());
    figures.LastTotalReading = float(ConfigManager->GetParam(TabParam(LastTotalReadingParam, tab)).toDouble());
    // Dry figures are not stored. They are derived again from the wet ones, using the tab's
    // average moisture and the present offset.
    figures.DryYield = Dry(figures.WetYield, figures.Moisture, offset);
    figures.DryHarvested = Dry(figures.WetHarvested, figures.Moisture, offset);
    figures.DryProductivity = Dry(figures.WetProductivity, figures.Moisture, offset);
    m_DataLoaded = true;
}

void TYieldMonitorEngine::ClearJobData(ETYieldMonitoringTab tab)
{
    TYieldMonitorData *data = YieldMonitorData;
    if (data == nullptr || !ValidTab(tab))
        return;
    {
        // Holding the lock keeps UpdateData from saving old figures between these writes.
        QMutexLocker lock(&data->Mutex);
        // The last total reading stays, so that the totals go on from the present
        // running total without a jump.
        for (int first : {SampleCountParam, WetYieldParam, WetProductivityParam, MoistureParam, WetHarvestedParam})
            ConfigManager->SetParam(TabParam(first, tab), 0, true);
    }
    // Called after the lock is released, since it takes the same mutex itself. It brings the zeros
    // just written into memory.
    ReloadYieldData(tab);
}

// The current tab is cleared as well, but the next update fills its figures from the channels
// again.
void TYieldMonitorEngine::OnResetJobRelatedData()
{
    for (int tab = 0; tab < YieldTabCount; ++tab)
        ClearJobData(ETYieldMonitoringTab(tab));
}

void TYieldMonitorEngine::OnJobLoaded()
{
    for (int tab = 0; tab < YieldTabCount; ++tab)
        ReloadYieldData(ETYieldMonitoringTab(tab));
}

void TYieldMonitorEngine::OnJobUnloaded()
{
    m_DataLoaded = false;
}

void TYieldMonitorEngine::Finalise()
{
    TSectionAndRateControlEngine::Finalise();
    TYieldMonitorData *data = YieldMonitorData;
    if (data != nullptr) {
        {
            QMutexLocker lock(&data->Mutex);
            // UpdateData advances the tick first, so 4 becomes 0 and the call below is a save
            // tick, whatever the count had reached. The lock must end before that call, which
            // takes it again.
            m_Tick = TicksPerSave - 1;
        }
        UpdateData();
    }
    ReleaseBlocks();
    // Cleared before the data is deleted, so that later calls to the getters find null and return
    // defaults.
    YieldMonitorData = nullptr;
    delete data;
}

void TYieldMonitorEngine::ReleaseBlocks()
{
    for (QPointer<TYieldMonitorBlock> &block : m_Blocks) {
        // The pointer turns null by itself when a block has already been destroyed elsewhere, for
        // example with its parent widget.
        if (block.isNull())
            continue;
        // The dashboard may be in the middle of its refresh of the block.
        if (auto *dashboard = qobject_cast<TDashboard *>(block->parentWidget()))
            dashboard->UnRegisterBlock(block);
        block->deleteLater();
        block = nullptr;
    }
}

TYieldMonitorBlock *TYieldMonitorEngine::GetBlock(int block) const
{
    return block >= 0 && block < int(m_Blocks.size()) ? m_Blocks[block].data() : nullptr;
}

// Returns a copy made under the lock, so the caller can use the figures while updates go on. An
// invalid tab gives default figures.
TYieldData TYieldMonitorEngine::GetYieldData(ETYieldMonitoringTab tab)
{
    TYieldMonitorData *data = YieldMonitorData;
    if (data == nullptr || !ValidTab(tab))
        return TYieldData();
    QMutexLocker lock(&data->Mutex);
    return data->Tabs[tab];
}

TTankRateState TYieldMonitorEngine::GetTankRateState(int channel, TInternalChannel)
{
    TYieldMonitorData *data = YieldMonitorData;
    if (data == nullptr || channel < 0 || channel >= YieldChannelCount)
        return TTankRateState();
    QMutexLocker lock(&data->Mutex);
    return data->Channels[channel];
}

// One controller state is kept, that of the first channel's logic, so the argument makes no
// difference.
TControllerRateState TYieldMonitorEngine::GetControllerRateState(int)
{
    TYieldMonitorData *data = YieldMonitorData;
    if (data == nullptr)
        return TControllerRateState();
    QMutexLocker lock(&data->Mutex);
    return data->Controller;
}

void TYieldMonitorEngine::OnChannelConfigurationChanged(int)
{
}
