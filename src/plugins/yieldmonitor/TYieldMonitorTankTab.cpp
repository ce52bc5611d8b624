#include "TYieldMonitorTankTab.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TProductRateSetup.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TUnits.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr EParamID ChannelCountParam = EParamID(6571);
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

struct SItem
{
    int precision;
    const char *unit;
    // Mass and rate items are converted with the product's density.
    bool densityScaled;
    // The operator's units of the item's kind, when it has one; else the fixed type.
    EUnitsType (*units)();
    int context;
    int type;
};
const SItem Items[TYieldMonitorTankTab::ItemCount] = {
    {2, "", true, &TUnits::GetDryVolumePerAreaUnits, 6, 0},
    {2, "", true, &TUnits::GetDryVolumePerAreaUnits, 6, 0},
    {2, "", true, &TUnits::GetDryVolumePerHourUnits, 10, 0},
    {2, "", true, &TUnits::GetDryVolumePerHourUnits, 10, 0},
    {1, " %", false, nullptr, 0, 0},
    {2, "", true, &TUnits::GetDryVolumeUnits, 3, 0},
    {2, "", true, &TUnits::GetDryVolumeUnits, 3, 0},
    {1, "", false, nullptr, 0, 1},
    {1, "", false, nullptr, 0, 19},
};

QString Format(const SItem &item, float value, float factor)
{
    if (item.units != nullptr)
        return TUnits::GetValueStringInContext(value, item.units(), EUnitsContext(item.context), item.precision,
                                               TUnits::NoThreshold, factor);
    return TUnits::GetValueString(value, EUnitsType(item.type), item.precision, TUnits::NoThreshold, factor) +
           QString::fromLatin1(item.unit);
}

} // namespace

TYieldMonitorTankTab::TYieldMonitorTankTab(QWidget *parent, ETYieldMonitoringTab tab)
    : QWidget(parent)
    , m_Tab(tab)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    for (int item = 0; item < ItemCount; ++item) {
        m_Items[item] = new QLabel(this);
        m_Items[item]->setObjectName(QStringLiteral("YieldItem%1").arg(item));
        layout->addWidget(m_Items[item]);
    }
    if (tab == YieldTabCurrent) {
        m_ProductButton = new TPushButton(this, QString(), SharedPixmapId(0), SharedPixmapId(1), 1,
                                          tr("Opens Product Configuration Window", "ToolTip"));
        m_ProductButton->setObjectName(QStringLiteral("Product"));
        m_ProductButton->SetIcon(QStringLiteral("Product"), QSize(35, 35), true);
        m_ProductButton->setFixedHeight(169);
        m_ProductButton->move(245 - m_ProductButton->width(), 5);
        m_ProductWindow = new TProductRateSetup(MainScreen, 0);
        connect(m_ProductButton, &QPushButton::clicked, m_ProductWindow, [this] { m_ProductWindow->ShowWindow(false); });
        connect(m_ProductWindow, &TProductRateSetup::ProductChanged, this, &TYieldMonitorTankTab::OnProductChanged);
    }
    if (tab >= YieldTabSubTotals1) {
        m_ResetButton = new TPushButton(this, QString(), SharedPixmapId(0), SharedPixmapId(1), 0,
                                        tr("Opens the reset window", "ToolTip"));
        m_ResetButton->setObjectName(QStringLiteral("ResetTotals"));
        m_ResetButton->SetIcon(QStringLiteral("Reset"), QSize(35, 35), true);
        m_ResetButton->setFixedHeight(169);
        m_ResetButton->move(245 - m_ResetButton->width(), 5);
        const int number = int(tab) - 1;
        m_ClearDialog = new TMessageDialog(
            nullptr, tr("Clear Totals %1").arg(number),
            tr("Are you sure that you would like to clear this tab? All Totals %1 will be reset.").arg(number),
            TMessageDialog::YesNoDialog, false, QPixmap());
        connect(m_ResetButton, &QPushButton::clicked, m_ClearDialog, [this] { m_ClearDialog->ShowWindow(false); });
        connect(m_ClearDialog, &TMessageDialog::Yes, this, &TYieldMonitorTankTab::ClearTotals);
    }
    if (YieldMonitorEngine != nullptr && YieldMonitorEngine->GetFeatureManager() != nullptr)
        connect(YieldMonitorEngine->GetFeatureManager(), SIGNAL(LoadJobRelatedData()), this, SLOT(OnJobLoaded()),
                Qt::QueuedConnection);
    for (int item = 0; item < ItemCount; ++item)
        m_Items[item]->setText(ItemLabel(item, m_Tab) + QStringLiteral(": ----"));
}

