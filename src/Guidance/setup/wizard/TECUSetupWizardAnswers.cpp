/*
 * Turns what the user enters on a wizard page into the answers the wizard keeps in its members.
 * StoreStepAnswers picks the rows to read by m_step and passes the first choices, the seeder pages
 * and the sprayer pages to functions of their own. Two pages serve several kinds of implement and
 * are told apart by m_implementFunction, so that answer has to be settled before them. The edit
 * handlers take some answers early, while the page is still open, and then refresh the rows or
 * buttons. Names, types and booms sit in fixed-size arrays with separate counts, so counts and
 * indexes are mostly clamped to the slots before use.
 */
#include "TECUSetupWizard.h"

#include "SetupShared.h"
#include "SRateSectionCapabilities.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <algorithm>

// What each step's rows give the answers, and what the edits of a step change at once.

namespace {

constexpr int MainTankType = 0;
constexpr int GranularType = 6;
constexpr int OutputsPerSectionECU = 24;
// Holds even when outputs are left over: a boom alone on its ECU could take 24 sections but gets
// 12.
constexpr int MostSectionsPerBoom = 12;
constexpr EParamID DrillControlBoomParam = EParamID(6851);
// A base, not a single parameter: StoreDrillControlBoom adds the boom number, so boom 4 uses id
// 70.
constexpr int FirstBoomSectionFlagParam = 66;

// Needs an existing row. Options and counts are compared as whole numbers, so a fraction is cut
// off, not rounded.
int RowValue(const TPropertyWidget *row)
{
    return int(row->GetNumericalValue());
}

} // namespace

// Channel 1 of a partner's implement named and typed by its function, channels 2 to 8
// emptied; the partner's count of sections and channels start again from one.
void TECUSetupWizard::NameChannels(int function, int typeOfFirst)
{
    m_sectionCount = 1;
    m_rateChannel = 0;
    m_wheelSensorChannel = 0;
    m_tankCount = 1;
    m_communicationMode = 1;
    // Only Sprayer is told apart here; any other function, Spreader included, gets the bin name.
    m_tankName[0] = function == Sprayer ? tr("Tank %1").arg(1) : tr("Bin %1").arg(1);
    m_tankType[0] = typeOfFirst;
    for (std::size_t channel = 1; channel < 8; ++channel) {
        m_tankName[channel].clear();
        m_tankType[channel] = MainTankType;
    }
}

