/*
 * Shows the date and time formats and the clock as four edit rows, and sends each finished edit to
 * the stored parameters or to the controller. Setup starts a one-second timer whose ticks call
 * Refresh; opening an editor stops it, and cancelling or finishing starts it again. Dates pass
 * through the rows as Julian day numbers and times as decimal hours, and OnFinishedEditing turns
 * both back.
 */
#include "TTimeDateSetup.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "RegionLocale.h"
#include "TConfigManager.h"
#include "TLocalTime.h"
#include "TRegionSettingsProxy.h"
#include "TVerdaController.h"

#include <QDate>
#include <QShowEvent>
#include <QTime>
#include <QTimer>

#include <cmath>

namespace {

constexpr EParamID MonthFirstParam = EParamID(12826);

// 14:30 becomes 14.5. Seconds are dropped, so the value changes once a minute.
double DecimalHours(const QTime &time)
{
    return time.hour() + time.minute() / 60.0;
}

} // namespace

TTimeDateSetup::TTimeDateSetup(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

void TTimeDateSetup::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Time/Date Setup"));
    // The timer is requested before the connect, so that GetTimer has one to hand out.
    UseTimer(1000);
    connect(GetTimer(), &QTimer::timeout, this, &TTimeDateSetup::Refresh);
}

// The choice is put back from format.Value, not from the store, so callers must load that value
// first, as setProperties and Refresh do; a stale one would overwrite the operator's setting. The
// first sample belongs to false and the second to true, matching the row's values 0 and 1.
void TTimeDateSetup::FillDateFormatSamples()
{
    // The region settings write the date in the stored order, so each order is stored
    // in turn and the operator's choice put back.
    TRegionSettingsProxy region;
    TEditProperty &format = m_rows[DateFormatRow];
    format.Options.clear();
    if (ConfigManager)
        ConfigManager->SetParam(MonthFirstParam, false, true);
    format.Options.append(region.GetDateString());
    if (ConfigManager)
        ConfigManager->SetParam(MonthFirstParam, true, true);
    format.Options.append(region.GetDateString());
    if (ConfigManager)
        ConfigManager->SetParam(MonthFirstParam, format.Value != 0, true);
}

void TTimeDateSetup::setProperties()
{
    const auto row = [this](int index, const char *label, const char *icon, double minimum, double maximum,
                            double step) -> TEditProperty & {
        TEditProperty &property = m_rows[index];
        // Starting from a blank property keeps options from piling up if the rows are built again.
        property = TEditProperty();
        property.Label = property.Title = tr(label);
        property.EnglishName = QLatin1String(label);
        property.IllustrationKeys = QStringList {QLatin1String(icon)};
        property.Minimum = minimum;
        property.Maximum = maximum;
        property.Step = step;
        return property;
    };
    TEditProperty &format = row(DateFormatRow, QT_TR_NOOP("Date Format"), "date_format", 0, 1, 1);
    format.Kind = TEditItem::ChoiceKind;
    format.Numeric = false;
    format.Value = ConfigManager && ConfigManager->GetParam(MonthFirstParam).toBool() ? 1 : 0;
    FillDateFormatSamples();

    TEditProperty &timeFormat = row(TimeFormatRow, QT_TR_NOOP("Time Format"), "time_format", 0, 1, 1);
    timeFormat.Kind = TEditItem::ChoiceKind;
    timeFormat.Numeric = false;
    timeFormat.Value = ConfigManager && ConfigManager->GetParam(TwentyFourHourParam).toBool() ? 1 : 0;
    timeFormat.Options.append(tr("12-hour (2:30pm)"));
    timeFormat.Options.append(tr("24-hour (14:30)"));

    // The limits are whole day numbers, 2455928 to 2465424, so a step of 1 moves by one day.
    TEditProperty &date = row(DateRow, QT_TR_NOOP("Set Current Date"), "date_format",
                              double(QDate(2012, 1, 1).toJulianDay()), double(QDate(2037, 12, 31).toJulianDay()), 1);
    date.DateEntry = true;
    date.UnitText = QStringLiteral("DD/MM/YYYY");
    date.Value = double(TLocalTime::currentDate().toJulianDay());
    date.Shown = !IsFeatureAvailable(CoreConsoleFeature);

    // In decimal hours a step of 0.25 is a quarter of an hour.
    TEditProperty &time = row(TimeRow, QT_TR_NOOP("Set Current Time"), "Hours", 0, 24, 0.25);
    time.TimeEntry = true;
    time.UnitText = QStringLiteral("HH:mm:ss");
    time.Value = DecimalHours(TLocalTime::currentTime());

    TInlineEdit::setProperties(m_rows, RowCount);
}

// Until setProperties has handed over all four rows there is nothing to update, so an early tick
// is ignored.
void TTimeDateSetup::Refresh()
{
    if (GetPropertyCount() != RowCount)
        return;
    m_rows[DateFormatRow].Value = ConfigManager && ConfigManager->GetParam(MonthFirstParam).toBool() ? 1 : 0;
    FillDateFormatSamples();
    m_rows[TimeRow].Value = DecimalHours(TLocalTime::currentTime());
    m_rows[DateRow].Value = double(TLocalTime::currentDate().toJulianDay());
    TInlineEdit::RefreshProperties();
}

void TTimeDateSetup::showEvent(QShowEvent *event)
{
    if (GetPropertyCount() != RowCount)
        setProperties();
    Refresh();
    TInlineEdit::showEvent(event);
}

void TTimeDateSetup::OnEditOption(int id)
{
    // Stopped before the editor opens, so that no tick rewrites the rows in between.
    if (QTimer *timer = GetTimer())
        timer->stop();
    TInlineEdit::OnEditOption(id);
}

double TTimeDateSetup::OnCancelEditing()
{
    if (QTimer *timer = GetTimer())
        timer->start();
    return TInlineEdit::OnCancelEditing();
}

double TTimeDateSetup::OnFinishedEditing()
{
    // With no open editor the row is -1: nothing is stored and no locale is passed on, but the
    // timer still restarts.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    switch (row) {
    case DateFormatRow:
        if (ConfigManager)
            ConfigManager->SetParam(MonthFirstParam, value != 0, true);
        break;
    case TimeFormatRow:
        if (ConfigManager)
            ConfigManager->SetParam(TwentyFourHourParam, value != 0, true);
        break;
    case DateRow:
        if (VerdaControllerPtr) {
            const QDate date = QDate::fromJulianDay(qint64(value));
            VerdaControllerPtr->SetUserDate(date.year(), date.month(), date.day());
        }
        break;
    case TimeRow:
        if (VerdaControllerPtr) {
            // 14.25 gives hour 14 and 0.25 * 60 = 15 minutes.
            const int hour = int(value);
            // Halves round away from zero.
            VerdaControllerPtr->SetUserTime(hour, int(std::lround((value - hour) * 60.0)));
        }
        break;
    default:
        break;
    }
    // Comes after the switch, so that the new format or clock setting has been handed on before
    // the terminal is told.
    if (row >= 0)
        PassLocaleToVirtualTerminal();
    if (QTimer *timer = GetTimer())
        timer->start();
    return value;
}
