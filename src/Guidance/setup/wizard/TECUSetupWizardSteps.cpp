/*
 * Supplies the wizard's texts and decides which step follows or precedes the current one.
 * UpdateStepText takes title and instruction from a table where they are fixed, and from a switch
 * where earlier choices change them. NextStep first settles the steps with a rule of their own,
 * then the no-control and ISOBUS shortcuts, and leaves the rest to the handler chosen by
 * m_implementFunction; PreviousStep is built the same way. Both return a step and do not assign
 * m_step themselves. On the seeder path a refused move returns the current step and takes one off
 * m_stepNumber.
 */
#include "TECUSetupWizard.h"

#include "ParamIds.h"
#include "SetupShared.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TRestartWarningMessage.h"

#include <algorithm>

// The texts of each step and the way from one step to the next.

namespace {

// These numbers belong to different members and overlap in value: 1, 11 and 15 are compared with
// m_ecuType, 3 to 5 with m_implementControl, and RavenCustom with m_ravenModel. A 3 in
// m_implementControl is NoControl, while a 3 in m_ecuType is the type that m_zephonSystem refines.
constexpr int ISOBUSECU = 1;
constexpr int NoControl = 3;
constexpr int ScraperControl = 4;
constexpr int YieldMonitor = 5;
constexpr int FlexicoilSeeder = 11;
constexpr int RemoteViewECU = 15;
constexpr int RavenCustom = 7;

// Title and instruction of the steps whose texts are fixed; an empty title marks a
// step with texts of its own.
struct SStepText
{
    // Decides for both fields: when it is null, StepInstruction never reads the instruction.
    const char *title;
    const char *instruction;
};

// Indexed directly by the step number, so the entries must stand in the order of the step values.
// QT_TRANSLATE_NOOP only marks the strings for translation; they stay in the source language here
// and are translated each time a step asks for them.
const SStepText StepTexts[] = {
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Implement Function"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the function performed by the implement:")},
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Implement Control"),
     QT_TRANSLATE_NOOP("TECUSetupWizard",
                       "Select the type of implement control that this console will be responsible for:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Spreader Type"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the type of spreader:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Number of Spinners"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of spinners:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Number of Spinner Controllers"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of spinner controllers:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Number of Spinner Monitors"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of spinner monitors:")},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Tanks"), QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of tanks:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Section Control"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of Granular and Liquid/NH3 Multi-Section Booms:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Seeder Manufacturer"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select Seeder Manufacturer")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Boom Summary"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the name for each boom:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Fan"), QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of fans:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Raven Model"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the Raven Sprayer model:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Raven Custom"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of tanks:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Section Setup"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of sections:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Bogballe Model"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the Bogballe Spreader model:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Communication Mode"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the Communication mode:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Flexicoil Seeder"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Set the number of tanks:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Yield Monitor Type"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the Harvester's Yield Monitor:")},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Wheel Sensor ECU"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the ECU that will be receiving wheel sensor input:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Add Down Force Support"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Add Down Force support to implement:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Scraper Type"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Select the Single or Dual Scraper:")},
    {QT_TRANSLATE_NOOP("TECUSetupWizard", "Select ISOBUS ECU"),
     QT_TRANSLATE_NOOP("TECUSetupWizard", "Ensure that the ISOBUS ECU you want to control is connected to the bus and "
                                          "press \"ECU Assignment\" to assign it to this implement.")},
    {nullptr, nullptr},
};
// Catches a missing or surplus entry when a step is added, but not two entries in the wrong order.
static_assert(sizeof(StepTexts) / sizeof(StepTexts[0]) == TECUSetupWizard::SaveConfigurationStep + 1,
              "a text entry per step");

// The table's context has to be the class name, because tr looks the text up under it.
QString Text(const char *text)
{
    return text ? TECUSetupWizard::tr(text) : QString();
}

} // namespace

