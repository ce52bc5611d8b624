/*
 * Shows six guidance figures in a dashboard block: cross track error, speed, heading, swath, area
 * worked and area remaining. The constructor loads the pictures, appends the elements and applies
 * a default selection, in that order, since each step uses the one before. UpdateBlock then
 * refreshes texts and pictures, and drawIcon and paintEvent add what has to be turned or placed at
 * paint time. UpdateCrossTrack leaves its figure and dead band in members for paintEvent, so gauge
 * and arrow agree. The coverage counter is shared by all blocks of this class.
 */
#include "TGuidanceBlock.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "GuidanceImages.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TCustomizeEditWidget.h"
#include "TFeatureManager.h"
#include "TBaseECUWheelSensor.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMapViewSettings.h"
#include "TRenderUtils.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TViewManager.h"

#include <QPainter>
#include <QReadLocker>

#include <cmath>

namespace {

constexpr int BlockGaugeWidth = 86;
constexpr int GuidanceBlockIconSize = 34;
constexpr int SmallIconSize = 16;
// Each of these is the first of four consecutive parameters, one for each block instance from 0 to
// 3. Speed for instance 2 is 13432 + 2 = 13434; an instance 4 would already reach 13436, the area
// worked parameter of instance 0.
constexpr int FirstCrossTrackSelection = 13444;
constexpr int FirstSpeedSelection = 13432;
constexpr int FirstHeadingSelection = 13452;
constexpr int FirstSwathSelection = 13448;
constexpr int FirstAreaWorkedSelection = 13436;
constexpr int FirstAreaRemainingSelection = 13440;
constexpr int ShownCoverageCounterParam = 13456;
constexpr int ManualSpeedParam = 6516;
constexpr int SpeedSourceParam = 6517;
constexpr int DriveTowardsParam = 12735;
constexpr int ControlledTrafficGuidanceMode = 5;
constexpr int NoSwath = 999;
// Above this speed, km/h, the needle stays at the end of the dial.
constexpr float FullScaleSpeed = 36.0f;
// In metres. It serves both as the amount taken off a small cross track error and, in metric
// display, as the limit below which no side is shown.
constexpr float MetricDeadBand = 0.005f;
constexpr double GuidanceBlockPi = 3.14159265358979323846;

// The values are stored in the speed source parameter and index the speed pictures, so their order
// must match the name lists in LoadPictures.
enum ESpeedSource
{
    GPSSpeed,
    WheelSensorSpeed,
    ECUSpeed,
    ManualSpeed
};

// Indexes the cross track gauges only. The arrow pictures are ordered left, right, none instead.
enum ESide
{
    Left,
    None,
    Right
};

// The coverage counter shown by every guidance block, and its copy last written to
// the configuration; GUI thread only.
int shownCoverageCounter = 0;
int writtenCoverageCounter = 0;

QPixmap Picture(const char *name)
{
    return QPixmap(QStringLiteral(":/Icons/Resources/%1.png").arg(QLatin1String(name)));
}

// A null picture is returned unchanged because Qt warns when asked to scale one. Others become
// squares whatever their proportions were.
QPixmap Scaled(const QPixmap &picture, int size)
{
    return picture.isNull() ? picture
                            : picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The compass heading of the current GPS record, degrees.
double CompassDegrees()
{
    return double(TGPSInfoProxy().GetCompassHeading()) * 180.0 / GuidanceBlockPi;
}

bool IsMetric()
{
    return ConsoleParam(MetricUnitsParam).toBool();
}

} // namespace

TGuidanceBlock::TGuidanceBlock(int instance, EParamID paramId)
    : TDashboardBlock(DASHBOARD_PANEL_STANDARD_WIDTH, DASHBOARD_PANEL_STANDARD_HEIGHT, BlockGaugeWidth, tr("Guidance"),
                      false)
    , m_Index(instance)
    , m_ParamId(paramId)
{
    setObjectName(QStringLiteral("GuidanceBlock Instance %1").arg(instance));
    RegisterGuidanceImages();
    LoadPictures();
    AppendElements();
    ApplyDefaultSelection();
    // Connected after the defaults are applied, so changes made while the block is being built do
    // not reach the slot.
    connect(this, &TDashboardBlock::ChangedBlockInfo, this, &TGuidanceBlock::OnChangedBlockInfo);
    // Both copies start equal, so the first update writes the parameter only if a view shows
    // another counter.
    shownCoverageCounter = writtenCoverageCounter = ConsoleParam(ShownCoverageCounterParam).toInt();
}

int TGuidanceBlock::GetShownCoverageCounter()
{
    return shownCoverageCounter;
}

// The pictures are loaded and scaled once here, so painting only has to pick one. The small sizes,
// 34 and 16 pixels, are the ones drawIcon recognises when it chooses a needle.
void TGuidanceBlock::LoadPictures()
{
    SPictures &p = m_Pictures;
    p.swathGauge = Picture("DashboardSwathGauge");
    const QPixmap swath = Picture("DashboardSwathIcon");
    p.swathIcon = Scaled(swath, GuidanceBlockIconSize);
    p.swathIconSmall = Scaled(swath, SmallIconSize);
    p.compass = Picture("DashboardCompass");
    // The dial without its rim, for the icons.
    const QPixmap dial = p.compass.copy(QRect(QPoint(10, 10), QPoint(75, 75)));
    // The corners of the cut-out are inclusive, so 10 to 75 makes a square of 66 pixels, which is
    // then shrunk to 34 and 16.
    p.compassIcon = Scaled(dial, GuidanceBlockIconSize);
    p.compassIconSmall = Scaled(dial, SmallIconSize);
    p.compassNorth = Picture("DashboardCompassNorth");
    p.crossTrackGauge[Left] = Picture("CrossTrackGaugeErrorLeft");
    p.crossTrackGauge[None] = Picture("CrossTrackGaugeErrorNone");
    p.crossTrackGauge[Right] = Picture("CrossTrackGaugeErrorRight");
    // The left arrow's resource carries that name on the console.
    p.crossTrackArrow[0] = Picture("CrossTrackErrorLeftt");
    p.crossTrackArrow[1] = Picture("CrossTrackErrorRight");
    p.crossTrackArrow[2] = Picture("CrossTrackErrorNone");
    p.crossTrackArrowSmall[0] = Picture("CrossTrackErrorLeftSecondary");
    p.crossTrackArrowSmall[1] = Picture("CrossTrackErrorRightSecondary");
    p.crossTrackArrowSmall[2] = Picture("CrossTrackErrorNoneSecondary");
    const char *const gauges[] = {"DashboardSpeedGauge", "DashboardSpeedGaugeWheelSensor", "DashboardSpeedGaugeECU",
                                  "DashboardSpeedGaugeManual"};
    const char *const icons[] = {"DashboardSpeed", "DashboardSpeedWheelSensor", "DashboardSpeedECU",
                                 "DashboardSpeedManual"};
    for (int source = 0; source < 4; ++source) {
        p.speedGauge[source] = Picture(gauges[source]);
        p.speedIcon[source] = Picture(icons[source]);
        p.speedIconSmall[source] = Scaled(p.speedIcon[source], SmallIconSize);
    }
    p.needle = Picture("DashboardSpeedGaugeNeedle");
    p.needleIcon = Scaled(p.needle, GuidanceBlockIconSize);
    p.needleIconSmall = Scaled(p.needle, SmallIconSize);
    p.areaCoveredGauge = Picture("AreaCoveredGauge");
    p.areaRemainingGauge = Picture("AreaRemainingGauge");
    p.areaCovered = Picture("AreaCovered");
    p.areaCoveredSmall = Scaled(p.areaCovered, SmallIconSize);
    p.areaRemaining = Picture("AreaRemaining");
    p.areaRemainingSmall = Scaled(p.areaRemaining, SmallIconSize);
}

// Elements are later addressed by their position, so the order of the append calls must agree with
// the element constants.
void TGuidanceBlock::AppendElements()
{
    const SPictures &p = m_Pictures;
    const auto append = [this](const QString &name, int selection, const QPixmap &gauge, const QPixmap &icon,
                               const QPixmap &smallIcon, bool crossTrack) {
        TInfo info;
        info.label = name;
        info.id = selection + m_Index;
        info.gauge = gauge;
        info.icon = icon;
        info.smallIcon = smallIcon;
        info.selected = ConsoleParam(info.id).toBool();
        info.showGauge = true;
        info.highlighted = false;
        info.textOffset = 0;
        info.ownIndicator = crossTrack;
        info.largeText = false;
        info.showIcon = true;
        AppendInfo(info);
    };
    append(tr("Cross Track Error"), FirstCrossTrackSelection, p.crossTrackGauge[None], p.crossTrackGauge[None],
           QPixmap(), true);
    append(tr("Speed"), FirstSpeedSelection, p.speedGauge[GPSSpeed], p.speedIcon[GPSSpeed],
           p.speedIconSmall[GPSSpeed], false);
    append(tr("Heading"), FirstHeadingSelection, p.compass, p.compassIcon, p.compassIconSmall, false);
    append(tr("Swath"), FirstSwathSelection, p.swathGauge, p.swathIcon, p.swathIconSmall, false);
    append(tr("Area Worked"), FirstAreaWorkedSelection, p.areaCoveredGauge, p.areaCovered, p.areaCoveredSmall, false);
    append(tr("Area Remaining"), FirstAreaRemainingSelection, p.areaRemainingGauge, p.areaRemaining,
           p.areaRemainingSmall, false);
}

// Writes the configuration and the edit widget together so that the stored choice and the shown
// one stay the same.
void TGuidanceBlock::SetSelection(int element, bool selected)
{
    ConsoleSetParam(GetInfo(element).id, selected);
    GetCustomizeEditWidget()->SetElementState(element, selected);
}

void TGuidanceBlock::ApplyDefaultSelection()
{
    // One selected element is enough to keep the stored choice as it is. If the operator has
    // deselected them all, the defaults return the next time the block is built.
    for (int element = 0; element < ElementCount; ++element) {
        if (GetInfo(element).selected)
            return;
    }
    switch (m_Index) {
    case 0:
        SetSelection(SwathElement, true);
        SetSelection(AreaWorkedElement, true);
        SetSelection(AreaRemainingElement, false);
        break;
    case 1:
        SetSelection(CrossTrackElement, true);
        break;
    case 2:
        // The third block also sets the parameter given to its constructor to false, which the
        // other instances leave alone.
        ConsoleSetParam(m_ParamId, false);
        SetSelection(HeadingElement, true);
        break;
    case 3:
        SetSelection(SpeedElement, true);
        break;
    default:
        break;
    }
}

void TGuidanceBlock::UpdateBlock()
{
    const bool metric = IsMetric();
    // GetSpeed also exchanges the speed pictures if the source has changed since the last call.
    UpdateText(SpeedElement, TUnits::GetUnitValueString(EUnitsType(13), GetSpeed(), metric, -1, nullptr), nullptr,
               true, false);
    // Has to come before UpdateAreas, which reads the areas of the counter chosen here.
    UpdateCoverageCounter();
    UpdateAreas();
    UpdateText(SwathElement, SwathText(), nullptr, true, false);
    UpdateHeading();
    UpdateCrossTrack(metric);
}

void TGuidanceBlock::UpdateCoverageCounter()
{
    TViewManager *views = VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
    if (views) {
        // View 0 takes precedence over view 1. With neither visible the last counter stays in use.
        if (views->IsViewVisible(0))
            shownCoverageCounter = views->GetViewSettings(0).GetLayerData();
        else if (views->IsViewVisible(1))
            shownCoverageCounter = views->GetViewSettings(1).GetLayerData();
    }
    // The block is updated again and again, so the parameter is written only on a change. As the
    // two copies are shared, the first block to notice writes it and the others find nothing to
    // do.
    if (shownCoverageCounter != writtenCoverageCounter) {
        ConsoleSetParam(ShownCoverageCounterParam, shownCoverageCounter);
        writtenCoverageCounter = shownCoverageCounter;
    }
}

void TGuidanceBlock::UpdateAreas()
{
    float worked = 0.0f;
    float remaining = 0.0f;
    // The counter comes from the configuration or a layer's data id, which need not
    // be a coverage counter at all: only the job's own counters are read.
    const int counter = shownCoverageCounter;
    if (JobInfoPtr && counter >= 0 && counter < TJobInfo::AreaCounterCount) {
        // The lock covers just the reading of the areas and is released before the texts are
        // formatted.
        QReadLocker locker(&JobInfoPtr->GetLock());
        worked = JobInfoPtr->GetWorkedArea(counter);
        // The job keeps the covered area; what remains is the field less it.
        remaining = qMax(0.0f, JobInfoPtr->GetBoundaryArea() - JobInfoPtr->GetCoveredArea(counter));
    }
    // The figure with the unit of its kind: the stand-in gauges carry no unit of their own.
    const auto text = [](float squareMetres) {
        // In the unit of areas the operator chose.
        const double area = TUnits::HectaresInAreaUnits(TUnits::ConvertSqMetersToHectares(squareMetres));
        QString value;
        QString unit;
        TUnits::GetValueAndUnitString(area, value, unit, TUnits::GetAreaUnits(), area < 10.0 ? 2 : 1,
                                      TUnits::NoThreshold, 1.0f);
        return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
    };
    UpdateText(AreaWorkedElement, text(worked), nullptr, true, false);
    UpdateText(AreaRemainingElement, text(remaining), nullptr, true, false);
}

// In controlled traffic mode the figure is the locked line, counted from 1: index 0 is shown as 1,
// and a negative index or no loaded lines as dashes. In the other modes it is the swath number
// with its sign reversed, so -3 is shown as 3, and 999 becomes dashes.
QString TGuidanceBlock::SwathText() const
{
    if (ConsoleParam(GuidanceModeParam).toInt() == ControlledTrafficGuidanceMode) {
        const TControlledTrafficManager *lines =
            VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager : nullptr;
        if (lines && lines->AreLinesLoaded()) {
            const int line = lines->GetLockedLineIndex();
            if (line >= 0)
                return QString::number(line + 1);
        }
        return QStringLiteral("---");
    }
    const int swath = TGuidanceInfoProxy().GetSwathNumber();
    return swath == NoSwath ? QStringLiteral("---") : QString::number(-swath);
}

void TGuidanceBlock::UpdateHeading()
{
    QString text = QStringLiteral("---");
    // The heading is rounded to whole degrees: 0.5 radians are 28.65 degrees and are shown as 29.
    // Without GPS the dashes stay.
    if (!TGPSInfoProxy().IsGPSLost())
        text = QString::asprintf("%0.0f", CompassDegrees()) + QChar(0xB0);
    text = TUnits::InternalToDisplayableFloatStr(text);
    // These are the unturned pictures; drawIcon turns them by the heading at the time of painting.
    if (UpdateText(HeadingElement, text, nullptr, true, false))
        SetPictures(HeadingElement, m_Pictures.compass, m_Pictures.compassIcon, m_Pictures.compassIconSmall);
}

// The sign is reversed first, so a positive figure selects the right gauge, or the left one when
// the drive towards setting is on. An error of 0.012 becomes -0.012 and then -0.007, which lies
// beyond the metric dead band of 0.005 and selects the left gauge. An error of 0.008 ends at
// -0.003 and shows no side.
void TGuidanceBlock::UpdateCrossTrack(bool metric)
{
    float shown = -TGuidanceInfoProxy().GetCrossTrackError();
    // Within a metre the figure is pulled half a centimetre towards the line.
    if (shown > -1.0f && shown < 1.0f) {
        if (shown <= -MetricDeadBand)
            shown += MetricDeadBand;
        else if (shown >= MetricDeadBand)
            shown -= MetricDeadBand;
    }
    m_CrossTrack = shown;
    m_CrossTrackText = TUnits::GetDistanceStringAdaptive(metric, std::fabs(shown), true, false);
    // Outside metric display the limit is half an inch, 0.0127 metres. Figures within it are shown
    // as a plain 0, while metric display keeps the small figure.
    m_DeadBand = metric ? MetricDeadBand : TUnits::ConvertInchesToMeters(0.5f);
    const bool towards = ConsoleParam(DriveTowardsParam).toBool();
    const QPixmap *gauge = &m_Pictures.crossTrackGauge[None];
    if (shown > m_DeadBand) {
        gauge = &m_Pictures.crossTrackGauge[towards ? Left : Right];
    } else if (shown < -m_DeadBand) {
        gauge = &m_Pictures.crossTrackGauge[towards ? Right : Left];
    } else if (!metric) {
        m_CrossTrackText = QStringLiteral("0");
    }
    UpdateGaugeIcon(CrossTrackElement, gauge);
    UpdateText(CrossTrackElement, m_CrossTrackText, nullptr, true, false);
}

float TGuidanceBlock::GetSpeed()
{
    const int source = ConsoleParam(SpeedSourceParam).toInt();
    // The last source is remembered so that the pictures are exchanged only on a change. An
    // unknown source is remembered too, but keeps the pictures and gives a speed of 0.
    if (source != m_SpeedSource) {
        UpdateSpeedSourceIcons(source);
        m_SpeedSource = source;
    }
    switch (source) {
    case GPSSpeed:
        return TGPSInfoProxy().GetSpeedKph();
    case WheelSensorSpeed: {
        TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
        const TBaseECUWheelSensor *sensor = features ? features->GetWheelSensor() : nullptr;
        // Without a feature manager or wheel sensor the speed is 0.
        return sensor ? sensor->GetGroundSpeed() : 0.0f;
    }
    case ManualSpeed:
        return ConsoleParam(ManualSpeedParam).toFloat();
    default:
        return 0.0f;
    }
}

void TGuidanceBlock::UpdateSpeedSourceIcons(int source)
{
    // The source comes from the configuration and is used as an index into arrays of four
    // pictures, so values outside 0 to 3 must stop here.
    if (source < GPSSpeed || source > ManualSpeed)
        return;
    SetPictures(SpeedElement, m_Pictures.speedGauge[source], m_Pictures.speedIcon[source],
                m_Pictures.speedIconSmall[source]);
}

// Pointers to the arguments are passed on, so callers hand in members of m_Pictures, which live as
// long as the block, and not temporaries.
void TGuidanceBlock::SetPictures(int element, const QPixmap &gauge, const QPixmap &icon, const QPixmap &smallIcon)
{
    UpdateGaugeIcon(element, &gauge);
    UpdatePrimaryIcon(element, &icon);
    UpdateSecondaryIcon(element, &smallIcon);
}

void TGuidanceBlock::drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index)
{
    if (!painter)
        return;
    if (index == HeadingElement) {
        TRenderUtils::RenderRotatedPixmap(painter, rect, pixmap, CompassDegrees());
        // Only the large gauge gets the north mark, which is drawn over the turned dial and does
        // not turn with it.
        if (rect.height() > GuidanceBlockIconSize)
            painter->drawPixmap(rect, m_Pictures.compassNorth);
        return;
    }
    if (index == SpeedElement) {
        painter->drawPixmap(rect, pixmap);
        // The dial spans 225 degrees: 0 km/h gives -135, 18 km/h gives 112.5 - 135 = -22.5, and 36
        // km/h gives 90.
        const float speed = GetSpeed();
        // 0 km/h points down to the left, full scale to the right; no lower limit.
        const double angle = speed > FullScaleSpeed ? 90.0 : double(speed) / FullScaleSpeed * 225.0 - 135.0;
        // The needle is chosen by the height of the rectangle: above 34 the full one, at 34 or 16
        // the scaled one. At other heights the dial is drawn without a needle.
        const QPixmap *needle = rect.height() > GuidanceBlockIconSize         ? &m_Pictures.needle
                                : rect.height() == GuidanceBlockIconSize      ? &m_Pictures.needleIcon
                                : rect.height() == SmallIconSize ? &m_Pictures.needleIconSmall
                                                                 : nullptr;
        if (needle)
            TRenderUtils::RenderRotatedPixmap(painter, rect, *needle, angle);
        return;
    }
    TDashboardBlock::drawIcon(painter, rect, pixmap, index);
}

