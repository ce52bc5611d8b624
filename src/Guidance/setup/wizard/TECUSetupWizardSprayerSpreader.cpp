/*
 * Works out the next and previous wizard step from the current step and the answers, and writes
 * the finished answers to parameters. The Next methods may also start ECU detection, lay out the
 * spreader's bin ECUs or run the summary checks, while the Previous methods are const and change
 * nothing. A step that a method does not handle is returned unchanged. ApplyConfiguration stores
 * the common values, then hands over by m_ecuType. For a spreader, ApplyTarkelConfiguration relies
 * on the channel names, types and sides that LayoutSpreaderBins filled when BinsStep was left.
 */
#include "TECUSetupWizard.h"

#include "GPSSetupRows.h"
#include "ParamIds.h"
#include "SetupShared.h"
#include "SRateSectionCapabilities.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TSystemSettingsProxy.h"

#include <algorithm>

// The steps of a sprayer and of a spreader, the spreader's bin ECUs, and the
// configuration written when the set-up is complete.

namespace {

constexpr int SpinnerType = 3;
constexpr int ChemicalInjectionType = 1;
constexpr int SectionsPerECU = 10;
constexpr int MostSprayerSections = 32;

constexpr EParamID SectionLimitModeParam = EParamID(9131);
constexpr EParamID ScraperTypeParam = EParamID(16447);
constexpr EParamID SectionListParam = EParamID(6445);
constexpr EParamID ImplementWidthParam = EParamID(12);
constexpr EParamID SectionRateChannelParam = EParamID(6574);
constexpr EParamID ActuatorSpreaderParam = EParamID(12281);
constexpr EParamID BinECUCountParam = EParamID(12187);
// The channel is added to each: channel 2 uses 7345, 7723 and 7210. StoreSeederTank writes the
// 7343 block too.
constexpr int FirstChemicalInjectionParams[] = {7343, 7721, 7208};
constexpr int FirstBinSideParam = 8216;
constexpr int SpinnerFeature = 72;

} // namespace

int TECUSetupWizard::NextSprayerStep()
{
    // Without a feature manager, or without this feature, types 6, 9 and 10 take the ordinary way
    // through ConnectECUStep.
    const bool partners = m_features && m_features->IsAvailable(EFeature(31));
    switch (m_step) {
    case ImplementFunctionStep:
        if (partners && m_ecuType == 6)
            return HasSectionControl() ? SectionSetupStep : SaveConfigurationStep;
        if (partners && m_ecuType == 10)
            return CommunicationModeStep;
        if (partners && m_ecuType == 9)
            return SectionSetupStep;
        if (m_ecuType == 15)
            return SaveConfigurationStep;
        m_restartStepNumber = m_stepNumber;
        return ConnectECUStep;
    case RavenCustomStep:
        return SectionSetupStep;
    case SectionSetupStep:
    case CommunicationModeStep:
    case WheelSensorECUStep:
        return SaveConfigurationStep;
    case ConnectECUStep:
        BeginECUDetection();
        return DetectingECUStep;
    case ECUDetectedStep:
        return ECUSummaryStep;
    case ECUSummaryStep:
        if (!CheckSprayerSummary()) {
            // A failed check stays on the summary, and the step number is taken back by one
            // because no step forward is made.
            --m_stepNumber;
            return ECUSummaryStep;
        }
        // With a single tank or rate channel there is no choice to make for the wheel sensor, so
        // its step is left out; three tanks with two rate channels and rate control do go there.
        if (m_tankCount == 1 || m_rateChannelCount == 1)
            return SaveConfigurationStep;
        return HasRateControl() ? WheelSensorECUStep : SaveConfigurationStep;
    default:
        return m_step;
    }
}

