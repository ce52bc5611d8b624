/*
 * Answers questions about diagnostic addresses, each a component with a code: what an address is
 * called, whether it is offered, which channels it is read for and which dialog picks its section.
 * Names come from tables indexed by code, apart from a few that are composed or asked of other
 * objects. The static functions share one current channel, so a caller takes the channels from
 * GetChannels, passes one to SetChannel and then asks for the name and the value, since both can
 * depend on it. An instance is needed just for the two section dialogs, which it owns.
 */
#include "TDiagnosticAddressManager.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TDiagnosticConfigureSectionDialog.h"
#include "TFeatureManager.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QCoreApplication>

namespace {

// Parameter handed to the dialog that GetConfigureDialog returns for code 34.
constexpr EParamID MonitorSectionParam = EParamID(12632);
// GetImplementValue reads this same id, 12633, to pick the section whose cycles it shows for code
// 16. The two constants must stay equal, or the dialog would set one section and the row show
// another.
constexpr EParamID CyclesSectionParam = EParamID(12633);
// A channel of this type has its code 10 named "Discharge Rate"; with another type the name is
// "Flow Rate".
constexpr int DischargeChannelType = 6;
constexpr EFeature EnvironmentFeature = EFeature(100);

// These codes are positions in the name tables below: 4 is "CPU Load" in ConsoleNames, 16 and 34
// are "Section Cycles" and "Section Monitor Speed" in ImplementNames. Moving a table entry means
// changing its constant too.
constexpr int CpuLoadCode = 4;
constexpr int SectionCyclesCode = 16;
constexpr int SectionMonitorSpeedCode = 34;
// Comms codes below this one, from 2 on, are named as ECUs, so 2 to 16 give ECU 1 to 15. From 17
// on they are polls, counted from 0.
constexpr int FirstPollCode = 17;

// Translates at the moment of the call, so a name follows the language installed then. The context
// must be the same string as in the QT_TRANSLATE_NOOP entries, because Qt looks texts up by
// context and source; without a translation the English source text comes back.
QString Tr(const char *text)
{
    return QCoreApplication::translate("TDiagnosticAddressManager", text);
}

// QT_TRANSLATE_NOOP just marks a literal for the translation tools and leaves it untranslated,
// which lets these tables be built before any translator is installed. The null entries 0 and 2
// keep the later codes in place; GetName takes those two names from the brand.
const char *const ConsoleNames[] = {nullptr,
                                    QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "External Voltage"),
                                    nullptr,
                                    QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Touchscreen Sensitivity"),
                                    QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "CPU Load"),
                                    QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Free Memory"),
                                    QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Operating Time"),
                                    QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "USB Drive")};

// The position in the table is the code, so "Receiver Status" is 0 and "RTK Time Since Last
// Message" is 24. The null at 23 is a code without a name, for which NameFrom gives an empty
// string; removing it would move the last name to 23.
const char *const GPSNames[] = {QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Receiver Status"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Latitude"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Longitude"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Zone"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Easting"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Northing"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Altitude"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Heading"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Speed"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Reversing"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Roll"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Pitch"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Satellites"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "GPS Satellites"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "GLONASS Satellites"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Correction Source"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Correction Age"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "HDOP"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "VDOP"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "PDOP"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "HRMS"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "OmniSTAR Signal Quality"),
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "RTK Link Quality"),
                                nullptr,
                                QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "RTK Time Since Last Message")};