// The instruction of the current step; title becomes the step's title, or stays as it
// was where the step keeps the previous one.
QString TECUSetupWizard::StepInstruction(QString &title) const
{
    // The step is used as an array index below, so a value outside the table gets empty texts
    // instead.
    if (m_step < 0 || m_step > SaveConfigurationStep) {
        title.clear();
        return QString();
    }
    const SStepText &text = StepTexts[m_step];
    // A fixed entry wins over the switch: a case added below for a step that has a title in the
    // table would never be reached.
    if (text.title) {
        title = Text(text.title);
        return Text(text.instruction);
    }
    switch (m_step) {
    case ECUTypeStep:
        switch (m_implementControl) {
        case 0:
            title = tr("Section/Rate Control ECU Type");
            return tr("Select the type of ECU that will be used to perform section control or application rate "
                      "control:");
        case 1:
            title = tr("Section Control ECU Type");
            return tr("Select the type of ECU that will be used to perform section control:");
        case 2:
            title = tr("Rate Control ECU Type");
            return tr("Select the type of ECU that will be used to perform application rate control:");
        // For the other kinds of control the title is left untouched and only the instruction
        // becomes empty.
        default:
            return QString();
        }
    case BinsStep:
        title = tr("Bins");
        // Only spinner mode 1 mentions the split option, as belts for spreader type 0 and as bins
        // for the other types.
        if (m_spinnerMode == 1)
            return m_spreaderType == 0
                       ? tr("Set the number of bins and indicate if the spreader has split belts:")
                       : tr("Set the number of bins and indicate if the spreader has split bins:");
        return tr("Set the number of bins:");
    case ECUStep:
        title = tr("ECU");
        // Type 3 with system 1 gets a summary to read, because its configuration follows a
        // detection; the other combinations are asked to select one.
        return m_ecuType == 3 && m_zephonSystem == 1 ? tr("The Zephon system configuration summary:")
                                                     : tr("Select the ECU configuration:");
    case ConnectECUStep:
        title = tr("Connect ECU");
        return DetectionInstruction();
    case DetectingECUStep:
        title = tr("Detecting ECU");
        return DetectionInstruction();
    case ECUDetectedStep:
        title = m_detectionFailed ? tr("ECU Detection Failed") : tr("ECU Detected");
        return DetectionInstruction();
    case ECUSummaryStep:
        title = m_implementFunction == Seeder ? tr("Tank Summary") : tr("ECU Summary");
        return DetectionInstruction();
    case SaveConfigurationStep: {
        if (m_multipleNewECUsDetected) {
            title = tr("ECU Detection Error");
            return DetectionInstruction();
        }
        title = tr("Save Configuration");
        // The ECU type held in the configuration counts as well as the new choice. Going from a
        // configured ECU to NoECU still gives the restart text; only NoECU before and after gets
        // the plain one. Without a ConfigManager the previous type is taken as NoECU.
        const int previous = ConfigManager ? ConfigManager->GetParam(ParamIds::PreviousECUType).toInt() : NoECU;
        QString instruction = tr("Implement setup complete.") + QLatin1Char(' ');
        if (m_ecuType == NoECU && previous == NoECU)
            return instruction + tr("Press \"Okay\" to continue.");
        return instruction + TRestartWarningMessage::ShutdownAndRestartWarning()
               + tr("Press \"Okay\" to apply these settings and restart the console.");
    }
    default:
        return QString();
    }
}

void TECUSetupWizard::UpdateStepText()
{
    // Starts from the title on display, so a step that sets none hands the same title back to
    // SetStepTitle.
    QString title = GetStepTitle();
    const QString instruction = StepInstruction(title);
    SetStepTitle(title);
    SetInstructionText(instruction);
    SetStep(m_stepNumber, -1);
}

// Works in three stages, and their order matters: the steps with a rule of their own, the
// shortcuts that hold for every implement function, and then the function's handler. A break in
// the first switch means that the later stages decide. Getting m_step back means that the wizard
// stays where it is.
int TECUSetupWizard::NextStep(bool kinlets)
{
    switch (m_step) {
    case ImplementControlStep:
        switch (m_implementControl) {
        case ScraperControl:
            return ScraperTypeStep;
        case YieldMonitor:
            return YieldMonitorTypeStep;
        case NoControl:
            return ImplementFunctionStep;
        default:
            return ECUTypeStep;
        }
    case ECUTypeStep:
        // With kinlets some ECU types skip the implement function. Type 5, for example, goes
        // straight to SaveConfigurationStep with kinlets, but to ImplementFunctionStep without
        // them.
        if (kinlets) {
            switch (m_ecuType) {
            case RavenSprayer:
                return RavenModelStep;
            case BogballeSpreader:
                return BogballeModelStep;
            case FlexicoilSeeder:
                return FlexicoilSeederStep;
            case 5:
            case 7:
            case 12:
            case 13:
                return SaveConfigurationStep;
            default:
                break;
            }
        }
        return m_ecuType == RemoteViewECU ? SaveConfigurationStep : ImplementFunctionStep;
    case RavenModelStep:
        if (kinlets)
            return m_ravenModel == RavenCustom ? RavenCustomStep : SaveConfigurationStep;
        break;
    // Has to be settled before the general ISOBUS test below, which would otherwise send this step
    // back to itself for ever.
    case SelectISOBUSECUStep:
        if (m_ecuType == ISOBUSECU)
            return SaveConfigurationStep;
        break;
    default:
        break;
    }
    // With no control there is no ECU to set up, so the implement function is the last question
    // before saving.
    if (m_implementControl == NoControl)
        return SaveConfigurationStep;
    if (m_ecuType == ISOBUSECU)
        return SelectISOBUSECUStep;
    switch (m_implementFunction) {
    case Sprayer:
        return NextSprayerStep();
    case Spreader:
        return NextSpreaderStep();
    case Seeder:
        return NextSeederStep();
    case Scraper:
        return NextScraperStep();
    case Harvester:
        return NextHarvesterStep();
    default:
        return m_step;
    }
}

