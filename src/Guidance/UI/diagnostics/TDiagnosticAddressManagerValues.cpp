// The values of the console, GPS and steering addresses: read from their sources,
// formatted with their units and graded.
#include "TDiagnosticAddressManager.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "SDiagnosticOutputs.h"
#include "SRTKLinkStatus.h"
#include "SSatelliteSummary.h"
#include "SSatelliteTable.h"
#include "TConfigManager.h"
#include "TDiagnosticsManager.h"
#include "TGPSAPI.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSUTMPosition.h"
#include "TGuidanceInfoProxy.h"
#include "TLocalTime.h"
#include "TReceiverCorrectionInfo.h"
#include "TSatelliteInfoProxy.h"
#include "TSteeringAPI.h"
#include "TSteeringSettingsProxy.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QCoreApplication>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

// Cases 3 and 5 of GetGPSValue must compare against the same limit, so that the hemisphere letter
// and the displayed northing agree.
constexpr double FalseNorthing = 10000000.0;
// These numbers serve both as indexes into TUnitAbbreviations::UnitAbbreviations and, cast to
// EUnitsType, as units for TUnits, so they have to match both.
constexpr int Celsius = 135;
constexpr int Seconds = 128;
constexpr int KilometresPerHour = 13;
constexpr int MilesPerHour = 14;
constexpr int LatitudeUnits = 141;
constexpr int LongitudeUnits = 142;

// The context is fixed to the class name, so free functions and lambdas find the same translations
// as the class. The QT_TRANSLATE_NOOP tables below use this context too; a different one would
// leave their entries untranslated.
QString DiagnosticAddressManagerValuesTr(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("TDiagnosticAddressManager", text, comment);
}

// The range test keeps the table access in bounds. Zero, a negative unit or one at or past
// UnitCount gives an empty string, so callers can append the result without a check.
QString DiagnosticAddressManagerValuesAbbreviation(int unit)
{
    return unit > 0 && unit < TUnitAbbreviations::UnitCount ? TUnitAbbreviations::UnitAbbreviations[unit] : QString();
}

// The number is first written with a fixed count of decimals and then passed through TUnits for
// display, so 12.34 with one decimal goes in as "12.3".
QString Display(double value, int decimals)
{
    return TUnits::InternalToDisplayableFloatStr(QString::number(value, 'f', decimals));
}

QString Degrees(double value, int decimals)
{
    // Decoding as Latin-1 turns the single byte 0xB0 into the degree sign; as UTF-8 that lone byte
    // would be invalid.
    return TUnits::InternalToDisplayableFloatStr(QString::fromLatin1("%0\xB0").arg(value, 0, 'f', decimals));
}

QString DegreeSign()
{
    return QString(QChar(0xB0));
}

// The two lines read "Yes=1)" and "(No=0", without an opening bracket at the start or a closing
// one at the end. The digits match what Yes() and the calibration rows return.
QString YesNoLegend()
{
    return DiagnosticAddressManagerValuesTr("Yes=1)") + QLatin1Char('\n') + DiagnosticAddressManagerValuesTr("(No=0");
}

// The digits are the touch sensitivity levels that case 3 of GetConsoleValue returns, listed from
// high to low.
QString LowMediumHighLegend()
{
    return DiagnosticAddressManagerValuesTr("High=2)") + QLatin1Char('\n') + DiagnosticAddressManagerValuesTr("(Medium=1") + QLatin1Char('\n') + DiagnosticAddressManagerValuesTr("(Low=0");
}

// A yes-or-no row: good or bad, with the legend of its digits.
double Yes(const SDiagnosticOutputs &out, bool yes, const char *yesText, const char *noText)
{
    out.Value(yes ? DiagnosticAddressManagerValuesTr(yesText) : DiagnosticAddressManagerValuesTr(noText));
    out.Unit(YesNoLegend());
    out.Status(yes ? DiagnosticStatusGood : DiagnosticStatusBad);
    return yes ? 1.0 : 0.0;
}

// Null until the central controller exists, and also while that controller holds no diagnostics
// manager, so callers test the result before reading from it.
TDiagnosticsManager *DiagnosticsManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_diagnosticsManager : nullptr;
}

