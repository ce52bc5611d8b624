/*
 * Draws the yield block of the dashboard: a grain bin at the left and rows of figures beside it.
 * The constructor loads the pictures and appends the rows; refreshData then takes the engine's
 * current figures, smooths them, passes them on as text and asks for a repaint where one is
 * needed. paintEvent lets the base class paint first and puts the bin on top. An item's number is
 * its index in the item table, the filters and the samples alike, so these must keep the same
 * order.
 */
#include "TYieldMonitorBlock.h"

#include "ScreenGlobals.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TSectionAndRateControlPixmapManager.h"
#include "TSpreaderRenderUtils.h"
#include "TUnits.h"
#include "TYieldMonitorEngine.h"
#include "TYieldMonitorPixmapManager.h"
#include "UIColors.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr int FirstItemParam = 13617;
constexpr EParamID ProductParam = EParamID(7014);
constexpr EParamID BinCapacityParam = EParamID(6888);
constexpr int DensityProperty = 4;

constexpr int MoistureItem = 4;
constexpr int WetHarvestedItem = 5;
constexpr int WorkingWidthItem = 7;
constexpr int CutRateItem = 8;

constexpr int SmallBin = 34;
constexpr int LargeBin = 75;
const QPoint BinOrigin(0, 6);
// The yield logic's bin is the wet yield channel's.
constexpr int BinNumber = 0;
constexpr TInternalChannel BinChannel = 2;
// Ordered from empty to full: the position here is the level under which the constructor stores
// each picture and DrawBin hands it on.
constexpr int BinPictures[] = {TSectionAndRateControlPixmapManager::BinEmpty,
                               TSectionAndRateControlPixmapManager::BinOneThird,
                               TSectionAndRateControlPixmapManager::BinTwoThirds,
                               TSectionAndRateControlPixmapManager::BinFull};

// The name is kept untranslated and goes through tr in the constructor, so the context in the
// table must stay the class name. A negative icon means that the row has no picture of its own.
struct SItem
{
    const char *name;
    int icon;
};
const SItem Items[TYieldMonitorBlock::ItemCount] = {
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Wet Yield"), -1},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Dry Yield"), TYieldMonitorPixmapManager::DryYield},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Wet Productivity"), TYieldMonitorPixmapManager::WetProductivity},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Dry Productivity"), TYieldMonitorPixmapManager::DryProductivity},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Moisture Content"), TYieldMonitorPixmapManager::MoistureContent},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Wet Harvested Amount"), TYieldMonitorPixmapManager::WetMass},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Dry Harvested Amount"), TYieldMonitorPixmapManager::DryMass},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Working Width"), TYieldMonitorPixmapManager::HarvestWidth},
    {QT_TRANSLATE_NOOP("TYieldMonitorBlock", "Current Cut Rate"), TYieldMonitorPixmapManager::HarvestCutRate},
};

// Exponential smoothing. The first sample is taken whole, so that a figure does not climb slowly
// from zero. With alpha 0.1, a value of 10 and samples of 20, the results are 11, then 11.9.
float Smooth(float &value, bool &first, double alpha, float sample)
{
    if (first) {
        value = sample;
        first = false;
    } else {
        value = float(alpha * sample + (1 - alpha) * value);
    }
    return value;
}

} // namespace

TYieldMonitorBlock::TYieldMonitorBlock(int blockIndex)
    : TDashboardBlock(120, DASHBOARD_PANEL_STANDARD_HEIGHT, 75, tr("Yield Data"), true)
    , m_BlockIndex(blockIndex)
{
    // The small bin stands at the block's left edge beside the rows.
    SetPictureColumn(BinOrigin.x() + SmallBin);
    m_Empty = new QPixmap(34, 34);
    m_Empty->fill(clearColor);
    // Without an engine or its pictures the bin pixmaps stay null, and the block is still built
    // with all its rows.
    if (SectionAndRateControlEngine != nullptr) {
        if (const TSectionAndRateControlPixmapManager *bins = SectionAndRateControlEngine->GetControlPixmapManager()) {
            for (int level = 0; level < 4; ++level) {
                m_SmallBins[level] = bins->GetPixmap(BinPictures[level], SmallBin, SmallBin);
                m_LargeBins[level] = bins->GetPixmap(BinPictures[level], LargeBin, LargeBin);
            }
        }
    }
    const TYieldMonitorPixmapManager *icons = YieldMonitorEngine ? YieldMonitorEngine->GetPixmapManager() : nullptr;
    for (int item = 0; item < m_ItemCount; ++item) {
        TInfo info;
        info.label = tr(Items[item].name);
        // Each item has nine consecutive ids, one per block: item 4 of block 2 gets 13617 + 36 + 2
        // = 13655. A block index of nine or more would run into the next item's ids.
        info.id = FirstItemParam + 9 * item + blockIndex;
        if (Items[item].icon < 0) {
            // The bin is drawn where the first item's icon would be.
            info.icon = *m_Empty;
        } else if (icons != nullptr) {
            info.icon = icons->GetPixmap(Items[item].icon, 34, 34);
            info.smallIcon = icons->GetPixmap(Items[item].icon, 16, 16);
        }
        info.selected = true;
        // No gauge: the icon stands beside the figure.
        info.showGauge = false;
        info.highlighted = false;
        info.textOffset = 0;
        info.ownIndicator = false;
        info.largeText = false;
        info.showIcon = true;
        // Rows are appended in item order, because refreshData addresses them by item number in
        // UpdateText.
        AppendInfo(info);
    }
}

TYieldMonitorBlock::~TYieldMonitorBlock()
{
    delete m_Empty;
}