// The checks of the sprayer's ECU summary, in their order; the first that fails is shown.
bool TECUSetupWizard::CheckSprayerSummary()
{
    const int channels = std::clamp(m_tankCount, 0, int(TankSlots));
    int changes = 0;
    if (channels > 1 && HasRateControl()) {
        // Counts the switches between on and off along the channels: on, on, off gives 1, and on,
        // off, on gives 2.
        for (int channel = 1; channel < channels; ++channel)
            changes += m_rateControlOn[std::size_t(channel)] != m_rateControlOn[std::size_t(channel - 1)] ? 1 : 0;
    }
    QString error;
    // True means a failure here and for CheckUniqueChannelNames, while CheckECUControlAssignment
    // returns true when the assignment passes, hence the negation further down.
    if (TFeatureManager::CheckMainTankPresent(&error, m_tankType.data(), channels, m_implementFunction,
                                              m_implementControl)) {
        ShowInvalidSettings(error);
        return false;
    }
    if (HasRateControl() && TFeatureManager::CheckUniqueChannelNames(&error, m_tankName.data(), channels)) {
        ShowInvalidSettings(
            tr("All tanks must be assigned a unique name before the implement setup can be completed."));
        return false;
    }
    if (HasSectionControl()) {
        // Without a feature manager the limit comes from a default-constructed
        // SRateSectionCapabilities. It is tested for ECU type 0 only.
        const int most = int((m_features ? m_features->GetRateSectionCapabilities() : SRateSectionCapabilities())
                                 .maxSectionControlECUs);
        if (m_ecuType == 0 && SectionControlChannelCount() > most) {
            ShowInvalidSettings(tr("Only %1 ECUs can have Section Control enabled.").arg(most));
            return false;
        }
        if (HasRateControl()
            && !TFeatureManager::CheckECUControlAssignment(&error, m_sectionControlOn.data(), m_rateControlOn.data(),
                                                           unsigned(channels))) {
            ShowInvalidSettings(error);
            return false;
        }
    }
    // The first channel must be on and at most one change may follow, so the channels with rate
    // control form one run from the start: on, on, off passes, while off, on and on, off, on do
    // not.
    if (HasRateControl() && (!m_rateControlOn[0] || changes > 1)) {
        ShowInvalidSettings(tr("Rate control channels must be sequential, starting with ECU 1."));
        return false;
    }
    return true;
}

int TECUSetupWizard::PreviousSprayerStep() const
{
    const bool partners = m_features && m_features->IsAvailable(EFeature(31));
    // Mirrors NextSprayerStep, where more than one rate channel can lead through
    // WheelSensorECUStep and a single one goes straight from the summary to saving.
    const int summary = m_rateChannelCount > 1 ? WheelSensorECUStep : ECUSummaryStep;
    switch (m_step) {
    case RavenModelStep:
        return ECUTypeStep;
    case RavenCustomStep:
        return RavenModelStep;
    case SectionSetupStep:
    case CommunicationModeStep:
        return m_ecuType == 4 ? RavenCustomStep : ImplementFunctionStep;
    case ConnectECUStep:
        return ImplementFunctionStep;
    case WheelSensorECUStep:
        return ECUSummaryStep;
    case SaveConfigurationStep:
        if (m_ecuType == 15)
            return ECUTypeStep;
        if (!partners)
            return summary;
        switch (m_ecuType) {
        case 4:
            return m_ravenModel == 7 ? SectionSetupStep : RavenModelStep;
        case 6:
            return HasSectionControl() ? SectionSetupStep : ImplementFunctionStep;
        case 7:
        case 12:
            return ECUTypeStep;
        case 9:
            return SectionSetupStep;
        case 10:
            return CommunicationModeStep;
        default:
            return summary;
        }
    default:
        return m_step;
    }
}