// The limits belong to the milder grade: 70.0 is still good, 72 is degraded, 75.0 still degraded,
// 78 caution, 80.0 still caution and 80.1 bad. The tests run from the hottest down, so their order
// matters.
int TemperatureStatus(double celsius)
{
    if (celsius > 80.0)
        return DiagnosticStatusBad;
    if (celsius > 75.0)
        return DiagnosticStatusCaution;
    return celsius > 70.0 ? DiagnosticStatusDegraded : DiagnosticStatusGood;
}

// Grades a band with limits on both sides. The tests climb, so each one relies on the lower
// voltages having returned already: 9.4 is bad, 9.5 caution, 10.5 degraded, 11.0 to just under
// 16.0 good, 16.5 degraded, 17.5 caution and 18.0 bad.
int SupplyStatus(double volts)
{
    if (volts < 9.5)
        return DiagnosticStatusBad;
    if (volts < 10.0)
        return DiagnosticStatusCaution;
    if (volts < 11.0)
        return DiagnosticStatusDegraded;
    if (volts < 16.0)
        return DiagnosticStatusGood;
    if (volts < 17.0)
        return DiagnosticStatusDegraded;
    return volts < 18.0 ? DiagnosticStatusCaution : DiagnosticStatusBad;
}

int BatteryStatus(double volts)
{
    if (volts >= 7.2)
        return DiagnosticStatusGood;
    if (volts >= 7.0)
        return DiagnosticStatusDegraded;
    return volts >= 6.8 ? DiagnosticStatusCaution : DiagnosticStatusBad;
}

// Takes the scaled percentage worked out in case 4 of GetConsoleValue, not the raw load. 150 is
// still good, 160 degraded, 210 caution and 251 bad.
int CpuStatus(double load)
{
    if (load > 250.0)
        return DiagnosticStatusBad;
    if (load > 200.0)
        return DiagnosticStatusCaution;
    return load > 150.0 ? DiagnosticStatusDegraded : DiagnosticStatusGood;
}

// Up to 2 seconds is good, 3 to 5 degraded, 6 to 30 caution, and 31 or more bad.
int SecondsSinceMessageStatus(int seconds)
{
    if (seconds > 30)
        return DiagnosticStatusBad;
    if (seconds > 5)
        return DiagnosticStatusCaution;
    return seconds > 2 ? DiagnosticStatusDegraded : DiagnosticStatusGood;
}

// The controller's start time, taken the first time the operating time is read while a
// central controller exists and kept for the rest of the run; -1 before.
qint64 LatchedStartTime()
{
    static std::atomic<qint64> start {-1};
    qint64 latched = start.load();
    if (latched < 0 && VerdaControllerPtr) {
        qint64 expected = -1;
        // The exchange succeeds just while the value is still -1, so when two threads arrive
        // together the first start time wins. The load after it makes the losing thread return the
        // winner's value instead of its own.
        start.compare_exchange_strong(expected, VerdaControllerPtr->GetStartTime());
        latched = start.load();
    }
    return latched;
}

// A speed from the GPS in the unit system's unit.
double Speed(const SDiagnosticOutputs &out, bool metric)
{
    // The text and the abbreviation both use the unit as it stands after GetUnitValue, so that
    // call has to come first. The returned number is the converted speed. No status is set here,
    // because the GPS row and the steering row grade it differently.
    EUnitsType unit = EUnitsType(KilometresPerHour);
    const double speed = TUnits::GetUnitValue(EUnitsType(KilometresPerHour), TGPSInfoProxy().GetSpeedKph(), metric,
                                              unit);
    out.Value(TUnits::GetSimpleValueString(unit, speed, -1, nullptr));
    out.Unit(DiagnosticAddressManagerValuesAbbreviation(unit));
    return speed;
}

double Heading(const SDiagnosticOutputs &out)
{
    // The compass heading is in radians: a value of pi / 2 becomes 90.0. The status is left to the
    // caller, as in Speed().
    const double degrees = double(TGPSInfoProxy().GetCompassHeading()) * 180.0 / M_PI;
    out.Value(Degrees(degrees, 1));
    out.Unit(DegreeSign());
    return degrees;
}

