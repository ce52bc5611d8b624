#ifndef SPREADERBINTABS_H
#define SPREADERBINTABS_H

class TInlineEdit;

// What the spreader pages with a tab per bin valve share: the bins' regulator settings
// (the actuator page edits the same ones the control valve page shows for a regulator),
// how many tabs the bins make and which channels hear of a store.
namespace SpreaderBinTabs {

// The settings hold eight ids per setting; a ninth tab would write the next setting's.
constexpr int MaxTabs = 8;

constexpr int CloseWhenOffParam = 12298;
constexpr int ReverseParam = 12306;
constexpr int MinimumOnTimeParam = 12314;
constexpr int MaximumOnTimeParam = 12322;
constexpr int GainParam = 12330;
constexpr int PWMSettingParam = 12338;

constexpr int BinCountParam = 12186;
constexpr int SplitBeltParam = 12188;
// A bin page's title names the implement and the bin's channel, its tabs' tips the channel.
constexpr int TitleFlags = 3;
constexpr int TooltipFlags = 2;

// A tab per bin, two with split belts, at most MaxTabs.
int TabCount();

// A single tab needs no tab bar.
void ShowTabs(TInlineEdit &page, int tabs);

// Tells the implement logic of every bin channel among channels 0 to channels - 1 that
// its settings changed; nothing without a feature manager.
void NotifyBinChannels(int channels);

} // namespace SpreaderBinTabs

#endif