int TECUSetupWizard::NextSpreaderStep()
{
    const bool partners = m_features && m_features->IsAvailable(EFeature(31));
    switch (m_step) {
    case ImplementFunctionStep:
        // These partner types skip the spinner and bin steps, and the sprayer's method already
        // holds their routes from this step.
        if (partners && (m_ecuType == 6 || m_ecuType == 9 || m_ecuType == 10))
            return NextSprayerStep();
        return m_ecuType == 15 ? SaveConfigurationStep : SpreaderTypeStep;
    case SpreaderTypeStep:
        return SpinnerCountStep;
    case SpinnerCountStep:
        // Two spinners with one controller pass through the controller and monitor steps; with two
        // controllers the monitor step is skipped, and a single spinner goes straight to the bins.
        return m_spinnerCount < 2 ? BinsStep : SpinnerControllerStep;
    case SpinnerControllerStep:
        return m_spinnerControllerCount == 1 ? SpinnerMonitorStep : BinsStep;
    case SpinnerMonitorStep:
        return BinsStep;
    case BinsStep:
        LayoutSpreaderBins();
        m_restartStepNumber = m_stepNumber;
        return ECUSummaryStep;
    case SectionSetupStep:
    case BogballeModelStep:
    case CommunicationModeStep:
    case ECUSummaryStep:
        return SaveConfigurationStep;
    case ConnectECUStep:
        BeginECUDetection();
        return DetectingECUStep;
    case ECUDetectedStep:
        return ECUSummaryStep;
    default:
        return m_step;
    }
}

int TECUSetupWizard::PreviousSpreaderStep() const
{
    const bool partners = m_features && m_features->IsAvailable(EFeature(31));
    switch (m_step) {
    case SpreaderTypeStep:
    case SectionSetupStep:
    case CommunicationModeStep:
        return ImplementFunctionStep;
    case SpinnerCountStep:
        return SpreaderTypeStep;
    case SpinnerControllerStep:
        return SpinnerCountStep;
    case SpinnerMonitorStep:
        return SpinnerControllerStep;
    case BinsStep:
        if (m_spinnerCount == 1)
            return SpinnerCountStep;
        return m_spinnerControllerCount == 2 ? SpinnerControllerStep : SpinnerMonitorStep;
    case BogballeModelStep:
        return ECUTypeStep;
    case ECUSummaryStep:
        // Once a bin ECU is detected, the summary returns itself and the bins can no longer be
        // reached by this way back; LayoutSpreaderBins sets the count to 0 again.
        return m_detectedBinEcuCount == 0 ? BinsStep : ECUSummaryStep;
    case ConnectECUStep:
        return ECUSummaryStep;
    case SaveConfigurationStep:
        if (!partners)
            return ECUSummaryStep;
        switch (m_ecuType) {
        case 6:
            return HasSectionControl() ? SectionSetupStep : ImplementFunctionStep;
        case 8:
            return BogballeModelStep;
        case 9:
            return SectionSetupStep;
        case 10:
            return CommunicationModeStep;
        case 13:
            return ECUTypeStep;
        default:
            return ECUSummaryStep;
        }
    default:
        return m_step;
    }
}

// Needs section control and a limit other than zero for both liquid and granular booms. A Zephon
// system also needs a unit whose function is 1. PreviousSeederStep uses the answer to decide
// whether SectionControlStep lies on the way back from the fans.
bool TECUSetupWizard::MultiSectionBoomsPossible() const
{
    const bool zephon = m_ecuType == 3 && m_zephonSystem == 1;
    if (!HasSectionControl() || MaxLiquidBooms(zephon) == 0 || MaxGranularBooms(zephon) == 0)
        return false;
    if (!zephon)
        return true;
    // Held to the array's size, since begin() + units must not pass its end; with no units any_of
    // gives false.
    const int units = std::clamp(m_ecuCount, 0, int(m_ecuFunction.size()));
    return std::any_of(m_ecuFunction.begin(), m_ecuFunction.begin() + units,
                       [](int function) { return function == 1; });
}