QString ShortDistanceUnit()
{
    return DiagnosticAddressManagerValuesAbbreviation(TUnits::GetShortDistanceUnits(false, 0));
}

// Without a receiver there is nothing to ask for the name, so the text is "Unknown" whatever the
// fix quality.
QString FixName(TGPSAPI *receiver, int fixQuality)
{
    return receiver ? receiver->GetFixTypeName(fixQuality) : DiagnosticAddressManagerValuesTr("Unknown");
}

} // namespace

// Entry point for a row: the component picks the method and the code picks the row inside it. The
// number is returned, while text, unit and status go out through the pointers. A component outside
// the range gives 0.0 and leaves the outputs untouched.
double TDiagnosticAddressManager::GetValue(EDiagnosticComponent component, int code, QString *valueText,
                                           QString *unitText, int *status)
{
    if (component < DiagnosticConsole || component > DiagnosticEnvironment)
        return 0.0;
    // Without a configuration manager the rows fall back to non-metric units.
    const bool metric = ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
    switch (component) {
    case DiagnosticConsole: return GetConsoleValue(code, valueText, unitText, status, metric);
    case DiagnosticGPS: return GetGPSValue(code, valueText, unitText, status, metric);
    case DiagnosticSteering: return GetSteeringValue(code, valueText, unitText, status, metric);
    case DiagnosticImplement: return GetImplementValue(code, valueText, unitText, status, metric);
    case DiagnosticComms: return GetCommsValue(code, valueText, unitText, status);
    // Environment rows get no text pointers, so the value and unit texts stay as the caller had
    // them.
    case DiagnosticEnvironment: return GetEnvironmentValue(code, status);
    }
    return 0.0;
}

// The unit system parameter is unnamed because no console row uses it; the temperature, for one,
// is always shown in Celsius. A code outside 0 to 7 returns 0.0 and writes no output.
double TDiagnosticAddressManager::GetConsoleValue(int code, QString *valueText, QString *unitText, int *status, bool)
{
    const SDiagnosticOutputs out {valueText, unitText, status};
    switch (code) {
    case 0:
    case 1:
    case 2: {
        const TDiagnosticsManager *manager = DiagnosticsManager();
        if (!manager)
            return out.NotAvailable();
        if (code == 0) {
            const double celsius = manager->GetTemperature();
            out.Value(Display(celsius, 1) + DiagnosticAddressManagerValuesAbbreviation(Celsius));
            out.Unit(DiagnosticAddressManagerValuesAbbreviation(Celsius));
            out.Status(TemperatureStatus(celsius));
            return celsius;
        }
        // Codes 1 and 2 share the formatting but not the grading: 8 volts is good for the battery
        // and bad for the supply.
        const double volts = code == 1 ? manager->GetSupplyVoltage() : manager->GetBatteryVoltage();
        out.Value(Display(volts, 1) + QLatin1Char('V'));
        out.Unit(QStringLiteral("V"));
        out.Status(code == 1 ? SupplyStatus(volts) : BatteryStatus(volts));
        return volts;
    }
    case 3: {
        const TDiagnosticsManager *manager = DiagnosticsManager();
        if (!manager) {
            out.NotAvailable();
            // The legend is written after NotAvailable(), so it is the unit text that stands even
            // when no level can be read.
            out.Unit(LowMediumHighLegend());
            return NotAvailable;
        }
        const int level = manager->GetTouchSensitivitySelection();
        static const char *const levels[] = {QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Low"),
                                             QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Medium"),
                                             QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "High")};
        // The range test also guards the index into levels, so it must come before the lookup. An
        // unknown level shows "Unknown", yet its raw number is still returned.
        const bool known = manager->IsTouchSensitivityValid() && level >= 0 && level <= 2;
        out.Value(known ? DiagnosticAddressManagerValuesTr(levels[level]) : DiagnosticAddressManagerValuesTr("Unknown"));
        out.Unit(LowMediumHighLegend());
        out.Status(known ? DiagnosticStatusGood : DiagnosticStatusUnknown);
        return level;
    }
    case 4: {
        double load = 0.0;
        TSystemSettingsProxy().GetCpuLoadInfo(load);
        // Half of the load as a percentage: a load of 3.2 gives 160, which CpuStatus grades as
        // degraded.
        const double percent = load * 100.0 * 0.5;
        out.Value(Display(percent, 1) + QLatin1Char('%'));
        out.Unit(QStringLiteral("%"));
        out.Status(CpuStatus(percent));
        return percent;
    }
    case 5: {
        quint32 total = 0;
        quint32 free = 0;
        // A result other than 0 means the query failed, and the two totals are then not used.
        if (TSystemSettingsProxy().GetMainMemoryInfo(total, free) != 0)
            return out.NotAvailable();
        // The shift divides by 1024 and drops the remainder, so 524288 becomes 512. The returned
        // number is this whole figure.
        const quint32 megabytes = free >> 10;
        out.Value(Display(megabytes, 0) + QStringLiteral(" MB"));
        out.Unit(QStringLiteral("MB"));
        // Compares the free share with 5 and 3 percent without dividing, so a total of 0 does no
        // harm. With a total of 1000, 60 free is good, 40 caution and 30 bad, since 3000 is not
        // above 3000. The widening to 64 bits keeps the products from overflowing.
        const quint64 hundredths = quint64(free) * 100;
        out.Status(hundredths > quint64(total) * 5   ? DiagnosticStatusGood
                   : hundredths > quint64(total) * 3 ? DiagnosticStatusCaution
                                                     : DiagnosticStatusBad);
        return megabytes;
    }
    case 6: {
        const qint64 start = LatchedStartTime();
        if (start < 0)
            return out.NotAvailable();
        // The difference is in milliseconds and is cut to whole seconds, while the duration text
        // is built from hours: 5400000 ms gives 5400 seconds, passed on as 1.5.
        const qint64 seconds = (TLocalTime::getCurrentTime() - start) / 1000;
        out.Value(TUnits::GetDurationString(double(seconds) / 3600.0));
        out.Unit(DiagnosticAddressManagerValuesAbbreviation(Seconds));
        out.Status(DiagnosticStatusGood);
        return double(seconds);
    }
    case 7:
        return Yes(out, TSystemSettingsProxy().IsExternalDrivePresent(), "USB Drive Available", "No USB Drive");
    default:
        return 0.0;
    }
}

