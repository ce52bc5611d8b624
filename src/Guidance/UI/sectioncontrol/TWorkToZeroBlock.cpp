/*
 * Shows three application rates of channel 0 side by side on the dashboard. The constructor
 * appends the sections once, and refreshData then fills them by their ESection number from the
 * work to zero controller, the rate logic and the GPS state. The requested rate needs just the
 * rate logic, while the original and ideal rates also need work to zero to be active.
 */
#include "TWorkToZeroBlock.h"

#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TWorkToZeroController.h"

#include <QPixmap>

namespace {

constexpr int WorkToZeroBlockBlockWidth = 110;
constexpr int WorkToZeroBlockGaugeWidth = 86;
constexpr int RateContext = 7;

// Each icon is the top-left square of its image.
TDashboardBlock::TInfo WorkToZeroBlockSection(const QString &label, int id, const char *gauge, const char *icon)
{
    const QPixmap image = QPixmap(QString::fromLatin1(icon)).copy(0, 0, STANDARD_ICON_SIZE, STANDARD_ICON_SIZE);
    return TDashboardBlock::MakeInfo(label, id, QString::fromLatin1(gauge), image, QStringLiteral("--"), true);
}

} // namespace

TWorkToZeroBlock::TWorkToZeroBlock()
    : TDashboardBlock(WorkToZeroBlockBlockWidth, DASHBOARD_PANEL_STANDARD_HEIGHT, WorkToZeroBlockGaugeWidth, tr("Work To Zero"), false)
{
    // The order of these calls must match ESection (requested 0, ideal 1, original 2), since
    // refreshData addresses the sections by those numbers.
    AppendInfo(WorkToZeroBlockSection(tr("Currently Requested Rate"), 13708, ":/Icons/Resources/WTZReqRateGauge.png",
                       ":/Icons/Resources/WTZReqRateIcon.png"));
    AppendInfo(WorkToZeroBlockSection(tr("Calculated Ideal Rate"), 13709, ":/Icons/Resources/WTZIdealRateGauge.png",
                       ":/Icons/Resources/WTZIdealRateIcon.png"));
    AppendInfo(WorkToZeroBlockSection(tr("Originally Requested Rate"), 13707, ":/Icons/Resources/WTZOrigRateGauge.png",
                       ":/Icons/Resources/WTZOrigRateIcon.png"));
}

void TWorkToZeroBlock::refreshData()
{
    static const QString noValue = QStringLiteral("--");
    static const QString noGPS = tr("No GPS");
    // Static because UpdateText receives its address, which therefore stays valid after this call
    // returns.
    static const QColor warning(255, 0, 0);

    // Without a configuration both unit flags are false.
    const bool metric = ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
    const bool us = ConfigManager && ConfigManager->GetParam(USUnitsParam).toBool();
    const auto rateText = [metric, us](float rate) {
        return TUnits::GetVolumePerAreaString(metric, us, rate, false, TUnits::GetLiquidVolumePerAreaUnits(),
                                              RateContext, 1.0f, -1, nullptr);
    };
    TWorkToZeroController *controller = TWorkToZeroController::Instance();
    const bool active = controller->IsActive();

    UpdateText(OriginalSection, active ? rateText(controller->GetOriginalRate(0)) : noValue, nullptr, true, false);

    // Either pointer may be null; the requested rate then shows as dashes instead of being read.
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    TBaseECURateLogic *rate = features ? features->GetRateLogic(0) : nullptr;
    // A null colour stands for no special colour; the red is passed just while the controller
    // reports a warning for the channel.
    const QColor *colour = controller->GetChannelValue(0) == TWorkToZeroController::Warning ? &warning : nullptr;
    UpdateText(RequestedSection, rate ? rateText(rate->GetChannelStatus(0).RequestedRate) : noValue, colour, true,
               false);

    // A missing fix takes precedence over the active state: the section is marked as not live and
    // says so, even while work to zero is running.
    if (TGPSInfoProxy().GetFixQuality() != 0) {
        UpdateText(IdealSection, active ? rateText(controller->GetIdealRate(0)) : noValue, nullptr, true, false);
        SetInfoLive(IdealSection, true);
    } else {
        SetInfoLive(IdealSection, false);
        UpdateText(IdealSection, noGPS, nullptr, true, false);
    }
}
