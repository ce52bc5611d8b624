// The values of the implement, comms and environment addresses: read from the implement
// logic objects of the configured implement, formatted by channel type and graded.
#include "TDiagnosticAddressManager.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "SDiagnosticOutputs.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECUDrillFoldLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TSpeedManager.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QCoreApplication>

namespace {

// When this parameter is 1, the text of code 34 gets an additional t: part.
constexpr EParamID SectionMonitorTimeParam = EParamID(6568);
// Base id of a run of parameters, one per sensor. The sensor index from 0 is added to it, so
// sensor 25 is read from 11127.
constexpr int BlockageSensorEnabledParam = 11102;
constexpr EParamID CycleSectionParam = EParamID(12633);
constexpr EParamID UnitChoiceParam = EParamID(12743);
// Must equal the number of entries in ImplementNames, where the last code is 39. A new code that
// does not raise this is turned away at the top of GetImplementValue.
constexpr int ImplementCodeCount = 40;
// Codes 21 to 32 are twelve codes, one for each entry of ms_blockageGroups. The code minus 21 is
// the index, so widening this range needs a larger table as well.
constexpr int FirstBlockageCode = 21;
constexpr int LastBlockageCode = 32;

// Unit abbreviations and unit types of the rows.
constexpr int PeriodUnit = 129;
// Each of these numbers is used in up to two ways: as an index for Abbreviation() and, through
// Unit(), as the EUnitsType given to the formatter. They must therefore agree with both the enum
// and the abbreviation table.
constexpr int RatePerAreaUnit = 30;
constexpr int FlowUnit = 62;
constexpr int PressureUnit = 82;
constexpr int ForceUnit = 95;
constexpr int MassRateUnit = 99;
constexpr int CountRateUnit = 104;
constexpr int MassFlowUnit = 108;
constexpr int CountFlowUnit = 110;
constexpr int RevolutionsUnit = 137;
constexpr int SpeedUnit = 13;

// Uses the same context as the name tables of the class, since Qt finds a translation by context
// and source text together.
QString DiagnosticAddressManagerImplementValuesTr(const char *text)
{
    return QCoreApplication::translate("TDiagnosticAddressManager", text);
}

// Unit 0 and numbers outside the table give an empty text, so a unit without an abbreviation
// leaves its column blank and the array is not read past its end.
QString Abbreviation(int unit)
{
    return unit > 0 && unit < TUnitAbbreviations::UnitCount ? TUnitAbbreviations::UnitAbbreviations[unit] : QString();
}

EUnitsType Unit(int type)
{
    return EUnitsType(type);
}

// Six significant digits, not six decimals: 0.5 gives "0.5", and 1234567 gives "1.23457e+06".
QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

// The number is already rounded to six digits when it reaches the conversion, so the displayed
// text cannot be more precise than that.
QString DisplayNumber(double value)
{
    return TUnits::InternalToDisplayableFloatStr(Number(value));
}

// Good when the row has a text to show; unknown is left otherwise.
void GoodWhenText(const SDiagnosticOutputs &out, const QString &text)
{
    // The text is written even when empty, which replaces the "---" put there earlier by a blank.
    out.Value(text);
    if (!text.isEmpty())
        out.Status(DiagnosticStatusGood);
}

// Decimals of a rate: fewer as the rate grows; revolutions never have any.
int RateDecimals(double rate, int channelType)
{
    // Type 3 is tested first, so its size does not matter. For the others 45.3 gets two decimals,
    // 100 and 250 get one, and 1000 gets none.
    if (channelType == 3)
        return 0;
    if (rate < 100.0)
        return 2;
    return rate < 1000.0 ? 1 : 0;
}

// What the rows of one call read: looked up once at its start.
struct SImplement
{
    // The pointers are borrowed from the controller and its feature manager, and nothing here
    // deletes them. Each starts as null, which the rows read as "this part is not there".
    TBaseECURateLogic *rate = nullptr;
    TBaseECULogic *sections = nullptr;
    TBaseECUDeviceLogic *device = nullptr;
    TBaseECUSeederDeviceLogic *seeder = nullptr;
    TBaseECUDrillFoldLogic *fold = nullptr;
    TSpeedManager *speed = nullptr;
    int activeChannels = 0;
    // No case of the text functions matches -1. LookUp replaces it with the configured type even
    // when no feature manager is found.
    int channelType = -1;
    QString controlModeName;
    // True only when rate is set and reports a connection, so rows guarded by it may use rate
    // without another null test.
    bool connected = false;
};

// Collects the objects for one channel afresh on each call, so the rows follow a change of channel
// or implement and no pointer is kept between calls.
SImplement LookUp(int channel)
{
    SImplement implement;
    // Fetched before the feature manager is tested, so ground speed can be shown even when there
    // is no feature manager.
    implement.speed = VerdaControllerPtr ? VerdaControllerPtr->m_speedManager : nullptr;
    implement.channelType = ConsoleParam(ChannelTypeParam + channel).toInt();
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    // From here the remaining pointers stay null and connected stays false, which leaves the rows
    // that need them at "---".
    if (!features)
        return implement;
    implement.rate = features->GetRateLogic(channel);
    // The section object is found through the boom assigned to the channel, not by the channel
    // number itself; two channels on one boom show the same sections.
    implement.sections = features->GetECULogic(ConsoleParam(ChannelBoomParam + channel).toInt());
    implement.device = features->GetDeviceLogic();
    implement.seeder = features->GetSeederDeviceLogic();
    implement.fold = features->GetDrillFoldLogic();
    implement.activeChannels = features->GetRateChannels(false).size();
    implement.controlModeName = features->GetControllerTypeName(ConsoleParam(int(ImplementControllerTypeParam)).toInt());
    implement.connected = implement.rate && implement.rate->IsConnected();
    return implement;
}

// A rate of the channel type with its unit (codes 6 and 7).
void RateText(const SDiagnosticOutputs &out, int type, double value, int decimals, bool metric, bool choice)
{
    // A type not listed writes nothing, so the "---" set at the start of GetImplementValue
    // remains. The decimals are used for types 3, 4, 6 and 8; the volume types and type 5 are
    // formatted without them.
    switch (type) {
    case 0:
    case 1:
    case 7: {
        // The unit is fetched once and used for both the number and its abbreviation, so the two
        // columns cannot disagree.
        const EUnitsType liquid = TUnits::GetLiquidVolumePerAreaUnits();
        out.Value(TUnits::GetVolumePerAreaString(metric, choice, value, type == 1, liquid, 7, 1.0f, -1, nullptr));
        out.Unit(Abbreviation(int(liquid)));
        break;
    }
    case 4:
    case 6:
        out.Value(TUnits::GetValueString(value, Unit(MassRateUnit), decimals, TUnits::NoThreshold, 1.0f));
        out.Unit(Abbreviation(MassRateUnit));
        break;
    case 3:
        out.Value(TUnits::GetValueString(value, Unit(RevolutionsUnit), decimals, TUnits::NoThreshold, 1.0f));
        out.Unit(Abbreviation(RevolutionsUnit));
        break;
    case 5:
        out.Value(DisplayNumber(value));
        out.Unit(QString());
        break;
    case 8:
        out.Value(TUnits::GetUnitValueString(Unit(CountRateUnit), float(value), metric, decimals, nullptr));
        out.Unit(Abbreviation(CountRateUnit));
        break;
    default:
        break;
    }
}

// A minimum or maximum rate with its relative error (codes 8 and 9).
void RateWithErrorText(const SDiagnosticOutputs &out, int type, double value, double relativeError, bool showError,
                       bool metric, bool choice)
{
    // Handed to the conversion first and to the formatter after it, so the conversion has to be a
    // separate statement that runs before the text is built.
    EUnitsType unit = Unit(0);
    switch (type) {
    case 0:
    case 1:
    case 7: {
        const double rate = TUnits::GetVolumePerAreaValue(unit, metric, choice, value, type == 1,
                                                          Unit(RatePerAreaUnit), 0, 1.0f);
        out.Value(TUnits::GetRateAndRelativeErrorString(rate, unit, showError, relativeError));
        out.Unit(Abbreviation(RatePerAreaUnit));
        break;
    }
    case 3:
        // Type 3 passes true, as types 4 and 6 do below, so showError has no effect on them. Types
        // 0, 1, 7 and 8 follow the flag.
        out.Value(TUnits::GetRateAndRelativeErrorString(value, Unit(0), true, relativeError));
        out.Unit(Abbreviation(RevolutionsUnit));
        break;
    case 4:
    case 6:
    case 8: {
        const int unitType = type == 8 ? CountRateUnit : MassRateUnit;
        const double rate = TUnits::GetUnitValue(Unit(unitType), value, metric, unit);
        // Only type 8 of this group follows showError.
        out.Value(TUnits::GetRateAndRelativeErrorString(rate, unit, type == 8 ? showError : true, relativeError));
        out.Unit(Abbreviation(unitType));
        break;
    }
    case 5:
        out.Value(DisplayNumber(value));
        out.Unit(QString());
        break;
    default:
        break;
    }
}

// The flow of the channel (code 10).
void FlowText(const SDiagnosticOutputs &out, int type, double value, bool metric, bool choice)
{
    // As with the rates, an unlisted type writes nothing, and type 5 is a bare number without a
    // unit.
    switch (type) {
    case 0:
    case 1:
    case 7:
        out.Value(TUnits::GetVolumePerTimeString(metric, choice, value, type == 1, TUnits::GetLiquidVolumePerMinUnits(),
                                                 type == 1 ? 0 : 9, 1.0f, -1, nullptr));
        out.Unit(Abbreviation(FlowUnit));
        break;
    case 3:
    case 4:
    case 6:
        out.Value(TUnits::GetUnitValueString(Unit(MassFlowUnit), float(value), metric, 1, nullptr));
        out.Unit(Abbreviation(type == 4 ? MassFlowUnit : RevolutionsUnit));
        break;
    case 8:
        out.Value(TUnits::GetUnitValueString(Unit(CountFlowUnit), float(value), metric, -1, nullptr));
        out.Unit(Abbreviation(CountFlowUnit));
        break;
    case 5:
        out.Value(DisplayNumber(value));
        out.Unit(QString());
        break;
    default:
        break;
    }
}

} // namespace