// Codes 0 to 19 in order. A name inserted in the middle would shift all that follow it away from
// the values read under their codes, so an addition belongs at the end.
const char *const SteeringNames[] = {QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Controller Status"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Engage Status"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "KF Initialized"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Vehicle Geometry"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Vehicle Profile"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Compass Calibration"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "WAS Calibration"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "WAS Left"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "WAS Center"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "WAS Right"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "WAS Current Position"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Mounting Bias Calibration"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Mounting Bias Value"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Position Accuracy"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Differential Correction"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Wayline Available"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Speed"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Cross Track Error"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Heading Error"),
                                     QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Security Status")};

// Code 10 is named by its channel's type.
const char *const ImplementNames[] = {QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "ECU Connected"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Set Period"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Actual Period"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Pulse Count"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Set ADC"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Actual ADC"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Requested Rate"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Actual Rate"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Min Rate"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Max Rate"),
                                      nullptr,
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "PWM"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Tank State"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Section State"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Shaft RPM"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Fluct. RPM Count"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Section Cycles"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Ground Speed"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Master State"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Fan 1 Speed"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Fan 2 Speed"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 01 to 20"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 21 to 40"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 41 to 60"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 61 to 80"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 81 to 100"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 101 to 120"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 121 to 140"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 141 to 160"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 161 to 180"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 181 to 200"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 201 to 220"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Blockage Sensors 221 to 240"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Relay over current state"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Section Monitor Speed"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Hydraulic Pressure"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Down Force ADC"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Pressure ADC"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Pack Force"),
                                      QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Draft Force")};

// Codes 0 to 3. IsAvailable offers this component only where its feature is available.
const char *const EnvironmentNames[] = {QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Wind"),
                                        QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Environment"),
                                        QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Vehicle Speed"),
                                        QT_TRANSLATE_NOOP("TDiagnosticAddressManager", "Vehicle Heading")};

// The table length N is deduced from the argument, so the range check follows a table that grows
// without a separate count to maintain.
template <int N>
QString NameFrom(const char *const (&names)[N], int code)
{
    // The range is tested before the entry is read. With ConsoleNames, which has eight entries,
    // code 7 gives "USB Drive", while code 8, code -1 and the null entry 2 all give an empty
    // string.
    return code >= 0 && code < N && names[code] ? Tr(names[code]) : QString();
}

// Null when there is no feature object yet or it has no brand, so the result has to be tested
// before use.
TBrandSpecifics *Brand()
{
    TAppFeatures *features = GetAppFeatures();
    return features ? features->GetBrandSpecifics() : nullptr;
}

// GetChannels repeats these codes for the rate channels. Code 16 lies outside the ranges because
// its value is chosen by section through a dialog.
bool IsPerRateChannel(int code)
{
    return (code >= 0 && code <= 4) || (code >= 6 && code <= 15);
}

// The last five implement codes, from "Hydraulic Pressure" to "Draft Force", are listed for the
// auxiliary channels instead of the rate channels.
bool IsPerAuxiliaryChannel(int code)
{
    return code >= 35 && code <= 39;
}

} // namespace

// Shared by all callers, as no instance holds a channel of its own. Code that reads several
// channels in turn has to set this before each one.
int TDiagnosticAddressManager::ms_channel = 0;
// The channel as the operator counts it, from 1. SetChannel keeps it one above ms_channel, and
// GetImplementValue puts it in the text of code 0.
int TDiagnosticAddressManager::ms_channelNumber = 1;
// Sensors are counted from 0 and the end is not included: {20, 40} covers indexes 20 to 39, which
// the name table shows as "Blockage Sensors 21 to 40". The order must match those names, since
// code 21 reads entry 0 and code 32 reads entry 11.
QPair<int, int> TDiagnosticAddressManager::ms_blockageGroups[BlockageGroupCount] = {
    {0, 20}, {20, 40}, {40, 60}, {60, 80}, {80, 100}, {100, 120},
    {120, 140}, {140, 160}, {160, 180}, {180, 200}, {200, 220}, {220, 240}};

// The manager has no QObject parent, so whoever creates it must delete it. The widget passed in is
// the parent of the dialogs alone.
TDiagnosticAddressManager::TDiagnosticAddressManager(QWidget *dialogParent)
    : QObject(nullptr)
    , m_sectionDialog(new TDiagnosticConfigureSectionDialog(dialogParent, MonitorSectionParam))
    , m_cyclesDialog(nullptr)
{
    // Both dialogs are set up here and then hidden, so GetConfigureDialog can hand out one that is
    // ready to be shown.
    m_sectionDialog->SetupIfRequired();
    m_sectionDialog->setVisible(false);
    m_cyclesDialog = new TDiagnosticConfigureSectionDialog(dialogParent, CyclesSectionParam);
    m_cyclesDialog->SetupIfRequired();
    m_cyclesDialog->setVisible(false);
}

TDiagnosticAddressManager::~TDiagnosticAddressManager()
{
    // Deleting a child widget also takes it off its parent's list, so the parent does not delete
    // it a second time. That relies on the manager being destroyed before the widget that was
    // given as the dialogs' parent.
    delete m_sectionDialog;
    delete m_cyclesDialog;
}

// A name can depend on state outside the arguments: the brand for console codes 0 and 2, and the
// current channel for implement code 10. An unknown code or component gives an empty string.
QString TDiagnosticAddressManager::GetName(EDiagnosticComponent component, int code)
{
    switch (component) {
    case DiagnosticConsole:
        // These two positions are null in ConsoleNames. Without a brand object the name stays
        // empty.
        if (code == 0 || code == 2) {
            const TBrandSpecifics *brand = Brand();
            if (!brand)
                return QString();
            return code == 0 ? brand->GetInternalTemperatureName() : brand->GetBatteryVoltageName();
        }
        return NameFrom(ConsoleNames, code);
    case DiagnosticGPS:
        return NameFrom(GPSNames, code);
    case DiagnosticSteering:
        return NameFrom(SteeringNames, code);
    case DiagnosticImplement:
        if (code == 10) {
            // The type is read for the channel set last, its number being the offset from
            // ChannelTypeParam. Calling SetChannel after GetName would leave the name of the
            // previous channel on the row. Without a configuration manager the name is "Flow
            // Rate".
            const bool discharge = ConfigManager
                                   && ConfigManager->GetParam(EParamID(ChannelTypeParam + ms_channel)).toInt()
                                          == DischargeChannelType;
            return discharge ? Tr("Discharge Rate") : Tr("Flow Rate");
        }
        return NameFrom(ImplementNames, code);
    case DiagnosticComms:
        if (code == 0)
            return Tr("Total Received Comms");
        if (code == 1)
            return Tr("Total Missed Comms");
        // Code 2 gives ECU 1 and code 16 gives ECU 15.
        if (code >= 2 && code < FirstPollCode)
            return Tr("Missed - ECU %1").arg(qint64(code - 1));
        // Code 17 gives Poll 0 and code 20 gives Poll 3. There is no upper limit here, whereas
        // GetCommsValue stops at the size of its statistics record, so a code can have a name and
        // still no count.
        if (code >= FirstPollCode)
            return Tr("Missed - Poll %1").arg(qint64(code - FirstPollCode));
        return QString();
    case DiagnosticEnvironment:
        return NameFrom(EnvironmentNames, code);
    }
    return QString();
}

// The default branch matters because the status arrives as a plain int and may hold a number
// outside the enum; callers can test the result with isValid().
QColor TDiagnosticAddressManager::GetStatusColor(int status)
{
    switch (status) {
    case DiagnosticStatusGood: return statusGoodColor;
    case DiagnosticStatusDegraded: return statusDegradedColor;
    case DiagnosticStatusCaution: return statusCautionColor;
    case DiagnosticStatusBad: return statusBadColor;
    case DiagnosticStatusUnknown: return statusUnknownColor;
    default: return QColor();
    }
}

bool TDiagnosticAddressManager::IsAvailable(EDiagnosticComponent component, int code)
{
    // CPU load is withheld on every console, before the console's own abilities are looked at,
    // although the code keeps its name.
    if (component == DiagnosticConsole && code == CpuLoadCode)
        return false;
    TAppFeatures *features = GetAppFeatures();
    // A missing feature object or missing characteristics count as a console without diagnostics,
    // which hides console codes 0 to 3 but leaves the other components alone.
    const TConsoleCharacteristics *console = features ? features->GetConsoleCharacteristics() : nullptr;
    if ((console && console->SupportsDiagnostics()) || component != DiagnosticConsole) {
        if (component == DiagnosticEnvironment)
            return IsFeatureAvailable(EnvironmentFeature);
        // The answer covers whether the address is offered and does not check that the code
        // exists, so an implement code past the end of its table also gets true.
        return true;
    }
    // A console without its own health readings still offers memory, time and USB.
    return code < 0 || code > 3;
}

// Tells a caller how many times to read an address, and with which channel set.
QList<int> TDiagnosticAddressManager::GetChannels(EDiagnosticComponent component, int code)
{
    TFeatureManager *features = ConsoleFeatures();
    if (component == DiagnosticImplement && features) {
        if (IsPerRateChannel(code))
            return features->GetRateChannels(false);
        if (IsPerAuxiliaryChannel(code))
            return features->GetAuxiliaryChannels(false);
    }
    // An address that is not tied to a channel gets one entry, 0, and so is read once. The same
    // answer is given when there is no feature manager. A per-channel code can instead return an
    // empty list, when the feature manager has no channels to give.
    return {0};
}

// The channel is not checked. It is added to base ids such as ChannelTypeParam, so a number that
// is not a real channel would read some other parameter; values from GetChannels are meant for
// this.
void TDiagnosticAddressManager::SetChannel(int channel)
{
    ms_channel = channel;
    ms_channelNumber = channel + 1;
}

int TDiagnosticAddressManager::GetChannel()
{
    return ms_channel;
}

QPair<int, int> TDiagnosticAddressManager::GetBlockageGroup(int group)
{
    // A group outside 0 to 11 gives (0, 0). As the end is not included, a loop over that range
    // runs zero times.
    return group >= 0 && group < BlockageGroupCount ? ms_blockageGroups[group] : QPair<int, int>();
}

int TDiagnosticAddressManager::StatusFromLetter(char letter)
{
    // Only the small letters match: 'g' is good, while 'G' falls to unknown.
    switch (letter) {
    case 'g': return DiagnosticStatusGood;
    case 'd': return DiagnosticStatusDegraded;
    case 'c': return DiagnosticStatusCaution;
    case 'b': return DiagnosticStatusBad;
    default: return DiagnosticStatusUnknown;
    }
}

// The dialog still belongs to the manager, so a caller may show it but must not delete it or keep
// it beyond the manager's life.
TDiagnosticConfigureSectionDialog *TDiagnosticAddressManager::GetConfigureDialog(EDiagnosticComponent component,
                                                                                int code)
{
    if (component != DiagnosticImplement)
        return nullptr;
    // This dialog was made with the parameter that GetImplementValue reads for the section of code
    // 16.
    if (code == SectionCyclesCode)
        return m_cyclesDialog;
    if (code == SectionMonitorSpeedCode)
        return m_sectionDialog;
    return nullptr;
}