// The three answers stored here limit each other, so each case also corrects the other two members
// where the new choice rules out their old value. The new choice is converted and stored first
// because the corrections test it.
void TECUSetupWizard::StoreFirstStepAnswers()
{
    const bool kinlets = m_features && m_features->IsAvailable(EFeature(31));
    const int row1 = RowValue(GetPropertyWidget());
    switch (m_step) {
    case ImplementFunctionStep:
        m_implementFunction = OptionToImplementFunction(row1);
        // This combination starts without channels. The count then serves as the number of the
        // latest detected ECU, which StoreSprayerAnswers turns into a channel index.
        if (m_ecuType == 0 && m_implementFunction == Sprayer) {
            m_tankCount = 0;
            for (std::size_t channel = 0; channel < 8; ++channel) {
                m_tankName[channel].clear();
                m_tankType[channel] = MainTankType;
            }
            m_rateChannel = m_wheelSensorChannel = 0;
        } else if (kinlets && (m_ecuType == 6 || m_ecuType == 9 || m_ecuType == 10)) {
            const int type = m_implementFunction == Spreader ? SpreaderTankType
                             : m_implementFunction == Seeder ? GranularType
                                                             : MainTankType;
            // Spreader is passed on as Seeder, which changes nothing in the result, since
            // NameChannels gives both a bin; the difference is carried by the type alone.
            NameChannels(m_implementFunction == Spreader || m_implementFunction == Seeder ? Seeder : Sprayer, type);
        } else if (m_implementFunction == Seeder) {
            // One tank is counted but its name stays blank; TanksStep names the tanks once their
            // number is chosen.
            m_tankCount = 1;
            m_flexTank = false;
            for (std::size_t channel = 0; channel < 8; ++channel) {
                m_tankName[channel].clear();
                m_tankType[channel] = GranularType;
            }
            m_rateChannel = m_wheelSensorChannel = 0;
        }
        break;
    case ECUTypeStep: {
        if (m_features && m_features->IsAvailable(EFeature(8))) {
            // Reads the raw option, since the flag separates options 2 and 3 of the row. Any other
            // option leaves the flag as it was.
            if (row1 == 3)
                m_zephonSystem = 1;
            else if (row1 == 2)
                m_zephonSystem = 0;
        }
        m_ecuType = OptionToEcuType(row1);
        if (m_ecuType == 0 && (m_implementFunction == Planter || m_implementControl == 1))
            m_implementFunction = Sprayer;
        // Set when the ECU type alone decides the function and the channels. It keeps the general
        // rule further down from undoing that: type 5 makes the implement a Seeder, and the rule
        // would turn it back into a Sprayer.
        bool partner = false;
        if (kinlets) {
            partner = true;
            switch (m_ecuType) {
            case 4:
            case 7:
            case 12:
                m_implementFunction = Sprayer;
                NameChannels(Sprayer, MainTankType);
                break;
            case 5:
            case 11:
                m_implementFunction = Seeder;
                NameChannels(Seeder, GranularType);
                break;
            case 8:
            case 13:
                m_implementFunction = Spreader;
                NameChannels(Spreader, SpreaderTankType);
                break;
            default:
                partner = false;
                break;
            }
        }
        if (!partner) {
            // Type 3 always means a Seeder, and here no other type keeps one. Changing from type 3
            // to type 1 therefore gives a Sprayer instead of leaving the old function behind.
            if (m_ecuType == 3)
                m_implementFunction = Seeder;
            else if (m_implementFunction == Seeder)
                m_implementFunction = Sprayer;
        }
        break;
    }
    case ImplementControlStep:
        m_implementControl = OptionToImplementControl(row1);
        // Clears what choices 4 and 5 set on an earlier visit and has to come before the switch,
        // which may set it again. Without it, going from choice 4 back to 0 would keep Scraper.
        if (m_implementFunction == Scraper || m_implementFunction == Harvester)
            m_implementFunction = Sprayer;
        switch (m_implementControl) {
        case 0:
            // Type 2 belongs to choice 3, so choices 0, 1 and 2 each move away from it.
            if (m_ecuType == 2)
                m_ecuType = 0;
            if (m_implementFunction == Other)
                m_implementFunction = Sprayer;
            break;
        case 1:
            if (m_ecuType == 2)
                m_ecuType = 0;
            // Section control without rate control, marked on the whole arrays so that channels
            // added later start out the same way.
            m_sectionControlOn.fill(true);
            m_rateControlOn.fill(false);
            break;
        case 2:
            if (m_ecuType == 0 || m_ecuType == 2)
                m_ecuType = 1;
            break;
        case 3:
            m_ecuType = 2;
            break;
        case 4:
            m_ecuType = 14;
            m_implementFunction = Scraper;
            break;
        case 5:
            m_implementFunction = Harvester;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Handles the seeder's pages. StoreStepAnswers sends the summary page here only for a Seeder,
// while the other steps come here whatever the function is. The zephon case has its own handling
// on the ECU and section control pages.
void TECUSetupWizard::StoreSeederAnswers()
{
    const int row1 = RowValue(GetPropertyWidget());
    const int row2 = RowValue(m_propertyWidget2);
    const bool zephon = m_ecuType == 3 && m_zephonSystem == 1;
    switch (m_step) {
    case ECUStep:
        if (zephon) {
            for (int tank = 0; tank < std::clamp(m_tankCount, 0, int(TankSlots)); ++tank)
                m_tankName[std::size_t(tank)] = m_table->GetTableStringValue(tank, 2);
            for (int unit = 0; unit < std::clamp(m_ecuCount, 0, int(ECUSlots)); ++unit)
                m_ecuFunction[std::size_t(unit)] = int(m_table->GetTableValue(unit, 2));
        } else if (row1 != m_ecuConfiguration) {
            // Another set of ECUs brings other drives: one drive per tank again.
            m_ecuConfiguration = row1;
            // Drives count from 1 because 0 stands for no drive, so tank 1 gets drive 1 at index
            // 0. This runs only when the configuration really changes; visiting the page again
            // keeps the drives the user assigned.
            for (int tank = 1; tank <= 8; ++tank)
                m_tankDrive[std::size_t(tank - 1)] = tank;
        }
        break;
    case TanksStep: {
        m_tankCount = std::clamp(row1, 0, int(TankSlots));
        // An edit leaves the tanks that already exist alone. With 3 existing and 5 chosen, only
        // indexes 3 and 4 are filled, as tanks 4 and 5. A new set-up names them all afresh.
        const int kept = m_editActiveImplement ? m_existingTankCount : 0;
        for (int tank = std::max(kept, 0); tank < m_tankCount; ++tank) {
            m_tankName[std::size_t(tank)] = tr("Tank") + QLatin1Char(' ') + QString::number(tank + 1);
            m_tankType[std::size_t(tank)] = GranularType;
        }
        if (m_seederManufacturer == 1 && !m_editActiveImplement) {
            m_flexTank = row2 != 0;
            // The FLEX entry goes into the slot just past the counted tanks, index 4 for 4 tanks,
            // and does not raise m_tankCount. When the tanks fill every slot there is no place for
            // it.
            if (m_tankCount < TankSlots) {
                m_tankName[std::size_t(m_tankCount)] = QStringLiteral("FLEX");
                m_tankType[std::size_t(m_tankCount)] = GranularType;
            }
        }
        break;
    }
    case SectionControlStep:
        m_granularBooms = row1;
        m_liquidBooms = row2;
        if (zephon) {
            // The two extra booms are the full-width one and the drill-control one, as in the
            // general case below.
            m_boomCount = m_granularBooms + m_liquidBooms + 2;
            m_relayMode = RowValue(m_propertyWidget3);
            break;
        }
        {
            // The full-width boom stays first; the drill-control boom comes last.
            const int granular = std::clamp(row1, 0, int(BoomSlots) - 2);
            // Two slots are held back for the first and last booms. Granular booms take their
            // share first and liquid ones get what is left.
            const int liquid = std::clamp(row2, 0, int(BoomSlots) - 2 - granular);
            // Granular booms come before liquid ones. With 2 granular and 1 liquid, booms 1 and 2
            // get type 1, boom 3 gets type 2, the drill-control boom is number 4 and the count is
            // 5.
            for (int boom = 1; boom <= granular + liquid; ++boom) {
                m_boomType[std::size_t(boom)] = boom <= granular ? 1 : 2;
                // A provisional count; LayoutBoomSections replaces it once the boom is assigned to
                // a section ECU.
                m_boomSections[std::size_t(boom)] = 9;
            }
            const std::size_t drill = std::size_t(granular + liquid + 1);
            m_boomType[drill] = DrillControlBoomType;
            m_boomSections[drill] = 1;
            m_boomName[drill] = tr("Drill Control");
            m_boomCount = granular + liquid + 2;
        }
        break;
    case SeederManufacturerStep:
        m_seederManufacturer = row1;
        break;
    case BoomSummaryStep: {
        // The table may show fewer rows than there are booms, so the smallest of the three limits
        // decides.
        const int booms = std::min({m_boomCount, m_table->rowCount(), int(BoomSlots)});
        for (int boom = 0; boom < booms; ++boom) {
            m_boomName[std::size_t(boom)] = m_table->GetTableStringValue(boom, 0);
            // A zero-based ECU number, compared as such in LayoutBoomSections.
            m_boomEcu[std::size_t(boom)] = int(m_table->GetTableValue(boom, 2));
        }
        // Has to follow the loop, because the sections are shared out by the ECU each boom has
        // just been given.
        LayoutBoomSections();
        break;
    }
    case FanStep:
        m_fanCount = row1;
        break;
    case ECUSummaryStep:
        for (int tank = 0; tank < std::min(std::clamp(m_tankCount, 0, int(TankSlots)), m_table->rowCount()); ++tank) {
            const std::size_t t = std::size_t(tank);
            m_tankName[t] = m_table->GetTableStringValue(tank, 2);
            m_tankType[t] = int(m_table->GetTableValue(tank, 3));
            // Column 5 is read twice: its value is the drive number, 0 for none, and its text is
            // the drive's name. OnNewTableValue keeps a drive from being held by two rows.
            m_tankDrive[t] = int(m_table->GetTableValue(tank, 5));
            m_driveName[t] = m_table->GetTableStringValue(tank, 5);
        }
        break;
    default:
        break;
    }
}

void TECUSetupWizard::StoreSprayerAnswers()
{
    if (m_step == ECUDetectedStep) {
        // The count includes the ECU just found, so it is also that ECU's number: count 3 means
        // channel index 2. A failed detection or a number outside the slots stores nothing.
        const int detected = m_tankCount;
        if (m_detectionFailed || detected <= 0 || detected > TankSlots)
            return;
        // The first ECU takes both tasks. Later ones take one: sections when m_implementControl is
        // 1, otherwise rate. ECU 2 under choice 0 thus gets rate on and section off, as far as the
        // checks below let either be stored.
        const bool section = detected == 1 || m_implementControl == 1;
        const bool rate = detected == 1 || !section;
        const std::size_t channel = std::size_t(detected - 1);
        if (HasRateControl()) {
            m_rateControlOn[channel] = rate;
            // NoChannelType marks a channel whose rate is not controlled; the summary page uses
            // the same mark.
            m_tankType[channel] = rate ? MainTankType : NoChannelType;
            m_tankName[channel] = tr("ECU %1").arg(detected);
        }
        if (HasSectionControl() && m_ecuType == 0)
            m_sectionControlOn[channel] = section;
        return;
    }
    if (m_step != ECUSummaryStep)
        return;
    // The list is rebuilt from the table on each store. With rate ticked on rows 0 and 2 it
    // becomes {0, 2} with a count of 2, so a position in it is not a channel number.
    m_rateChannelCount = 0;
    const int channels = std::min(std::clamp(m_tankCount, 0, int(TankSlots)), m_table->rowCount());
    for (int channel = 0; channel < channels; ++channel) {
        const std::size_t c = std::size_t(channel);
        m_sectionControlOn[c] = m_table->GetTableValue(channel, 0) != 0;
        m_rateControlOn[c] = m_table->GetTableValue(channel, 1) != 0;
        m_tankName[c] = m_table->GetTableStringValue(channel, 2);
        m_tankType[c] = m_rateControlOn[c] ? MainTankType : NoChannelType;
        if (m_rateControlOn[c])
            m_rateChannels[std::size_t(m_rateChannelCount++)] = channel;
    }
    // With a single candidate there is nothing to choose, so both tasks go to it.
    if (m_rateChannelCount == 1) {
        m_rateChannel = m_wheelSensorChannel = m_rateChannels[0];
        return;
    }
    // A channel that no longer has its rate controlled hands the task to the first that has.
    for (int *channel : {&m_rateChannel, &m_wheelSensorChannel}) {
        // If no channel has its rate controlled, there is none to hand over to and both tasks stay
        // where they were.
        const int index = std::clamp(*channel, 0, int(TankSlots) - 1);
        if (m_tankType[std::size_t(index)] != MainTankType && m_rateChannelCount > 0)
            *channel = m_rateChannels[0];
    }
}

// Both rows are read before the step is known, so both widgets must exist even on pages that use
// one row or none. Steps without a case store nothing.
void TECUSetupWizard::StoreStepAnswers()
{
    TPropertyWidget *first = GetPropertyWidget();
    const int row1 = RowValue(first);
    const int row2 = RowValue(m_propertyWidget2);
    // Names the channels below m_tankCount and blanks the rest, so the count must be stored before
    // the call. With the flag set, the type is limited in the same way: 3 granular tanks leave
    // channels 4 to 8 with MainTankType.
    auto nameTanks = [this](int type, bool typeOnlyBelowCount) {
        for (int channel = 0; channel < 8; ++channel) {
            const std::size_t c = std::size_t(channel);
            m_tankName[c] = channel < m_tankCount ? tr("Tank %1").arg(channel + 1) : QString();
            m_tankType[c] = !typeOnlyBelowCount || channel < m_tankCount ? type : MainTankType;
        }
    };
    switch (m_step) {
    case ImplementFunctionStep:
    case ECUTypeStep:
    case ImplementControlStep:
        StoreFirstStepAnswers();
        break;
    case SpreaderTypeStep:
        m_spreaderType = row1;
        break;
    case SpinnerCountStep:
        m_spinnerCount = row1;
        // A single spinner rules out a split bin and resets the mode, so nothing from an earlier
        // choice of more spinners remains.
        if (row1 == 1) {
            m_splitBin = false;
            m_spinnerMode = 0;
        }
        break;
    case SpinnerControllerStep:
        m_spinnerControllerCount = row1;
        // Several controllers give mode 1, the only one in which BinsStep reads its split row.
        // With one controller the mode is left alone here; SpinnerMonitorStep sets it to 2 or 3.
        if (row1 == 1)
            m_splitBin = false;
        else
            m_spinnerMode = 1;
        break;
    case SpinnerMonitorStep:
        m_spinnerMonitorCount = row1;
        m_spinnerMode = row1 == 1 ? 3 : 2;
        break;
    case BinsStep:
        m_binCount = row1;
        if (m_spinnerMode == 1)
            m_splitBin = row2 != 0;
        break;
    case ECUStep:
    case TanksStep:
    case SectionControlStep:
    case SeederManufacturerStep:
    case BoomSummaryStep:
    case FanStep:
        StoreSeederAnswers();
        break;
    case RavenModelStep: {
        m_ravenModel = row1;
        m_rateChannel = m_wheelSensorChannel = 0;
        // Both tables are indexed by the model option and must stay equally long: option 4 gives 3
        // sections and 2 tanks. Options beyond them keep the earlier counts, and the naming below
        // works with those.
        static constexpr int Sections[] = {3, 6, 7, 7, 3, 6, 10};
        static constexpr int Tanks[] = {1, 1, 1, 1, 2, 2, 5};
        if (row1 >= 0 && row1 < 7) {
            m_sectionCount = Sections[row1];
            m_tankCount = Tanks[row1];
        }
        nameTanks(MainTankType, false);
        break;
    }
    case RavenCustomStep:
        m_tankCount = row1;
        nameTanks(MainTankType, false);
        break;
    case SectionSetupStep:
        m_sectionCount = row1;
        break;
    case BogballeModelStep:
        m_bogballeModel = row1;
        // Only model 3 under choice 0 has eight sections; every other combination counts as one.
        m_sectionCount = row1 == 3 && m_implementControl == 0 ? 8 : 1;
        break;
    case CommunicationModeStep:
        m_communicationMode = row1 != 0 ? 1 : 0;
        break;
    case FlexicoilSeederStep:
        m_tankCount = row1;
        nameTanks(GranularType, true);
        break;
    case YieldMonitorTypeStep:
        m_yieldMonitorType = row1;
        break;
    case ECUDetectedStep:
        if (m_implementFunction == Spreader) {
            const std::size_t k = std::size_t(std::clamp(m_currentBinEcu, 0, int(BinECUSlots) - 1));
            const std::size_t firstBin = std::size_t(std::clamp(m_binEcuChannels[k][0], 0, int(TankSlots) - 1));
            const std::size_t secondBin = std::size_t(std::clamp(m_binEcuChannels[k][1], 0, int(TankSlots) - 1));
            // The kind tells which bins the ECU serves. Kind 0 shows two names; kinds 1 and 2 name
            // the first bin. Kind 3 names the second bin, yet its name is still entered in the
            // first row.
            switch (m_binEcuKind[k]) {
            case 0:
                m_tankName[firstBin] = first->GetPropertyValue();
                m_tankName[secondBin] = m_propertyWidget2->GetPropertyValue();
                break;
            case 1:
            case 2:
                m_tankName[firstBin] = first->GetPropertyValue();
                break;
            case 3:
                m_tankName[secondBin] = first->GetPropertyValue();
                break;
            default:
                break;
            }
        } else if (m_implementFunction == Sprayer) {
            StoreSprayerAnswers();
        }
        break;
    case ECUSummaryStep:
        if (m_implementFunction == Seeder)
            StoreSeederAnswers();
        else if (m_implementFunction == Sprayer)
            StoreSprayerAnswers();
        break;
    case WheelSensorECUStep:
        // The row gives a position in the list of rate channels, not a channel: with {0, 2},
        // option 1 picks channel 2. A position outside the list changes nothing.
        if (row1 >= 0 && row1 < std::clamp(m_rateChannelCount, 0, int(TankSlots)))
            m_wheelSensorChannel = m_rateChannels[std::size_t(row1)];
        break;
    case AddDownForceStep:
        m_downForceSupport = row1 > 0;
        break;
    case ScraperTypeStep:
        m_scraperType = row1;
        break;
    case SelectISOBUSECUStep: {
        const int chosen = RowValue(m_ecuAssignmentWidget);
        // Option 0 assigns no ECU. For the others, the option's own entry is what the ECU list is
        // searched with.
        m_assignedIsoName =
            chosen == 0 ? 0 : m_implementEcuList.value(m_ecuAssignmentWidget->GetProperties().Options.value(chosen));
        break;
    }
    default:
        break;
    }
}

void TECUSetupWizard::ShowInvalidSettings(const QString &message)
{
    m_invalidSettingsDialog->SetMessage(message);
    m_invalidSettingsDialog->ShowWindow(true);
}

// Runs while a page is being edited, before its answers are stored. It blocks Next on options that
// are not a real choice and adjusts rows that depend on each other.
void TECUSetupWizard::OnPropertyWidgetValueChanged()
{
    TPropertyWidget *first = GetPropertyWidget();
    const int row1 = RowValue(first);
    auto enableNext = [this](bool enable) {
        if (m_nextButton)
            m_nextButton->setEnabled(enable);
    };
    if (m_features && m_features->IsAvailable(EFeature(31))) {
        if (m_step == RavenModelStep) {
            enableNext(row1 != 8);
            return;
        }
        if (m_step == BogballeModelStep) {
            enableNext(row1 != 4);
            return;
        }
    }
    switch (m_step) {
    case YieldMonitorTypeStep:
        enableNext(row1 != 2);
        break;
    case ECUDetectedStep:
        if (m_implementFunction == Spreader && VerdaControllerPtr && VerdaControllerPtr->GetFeatureManager())
            CheckBinNames();
        break;
    case BinsStep:
        if (m_spinnerMode == 1) {
            const bool split = RowValue(m_propertyWidget2) != 0;
            m_binCount = row1;
            // Only the moment of turning the split on lowers the count, so 4 bins become 3. The
            // old m_splitBin is needed for this test and is therefore updated afterwards.
            if (split && !m_splitBin && m_binCount > 3)
                m_binCount = 3;
            m_splitBin = split;
            RefreshStepRows();
        }
        break;
    case TanksStep:
        if (m_seederManufacturer == 1 && !m_editActiveImplement) {
            const bool flex = RowValue(m_propertyWidget2) != 0;
            if (flex != m_flexTank) {
                m_flexTank = flex;
                const int most = m_features ? int(m_features->GetRateSectionCapabilities().maxSeederTanks)
                                            : int(SRateSectionCapabilities().maxSeederTanks);
                // The flex tank needs a place of its own within the maximum: if that is 4 and 4
                // tanks are set, the count drops to 3.
                if (flex && m_tankCount >= most)
                    m_tankCount = most - 1;
                RefreshStepRows();
            }
        }
        // Read again because the refresh above may have changed the row. UpdateButtons then
        // compares this count with the existing one when an implement is edited.
        m_tankCount = std::clamp(RowValue(first), 0, int(TankSlots));
        UpdateButtons();
        break;
    default:
        break;
    }
}

// The names a bin ECU's bins take on its detected page: different from each other and
// from the other bins' names. Keeping a name, or swapping the two, needs no check.
void TECUSetupWizard::CheckBinNames()
{
    const std::size_t k = std::size_t(std::clamp(m_currentBinEcu, 0, int(BinECUSlots) - 1));
    const int kind = m_binEcuKind[k];
    // Kind 3 has only the second bin, so the name in the first row must be compared with that
    // bin's current name.
    const std::size_t firstBin =
        std::size_t(std::clamp(m_binEcuChannels[k][kind == 3 ? 1 : 0], 0, int(TankSlots) - 1));
    const std::size_t secondBin = std::size_t(std::clamp(m_binEcuChannels[k][1], 0, int(TankSlots) - 1));
    const QString a = GetPropertyWidget()->GetPropertyValue();
    const QString b = m_propertyWidget2->GetPropertyValue();
    const QString currentA = m_tankName[firstBin];
    const QString currentB = m_tankName[secondBin];
    auto refuse = [this](const QString &message) {
        ShowInvalidSettings(message);
        if (m_nextButton)
            m_nextButton->setEnabled(false);
    };
    if (kind == 0 && a == b) {
        refuse(tr("Both bins have the same name. Please ensure each bin has a different name."));
        return;
    }
    // Must come before the checks against used names. When "A" and "B" are swapped, each new name
    // is still stored under the other bin and would count as taken.
    if (kind == 0 && a == currentB && b == currentA) {
        if (m_nextButton)
            m_nextButton->setEnabled(true);
        return;
    }
    const int channels = std::clamp(m_tankCount, 0, int(TankSlots));
    QString error;
    // A true result is treated as a clash, with the text for the user in error. An unchanged name
    // skips the call, as it would find itself in the array.
    if (a != currentA && TFeatureManager::CheckNameNotUsed(&error, a, m_tankName.data(), channels)) {
        refuse(error + QLatin1Char(' ') + tr("Please enter a different name for this bin."));
        return;
    }
    if (kind == 0 && b != currentB && TFeatureManager::CheckNameNotUsed(&error, b, m_tankName.data(), channels)) {
        refuse(error + QLatin1Char(' ') + tr("Please enter a different name for this bin."));
        return;
    }
    if (m_nextButton)
        m_nextButton->setEnabled(true);
}

void TECUSetupWizard::OnPropertyWidgetNewValue()
{
    if (m_step != SectionControlStep)
        return;
    if (m_ecuType == 3 && m_zephonSystem == 1) {
        StoreStepAnswers();
        RefreshStepRows();
    } else if (m_ecuConfiguration == 5) {
        // Only the two counts are taken over here. Types, sections and names of the booms follow
        // when the step itself is stored.
        m_granularBooms = RowValue(GetPropertyWidget());
        m_liquidBooms = RowValue(m_propertyWidget2);
        RefreshStepRows();
    }
}

void TECUSetupWizard::OnNewTableValue(int row, int column, double value)
{
    if (m_step == ECUSummaryStep && column == 5) {
        // A drive meters one tank only: the tank that had it before has none now.
        for (int other = 0; other < std::min(m_tankCount, m_table->rowCount()); ++other) {
            // Choosing 0 matches only rows that already hold 0, so several tanks may be without a
            // drive.
            if (other != row && m_table->GetTableValue(other, 5) == value)
                m_table->SetTableValue(other, 5, 0);
        }
    } else if (m_step == BoomSummaryStep) {
        // Storing first shares the sections out again, so the refreshed rows reflect the boom's
        // new ECU.
        StoreStepAnswers();
        RefreshStepRows();
    }
}

// Divides each section ECU's outputs evenly among its booms and gives every boom its first output,
// counted from 0 on each ECU. Boom 0 and the last boom take no part. Relies on boom types and ECU
// numbers being stored already.
void TECUSetupWizard::LayoutBoomSections()
{
    if (m_granularBooms == 0 && m_liquidBooms == 0)
        return;
    // The last boom has index m_boomCount - 1 and is left out: a count of 5 gives booms 1 to 3.
    const int lastMultiSection = std::min(m_boomCount - 2, int(BoomSlots) - 1);
    for (int ecu = 0; ecu < SectionEcuCount(); ++ecu) {
        QList<int> booms;
        int granular = 0;
        int liquid = 0;
        for (int boom = 1; boom <= lastMultiSection; ++boom) {
            if (m_boomEcu[std::size_t(boom)] != ecu)
                continue;
            booms.append(boom);
            if (m_boomType[std::size_t(boom)] == 1)
                ++granular;
            else if (m_boomType[std::size_t(boom)] == 2)
                ++liquid;
        }
        // Also keeps the division below from having a zero divisor.
        if (granular + liquid == 0)
            continue;
        const bool twoWire = m_relayMode == RelayTwoWire;
        // In two-wire mode a granular section takes two outputs. One granular and two liquid booms
        // give 24 / (2 + 2) = 6 sections each, starting at outputs 0, 12 and 18 if the granular
        // boom is first. Division rounds down, so five one-wire booms get 4 sections and leave 4
        // outputs unused.
        const int sections =
            std::min(OutputsPerSectionECU / (twoWire ? liquid + 2 * granular : granular + liquid), MostSectionsPerBoom);
        int output = 0;
        for (const int boom : qAsConst(booms)) {
            const std::size_t b = std::size_t(boom);
            m_boomSections[b] = sections;
            m_boomFirstSection[b] = output;
            output += twoWire && m_boomType[b] == 1 ? 2 * sections : sections;
        }
    }
}

// Takes the boom number from the feature manager and not from the wizard's own boom list, so the
// boom must already exist there. Without one, neither parameter is written; if there are several,
// the first is used.
void TECUSetupWizard::StoreDrillControlBoom()
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features || !ConfigManager)
        return;
    const auto booms = features->GetBoomsOfTypes({DownForceBoom});
    if (booms.isEmpty())
        return;
    const int boom = booms.first().first;
    ConfigManager->SetParam(DrillControlBoomParam, boom, true);
    ConfigManager->SetParam(EParamID(FirstBoomSectionFlagParam + boom), false, true);
}
