#include "TTimeBlock.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TRegionSettingsProxy.h"
#include "TRenderUtils.h"
#include "TUnitAbbreviations.h"

#include <QPainter>

namespace {

constexpr int ClockSectionParam = 13711;
constexpr int DateSectionParam = 13712;
// The clock icon's height at which the pre-scaled needles fit.
constexpr int SmallClockHeight = 34;

QPixmap TimeBlockLoad(const char *name)
{
    return QPixmap(QStringLiteral(":/Icons/Resources/%1.png").arg(QLatin1String(name)));
}

QPixmap Small(const QPixmap &pixmap)
{
    return pixmap.isNull() ? pixmap
                           : pixmap.scaled(SmallClockHeight, SmallClockHeight, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
}

} // namespace

TTimeBlock::TTimeBlock()
    : TDashboardBlock(DASHBOARD_PANEL_STANDARD_WIDTH, DASHBOARD_PANEL_STANDARD_HEIGHT, 86, tr("Clock"), false)
    , m_clockFace(TimeBlockLoad("DashboardClockFace"))
    , m_hourNeedle(TimeBlockLoad("DashboardClockHourNeedle"))
    , m_minuteNeedle(TimeBlockLoad("DashboardClockMinuteNeedle"))
    , m_clockIcon(TimeBlockLoad("DashboardClock"))
    , m_smallHourNeedle(Small(m_hourNeedle))
    , m_smallMinuteNeedle(Small(m_minuteNeedle))
    , m_dateIcon(Small(TimeBlockLoad("date_format")))
{
    // A new block shows the clock.
    if (ConfigManager && !ConsoleParam(ClockSectionParam).toBool() && !ConsoleParam(DateSectionParam).toBool())
        ConfigManager->SetParam(EParamID(ClockSectionParam), true, true);

    TInfo clock;
    clock.label = tr("Clock");
    clock.id = ClockSectionParam;
    clock.gauge = m_clockFace;
    clock.icon = m_clockIcon;
    clock.selected = ConsoleParam(ClockSectionParam).toBool();
    AppendInfo(clock);
    TInfo date;
    date.label = tr("Date");
    date.id = DateSectionParam;
    date.icon = m_dateIcon;
    date.selected = ConsoleParam(DateSectionParam).toBool();
    AppendInfo(date);
    connect(this, &TDashboardBlock::ChangedBlockInfo, this, &TTimeBlock::OnChangedBlockInfo);
}

void TTimeBlock::refreshData()
{
    if (IsSectionSelected(0)) {
        const QTime time = TRegionSettingsProxy::GetTime();
        if (float(time.minute()) != m_minute || float(time.hour()) != m_hour) {
            m_hour = float(time.hour());
            m_minute = float(time.minute());
            if (GetSections() == 1)
                UpdateIndex(0);
            else
                UpdateText(0, GetTimeText(time), nullptr, true, false);
        }
    }
    if (IsSectionSelected(1))
        UpdateText(1, GetDateText(TRegionSettingsProxy::GetDate()), nullptr, true, false);
}

QString TTimeBlock::GetTimeText(const QTime &time)
{
    return time.toString(ConsoleParam(TwentyFourHourParam).toBool() ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm ap"));
}

QString TTimeBlock::GetDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QString::number(date.day()) + QLatin1Char(' ') + TUnitAbbreviations::Months[date.month() - 1];
}

int TTimeBlock::NeedleSize(int height)
{
    if (height > SmallClockHeight)
        return 2;
    return height == SmallClockHeight ? 1 : 0;
}

void TTimeBlock::drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index)
{
    if (index != 0) {
        TDashboardBlock::drawIcon(painter, rect, pixmap, index);
        return;
    }
    painter->drawPixmap(rect, pixmap);
    const double minuteAngle = MinuteAngle(m_minute);
    const double hourAngle = HourAngle(m_hour, m_minute);
    switch (NeedleSize(rect.height())) {
    case 2:
        TRenderUtils::RenderRotatedPixmap(painter, rect, m_minuteNeedle, minuteAngle);
        TRenderUtils::RenderRotatedPixmap(painter, rect, m_hourNeedle, hourAngle);
        break;
    case 1:
        TRenderUtils::RenderRotatedPixmap(painter, rect, m_smallMinuteNeedle, minuteAngle);
        TRenderUtils::RenderRotatedPixmap(painter, rect, m_smallHourNeedle, hourAngle);
        break;
    default:
        break;
    }
}

void TTimeBlock::paintEvent(QPaintEvent *event)
{
    TDashboardBlock::paintEvent(event);
}

void TTimeBlock::OnChangedBlockInfo()
{
    m_hour = 0;
    m_minute = 0;
    UpdateText(0, QString(), nullptr, true, false);
    refreshData();
}
