/*
 * Fills the dashboard's GPS block, whose three sections are addressed by the indexes in ESection,
 * the same order in which the constructor appends them. The constructor loads and scales the eight
 * pictures once. Each refreshData then reads the position, the satellite summary and the receiver
 * interface afresh and pushes texts and icons into the sections. The satellite icon follows the
 * accuracy figure alone, while the correction icon weighs the fix quality against the configured
 * source and, for two receiver types, the steering controller's verdict.
 */
#include "TGPSBlock.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "CorrectionSourceNames.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TSatelliteInfoProxy.h"
#include "TSteeringAPI.h"
#include "TUnits.h"
#include "TVerdaController.h"

// The pictures live in a static library: registering them by hand makes the linker keep
// them. Outside any namespace, as the resource's registration function is.
static void RegisterGPSBlockImages()
{
    Q_INIT_RESOURCE(GPSImages);
}

namespace {

constexpr int OmniSTARG2Source = 18;

enum ESection { SatelliteSection, HRMSSection, FixTypeSection };

// Indexed by EIconSet, so the order must match that enum: four correction pictures, then four
// satellite ones, each group running green, gray, red, yellow.
const char *const IconFiles[TGPSBlock::IconSetCount] = {
    ":/Icons/Resources/DashboardRTKGreen.png",       ":/Icons/Resources/DashboardRTKGray.png",
    ":/Icons/Resources/DashboardRTKRed.png",         ":/Icons/Resources/DashboardRTKYellow.png",
    ":/Icons/Resources/DashboardSatelliteGreen.png", ":/Icons/Resources/DashboardSatelliteGray.png",
    ":/Icons/Resources/DashboardSatelliteRed.png",   ":/Icons/Resources/DashboardSatelliteYellow.png",
};

bool GPSBlockIsIntegratedSteeringReceiver(int type)
{
    return type == 2 || type == 5;
}

// A null icon set leaves the record's pictures at their defaults, as for the fix type section,
// which shows text only.
TDashboardBlock::TInfo Record(const QString &label, int id, const TGPSBlock::SIconSet *icons, bool showGauge)
{
    TDashboardBlock::TInfo info;
    info.label = label;
    info.id = id;
    if (icons) {
        info.gauge = icons->gauge;
        info.icon = icons->primary;
        info.smallIcon = icons->secondary;
    }
    info.showGauge = showGauge;
    info.selected = true;
    return info;
}

} // namespace