double TDiagnosticAddressManager::GetImplementValue(int code, QString *valueText, QString *unitText, int *status,
                                                    bool metric)
{
    // A code outside 0 to 39 returns 0 and leaves the caller's texts and status as they were,
    // unlike a known code that cannot be read, which returns NotAvailable and shows "---".
    if (code < 0 || code >= ImplementCodeCount)
        return 0.0;
    const SDiagnosticOutputs out {valueText, unitText, status};
    // Reads the channel last given to SetChannel, so that call has to come first.
    const SImplement implement = LookUp(ms_channel);
    // Fills in "---", no unit and unknown before the switch. A case whose objects are missing can
    // then simply break, and that answer stands; moving this below the switch would wipe every
    // value.
    out.NotAvailable();
    double result = NotAvailable;
    const bool connected = implement.connected;
    const int type = implement.channelType;
    const bool choice = ConsoleParam(int(UnitChoiceParam)).toBool();
    // Without a rate object a default record stands in, which lets the cases be written without a
    // null test for the record. They test connected or rate before showing any of it.
    const SRateLogicDiagnosticRecord record =
        implement.rate ? implement.rate->GetDiagnosticRecord(0) : SRateLogicDiagnosticRecord();
    auto good = [&] { out.Status(DiagnosticStatusGood); };
    // For values where zero means that nothing is happening: a pulse count of 12 is good, and 0 is
    // bad although it was read without trouble.
    auto positive = [&](double value) {
        out.Status(value > 0.0 ? DiagnosticStatusGood : DiagnosticStatusBad);
    };

    switch (code) {
    case 0:
        // A channel that is switched off, or an implement without active rate channels, stays at
        // "---" and unknown instead of being reported as a lost connection.
        if (implement.activeChannels > 0 && ConsoleParam(ChannelEnabledParam + ms_channel).toBool()) {
            // For channel 0 the text begins with "1: ". The last two texts go in through one arg
            // call, which replaces both places at once, so a percent sign with a digit in the
            // controller name is not taken for a placeholder.
            out.Value(QStringLiteral("%1: %2 %3")
                          .arg(ms_channelNumber)
                          .arg(implement.controlModeName, connected ? DiagnosticAddressManagerImplementValuesTr("Connected") : DiagnosticAddressManagerImplementValuesTr("No Comms")));
            out.Unit(DiagnosticAddressManagerImplementValuesTr("Yes=1)") + QLatin1Char('\n') + DiagnosticAddressManagerImplementValuesTr("(No=0"));
            out.Status(connected ? DiagnosticStatusGood : DiagnosticStatusBad);
            result = connected ? 1.0 : 0.0;
        }
        break;
    case 1:
    case 2:
        if (connected) {
            // Both periods come from the same record, fetched once for this call.
            result = code == 1 ? record.SetPeriod : record.ActualPeriod;
            out.Value(TUnits::GetValueString(result, QLatin1Char(' ') + Abbreviation(PeriodUnit), 1,
                                             TUnits::NoThreshold, 1.0f));
            out.Unit(Abbreviation(PeriodUnit));
            good();
        }
        break;
    case 3:
        if (connected) {
            result = record.PulseCount;
            out.Value(Number(result));
            out.Unit(QString());
            positive(result);
        }
        break;
    case 4:
    case 5:
    case 36:
    case 37:
    case 15:
        if (connected) {
            // Codes 5 and 36 share the last branch and show the same reading.
            result = code == 4 ? record.SetADC
                     : code == 37 ? record.PressureADC
                     : code == 15 ? double(record.FluctuationRpmCount)
                                  : record.ActualADC;
            out.Value(Number(result));
            out.Unit(QString());
            good();
        }
        break;
    case 6:
    case 7:
        if (connected) {
            // For code 7 a rate of 45.678 asks for two decimals and 250 for one. Code 6 passes 100
            // and so asks for one, or for none with type 3, which keeps the width of the set value
            // steady.
            result = code == 6 ? record.RequestedRate : record.ActualRate;
            // The requested rate keeps the decimals of a rate of a hundred, whatever it is.
            const int decimals = RateDecimals(code == 6 ? 100.0 : result, type);
            out.Unit(QString());
            RateText(out, type, result, decimals, metric, choice);
            // A rate of zero is graded bad, for the requested rate as well as the actual one.
            positive(result);
        }
        break;
    case 8:
    case 9:
        if (connected) {
            result = code == 8 ? record.MinimumRate : record.MaximumRate;
            const double error = code == 8 ? record.MinimumRateRelativeError : record.MaximumRateRelativeError;
            // No null test is needed, because connected is true only when there is a rate object.
            const bool show = implement.rate->GetRateDisplayRecord().ShowsRelativeError();
            out.Unit(QString());
            RateWithErrorText(out, type, result, error, show, metric, choice);
            good();
        }
        break;
    case 10:
        if (connected) {
            result = record.FlowRate;
            out.Unit(QString());
            FlowText(out, type, result, metric, choice);
            good();
        }
        break;
    case 11:
        if (connected) {
            // From 99.5 up the value is shown as full, so 99.5 gives "100.00%" while 99.49 gives
            // "99.49%". The returned number is the rounded one too, which keeps it in step with
            // the text.
            result = record.PWM >= 99.5f ? 100.0 : double(record.PWM);
            out.Value(TUnits::InternalToDisplayableFloatStr(QStringLiteral("%1%").arg(result, 0, 'f', 2)));
            out.Unit(QStringLiteral("%"));
            good();
        }
        break;
    case 12:
        // Needs the rate object but no connection, so the switch is still shown while the ECU is
        // not answering.
        if (implement.rate) {
            result = implement.rate->IsTankSwitchOn(0) ? 1.0 : 0.0;
            out.Value(result > 0.0 ? DiagnosticAddressManagerImplementValuesTr("On") : DiagnosticAddressManagerImplementValuesTr("Off"));
            out.Unit(QString());
            good();
        }
        break;
    case 13:
        if (implement.sections) {
            const TBoomSectionState states = implement.sections->GetSectionStates();
            QStringList digits;
            // Starts from 0 because the digits are built up on it; the NotAvailable number would
            // otherwise be carried into the sum.
            result = 0.0;
            for (unsigned int section = 0; section < states.Size(); ++section) {
                const bool on = states.Get(section);
                digits << (on ? QStringLiteral("1") : QStringLiteral("0"));
                // Writes the states as decimal digits: on, off, on gives 1, then 10, then 101,
                // beside the text "1 0 1". A double holds such a number exactly for up to sixteen
                // sections; beyond that it may be rounded, while the text keeps every digit.
                result = result * 10.0 + (on ? 1.0 : 0.0);
            }
            out.Unit(QString());
            // With no sections the text is blank and the status stays unknown.
            GoodWhenText(out, digits.join(QLatin1Char(' ')));
        }
        break;
    case 14:
        if (connected) {
            result = record.ShaftRPM;
            out.Value(TUnits::GetValueString(result, Unit(RevolutionsUnit), 0, TUnits::NoThreshold, 1.0f));
            out.Unit(QString());
            good();
        }
        break;
    case 16:
        if (implement.sections) {
            const QVector<uint> counts = implement.sections->GetSectionCycleCounts();
            const int section = ConsoleParam(int(CycleSectionParam)).toInt();
            // The section number comes from a parameter and may be left over from a wider
            // implement, so it is checked against the counts at hand. Outside them the row keeps
            // its "---".
            if (section >= 0 && section < counts.size()) {
                out.Unit(QString());
                GoodWhenText(out,
                    TUnits::GetValueString(counts[section], Unit(0), -1, TUnits::NoThreshold, 1.0f));
            }
        }
        break;
    case 17:
        // Depends on the speed manager alone, so neither a rate channel nor a connection is
        // needed.
        if (implement.speed) {
            result = implement.speed->GetSpeed();
            out.Value(TUnits::GetUnitValueString(Unit(SpeedUnit), float(result), metric, -1, nullptr));
            out.Unit(QString());
            good();
        }
        break;
    case 18:
        if (implement.device) {
            result = implement.device->IsMasterSwitchOn() ? 1.0 : 0.0;
            out.Value(result > 0.0 ? DiagnosticAddressManagerImplementValuesTr("On") : DiagnosticAddressManagerImplementValuesTr("Off"));
            out.Unit(QString());
            good();
        }
        break;
    case 19:
    case 20:
        if (implement.seeder) {
            // Code 19 asks for fan 0 and code 20 for fan 1, which the name table calls Fan 1 and
            // Fan 2.
            result = implement.seeder->GetFanSpeed(code - 19);
            out.Value(TUnits::GetValueString(result, Unit(RevolutionsUnit), 0, TUnits::NoThreshold, 1.0f));
            out.Unit(QString());
            good();
        }
        break;
    case 33: {
        QString text;
        if (implement.seeder)
            text += implement.seeder->GetRelayOverCurrentText();
        if (implement.fold)
            text += implement.fold->GetFaultText();
        out.Unit(QString());
        if (text.isEmpty()) {
            out.Value(DiagnosticAddressManagerImplementValuesTr("No faults"));
            good();
        } else {
            out.Value(text);
            // Fault text from either source is graded caution, not bad.
            out.Status(DiagnosticStatusCaution);
        }
        break;
    }
    case 34:
        if (implement.seeder) {
            SSectionMonitorRecord monitor;
            // The record is filled in through the pointer, so it must not be read before this
            // call.
            implement.seeder->GetSectionMonitorRecord(&monitor);
            result = monitor.Speed;
            QString text = QStringLiteral("%1 r:%2 s:%3 b:%4")
                               .arg(TUnits::GetValueString(monitor.Speed, Unit(RevolutionsUnit), 1,
                                                           TUnits::NoThreshold, 1.0f))
                               .arg(double(monitor.R), 0, 'f', 2)
                               .arg(monitor.S)
                               .arg(monitor.B);
            // The additional part comes at the end, so the order of the other parts is the same
            // with and without it.
            if (ConsoleParam(int(SectionMonitorTimeParam)).toInt() == 1)
                text += QStringLiteral(" t:%1").arg(monitor.T);
            out.Unit(QString());
            GoodWhenText(out, text);
        }
        break;
    case 35:
    case 38:
    case 39:
        if (implement.rate) {
            // These readings need the rate object but not a connection. Code 35 is formatted with
            // the pressure unit, 38 and 39 with the force unit.
            result = code == 35 ? record.HydraulicPressure : code == 38 ? record.PackForce : record.DraftForce;
            out.Unit(QString());
            GoodWhenText(out, TUnits::GetValueString(result, Unit(code == 35 ? PressureUnit : ForceUnit), -1,
                                                    TUnits::NoThreshold, 1.0f));
        }
        break;
    default:
        // The blockage groups: a digit per enabled sensor, 1 where seed is blocked.
        if (code >= FirstBlockageCode && code <= LastBlockageCode && implement.seeder) {
            // Code 22 gives entry 1, sensors 20 to 39. The range test above keeps the index within
            // 0 to 11, so the table can be read directly.
            const QPair<int, int> group = ms_blockageGroups[code - FirstBlockageCode];
            QString text;
            result = 0.0;
            for (int sensor = group.first; sensor < group.second; ++sensor) {
                // A disabled sensor adds no digit, so a digit's place is not its sensor number.
                // With only sensors 0, 2 and 5 enabled and sensor 2 blocked, the text is "0 1 0".
                if (!ConsoleParam(BlockageSensorEnabledParam + sensor).toBool())
                    continue;
                if (!text.isEmpty())
                    text += QLatin1Char(' ');
                if (implement.seeder->GetBlockageSensorState(sensor)) {
                    text += QLatin1Char('0');
                } else {
                    text += QLatin1Char('1');
                    // One blocked sensor is enough to make the result 1, and later clear sensors
                    // do not set it back.
                    result = 1.0;
                }
            }
            out.Unit(QString());
            // With every sensor of the group disabled the row goes blank instead of showing "---",
            // the result is 0 and the status stays unknown.
            if (text.isEmpty())
                out.Value(QString());
            else
                GoodWhenText(out, text);
        }
        break;
    }
    return result;
}