int TECUSetupWizard::PreviousSeederStep() const
{
    const bool partners = m_features && m_features->IsAvailable(EFeature(31));
    // Editing a seeder of four tanks that still has four skips the ECU summary on the ordinary way
    // back from saving; a fifth tank brings it in.
    const bool nothingAdded = m_editActiveImplement && m_tankCount == m_existingTankCount;
    switch (m_step) {
    case ECUStep:
    case SectionSetupStep:
    case CommunicationModeStep:
    case ConnectECUStep:
        return ImplementFunctionStep;
    case TanksStep:
        return m_editActiveImplement ? AddDownForceStep : BoomSummaryStep;
    case SectionControlStep:
        return SeederManufacturerStep;
    case SeederManufacturerStep:
        return ECUStep;
    case BoomSummaryStep:
        return FanStep;
    case FanStep:
        return MultiSectionBoomsPossible() ? SectionControlStep : SeederManufacturerStep;
    case FlexicoilSeederStep:
        return ECUTypeStep;
    case ECUSummaryStep:
        return partners && m_ecuType == 11 ? FlexicoilSeederStep : TanksStep;
    case SaveConfigurationStep:
        if (partners) {
            switch (m_ecuType) {
            case 5:
                return ECUTypeStep;
            case 6:
                return HasSectionControl() ? SectionSetupStep : ImplementFunctionStep;
            case 9:
                return SectionSetupStep;
            case 10:
                return CommunicationModeStep;
            case 11:
                return ECUSummaryStep;
            default:
                break;
            }
        }
        return nothingAdded ? TanksStep : ECUSummaryStep;
    default:
        return m_step;
    }
}

void TECUSetupWizard::LayoutSpreaderBins()
{
    // One slot is kept for the spinner, which follows the bins as the last channel: three bins
    // take channels 0 to 2, the spinner channel 3, and m_tankCount becomes 4. A count of 0 is laid
    // out as one bin.
    const int bins = std::clamp(m_binCount, 1, int(TankSlots) - 1);
    const int spinner = bins;
    m_tankCount = bins + 1;
    for (int bin = 0; bin < bins; ++bin)
        m_tankName[std::size_t(bin)] = tr("Bin %1").arg(bin + 1);
    m_tankName[std::size_t(spinner)] = m_spinnerMode != 0 ? tr("Spinners") : tr("Spinner");

    int ecus = 0;
    // ECUs past BinECUSlots are dropped without a message, so m_binEcuCount stays within the
    // arrays. The second channel carries meaning only for kinds 0 and 3; the 0 passed for the
    // others is a filler.
    auto addEcu = [this, &ecus](int kind, int first, int second) {
        if (ecus >= BinECUSlots)
            return;
        const std::size_t k = std::size_t(ecus++);
        m_binEcuKind[k] = kind;
        m_binEcuChannels[k] = {first, second};
    };
    auto side = [this](int channel, int value) { m_binSide[std::size_t(channel)] = value; };
    if (m_splitBin) {
        addEcu(4, spinner, 0);
        side(spinner, 0);
        for (int bin = 0; bin < bins; ++bin) {
            addEcu(2, bin, 0);
            side(bin, 0);
        }
    } else if (m_spreaderType == 1 || m_spinnerMode == 1 || m_spinnerMode == 2) {
        addEcu(4, spinner, 0);
        side(spinner, 0);
        // Bins share ECUs in pairs here, with sides 0 and 1, and an odd last bin gets its own.
        // Three bins give the spinner's ECU, one for channels 0 and 1, and one for channel 2.
        for (int pair = 0; pair < bins / 2; ++pair) {
            addEcu(0, 2 * pair, 2 * pair + 1);
            side(2 * pair, 0);
            side(2 * pair + 1, 1);
        }
        if (bins % 2 == 1) {
            addEcu(1, bins - 1, 0);
            side(bins - 1, 0);
        }
    } else {
        // The first bin shares the spinner's ECU, so pairing starts at channel 1. Four bins give
        // the spinner with channel 0, then channels 1 and 2 as a pair, then channel 3 alone.
        addEcu(3, spinner, 0);
        side(spinner, 0);
        side(0, 1);
        const int pairs = (bins - 1) / 2;
        for (int pair = 0; pair < pairs; ++pair) {
            addEcu(0, 2 * pair + 1, 2 * pair + 2);
            side(2 * pair + 1, 0);
            side(2 * pair + 2, 1);
        }
        if ((bins - 1) % 2 == 1) {
            addEcu(1, bins - 1, 0);
            side(bins - 1, 0);
        }
    }
    m_binEcuCount = ecus;
    // Detections belong to the layout they were made for, so none are carried over into a new one.
    m_detectedBinEcuCount = 0;
    m_binEcuDetected.fill(false);
    m_tankType[std::size_t(spinner)] = SpinnerType;
    for (int bin = 0; bin < bins; ++bin)
        m_tankType[std::size_t(bin)] = SpreaderTankType;
}