TGPSBlock::TGPSBlock()
    : TDashboardBlock(DASHBOARD_PANEL_STANDARD_WIDTH, DASHBOARD_PANEL_STANDARD_HEIGHT, 86, tr("GPS"), false)
{
    // Has to come before the loads below: a picture whose resource is not registered loads as a
    // null pixmap.
    RegisterGPSBlockImages();
    for (int set = 0; set < IconSetCount; ++set) {
        SIconSet &icons = m_IconSets[set];
        icons.gauge = QPixmap(QString::fromLatin1(IconFiles[set]));
        // Both sizes are forced square, so a picture that is not square is stretched rather than
        // fitted.
        icons.primary = icons.gauge.scaled(34, 34, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icons.secondary = icons.gauge.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    AppendInfo(Record(tr("Number of Satellites"), 13458, &m_IconSets[SatelliteGreen], true));
    AppendInfo(Record(tr("HRMS"), 13459, &m_IconSets[CorrectionGreen], true));
    AppendInfo(Record(tr("Differential Correction"), 13460, nullptr, false));
}

TGPSBlock::~TGPSBlock() = default;

// A fix quality of 0 is treated as no position: the count reads 0, the HRMS shows the placeholder
// and the satellite icon turns gray, whatever the other sources still report.
void TGPSBlock::refreshData()
{
    const TGPSDataEx gps = TGPSInfoProxy().GetGPSDataEx();
    const SSatelliteSummary satellites = TSatelliteInfoProxy().GetSatelliteSummary();
    TGPSAPI *receiver = VerdaControllerPtr ? VerdaControllerPtr->m_gpsAPI : nullptr;
    const int quality = gps.FixQuality;

    UpdateText(SatelliteSection, quality == 0 ? QStringLiteral("0") : QString::number(satellites.SatellitesUsed),
               nullptr, true, false);

    QString hrmsText = GetPlaceholderText();
    float hrms = 0.0f;
    // The receiver is asked only when there is a fix and an interface; if it has no figure to
    // give, the placeholder set above stays.
    if (quality != 0 && receiver && receiver->GetHRMS(hrms))
        hrmsText = TUnits::GetDistanceString(hrms, false, -1, nullptr);
    UpdateText(HRMSSection, hrmsText, nullptr, true, false);

    UpdateCorrectionIcon(quality);
    // -1 stands for no fix and lies outside the accuracy bands, so it selects gray instead of red.
    UpdateSatelliteIcon(quality != 0 ? int(gps.Accuracy) : -1);

    QString fixText = tr("Unknown");
    if (receiver) {
        fixText = receiver->GetFixTypeName(quality);
        // With this source the receiver's HP and XP names both read as G2 on the block; the rest
        // of the name is kept.
        if (ConsoleParam(CorrectionSourceParam).toInt() == OmniSTARG2Source) {
            fixText.replace(QStringLiteral("HP"), QStringLiteral("G2"));
            fixText.replace(QStringLiteral("XP"), QStringLiteral("G2"));
        }
    }
    UpdateText(FixTypeSection, fixText, nullptr, false, false);
}

void TGPSBlock::SetSectionIcons(int section, const SIconSet &icons)
{
    // A panel with neither two nor three sections keeps the icons its sections were appended with.
    if (DASHBOARD_PANEL_MAX_SECTIONS == 3) {
        UpdateGaugeIcon(section, &icons.gauge);
        UpdatePrimaryIcon(section, &icons.primary);
        UpdateSecondaryIcon(section, &icons.secondary);
    } else if (DASHBOARD_PANEL_MAX_SECTIONS == 2) {
        UpdateSecondaryIcon(section, &icons.secondary);
    }
}

void TGPSBlock::UpdateSatelliteIcon(int accuracy)
{
    // Red is what remains after the tests: 50 and above is green, 10 to 49 yellow, 0 to 9 red. So
    // 49 shows yellow and 9 shows red.
    EIconSet set = SatelliteRed;
    if (accuracy == -1)
        set = SatelliteGray;
    else if (accuracy > 49)
        set = SatelliteGreen;
    else if (accuracy > 9)
        set = SatelliteYellow;
    SetSectionIcons(SatelliteSection, m_IconSets[set]);
}

void TGPSBlock::UpdateCorrectionIcon(int fixQuality)
{
    const int type = ConsoleParam(ReceiverTypeParam).toInt();
    const int source = ConsoleParam(CorrectionSourceParam).toInt();

    // An integrated receiver's accuracy verdict comes from the steering controller;
    // without it the status is not known and the icon stays as it was.
    bool degraded = false;
    if (GPSBlockIsIntegratedSteeringReceiver(type)) {
        TSteeringAPI *steering = VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
        if (!steering)
            return;
        // Starts all false, so a condition the controller does not fill in counts as not met. Only
        // the first entry is used here.
        bool conditions[12] = {};
        steering->GetEngageConditions(conditions);
        degraded = !conditions[0];
    }

    // Gray stays when there is no fix. For sources 1 and 2 quality 1 gives red, and 2 or more
    // gives green, or yellow when degraded. Another known source needs exactly the quality
    // CorrectedFixQuality names; a higher one is red too.
    EIconSet set = CorrectionGray;
    if (fixQuality != 0) {
        // Unlike the status window, the block shows a source it does not know, and no
        // source at all, as corrected.
        if (source <= 0 || source >= CorrectionSourceCount)
            set = CorrectionGreen;
        else if (source == 1 || source == 2)
            set = fixQuality < 2 ? CorrectionRed : degraded ? CorrectionYellow : CorrectionGreen;
        else if (fixQuality == CorrectedFixQuality(source))
            set = degraded ? CorrectionYellow : CorrectionGreen;
        else
            set = CorrectionRed;
    }
    SetSectionIcons(HRMSSection, m_IconSets[set]);
}
