/*
 * Shows one set of yield figures in a data block and offers the action that belongs to the set:
 * choosing the product on the current tab, clearing the totals on the sub total tabs. Figures flow
 * from the engine through Samples into one smoothing filter per item, and Refresh passes the
 * filtered values to the block. showEvent renews the units and loads the filters with the present
 * figures, so a newly shown tab does not start from old values. Tables and literal indices share
 * one item order, from wet yield at 0 to cut rate at 8.
 */
#include "TYieldMonitorTankTab.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TProductRateSetup.h"
#include "TPushButton.h"
#include "ScreenGlobals.h"
#include "TScreen.h"
#include "TUnits.h"

#include <QPixmap>

#include <algorithm>

namespace {

constexpr EParamID ChannelCountParam = EParamID(6571);
// First ids of two groups that lie back to back, one entry per channel: densities take 7005 to
// 7013 and products start at 7014. A tenth density, at 7005 + 9, would land on the first product.
constexpr int DensityParam = 7005;
constexpr int ProductParam = 7014;
constexpr int DensityProperty = 4;
// The configuration reserves nine channels for each of these groups.
constexpr int MaxRateChannels = 9;

// nine items of five tabs, at item * 5 + tab.
const char *const TabItems[] = {
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Wet Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Wet Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Average Wet Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Average Wet Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Average Wet Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Dry Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Dry Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Dry Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Dry Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Dry Yield"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Wet Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Average Wet Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Wet Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Wet Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Wet Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Dry Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Average Dry Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Dry Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Dry Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Dry Yield Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Moisture Content"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Average Moisture Content"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Moisture Content"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Moisture Content"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Moisture Content"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Wet Harvested Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Wet Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Wet Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Wet Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Wet Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Dry Harvested Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Dry Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Dry Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Dry Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Dry Harvest Amount"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Working Width"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Working Width"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Working Width"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Working Width"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Working Width"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Current Cut Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Job Average Cut Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 1 Average Cut Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 2 Average Cut Rate"),
    QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Totals 3 Average Cut Rate"),
};

// The tab's number is added to it, so the five tabs use 12391 to 12395 and each has its own id.
constexpr int FirstCustomisationId = 12391;
// The buttons' face where the console's resources lack their pictures: named, never empty.
const QColor StandInFace(225, 228, 232);
const QColor StandInText(40, 40, 40);
const QString Placeholder = QStringLiteral("----");

// How one figure is shown, the same on every tab; only the label depends on the tab and comes from
// TabItems.
struct SItem
{
    // One of the names TYieldMonitorPixmapManager registers its icons under.
    const char *picture;
    int type;
    // Empty where the value's unit is set elsewhere: showEvent fills in items 0 to 3, 5 and 6 from
    // the operator's units.
    const char *unit;
    int precision;
    const char *tooltip;
    // Masses and rates are converted with the product's density.
    bool densityScaled;
};
// The position is the item number. Samples, the rows of TabItems and the indices in showEvent
// follow the same order, so moving an entry means changing all of them.
const SItem Items[TYieldMonitorTankTab::ItemCount] = {
    {"WetYield", 0, "", 2, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Wet Yield"), true},
    {"DryYield", 0, "", 2, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Dry Yield"), true},
    {"WetProductivity", 0, "", 2, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Wet Productivity"), true},
    {"DryProductivity", 0, "", 2, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Dry Productivity"), true},
    {"MoistureContent", 0, " %", 1, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Moisture Content"), false},
    {"WetMass", 0, "", 2, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Wet Harvested Amount"), true},
    {"DryMass", 0, "", 2, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Dry Harvested Amount"), true},
    {"HarvestWidth", 1, "", 1, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Working Width"), false},
    {"HarvestCutRate", 19, "", 1, QT_TRANSLATE_NOOP("TYieldMonitorTankTab", "Cut Rate"), false},
};

} // namespace

// The job totals tab gets neither button: its figures can't be cleared from here.
TYieldMonitorTankTab::TYieldMonitorTankTab(QWidget *parent, ETYieldMonitoringTab tab)
    : QWidget(parent)
    , m_Block(this, false)
    , m_Tab(tab)
{
    if (tab == YieldTabCurrent) {
        m_ProductButton = new TPushButton(this, QString(), SharedPixmapId(0), SharedPixmapId(1), 1,
                                          tr("Opens Product Configuration Window", "ToolTip"));
        m_ProductButton->setObjectName(QStringLiteral("Product"));
        m_ProductButton->SetIcon(QStringLiteral("Product"), QSize(35, 35), true);
        m_ProductButton->SetPictureStandIn(tr("Product"), StandInFace, StandInText);
        m_ProductButton->setFixedHeight(169);
        // Keeps the right edge at x = 245 whatever the button's width is.
        m_ProductButton->move(245 - m_ProductButton->width(), 5);
        m_ProductWindow = new TProductRateSetup(MainScreen, 0);
        // The window is also the connection's context object, so Qt drops the connection when the
        // window is deleted and a click can't reach a dead pointer.
        connect(m_ProductButton, &QPushButton::clicked, m_ProductWindow, [this] { m_ProductWindow->ShowWindow(false); });
        connect(m_ProductWindow, &TProductRateSetup::ProductChanged, this, &TYieldMonitorTankTab::OnProductChanged);
    }
    // Relies on the three sub total tabs being the last values of the enumeration.
    if (tab >= YieldTabSubTotals1) {
        m_ResetButton = new TPushButton(this, QString(), SharedPixmapId(0), SharedPixmapId(1), 0,
                                        tr("Opens the reset window", "ToolTip"));
        m_ResetButton->setObjectName(QStringLiteral("ResetTotals"));
        m_ResetButton->SetIcon(QStringLiteral("Reset"), QSize(35, 35), true);
        m_ResetButton->SetPictureStandIn(tr("Reset"), StandInFace, StandInText);
        m_ResetButton->setFixedHeight(169);
        m_ResetButton->move(245 - m_ResetButton->width(), 5);
        // The sub total tabs are 2 to 4 in the enumeration but 1 to 3 for the operator.
        const int number = int(tab) - 1;
        m_ClearDialog = new TMessageDialog(
            nullptr, tr("Clear Totals %1").arg(number),
            tr("Are you sure that you would like to clear this tab? All Totals %1 will be reset.").arg(number),
            TMessageDialog::YesNoDialog, false, QPixmap());
        connect(m_ResetButton, &QPushButton::clicked, m_ClearDialog, [this] { m_ClearDialog->ShowWindow(false); });
        // Clearing hangs on the dialog's Yes alone; the button only opens the question. The dialog
        // may outlive the tab, and Qt removes this connection when the tab is destroyed.
        connect(m_ClearDialog, &TMessageDialog::Yes, this, &TYieldMonitorTankTab::ClearTotals);
    }
    m_Block.SetNumberOfDataItems(ItemCount);
    for (int item = 0; item < ItemCount; ++item)
        m_Block.AddDataItem(item, ItemLabel(item, m_Tab), QString::fromLatin1(Items[item].picture), true,
                            EUnitsType(Items[item].type), QString::fromLatin1(Items[item].unit),
                            Items[item].precision, 0, 100.0);
    for (int item = 0; item < ItemCount; ++item)
        m_Block.SetDataItemTooltip(item, tr(Items[item].tooltip, "ToolTip"));
    m_Block.SetMinVisibleDataItems(1);
    m_Block.SetMaxVisibleDataItems(6, true);
    // The id differs per tab, so the tabs don't share one customisation.
    m_Block.CustomiseDataBlock(true, FirstCustomisationId + int(tab));
    m_Block.SetSize(240 - STANDARD_BUTTON_WIDTH, 175);
    m_Block.move(6, 6);
    m_Block.SetDrawOptions(28, true);
    m_Block.show();
    // Made only here, so the engine and its feature manager must exist before the tab for job
    // loads to reach it. Being queued, the slot runs from the event loop of the tab's own thread,
    // whichever thread emits the signal. The names are matched at run time, so renaming the slot
    // would still compile.
    if (YieldMonitorEngine != nullptr && YieldMonitorEngine->GetFeatureManager() != nullptr)
        connect(YieldMonitorEngine->GetFeatureManager(), SIGNAL(LoadJobRelatedData()), this, SLOT(OnJobLoaded()),
                Qt::QueuedConnection);
}

// The dialog has no parent: it closes with the program, as the console's dialogs do. The
// product window's parent is the main screen, which outlives the plug-in's code: it goes
// with the tab.
TYieldMonitorTankTab::~TYieldMonitorTankTab()
{
    // Null on every tab but the current one, where the delete does nothing.
    delete m_ProductWindow;
}

// Item 4 on tab 2 gives index 4 * 5 + 2 = 22, "Totals 1 Moisture Content". Nothing checks the
// range: item must be 0 to 8 and tab 0 to 4.
QString TYieldMonitorTankTab::ItemLabel(int item, int tab)
{
    return tr(TabItems[item * 5 + tab]);
}

QString TYieldMonitorTankTab::GetItemText(int item) const
{
    return ItemLabel(item, m_Tab) + QStringLiteral(": ") + m_Block.GetDataItemText(item);
}

// The figures in item order, all zero while there is no engine. The width comes from the
// controller's state and not from the tab's set, so it is the same on all tabs, as its five equal
// labels say. The two getters copy separately, so an engine update may fall between them.
std::array<float, TYieldMonitorTankTab::ItemCount> TYieldMonitorTankTab::Samples() const
{
    if (YieldMonitorEngine == nullptr)
        return {};
    const TYieldData data = YieldMonitorEngine->GetYieldData(m_Tab);
    const TControllerRateState controller = YieldMonitorEngine->GetControllerRateState(0);
    return {data.WetYield,     data.DryYield,     data.WetProductivity,          data.DryProductivity, data.Moisture,
            data.WetHarvested, data.DryHarvested, controller.GetWorkingWidth(), data.CutRate};
}

// A value that isn't a number converts to 0, which Refresh treats as no density.
float TYieldMonitorTankTab::DensityOf(const QString &product)
{
    return float(ConfigManager->GetProductParam(product, DensityProperty).toDouble());
}

void TYieldMonitorTankTab::showEvent(QShowEvent *event)
{
    // The operator's units may have changed while the tab was hidden.
    for (int item : {0, 1}) {
        m_Block.SetDataItemUnits(item, TUnits::GetDryVolumePerAreaUnits());
        m_Block.SetDataItemUnitsContext(item, EUnitsContext(6));
    }
    for (int item : {5, 6}) {
        m_Block.SetDataItemUnits(item, TUnits::GetDryVolumeUnits());
        m_Block.SetDataItemUnitsContext(item, EUnitsContext(3));
    }
    for (int item : {2, 3}) {
        m_Block.SetDataItemUnits(item, TUnits::GetDryVolumePerHourUnits());
        m_Block.SetDataItemUnitsContext(item, EUnitsContext(10));
    }
    // The tab opens on the present figures rather than drifting towards them.
    const auto samples = Samples();
    // Fills the filters only; the block receives the values at the next Refresh. Clearing the
    // first flag makes that call blend from these values.
    for (int item = 0; item < ItemCount; ++item) {
        m_Filters[item].value = samples[item];
        m_Filters[item].first = false;
    }
    QWidget::showEvent(event);
}

// Moves each shown value a tenth of the way to its sample per call: from 10 with samples of 20 it
// goes to 11, then 11.9. How fast the display follows therefore depends on how often this is
// called.
void TYieldMonitorTankTab::Refresh()
{
    const auto samples = Samples();
    // The first channel's product stands for all, since OnProductChanged gives every channel in
    // use the same one. It is read on each call, so a new product counts from the next refresh.
    const float density = DensityOf(ConfigManager->GetParam(EParamID(ProductParam)).toString());
    // A missing, zero or negative density leaves the values unscaled.
    const float factor = density > 0 ? density : 1.0f;
    for (int item = 0; item < ItemCount; ++item) {
        SFilter &filter = m_Filters[item];
        // Reached when the tab is refreshed before it was ever shown; blending would otherwise
        // start from 0.
        if (filter.first) {
            filter.value = samples[item];
            filter.first = false;
        } else {
            filter.value = float(filter.weight * samples[item] + (1 - filter.weight) * filter.value);
        }
        // The density goes to the block beside the filtered value and never enters the filter, so
        // a change of product doesn't have to drift in, and GetItemValue returns the figure
        // without it.
        m_Block.SetDataItemValue(item, double(filter.value), false, false, Placeholder,
                                 Items[item].densityScaled ? factor : 1.0f);
    }
}

void TYieldMonitorTankTab::OnJobLoaded()
{
    // The call was queued, so the engine may be gone by now. Each tab reloads only its own set.
    if (YieldMonitorEngine != nullptr)
        YieldMonitorEngine->ReloadYieldData(m_Tab);
}

// Asks nothing itself; the question is the dialog's part. The filters keep their values, so the
// display approaches the cleared figures over the following refreshes.
void TYieldMonitorTankTab::ClearTotals()
{
    if (YieldMonitorEngine != nullptr)
        YieldMonitorEngine->ClearJobData(m_Tab);
}

void TYieldMonitorTankTab::OnProductChanged(int tankNum)
{
    // More channels than the configuration reserves would overwrite the next groups.
    const int channels = std::min(ConfigManager->GetParam(ChannelCountParam).toInt(), MaxRateChannels);
    // Read before the loop, which overwrites the very entry it comes from. With tankNum 2 and five
    // channels the name is read from 7016, then written to 7014 to 7018, and its density to 7005
    // to 7009.
    const QString name = ConfigManager->GetParam(EParamID(ProductParam + tankNum)).toString();
    const float density = DensityOf(name);
    for (int channel = 0; channel < channels; ++channel) {
        ConfigManager->SetParam(EParamID(ProductParam + channel), name, true);
        // Stored along with the name, so that each channel's density matches its product.
        ConfigManager->SetParam(EParamID(DensityParam + channel), double(density), true);
    }
}