// Builds the text from the current channel names, so it follows a renamed channel. With three
// paired bins in spinner mode 1 the labels are Spinners, then Bin 1 and Bin 2 joined by a comma,
// then Bin 3. An index outside the slots gives an empty text.
QString TECUSetupWizard::GetBinEcuLabel(int binEcu) const
{
    if (binEcu < 0 || binEcu >= BinECUSlots)
        return QString();
    const std::size_t k = std::size_t(binEcu);
    auto name = [this](int channel) {
        return channel >= 0 && channel < TankSlots ? m_tankName[std::size_t(channel)] : QString();
    };
    const QString last = name(m_tankCount - 1);
    switch (m_binEcuKind[k]) {
    case 0:
        return name(m_binEcuChannels[k][0]) + QStringLiteral(", ") + name(m_binEcuChannels[k][1]);
    case 1:
    case 2:
        return name(m_binEcuChannels[k][0]);
    case 3:
        return last + QStringLiteral(", ") + name(m_binEcuChannels[k][1]);
    case 4:
        return last;
    default:
        return QString();
    }
}

void TECUSetupWizard::ApplyConfiguration()
{
    if (!ConfigManager)
        return;
    // A profile path is put in place before the first parameter is written; one already set is
    // kept.
    if (ConfigManager->GetProfilePath(TConfigManager::ImplementProfile).isEmpty())
        ConfigManager->SetProfilePath(TConfigManager::ImplementProfile,
                                      TSystemSettingsProxy().GetActiveImplementPath());
    ApplySectionLimitMode();
    // A harvester overrides the answers before they are stored, so that the switch below reaches
    // ApplyYieldMonitorConfiguration.
    if (m_implementFunction == Harvester) {
        m_ecuType = 17;
        m_implementControl = 0;
    }
    GPSSetupRows::SetParam(ParamIds::ECUSetupState, 2);
    // Control 3 is stored as 1, while the member keeps 3 for the methods called below. These
    // values go in before the switch because ApplySeederConfiguration reads ImplementControl,
    // ECUType and ZephonSystem back.
    GPSSetupRows::SetParam(ParamIds::ImplementControl, m_implementControl == 3 ? 1 : m_implementControl);
    GPSSetupRows::SetParam(ParamIds::ImplementFunction, m_implementFunction);
    GPSSetupRows::SetParam(ParamIds::ECUType, m_ecuType);
    GPSSetupRows::SetParam(ParamIds::ZephonSystem, m_zephonSystem);
    const bool partners = m_features && m_features->IsAvailable(EFeature(31));
    switch (m_ecuType) {
    case 0:
        ApplyTarkelConfiguration();
        break;
    case 1:
        StoreAssignedIsoName();
        break;
    case 2:
        GPSSetupRows::SetParam(ParamIds::FirstBoomSectionCount, 200);
        break;
    case 3:
        ApplySeederConfiguration();
        break;
    case 15:
        ApplyRemoteViewEcuConfiguration();
        break;
    case 17:
        ApplyYieldMonitorConfiguration();
        break;
    default:
        // Without the feature these types get no settings of their own from this switch, just the
        // common values.
        if (partners && m_ecuType >= 4 && m_ecuType <= 13)
            ApplyPartnerConfiguration();
        break;
    }
    if (m_implementFunction == Scraper)
        GPSSetupRows::SetParam(ScraperTypeParam, m_scraperType);
}