void TGuidanceBlock::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so that the arrow ends up on top and its painting is over
    // before a second painter opens on this widget.
    TDashboardBlock::paintEvent(event);
    if (!GetCustomizeEditWidget()->GetElementState(CrossTrackElement)
        || (GetSections() <= 1 && DASHBOARD_PANEL_MAX_SECTIONS != 2))
        return;
    const QRect bounds = GetBoundsForIndex(CrossTrackElement);
    // The height of the left arrow decides for all three: if it does not fit the element's bounds,
    // the small set is used.
    const QPixmap *arrows =
        m_Pictures.crossTrackArrow[0].height() > bounds.height() ? m_Pictures.crossTrackArrowSmall
                                                                  : m_Pictures.crossTrackArrow;
    const bool towards = ConsoleParam(DriveTowardsParam).toBool();
    const QPixmap &left = arrows[0];
    const QPixmap &right = arrows[1];
    const QPixmap *arrow = &arrows[2];
    if (m_CrossTrack > m_DeadBand)
        arrow = towards ? &left : &right;
    else if (m_CrossTrack < -m_DeadBand)
        arrow = towards ? &right : &left;
    // The neutral arrow is centred, the others touch their edge. In a block 200 wide an arrow of
    // 40 goes to 80, 0 or 160.
    int x = int((width() - arrow->width()) * 0.5);
    if (arrow == &left)
        x = 0;
    else if (arrow == &right)
        x = width() - arrow->width();
    QPainter painter(this);
    painter.drawPixmap(x, bounds.top(), *arrow);
}

QRect TGuidanceBlock::GetGaugeTextRect(QPoint origin, int index) const
{
    QRect rect = TDashboardBlock::GetGaugeTextRect(origin, index);
    // Distances outside metric display get 8 more pixels for their text, 3 on the left and 5 on
    // the right.
    if (index == CrossTrackElement && !IsMetric())
        rect.adjust(-3, 0, 5, 0);
    return rect;
}

void TGuidanceBlock::OnChangedBlockInfo()
{
    // With room for several sections the arrows of the paint event stand in for the
    // cross-track icons.
    if (GetSections() > 1 || DASHBOARD_PANEL_MAX_SECTIONS == 2) {
        // The condition above is the exact opposite of the early return in paintEvent. They must
        // change together, or the block would show both icon and arrow, or neither.
        UpdatePrimaryIcon(CrossTrackElement, nullptr);
        UpdateSecondaryIcon(CrossTrackElement, nullptr);
    }
    // The block takes its name from the first visible element. A negative index means there is
    // none, and the name stays as it was.
    const int first = GetVisibleIndex(0);
    if (first >= 0)
        SetBlockName(GetCustomizeEditWidget()->GetElementLabel(first));
}