// Changes no members, so what was entered on a step is still there after going back.
int TECUSetupWizard::PreviousStep() const
{
    switch (m_step) {
    // The first step answers with itself, so there is nothing before it to fall back to.
    case ImplementControlStep:
    case ECUTypeStep:
        return ImplementControlStep;
    case ImplementFunctionStep:
        return m_implementControl == NoControl ? ImplementControlStep : ECUTypeStep;
    case SelectISOBUSECUStep:
        return ImplementFunctionStep;
    // Several paths end at this step, so the way back is worked out from the choices. The
    // no-control and ISOBUS tests come in the same order as in NextStep; the remaining cases
    // depend on the implement function.
    case SaveConfigurationStep:
        if (m_implementControl == NoControl)
            return ImplementFunctionStep;
        if (m_ecuType == ISOBUSECU)
            return SelectISOBUSECUStep;
        break;
    default:
        break;
    }
    switch (m_implementFunction) {
    case Sprayer:
        return PreviousSprayerStep();
    case Spreader:
        return PreviousSpreaderStep();
    case Seeder:
        return PreviousSeederStep();
    case Scraper:
        return PreviousScraperStep();
    case Harvester:
        return PreviousHarvesterStep();
    default:
        return m_step;
    }
}

// Reached through m_implementFunction, although ScraperTypeStep itself is chosen by
// m_implementControl, so the two members must agree for this path to work.
int TECUSetupWizard::NextScraperStep() const
{
    return m_step == ScraperTypeStep ? SaveConfigurationStep : m_step;
}

int TECUSetupWizard::PreviousScraperStep() const
{
    if (m_step == ScraperTypeStep)
        return ImplementControlStep;
    return m_step == SaveConfigurationStep ? ScraperTypeStep : m_step;
}

// Has a single question, like the scraper path: the yield monitor type leads straight to saving,
// and other steps stay put.
int TECUSetupWizard::NextHarvesterStep() const
{
    return m_step == YieldMonitorTypeStep ? SaveConfigurationStep : m_step;
}

int TECUSetupWizard::PreviousHarvesterStep() const
{
    if (m_step == YieldMonitorTypeStep)
        return ImplementControlStep;
    return m_step == SaveConfigurationStep ? YieldMonitorTypeStep : m_step;
}

// The longest run is ECUStep, SeederManufacturerStep, SectionControlStep, FanStep,
// BoomSummaryStep, TanksStep, ECUSummaryStep and SaveConfigurationStep. Type 3 with system 1 goes
// through connecting and detecting before ECUStep. Besides choosing a step, this may write boom
// data, start the detection or refuse to move on.
int TECUSetupWizard::NextSeederStep()
{
    const bool partners = m_features && m_features->IsAvailable(EFeature(31));
    const bool sectionControl = HasSectionControl();
    const bool zephon = m_ecuType == 3 && m_zephonSystem == 1;
    // Compares step values, so it depends on their order; SaveConfigurationStep, the last one,
    // stays where it is.
    if (m_step > AddDownForceStep)
        return m_step;
    switch (m_step) {
    case ImplementFunctionStep:
        // Types 6, 9 and 10 have their short paths only while feature 31 is available. Type 6 then
        // asks for sections only with section control, whereas type 9 always does.
        if (partners) {
            switch (m_ecuType) {
            case 6:
                return sectionControl ? SectionSetupStep : SaveConfigurationStep;
            case 10:
                return CommunicationModeStep;
            case 9:
                return SectionSetupStep;
            default:
                break;
            }
        }
        if (m_ecuType == 3 && m_zephonSystem == 0)
            return ECUStep;
        if (zephon) {
            // Keeps the displayed step count from before the detection, since m_stepNumber goes on
            // changing afterwards.
            m_restartStepNumber = m_stepNumber;
            return ConnectECUStep;
        }
        return m_ecuType == RemoteViewECU ? SaveConfigurationStep : m_step;
    case ECUStep:
        return SeederManufacturerStep;
    case TanksStep:
        // When the active implement is edited and the count is unchanged, say 3 tanks before and 3
        // now, the summary is skipped; with 4 it has to be filled in for the new tank.
        return m_editActiveImplement && m_tankCount == m_existingTankCount ? SaveConfigurationStep : ECUSummaryStep;
    case SectionControlStep:
        // Zero granular and zero liquid booms are refused only for this system with section
        // control; a single boom of either kind is enough to go on.
        if (sectionControl && zephon && m_granularBooms == 0 && m_liquidBooms == 0) {
            ShowInvalidSettings(tr("There must be at least one multi-section boom."));
            --m_stepNumber;
            return m_step;
        }
        return FanStep;
    case SeederManufacturerStep:
        if (MultiSectionBoomsPossible())
            return SectionControlStep;
        // Without multi-section booms the last boom becomes the drill control with one section. A
        // count of 2 changes index 1; a count of 0 or one above BoomSlots changes nothing, which
        // keeps the index inside the arrays, and the wizard still goes on to the fans.
        if (m_boomCount >= 1 && m_boomCount <= BoomSlots) {
            const std::size_t last = std::size_t(m_boomCount - 1);
            m_boomType[last] = 3;
            m_boomSections[last] = 1;
            m_boomName[last] = tr("Drill Control");
        }
        return FanStep;
    case BoomSummaryStep:
    case AddDownForceStep:
        return TanksStep;
    case FanStep:
        return BoomSummaryStep;
    case SectionSetupStep:
    case CommunicationModeStep:
        return SaveConfigurationStep;
    case FlexicoilSeederStep:
        return ECUSummaryStep;
    case ConnectECUStep:
        // The detection is started on the way into DetectingECUStep. That step has no case here,
        // so asking for the next step from it stays there.
        BeginECUDetection();
        return DetectingECUStep;
    case ECUDetectedStep:
        return ECUStep;
    case ECUSummaryStep:
        return LeaveTankSummary();
    default:
        return m_step;
    }
}