double TDiagnosticAddressManager::GetGPSValue(int code, QString *valueText, QString *unitText, int *status,
                                              bool metric)
{
    const SDiagnosticOutputs out {valueText, unitText, status};
    const TGPSInfoProxy gps;
    const TGPSDataEx data = gps.GetGPSDataEx();
    const TGPSUTMPosition utm = gps.GetUTMPosition();
    const TSatelliteInfoProxy satellites;
    const SSatelliteSummary summary = satellites.GetSatelliteSummary();
    const SSatelliteTable table = satellites.GetSatelliteTable();
    const int fixQuality = gps.GetFixQuality();
    const bool fix = fixQuality != 0;
    TGPSAPI *receiver = ConsoleReceiver();

    // A row that needs a fix: without one the not-available outputs, and the unit text
    // where the row keeps it.
    const auto withoutFix = [&out](const QString &unit) {
        // NotAvailable() comes first so that the unit passed in is the one that remains.
        out.NotAvailable();
        out.Unit(unit);
        return NotAvailable;
    };

    switch (code) {
    // Tells whether the receiver is connected, which does not depend on a fix. A missing receiver
    // reads as disconnected.
    case 0:
        return Yes(out, receiver && receiver->IsReceiverConnected(), "Connected", "Disconnected");
    case 1:
    case 2: {
        if (!fix)
            return withoutFix(DegreeSign());
        const double degrees = code == 1 ? data.Latitude : data.Longitude;
        out.Value(TUnits::GetValueString(degrees, EUnitsType(code == 1 ? LatitudeUnits : LongitudeUnits), -1,
                                         TUnits::NoThreshold, 1.0f));
        out.Unit(DegreeSign());
        out.Status(DiagnosticStatusGood);
        return degrees;
    }
    case 3: {
        if (!fix)
            return withoutFix(QString());
        // A northing above 10000000 is read as north, and exactly 10000000 as south.
        const bool north = utm.Northing > FalseNorthing;
        // The second argument is part of the translation lookup in Qt, so these single letters
        // stay distinct from other uses of N and S.
        out.Value(QString::number(utm.Zone, 'g', 6) + (north ? DiagnosticAddressManagerValuesTr("N", "North") : DiagnosticAddressManagerValuesTr("S", "South")));
        out.Unit(QString());
        out.Status(DiagnosticStatusGood);
        return utm.Zone;
    }
    case 4:
    case 5: {
        if (!fix)
            return withoutFix(QString());
        // The offset is taken off just where case 3 says north: 15000000 shows as 5000000, while
        // 4000000 stays as it is.
        const double metres = code == 4 ? utm.Easting
                                        : (utm.Northing > FalseNorthing ? utm.Northing - FalseNorthing : utm.Northing);
        out.Value(Display(metres, 2));
        out.Unit(QString());
        out.Status(DiagnosticStatusGood);
        return metres;
    }
    case 6: {
        const QString unit = DiagnosticAddressManagerValuesAbbreviation(TUnits::GetShortDistanceUnits(false, 5));
        if (!fix)
            return withoutFix(unit);
        out.Value(TUnits::GetDistanceStringInMetricOrImperialFeet(float(data.Altitude), -1, nullptr));
        out.Unit(unit);
        out.Status(DiagnosticStatusGood);
        // The returned number is the altitude as the GPS data holds it; the conversion to metric
        // or feet affects the text alone.
        return data.Altitude;
    }
    case 7:
        if (!fix)
            return withoutFix(DegreeSign());
        // Heading() and Speed() write the value and unit but no status, so the grade is set here
        // and in the next row.
        out.Status(DiagnosticStatusGood);
        return Heading(out);
    case 8:
        // Without a fix there is no converted speed to take a unit from, so the unit is chosen
        // from the unit system directly.
        if (!fix)
            return withoutFix(DiagnosticAddressManagerValuesAbbreviation(metric ? KilometresPerHour : MilesPerHour));
        out.Status(DiagnosticStatusGood);
        return Speed(out, metric);
    case 9:
        if (!fix)
            return withoutFix(YesNoLegend());
        return Yes(out, data.Reversing, "Yes", "No");
    case 10:
    case 11: {
        const int receiverType = ConfigManager ? ConfigManager->GetParam(ReceiverTypeParam).toInt() : 0;
        const TSteeringAPI *steering = ConsoleSteering();
        // Roll and pitch come from the steering interface, not the receiver, and are shown just
        // for receiver types 2 and 5. Without a configuration manager the type is 0, so the row is
        // not available.
        if (!fix || (receiverType != 2 && receiverType != 5) || !steering)
            return withoutFix(DegreeSign());
        const double degrees = code == 10 ? steering->GetRoll() : steering->GetPitch();
        out.Value(Degrees(degrees, 2));
        out.Unit(DegreeSign());
        out.Status(DiagnosticStatusGood);
        return degrees;
    }
    case 12: {
        // Without a fix this row shows 0 and is bad, rather than being marked as not available.
        // With a fix, 4 or more satellites are good, 1 to 3 caution and 0 bad.
        const int used = fix ? summary.SatellitesUsed : 0;
        out.Value(QString::number(used));
        out.Unit(QString());
        out.Status(!fix ? DiagnosticStatusBad
                        : used > 3 ? DiagnosticStatusGood : used > 0 ? DiagnosticStatusCaution : DiagnosticStatusBad);
        return used;
    }
    case 13:
    case 14: {
        // Without a fix the count is forced to 0, even if the table still lists satellites.
        const int count = fix ? (code == 13 ? table.GPSCount : table.GlonassCount) : 0;
        out.Value(QString::number(count));
        out.Unit(QString());
        out.Status(fix && count > 0 ? DiagnosticStatusGood : DiagnosticStatusBad);
        return count;
    }
    case 15:
        out.Value(FixName(receiver, fixQuality));
        out.Unit(QString());
        out.Status(fix ? DiagnosticStatusGood : DiagnosticStatusBad);
        return fixQuality;
    case 16:
        // The age needs a quality of at least 2, so a fix of quality 1 has a position but no
        // correction age.
        if (fixQuality < 2)
            return withoutFix(DiagnosticAddressManagerValuesAbbreviation(Seconds));
        out.Value(QStringLiteral("%0 %1").arg(QString::number(summary.CorrectionAge, 'g', 6), DiagnosticAddressManagerValuesAbbreviation(Seconds)));
        out.Unit(DiagnosticAddressManagerValuesAbbreviation(Seconds));
        out.Status(DiagnosticStatusGood);
        return summary.CorrectionAge;
    case 17:
    case 18:
    case 19: {
        if (!fix)
            return withoutFix(QString());
        const double dilution = code == 17 ? summary.HDOP : code == 18 ? summary.VDOP : summary.PDOP;
        out.Value(Display(dilution, 1));
        out.Unit(QString());
        out.Status(DiagnosticStatusGood);
        return dilution;
    }
    case 20: {
        // The not-available outputs and the unit are written first, and a successful reading then
        // replaces value and status. An early return therefore leaves a complete row.
        out.NotAvailable();
        out.Unit(ShortDistanceUnit());
        float hrms = 0.0f;
        if (!fix || !receiver || !receiver->GetDistanceReading(hrms))
            return NotAvailable;
        out.Value(TUnits::GetDistanceString(hrms, false, -1, nullptr));
        out.Status(DiagnosticStatusGood);
        return hrms;
    }
    case 21: {
        out.NotAvailable();
        TReceiverCorrectionInfo info;
        if (!receiver) {
            // A missing receiver or missing correction data is graded bad here, overriding the
            // status that NotAvailable() set. The row does not look at the fix.
            out.Status(DiagnosticStatusBad);
            return NotAvailable;
        }
        // The information is requested before it is read, and LinkNotifyB() is called after a
        // successful read alone.
        receiver->RequestCorrectionInfo();
        if (!receiver->GetCorrectionInfo(info)) {
            out.Status(DiagnosticStatusBad);
            return NotAvailable;
        }
        receiver->LinkNotifyB();
        const double quality = info.signalQuality;
        out.Value(TUnits::InternalToDisplayableFloatStr(QStringLiteral("%1").arg(quality, 0, 'f', 2)));
        out.Status(quality > 0.0 ? DiagnosticStatusGood : DiagnosticStatusBad);
        return quality;
    }
    case 22:
    case 24: {
        out.NotAvailable();
        // The unit is set before the link is checked, so it stays even when no diagnostics can be
        // read.
        out.Unit(code == 22 ? QStringLiteral("%") : DiagnosticAddressManagerValuesAbbreviation(Seconds));
        SRTKLinkStatus link;
        if (!receiver || !fix || !receiver->GetRTKDiagnostics(link))
            return NotAvailable;
        // Both rows report on the first link alone; other entries of the link status are not
        // considered.
        const SRTKLinkInfo &first = link.links[0];
        if (code == 22) {
            out.Value(TUnits::InternalToDisplayableFloatStr(QStringLiteral("%1").arg(first.linkQuality, 0, 'f', 2)));
            out.Status(first.linkQuality > 0.0 ? DiagnosticStatusGood : DiagnosticStatusBad);
            return first.linkQuality;
        }
        const int seconds = first.secondsSinceLastMessage;
        out.Value(QStringLiteral("%1 %2").arg(seconds).arg(DiagnosticAddressManagerValuesAbbreviation(Seconds)));
        out.Status(SecondsSinceMessageStatus(seconds));
        return seconds;
    }
    default:
        return 0.0;
    }
}

