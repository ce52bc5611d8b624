#include "TECUSetupWizard.h"

#include "ParamIds.h"
#include "TConfigManager.h"
#include "TRestartWarningMessage.h"

// The texts of each step and the way from one step to the next.

namespace {

constexpr int NoECU = 2;
constexpr int ISOBUSECU = 1;
constexpr int NoControl = 3;
constexpr int ScraperControl = 4;
constexpr int YieldMonitor = 5;
constexpr int RavenSprayer = 4;
constexpr int BogballeSpreader = 8;
constexpr int FlexicoilSeeder = 11;
constexpr int RemoteViewECU = 15;
constexpr int RavenCustom = 7;

// Title and instruction of the steps whose texts are fixed; an empty title marks a
// step with texts of its own.
struct SStepText
{
    const char *title;
    const char *instruction;
};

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
static_assert(sizeof(StepTexts) / sizeof(StepTexts[0]) == TECUSetupWizard::SaveConfigurationStep + 1,
              "a text entry per step");

QString Text(const char *text)
{
    return text ? TECUSetupWizard::tr(text) : QString();
}

} // namespace

// The instruction of the current step; title becomes the step's title, or stays as it
// was where the step keeps the previous one.
QString TECUSetupWizard::StepInstruction(QString &title) const
{
    if (m_step < 0 || m_step > SaveConfigurationStep) {
        title.clear();
        return QString();
    }
    const SStepText &text = StepTexts[m_step];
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
        default:
            return QString();
        }
    case BinsStep:
        title = tr("Bins");
        if (m_spinnerMode == 1)
            return m_spreaderType == 0
                       ? tr("Set the number of bins and indicate if the spreader has split belts:")
                       : tr("Set the number of bins and indicate if the spreader has split bins:");
        return tr("Set the number of bins:");
    case ECUStep:
        title = tr("ECU");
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
    QString title = GetStepTitle();
    const QString instruction = StepInstruction(title);
    SetStepTitle(title);
    SetInstructionText(instruction);
    SetStep(m_stepNumber, -1);
}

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
    case SelectISOBUSECUStep:
        if (m_ecuType == ISOBUSECU)
            return SaveConfigurationStep;
        break;
    default:
        break;
    }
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

int TECUSetupWizard::PreviousStep() const
{
    switch (m_step) {
    case ImplementControlStep:
    case ECUTypeStep:
        return ImplementControlStep;
    case ImplementFunctionStep:
        return m_implementControl == NoControl ? ImplementControlStep : ECUTypeStep;
    case SelectISOBUSECUStep:
        return ImplementFunctionStep;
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

// The seeder's Next rule is not built yet: it keeps the step.
int TECUSetupWizard::NextSeederStep() const { return m_step; }