// The tank summary is left only with unique names and the drives a seeder must have.
int TECUSetupWizard::LeaveTankSummary()
{
    // The count is limited to the slots because it bounds the raw pointer and the iterators used
    // below.
    const int tanks = std::clamp(m_tankCount, 0, int(TankSlots));
    QString error;
    // A true answer is treated as a name clash, not as success, so the condition must not be
    // inverted.
    if (TFeatureManager::CheckUniqueChannelNames(&error, m_tankName.data(), tanks)) {
        ShowInvalidSettings(
            tr("All tanks must be assigned a unique name before the implement setup can be completed."));
        --m_stepNumber;
        return m_step;
    }
    // Flexicoil seeders skip the drive rules. CheckTankDrives shows its own message, so only the
    // step count is put right here.
    if (m_ecuType != FlexicoilSeeder && !CheckTankDrives()) {
        --m_stepNumber;
        return m_step;
    }
    const bool granular =
        std::any_of(m_tankType.begin(), m_tankType.begin() + tanks, [](int type) { return type == 6; });
    // This corrects the setup rather than refusing it: the flex tank is switched off, the user is
    // told, and the wizard still goes on to saving.
    if (m_seederManufacturer == 1 && m_flexTank && !granular) {
        m_flexTank = false;
        ShowInvalidSettings(tr("The Flex Tank was enabled during the setup process. ")
                            + tr("No Granular Tanks are present.\n\n") + tr("The Flex Tank has been Removed."));
    }
    return SaveConfigurationStep;
}

// The rules differ by product: one drive among all granular tanks (type 6) is enough, but every
// liquid (7) and NH3 (8) tank needs its own. Types 6, 6, 7 with drives 0, 2, 0 pass for granular
// and fail for liquid. No tanks at all passes.
bool TECUSetupWizard::CheckTankDrives()
{
    const int tanks = std::clamp(m_tankCount, 0, int(TankSlots));
    bool granular = false;
    bool granularDrive = false;
    bool liquidWithout = false;
    bool nh3Without = false;
    for (int tank = 0; tank < tanks; ++tank) {
        const std::size_t t = std::size_t(tank);
        const bool drive = m_tankDrive[t] != 0;
        switch (m_tankType[t]) {
        case 6:
            granular = true;
            granularDrive = granularDrive || drive;
            break;
        case 7:
            liquidWithout = liquidWithout || !drive;
            break;
        case 8:
            nh3Without = nh3Without || !drive;
            break;
        default:
            break;
        }
    }
    // Failures are collected first, so one message names every broken rule at once.
    QStringList failed;
    if (granular && !granularDrive)
        failed << tr("At least one granular tank must have a drive.");
    if (liquidWithout)
        failed << tr("Liquid tanks must have a drive.");
    if (nh3Without)
        failed << tr("NH3 tanks must have a drive.");
    if (failed.isEmpty())
        return true;
    ShowInvalidSettings(failed.join(QStringLiteral("\n\n")));
    return false;
}