void TECUSetupWizard::ApplySectionLimitMode()
{
    // Implements other than a spreader leave the mode as it is; a missing feature manager counts
    // as a missing feature and gives 2.
    if (m_implementFunction == Spreader)
        GPSSetupRows::SetParam(SectionLimitModeParam, m_features && m_features->IsAvailable(EFeature(SpinnerFeature)) ? 1 : 2);
}

void TECUSetupWizard::ApplyTarkelConfiguration()
{
    const int channels = std::clamp(m_tankCount, 0, int(TankSlots));
    if (m_implementFunction == Sprayer) {
        GPSSetupRows::SetParam(ParamIds::TankCount, unsigned(channels));
        int rateChannels = 0;
        for (int channel = 0; channel < channels; ++channel) {
            const std::size_t c = std::size_t(channel);
            // The members are changed too, not just the parameters, so a channel without rate
            // control loses its type and name for the tests that follow in this pass.
            if (!HasRateControl() || !m_rateControlOn[c]) {
                m_tankType[c] = NoChannelType;
                m_tankName[c].clear();
            }
            GPSSetupRows::SetParam(EParamID(ParamIds::FirstChannelType + channel), m_tankType[c]);
            if (m_tankType[c] == ChemicalInjectionType) {
                GPSSetupRows::SetParam(EParamID(FirstChemicalInjectionParams[0] + channel), 1);
                GPSSetupRows::SetParam(EParamID(FirstChemicalInjectionParams[1] + channel), true);
                GPSSetupRows::SetParam(EParamID(FirstChemicalInjectionParams[2] + channel), true);
            }
            GPSSetupRows::SetParam(EParamID(ParamIds::FirstChannelName + channel), m_tankName[c]);
            GPSSetupRows::SetParam(EParamID(ParamIds::FirstChannelECUName + channel), m_ecuName[c]);
            if (HasRateControl() && m_rateControlOn[c] && m_tankType[c] != NoChannelType)
                ++rateChannels;
            // Written on each pass with the count so far; the last pass leaves the total. On, on,
            // off writes 1, 2, 2.
            GPSSetupRows::SetParam(ParamIds::RateChannelCount, rateChannels);
        }
        if (HasSectionControl()) {
            QList<int> sectionChannels;
            for (int channel = 0; channel < channels; ++channel) {
                if (m_sectionControlOn[std::size_t(channel)])
                    sectionChannels.append(channel);
            }
            const int ecus = sectionChannels.size();
            // A single section ECU writes no list. Channels 0 and 2 give 2,0,10,2,10: the number
            // of ECUs, then channel and section count for each.
            if (ecus > 1) {
                QString list = QString::number(ecus);
                for (const int channel : qAsConst(sectionChannels))
                    list += QStringLiteral(",%1,%2").arg(channel).arg(SectionsPerECU);
                GPSSetupRows::SetParam(SectionListParam, list);
                // Each section is 1.0 wide, so the total is also the implement width: two ECUs
                // give 20, and four give 32 rather than 40. Boom 0 holds all these sections, the
                // booms after it ten each.
                const int sections = std::min(SectionsPerECU * ecus, MostSprayerSections);
                for (int section = 0; section < sections; ++section)
                    ConfigManager->SetParamIndexed(SectionWidthParam, 0, section, 1.0, true);
                for (int boom = 1; boom < ecus; ++boom) {
                    for (int section = 0; section < SectionsPerECU; ++section)
                        ConfigManager->SetParamIndexed(SectionWidthParam, boom, section, 1.0, true);
                }
                GPSSetupRows::SetParam(ImplementWidthParam, double(sections));
            }
            for (int channel = 0; channel < channels; ++channel) {
                const std::size_t c = std::size_t(channel);
                // The first channel with both controls is taken; without one the parameter is left
                // as it was.
                if (m_sectionControlOn[c] && m_rateControlOn[c]) {
                    GPSSetupRows::SetParam(SectionRateChannelParam, unsigned(channel));
                    break;
                }
            }
        }
        GPSSetupRows::SetParam(WheelSensorChannelParam, m_wheelSensorChannel);
        return;
    }
    if (m_implementFunction != Spreader)
        return;
    GPSSetupRows::SetParam(ParamIds::TankCount, unsigned(channels));
    GPSSetupRows::SetParam(SectionCountParam, 1);
    // The whole width goes to a single section first, and spinner mode 1 then replaces that with
    // two halves: 24 becomes 12 and 12.
    const double width = ConfigManager->GetParam(ImplementWidthParam).toDouble();
    ConfigManager->SetParamIndexed(SectionWidthParam, 0, 0, width, true);
    if (m_spreaderType == 1)
        GPSSetupRows::SetParam(ActuatorSpreaderParam, true);
    // The spinner arrangement: split bin, spinners, controllers, monitors, one controller.
    constexpr int SplitBinParam = 12188;
    constexpr int SpinnerCountParam = 12189;
    constexpr int SpinnerControllerParam = 12190;
    constexpr int SpinnerMonitorParam = 12191;
    constexpr int SharedControllerParam = 12195;
    switch (m_spinnerMode) {
    case 0:
        GPSSetupRows::SetParam(EParamID(SpinnerCountParam), 1);
        GPSSetupRows::SetParam(EParamID(SpinnerControllerParam), 1);
        GPSSetupRows::SetParam(EParamID(SpinnerMonitorParam), 1);
        break;
    case 1:
        GPSSetupRows::SetParam(EParamID(SplitBinParam), m_splitBin);
        GPSSetupRows::SetParam(EParamID(SpinnerCountParam), 2);
        GPSSetupRows::SetParam(EParamID(SpinnerControllerParam), 2);
        GPSSetupRows::SetParam(EParamID(SpinnerMonitorParam), 2);
        GPSSetupRows::SetParam(SectionCountParam, 2);
        ConfigManager->SetParamIndexed(SectionWidthParam, 0, 0, width * 0.5, true);
        ConfigManager->SetParamIndexed(SectionWidthParam, 0, 1, width * 0.5, true);
        break;
    case 2:
    case 3:
        GPSSetupRows::SetParam(EParamID(SpinnerCountParam), 2);
        GPSSetupRows::SetParam(EParamID(SpinnerControllerParam), m_spinnerMode == 2 ? 2 : 1);
        GPSSetupRows::SetParam(EParamID(SpinnerMonitorParam), 1);
        GPSSetupRows::SetParam(EParamID(SharedControllerParam), true);
        break;
    default:
        break;
    }
    GPSSetupRows::SetParam(BinCountParam, m_binCount);
    GPSSetupRows::SetParam(BinECUCountParam, m_binEcuCount);
    for (int channel = 0; channel < channels; ++channel) {
        const std::size_t c = std::size_t(channel);
        GPSSetupRows::SetParam(EParamID(ParamIds::FirstChannelType + channel), m_tankType[c]);
        GPSSetupRows::SetParam(EParamID(ParamIds::FirstChannelName + channel), m_tankName[c]);
        GPSSetupRows::SetParam(EParamID(ParamIds::FirstChannelECUName + channel), m_ecuName[c]);
        GPSSetupRows::SetParam(EParamID(FirstBinSideParam + channel), m_binSide[c]);
    }
    // The last channel is the spinner: with three bins there are four channels and the value is 3.
    GPSSetupRows::SetParam(WheelSensorChannelParam, unsigned(channels - 1));
    GPSSetupRows::SetParam(SectionRateChannelParam, unsigned(channels - 1));
}