// The range test comes first so that an unknown code returns before the controller is asked for
// anything. Inside the switch, rows are graded by the controller's letters, by its readings or by
// the settings and guidance proxies.
double TDiagnosticAddressManager::GetSteeringValue(int code, QString *valueText, QString *unitText, int *status,
                                                   bool metric)
{
    if (code < 0 || code > 19)
        return 0.0;
    const SDiagnosticOutputs out {valueText, unitText, status};
    const TSteeringAPI *steering = ConsoleSteering();
    // Both arrays start cleared, so without a steering interface the flags are false and the
    // letters are zero characters.
    bool flags[12] = {};
    char letters[12] = {};
    if (steering) {
        steering->GetEngageConditions(flags);
        steering->GetEngageConditionCodes(letters);
    }
    const auto letter = [&letters](int index) { return StatusFromLetter(letters[index]); };
    // A missing steering interface reads as 0.0, which most rows below treat the same as a
    // controller that has not reported a value.
    const auto item = [steering](int index) { return steering ? steering->GetControllerReading(index) : 0.0; };
    // The calibration rows: "Calibrated" or "Uncalibrated" with the controller's
    // reading, "Not Required" where the vehicle needs none.
    const auto calibration = [&](bool calibrated, bool required, int reading) {
        if (!required) {
            out.Value(DiagnosticAddressManagerValuesTr("Not Required"));
            return NotAvailable;
        }
        QString text = calibrated ? DiagnosticAddressManagerValuesTr("Calibrated") : DiagnosticAddressManagerValuesTr("Uncalibrated");
        if (steering)
            text += TUnits::InternalToDisplayableFloatStr(QStringLiteral(" (%1)").arg(item(reading), 0, 'g', -1));
        out.Value(text);
        out.Unit(YesNoLegend());
        out.Status(calibrated ? DiagnosticStatusGood : DiagnosticStatusBad);
        return calibrated ? 1.0 : 0.0;
    };
    // The wheel angle sensor's limits: a reading above 0, good while it fits the sensor.
    const auto sensorReading = [&](int index, bool graded) {
        out.NotAvailable();
        const double reading = item(index);
        if (reading <= 0.0)
            return NotAvailable;
        // The fraction is cut off before grading, so 1023.7 counts as 1023 and is good, while 1024
        // is bad if the row is graded.
        const int whole = int(reading);
        out.Value(QString::number(whole));
        out.Status(!graded || whole <= 1023 ? DiagnosticStatusGood : DiagnosticStatusBad);
        return double(whole);
    };

    switch (code) {
    case 0: {
        if (steering) {
            QString name = steering->GetControllerName();
            // Two fixed names from the controller are replaced by translated texts; another name
            // is shown unchanged.
            if (name == QLatin1String("n/a"))
                name = DiagnosticAddressManagerValuesTr("Detecting...");
            else if (name == QLatin1String("Not detected"))
                name = DiagnosticAddressManagerValuesTr("No Controller");
            out.Value(name);
        }
        out.Unit(QString());
        out.Status(letter(2));
        return flags[2] ? 1.0 : 0.0;
    }
    case 1: {
        const int state = TGuidanceInfoProxy().GetSteeringEngageState();
        static const char *const states[] = {QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Disengaged"),
                                             QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Delayed Engage"),
                                             QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Ready to Engage"),
                                             QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Engaged"),
                                             QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Engaging")};
        // Runs parallel to states: entry 3, "Engaged", is good and entry 0, "Disengaged", is bad.
        // A new state needs an entry in both tables and a wider range test below.
        static const int grades[] = {DiagnosticStatusBad, DiagnosticStatusCaution, DiagnosticStatusDegraded,
                                     DiagnosticStatusGood, DiagnosticStatusDegraded};
        out.Unit(QString());
        // Guards both table lookups. A state outside 0 to 4 writes neither value nor status but is
        // still returned.
        if (state >= 0 && state <= 4) {
            out.Value(DiagnosticAddressManagerValuesTr(states[state]));
            out.Status(grades[state]);
        }
        return state;
    }
    case 2: {
        out.NotAvailable();
        const bool initialised = item(9) > 0.0;
        return Yes(out, initialised, "Initialized", "Not initialized");
    }
    case 3:
    case 4: {
        out.NotAvailable();
        // Reading 10 stays 0 until the parameters have arrived, and a missing steering interface
        // gives 0 as well. Returning here avoids showing "Mismatch" before there is anything to
        // compare.
        if (item(10) == 0.0) {
            out.Value(DiagnosticAddressManagerValuesTr("Retrieving Parameters..."));
            return NotAvailable;
        }
        const bool synchronised = steering && (code == 3 ? steering->GetConfigurationResultA()
                                                         : steering->GetConfigurationResultB());
        return Yes(out, synchronised, "Synchronized", "Mismatch");
    }
    case 5:
    case 11: {
        out.NotAvailable();
        bool required = false;
        const TSteeringSettingsProxy settings;
        // The proxy fills in through the pointer whether the calibration is needed, so this call
        // must come before required is used. The text then shows controller reading 0 for code 5
        // and reading 7 for code 11.
        const bool calibrated = code == 5 ? settings.GetCalibrationStatusB(&required)
                                          : settings.GetSteeringStatus(&required);
        return calibration(calibrated, required, code == 5 ? 0 : 7);
    }
    case 6: {
        out.NotAvailable();
        if (!steering)
            return NotAvailable;
        // Reading 1 decides whether this calibration applies: at 0 the row says "Not Required".
        // Otherwise it is treated as required, whatever the flag filled in by the proxy says.
        if (item(1) == 0.0)
            return calibration(false, false, 2);
        bool required = false;
        return calibration(TSteeringSettingsProxy().GetCalibrationStatusC(&required), true, 2);
    }
    case 7: return sensorReading(3, true);
    case 8: return sensorReading(5, true);
    case 9: return sensorReading(4, true);
    // The one sensor row without the upper limit: a reading above 0 is good here, even beyond
    // 1023.
    case 10: return sensorReading(6, false);
    case 12: {
        out.NotAvailable();
        const double bias = item(8);
        out.Value(Display(bias, 3));
        out.Status(DiagnosticStatusGood);
        return bias;
    }
    case 13: {
        // The same distance as row 20 of the GPS, but graded by the controller's letter.
        // Placeholder, unit and status are written first, so the grade stands even when there is
        // no reading.
        out.Value(QStringLiteral("---"));
        out.Unit(ShortDistanceUnit());
        out.Status(letter(0));
        TGPSAPI *receiver = ConsoleReceiver();
        float hrms = 0.0f;
        if (TGPSInfoProxy().GetFixQuality() == 0 || !receiver || !receiver->GetDistanceReading(hrms))
            return NotAvailable;
        out.Value(TUnits::GetDistanceString(hrms, false, -1, nullptr));
        return hrms;
    }
    case 14: {
        const int fixQuality = TGPSInfoProxy().GetFixQuality();
        out.Value(FixName(ConsoleReceiver(), fixQuality));
        out.Unit(QString());
        // The fix is graded by the controller's letter, not by the quality itself, so this row can
        // differ from row 15 of the GPS.
        out.Status(letter(1));
        return fixQuality;
    }
    case 15:
        return Yes(out, TGuidanceInfoProxy().IsSteeringEngaged(), "Yes", "No");
    case 16: {
        const double speed = Speed(out, metric);
        // Speed() sets no status, so the controller's letter grades the row.
        out.Status(letter(6));
        return speed;
    }
    case 17: {
        // The returned number has the sign reversed, while the text shows the size alone: an error
        // of 0.25 returns -0.25 and is displayed as a distance of 0.25.
        const double error = -double(TGuidanceInfoProxy().GetCrossTrackError());
        out.Value(TUnits::GetDistanceString(float(std::fabs(error)), false, -1, nullptr));
        out.Unit(ShortDistanceUnit());
        out.Status(letter(4));
        return error;
    }
    case 18: {
        const double degrees = Heading(out);
        out.Status(letter(5));
        return degrees;
    }
    case 19: {
        if (steering)
            out.Value(steering->GetControllerInfoTextA());
        out.Unit(QString());
        const int state = steering ? steering->GetControllerIntA() : 0;
        // State 2 is good, 1 degraded and 3 bad; another state, or no steering interface, is
        // unknown. The row consists of text and grade, so the number returned is NotAvailable even
        // when the state is good.
        out.Status(!steering     ? DiagnosticStatusUnknown
                   : state == 2 ? DiagnosticStatusGood
                   : state == 3 ? DiagnosticStatusBad
                   : state == 1 ? DiagnosticStatusDegraded
                                : DiagnosticStatusUnknown);
        return NotAvailable;
    }
    default:
        return 0.0;
    }
}