// Density matters only to the figures shown in volume units; moisture, working width and cut rate
// pass 1.0 instead.
QString TYieldMonitorBlock::FormatItem(int item, float value, float density) const
{
    switch (item) {
    case 0:
    case 1: {
        // Yields run from fractions to thousands: where the unit allows it, the figure's
        // size chooses its decimals.
        const EUnitsType units = TUnits::GetDryVolumePerAreaUnits();
        const int precision =
            TUnits::IsUnitAbbrDynamicPrecisionSupported(units, EUnitsContext(6)) ? TUnits::DynamicPrecision : 2;
        return TUnits::GetValueStringInContext(value, units, EUnitsContext(6), precision, TUnits::NoThreshold,
                                               density);
    }
    case 2:
    case 3:
        return TUnits::GetValueStringInContext(value, TUnits::GetDryVolumePerHourUnits(), EUnitsContext(10), 2,
                                               TUnits::NoThreshold, density);
    case MoistureItem:
        return TUnits::GetValueString(value, EUnitsType(0), 1, TUnits::NoThreshold, 1.0f) + QStringLiteral("%");
    case WorkingWidthItem:
        return TUnits::GetValueString(value, EUnitsType(1), 2, TUnits::NoThreshold, 1.0f);
    case CutRateItem:
        return TUnits::GetValueString(value, EUnitsType(19), 2, TUnits::NoThreshold, 1.0f);
    // The wet and dry harvested amounts, items 5 and 6, are formatted here.
    default:
        return TUnits::GetValueStringInContext(value, TUnits::GetDryVolumeUnits(), EUnitsContext(3), 2,
                                               TUnits::NoThreshold, density);
    }
}

// Offline, each row shows dashes and the filters are left alone, so smoothing goes on from the
// last value once the connection is back.
void TYieldMonitorBlock::refreshData()
{
    TYieldData data;
    TControllerRateState controller;
    bool online = false;
    if (YieldMonitorEngine != nullptr) {
        data = YieldMonitorEngine->GetYieldData(YieldTabCurrent);
        controller = YieldMonitorEngine->GetControllerRateState(0);
        if (TFeatureManager *features = YieldMonitorEngine->GetFeatureManager()) {
            if (TBaseECURateLogic *logic = features->GetRateLogic(0))
                online = logic->IsConnected();
        }
    }
    double density =
        ConfigManager->GetProductParam(ConfigManager->GetParam(ProductParam).toString(), DensityProperty).toDouble();
    // A missing or unreadable density converts to 0, so it too ends up as 1.0.
    if (density <= 0)
        density = 1.0;

    bool textChanged = false;
    bool bigChange = false;
    if (online) {
        // The order must match the item numbers. Working width is the one sample that comes from
        // the controller state rather than the yield data.
        const float samples[ItemCount] = {data.WetYield,        data.DryYield,     data.WetProductivity,
                                          data.DryProductivity, data.Moisture,     data.WetHarvested,
                                          data.DryHarvested,    controller.GetWorkingWidth(), data.CutRate};
        for (int item = 0; item < m_ItemCount; ++item) {
            // The step is a hundredth of the bin's capacity times the density: capacity 8000 and
            // density 0.75 give 60. The absolute difference lets a fall count as well, such as a
            // total that restarted.
            if (item == WorkingWidthItem) {
                // The bin is repainted when the harvest has grown by a visible step of
                // the bin since the last refresh.
                bigChange = qAbs(double(data.WetHarvested) - m_PreviousWetHarvested) >
                            ConfigManager->GetParam(BinCapacityParam).toDouble() * density * 0.01;
                m_PreviousWetHarvested = m_Filters[WetHarvestedItem].value;
            }
            SFilter &filter = m_Filters[item];
            const float value = Smooth(filter.value, filter.first, filter.alpha, samples[item]);
            // This form of "or" does not short-circuit, so UpdateText still runs for the remaining
            // items after one has changed.
            textChanged |= UpdateText(item, FormatItem(item, value, float(density)), nullptr, true, false);
        }
    } else {
        for (int item = 0; item < m_ItemCount; ++item)
            textChanged |= UpdateText(item, QStringLiteral("-----"), nullptr, true, false);
    }

    // With a single item the figure is drawn by paintEvent beside the large bin, so new text needs
    // the whole block repainted. With several rows, only a change of connection or of the bin's
    // content asks for a repaint here.
    const bool stateChanged = online != m_LastOnline || bigChange;
    m_LastOnline = online;
    if ((stateChanged || textChanged) && GetSections() == 1)
        update();
    else if (stateChanged)
        update(BinArea());
}

// From the origin (0, 6) the small square covers x 0 to 33 and y 6 to 39, which lies within
// BinArea. The large one reaches x 74 and y 80 and so needs more than that area repainted.
void TYieldMonitorBlock::DrawBin(QPainter *painter, bool large) const
{
    const std::array<QPixmap, 4> &bins = large ? m_LargeBins : m_SmallBins;
    const int side = large ? LargeBin : SmallBin;
    TSpreaderRenderUtils::RenderBin(painter, QRect(BinOrigin, QSize(side, side)), BinNumber, BinChannel, bins[0],
                                    bins[1], bins[2], bins[3], true, Qt::AlignBottom | Qt::AlignHCenter);
}

void TYieldMonitorBlock::paintEvent(QPaintEvent *event)
{
    const int shown = GetSections();
    // One item: the block draws it itself beside the large bin, over the base's face.
    SetSingleItem(shown == 1);
    TDashboardBlock::paintEvent(event);
    // Opened only after the base class has finished, since a widget can have just one active
    // painter at a time.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // With no row shown the large bin stands alone; the figure beside it needs exactly one.
    DrawBin(&painter, shown <= 1);
    if (shown == 1)
        DrawPrimaryInformation(&painter, BinOrigin, GetVisibleIndex(0), false, false);
}
