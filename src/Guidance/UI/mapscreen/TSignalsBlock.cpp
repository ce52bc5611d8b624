/*
 * Shows up to two links, cellular and Wi-Fi, as elements of a dashboard block, each as a symbol
 * with a bar picture. The constructor loads the pictures and appends an element for each link
 * whose feature is available, which fixes the element indexes that the other methods compare
 * against. A refresh turns the receiver's and the wireless manager's readings into 0 to 5 bars and
 * swaps the element's pictures. Painting adds the link symbol beside them, picked by the network
 * kind that the last refresh stored.
 */
#include "TSignalsBlock.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TGPSAPI.h"
#include "TVerdaController.h"
#include "TWirelessNetworkManager.h"

#include <QPainter>

namespace {

constexpr int WirelessNetworkingFeature = 57;
constexpr int CellularElementId = 13462;
constexpr int WifiElementId = 13463;
constexpr int MaxBars = 5;

QPixmap Load(const char *name)
{
    return QPixmap(QStringLiteral(":/Icons/Resources/%1.png").arg(QLatin1String(name)));
}

QPixmap SignalsBlockScaled(const QPixmap &pixmap, int side)
{
    // A null pixmap is handed back as it is, because scaling one makes Qt print a warning. The
    // aspect ratio is ignored, so the result is exactly side x side.
    return pixmap.isNull() ? pixmap
                           : pixmap.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TSignalsBlock::TSignalsBlock()
    : TDashboardBlock(38, DASHBOARD_PANEL_STANDARD_HEIGHT, 86,
                      tr("Signal Strengths", "NB this should be understood and translated as Strengths of Signals "
                                             "rather than Strengths of Signal"),
                      false)
{
    for (int bars = 0; bars <= MaxBars; ++bars) {
        const QPixmap full(QStringLiteral(":/Icons/Resources/DashboardSignalBars%1.png").arg(bars));
        m_barIcons[bars] = {full, SignalsBlockScaled(full, 34), SignalsBlockScaled(full, 16)};
    }
    // Both elements start with the five-bar picture; the first refresh replaces it with the
    // measured one.
    const SBarIcons &fullBars = m_barIcons[MaxBars];
    const auto element = [&fullBars](const QString &name, int id) {
        TInfo info;
        info.label = name;
        info.id = id;
        info.gauge = fullBars.full;
        info.icon = fullBars.medium;
        info.smallIcon = fullBars.small;
        // Shown until the operator leaves it out in the block's list.
        info.selected = true;
        return info;
    };
    if (IsFeatureAvailable(EFeature(CoreConsoleFeature))) {
        m_cellIcons[0][0] = Load("DashboardCell");
        m_cellIcons[0][1] = Load("DashboardCellMedium");
        m_cellIcons[1][0] = Load("DashboardCell2G");
        m_cellIcons[1][1] = Load("DashboardCellMedium2G");
        m_cellIcons[2][0] = Load("DashboardCell3G");
        m_cellIcons[2][1] = Load("DashboardCellMedium3G");
        AppendInfo(element(tr("Cellular Signal Strength"), CellularElementId));
        m_cellIndex = 0;
    }
    if (IsFeatureAvailable(EFeature(WirelessNetworkingFeature))) {
        m_wifiIcons[0] = Load("DashboardWiFi");
        m_wifiIcons[1] = Load("DashboardWiFiMedium");
        AppendInfo(element(tr("Wi-Fi Signal Strength"), WifiElementId));
        // Indexes follow the order of the AppendInfo calls: Wi-Fi is 1 behind a cellular element
        // and 0 when it stands alone. Changing the order above means changing this too.
        m_wifiIndex = m_cellIndex == -1 ? 0 : 1;
    }
    // Without a link to show the block would stand as an empty face on the strip.
    if (GetInfoCount() == 0)
        hide();
}

void TSignalsBlock::SetElementIcons(int index, const SBarIcons &icons)
{
    UpdateGaugeIcon(index, &icons.full);
    UpdatePrimaryIcon(index, &icons.medium);
    UpdateSecondaryIcon(index, &icons.small);
}

// The steps meet without gaps for whole numbers: 79 gives 4 bars, 80 gives 5, and 0 or a negative
// strength gives none.
int TSignalsBlock::WifiBars(int strength)
{
    if (strength > 79)
        return 5;
    if (strength >= 60)
        return 4;
    if (strength >= 40)
        return 3;
    if (strength >= 20)
        return 2;
    if (strength >= 1)
        return 1;
    return 0;
}

// The result is the first index into m_cellIcons, so it must stay within 0 to 2; a type outside 1
// to 6 falls back to the plain symbol.
int TSignalsBlock::NetworkKind(int networkType)
{
    if (networkType == 1 || networkType == 2)
        return 1;
    if (networkType >= 3 && networkType <= 6)
        return 2;
    return 0;
}

int TSignalsBlock::GetShownBars(int index) const
{
    return index >= 0 && index < 2 ? m_shownBars[index] : -1;
}

void TSignalsBlock::refreshData()
{
    TGPSAPI *receiver = ConsoleReceiver();
    if (m_cellIndex != -1) {
        const int level = receiver ? receiver->GetSignalBars() : 0;
        // The level indexes m_barIcons, so a reading outside 0 to 5 counts as no bars.
        const int bars = level >= 0 && level <= MaxBars ? level : 0;
        m_shownBars[m_cellIndex] = bars;
        SetElementIcons(m_cellIndex, m_barIcons[bars]);
    }
    if (m_wifiIndex != -1 && IsFeatureAvailable(EFeature(WirelessNetworkingFeature))) {
        TWirelessNetworkManager *wireless = VerdaControllerPtr ? VerdaControllerPtr->m_wirelessNetworkManager : nullptr;
        const int bars = wireless ? WifiBars(wireless->GetSignalStrength()) : 0;
        m_shownBars[m_wifiIndex] = bars;
        SetElementIcons(m_wifiIndex, m_barIcons[bars]);
    }
    const int kind = NetworkKind(receiver ? receiver->GetLinkStatusCode() : 0);
    // The symbol is painted by drawIcon and is not one of the pictures set above, so a changed
    // kind needs its own update of the cellular element.
    if (kind != m_networkKind) {
        m_networkKind = kind;
        if (m_cellIndex != -1)
            UpdateIndex(m_cellIndex);
    }
}

void TSignalsBlock::drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index)
{
    // With more than one section the medium symbol is drawn, otherwise the full one.
    const int medium = GetSections() > 1 ? 1 : 0;
    if (index == m_cellIndex)
        painter->drawPixmap(rect.topLeft(), m_cellIcons[m_networkKind][medium]);
    else if (index == m_wifiIndex)
        painter->drawPixmap(rect.topLeft(), m_wifiIcons[medium]);
    // The bars move right to leave room for the symbol: by 33 pixels with several sections, else
    // by 21 for cellular and 27 for Wi-Fi.
    QRect moved = rect;
    if (DASHBOARD_PANEL_MAX_SECTIONS == 2) {
        if (GetSections() != 1)
            moved.translate(33, 0);
        else
            moved.translate(index == m_cellIndex ? 21 : 27, 0);
    }
    TDashboardBlock::drawIcon(painter, moved, pixmap, index);
}

int TSignalsBlock::GetMaximumWidth() const
{
    return DASHBOARD_ALWAYS_FULL_WIDTH ? DASHBOARD_PANEL_STANDARD_WIDTH : TDashboardBlock::GetMaximumWidth();
}

int TSignalsBlock::GetMinimumWidth() const
{
    return DASHBOARD_ALWAYS_FULL_WIDTH ? DASHBOARD_PANEL_STANDARD_WIDTH / 2 : TDashboardBlock::GetMinimumWidth();
}