double TDiagnosticAddressManager::GetCommsValue(int code, QString *valueText, QString *unitText, int *status)
{
    const SDiagnosticOutputs out {valueText, unitText, status};
    out.Value(QStringLiteral("---"));
    out.Unit(QString());
    out.Status(DiagnosticStatusUnknown);
    // Codes 0 and 1 are the totals; code k from 2 reads word k - 1, so codes 1 and 2 share
    // a word. The codes have no upper bound of their own: past the record there is no count.
    const int word = code <= 1 ? code : code - 1;
    // A negative code is refused here as well, before the word is converted to an unsigned index,
    // where it would become a huge number.
    if (code < 0 || word >= CommsStatisticsWords)
        return NotAvailable;
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    TBaseECUDeviceLogic *device = features ? features->GetDeviceLogic() : nullptr;
    // Without a device an empty record is used, so the row shows a count from that record and not
    // "---".
    const TCommsStatistics statistics = device ? device->GetCommsStatistics() : TCommsStatistics {};
    const double count = statistics[std::size_t(word)];
    // Only the text is replaced. The status stays unknown even when a count is shown, since no
    // limit for a good or bad count is applied here.
    out.Value(Number(count));
    return count;
}

double TDiagnosticAddressManager::GetEnvironmentValue(int code, int *status)
{
    // The pointer is tested because a caller may pass null when it does not want the status. Codes
    // other than 0 and 1 leave the status as the caller had it.
    if ((code == 0 || code == 1) && status)
        *status = DiagnosticStatusGood;
    return 0.0;
}