// The dialog has no parent: it closes with the program, as the console's dialogs do. The
// product window's parent is the main screen, which outlives the plug-in's code: it goes
// with the tab.
TYieldMonitorTankTab::~TYieldMonitorTankTab()
{
    delete m_ProductWindow;
}

QString TYieldMonitorTankTab::ItemLabel(int item, int tab)
{
    return tr(TabItems[item * 5 + tab]);
}

QString TYieldMonitorTankTab::GetItemText(int item) const
{
    return m_Items[item]->text();
}

std::array<float, TYieldMonitorTankTab::ItemCount> TYieldMonitorTankTab::Samples() const
{
    if (YieldMonitorEngine == nullptr)
        return {};
    const TYieldData data = YieldMonitorEngine->GetYieldData(m_Tab);
    const TControllerRateState controller = YieldMonitorEngine->GetControllerRateState(0);
    return {data.WetYield,     data.DryYield,     data.WetProductivity,          data.DryProductivity, data.Moisture,
            data.WetHarvested, data.DryHarvested, controller.GetWorkingWidth(), data.CutRate};
}

float TYieldMonitorTankTab::DensityOf(const QString &product)
{
    return float(ConfigManager->GetProductParam(product, DensityProperty).toDouble());
}

void TYieldMonitorTankTab::showEvent(QShowEvent *event)
{
    // The tab opens on the present figures rather than drifting towards them.
    const auto samples = Samples();
    for (int item = 0; item < ItemCount; ++item) {
        m_Filters[item].value = samples[item];
        m_Filters[item].first = false;
    }
    QWidget::showEvent(event);
}

void TYieldMonitorTankTab::Refresh()
{
    const auto samples = Samples();
    const float density = DensityOf(ConfigManager->GetParam(EParamID(ProductParam)).toString());
    const float factor = density > 0 ? density : 1.0f;
    for (int item = 0; item < ItemCount; ++item) {
        SFilter &filter = m_Filters[item];
        if (filter.first) {
            filter.value = samples[item];
            filter.first = false;
        } else {
            filter.value = float(filter.weight * samples[item] + (1 - filter.weight) * filter.value);
        }
        m_Items[item]->setText(ItemLabel(item, m_Tab) + QStringLiteral(": ") +
                               Format(Items[item], filter.value, Items[item].densityScaled ? factor : 1.0f));
    }
}

void TYieldMonitorTankTab::OnJobLoaded()
{
    if (YieldMonitorEngine != nullptr)
        YieldMonitorEngine->ReloadYieldData(m_Tab);
}

void TYieldMonitorTankTab::ClearTotals()
{
    if (YieldMonitorEngine != nullptr)
        YieldMonitorEngine->ClearJobData(m_Tab);
}

void TYieldMonitorTankTab::OnProductChanged(int tankNum)
{
    // More channels than the configuration reserves would overwrite the next groups.
    const int channels = std::min(ConfigManager->GetParam(ChannelCountParam).toInt(), MaxRateChannels);
    const QString name = ConfigManager->GetParam(EParamID(ProductParam + tankNum)).toString();
    const float density = DensityOf(name);
    for (int channel = 0; channel < channels; ++channel) {
        ConfigManager->SetParam(EParamID(ProductParam + channel), name, true);
        ConfigManager->SetParam(EParamID(DensityParam + channel), double(density), true);
    }
}
