/*
 * Works out from the settings how many bin tabs a page gets and passes changed settings on to the
 * bin channels' rate logic.
 */
#include "SpreaderBinTabs.h"

#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TInlineEdit.h"

#include <algorithm>

namespace SpreaderBinTabs {

namespace {

constexpr int BinChannelKind = 4;

} // namespace

// Five bins with split belts make 10 tabs, which the cap brings down to 8.
int TabCount()
{
    int tabs = GPSSetupRows::Param(BinCountParam).toInt();
    if (GPSSetupRows::Param(SplitBeltParam).toBool())
        tabs *= 2;
    return std::min(tabs, MaxTabs);
}

void ShowTabs(TInlineEdit &page, int tabs)
{
    if (tabs >= 2) {
        page.SetNumberOfTabBarButtons(tabs);
        page.SetTabBarVisibility(true);
    } else {
        page.SetTabBarVisibility(false);
    }
}

void NotifyBinChannels(int channels)
{
    TFeatureManager *features = GPSSetupRows::Features();
    if (!features)
        return;
    // Channels of another kind and bin channels without a rate logic are passed over.
    for (int channel = 0; channel < channels; ++channel) {
        if (GPSSetupRows::Param(ChannelKindParam + channel).toInt() != BinChannelKind)
            continue;
        if (TBaseECURateLogic *logic = features->GetRateLogic(channel))
            logic->OnSettingsChanged();
    }
}

} // namespace SpreaderBinTabs
