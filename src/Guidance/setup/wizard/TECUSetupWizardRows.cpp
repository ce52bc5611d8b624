/*
 * Turns the wizard's answers held in member variables into what the current step displays, and
 * converts between stored codes and the keys of the option lists. RefreshStepRows is the hub: it
 * hides and resets the shared rows and table, places the table, fills in the widgets the current
 * step needs, and finally fits a displayed table to its contents. The column descriptions in
 * m_columns are shared by several steps, so a branch sets the flags and ranges it depends on
 * before handing them to the table. Refreshing is not purely visual, because some branches also
 * correct stored answers that no longer fit. UpdateProgress is separate and derives the bar
 * position from the step and the answers.
 */
#include "TECUSetupWizard.h"

#include "SRateSectionCapabilities.h"
#include "TAppFeatures.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TRemoteViewECUManager.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QHeaderView>
#include <QLayout>
#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>

// The rows, option lists and tables each step asks its questions with, and the progress
// each step shows.

namespace {

constexpr int StepCountTableColumns = 3;

// For a choice, the minimum and maximum are option keys rather than quantities. The option list
// starts without entries from here, so the caller adds one for the keys in the range.
TEditItem ChoiceRow(int minimum, int maximum)
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Step = 1;
    return item;
}

TEditItem NumberRow(int minimum, int maximum)
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Step = 1;
    return item;
}

// Text and availability are written under the same key so the two containers stay aligned. An
// option that is not offered still keeps its text.
void AddOption(TEditItem &item, int key, const QString &text, bool offered = true)
{
    item.Options.setAt(key, text);
    item.OptionsAvailable.setAt(key, offered);
}

// A choice of two options with successive keys.
TEditItem TwoOptions(int firstKey, const QString &first, const QString &second)
{
    // The second key is derived from the first: a first key of 1, as the scraper type uses, gives
    // keys 1 and 2, while 0 gives 0 and 1. The stored value must use the same numbering.
    TEditItem item = ChoiceRow(firstKey, firstKey + 1);
    AddOption(item, firstKey, first);
    AddOption(item, firstKey + 1, second);
    return item;
}

TEditItem YesNoRow()
{
    // Key 0 is No and key 1 is Yes, which is why callers convert their flags with "? 1 : 0". A
    // free function has no tr() of its own, so the class is named to get its translation context.
    return TwoOptions(0, TECUSetupWizard::tr("No"), TECUSetupWizard::tr("Yes"));
}

// Configures a row completely before showing it. The rows are reused from step to step, so type,
// name, item and value are all replaced, leaving nothing from the previous question. For a choice,
// the value must be an option key and not the stored code, hence the ...ToOption converters.
void ShowRow(TPropertyWidget *row, const QString &name, const TEditItem &item, double value)
{
    const int kind = item.Kind == TEditItem::ChoiceKind   ? TPropertyWidget::ListProperty
                     : item.Kind == TEditItem::NumberKind ? TPropertyWidget::NumberProperty
                                                          : TPropertyWidget::TextProperty;
    row->SetPropertyType(kind, nullptr);
    row->SetPropertyName(name);
    row->SetProperties(item);
    row->SetNumericalValue(value);
    row->show();
}

// The text counterpart of ShowRow: the value goes in as a string through SetPropertyValue, and the
// item carries no range or options.
void ShowTextRow(TPropertyWidget *row, const QString &name, const QString &text)
{
    TEditItem item;
    item.Kind = TEditItem::TextKind;
    row->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
    row->SetPropertyName(name);
    row->SetProperties(item);
    row->SetPropertyValue(text);
    row->show();
}

// The room a table has from its top down to the widget below it.
int RoomAbove(const QWidget *table, const QWidget *below, const QWidget *window)
{
    // Without a widget below, the table's present maximum height stands in as the limit.
    if (!below)
        return table->maximumHeight();
    // Both tops are mapped to the window because the two widgets may have different parents, and
    // mapTo requires the window to be an ancestor of both. A table at 130 above a button at 480
    // has 350 pixels; a button above the table's top gives 0 instead of a negative height. The
    // table must already be in its final place when this is called.
    return std::max(0, below->mapTo(window, QPoint()).y() - table->mapTo(window, QPoint()).y());
}

} // namespace

// The result is the key used in the Implement Function row, whose order differs from the stored
// codes: function 4, for example, is shown under key 2, Seeder. Codes without a key of their own
// fall back to key 0, Sprayer.
int TECUSetupWizard::ImplementFunctionToOption(int function)
{
    switch (function) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 3:
        return 3;
    case 2:
        return 4;
    case 6:
        return 5;
    default:
        return 0;
    }
}

int TECUSetupWizard::OptionToImplementFunction(int option)
{
    // Indexed by option key, this is the inverse of the switch in ImplementFunctionToOption, so
    // the two must change together. Key 2 gives function 4, which maps back to key 2.
    static constexpr int Functions[] = {0, 1, 4, 3, 2, 6};
    return option >= 0 && option < 6 ? Functions[option] : 0;
}

// Type 3 covers two entries of the ECU Type row, so the type alone does not determine the key:
// m_zephonSystem selects 3 for Zephon and 2 for VX-3. The entry for 3 in the table is therefore
// never reached. Types 2 and 14 both give key 15, None, and a type outside the table gives key 0.
int TECUSetupWizard::EcuTypeToOption(int ecuType) const
{
    static constexpr int Options[] = {0, 1, 15, 3, 4, 5, 10, 11, 8, 12, 7, 6, 13, 9, 15, 14};
    if (ecuType == 3)
        return m_zephonSystem == 1 ? 3 : 2;
    return ecuType >= 0 && ecuType < 16 ? Options[ecuType] : 0;
}

int TECUSetupWizard::OptionToEcuType(int option)
{
    // Key 10 is the Amatron+ (6), key 11 the Hardi (7): the inverse of EcuTypeToOption.
    static constexpr int Types[] = {0, 1, 3, 3, 4, 5, 11, 10, 8, 13, 6, 7, 9, 12, 15, 2};
    // Keys 2 and 3 both return type 3, so whoever stores the result must also record which of the
    // two was picked in m_zephonSystem, or EcuTypeToOption cannot restore the choice. An option
    // outside the table gives type 0.
    return option >= 0 && option < 16 ? Types[option] : 0;
}

// The stored codes count differently from the row: 0 is section and rate control together (key 2),
// 1 is section control only (key 1) and 2 is rate control only (key 3). Code 3 has no case and
// reaches key 0, None, through the default.
int TECUSetupWizard::ImplementControlToOption(int control)
{
    switch (control) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 3;
    case 4:
        return 4;
    case 5:
        return 5;
    default:
        return 0;
    }
}

int TECUSetupWizard::OptionToImplementControl(int option)
{
    // Here the code for None is 3, not 0, and an option out of range is treated as None as well.
    // Keep this table the inverse of ImplementControlToOption.
    static constexpr int Controls[] = {3, 1, 0, 2, 4, 5};
    return option >= 0 && option < 6 ? Controls[option] : 3;
}

int TECUSetupWizard::SectionControlChannelCount() const
{
    // Clamping keeps the end iterator inside the array. Flags stored beyond the current tank count
    // are ignored, so a leftover setting of a removed tank does not count.
    const int channels = std::clamp(m_tankCount, 0, int(TankSlots));
    return int(std::count(m_sectionControlOn.begin(), m_sectionControlOn.begin() + channels, true));
}

// One multi-section boom of each kind per QSU-2 or J7W; with the J7W the kinds share one.
int TECUSetupWizard::MaxGranularBooms(bool zephon) const
{
    // A Zephon system shares four booms between the two kinds, so with one liquid boom three
    // granular ones remain.
    if (zephon)
        return 4 - m_liquidBooms;
    // Indexed by the key of the ECU Configuration row: configuration 3, with two QSU-2s, allows
    // two booms and configuration 0, with none, allows no boom. The sharing in configuration 5 is
    // not applied here; the section control step subtracts the other kind itself.
    static constexpr int Limits[] = {0, 0, 1, 2, 1, 1};
    return m_ecuConfiguration >= 0 && m_ecuConfiguration < 6 ? Limits[m_ecuConfiguration] : 0;
}

int TECUSetupWizard::MaxLiquidBooms(bool zephon) const
{
    if (zephon)
        return 4 - m_granularBooms;
    // Outside Zephon, the limit per kind is the same for liquid and granular booms, so the table
    // is kept in one place.
    return MaxGranularBooms(false);
}

int TECUSetupWizard::SectionEcuAt(unsigned index) const
{
    // The unsigned index lets one comparison cover both ends: a negative number passed in becomes
    // very large and yields 0.
    return index < unsigned(m_sectionEcus.size()) ? m_sectionEcus[int(index)] : 0;
}

int TECUSetupWizard::SectionEcuNumber(unsigned index) const
{
    // The stored values are offset by 5, so a stored 5 is number 0, which the boom table shows as
    // 1 after adding one. An index out of range also returns 0, so check the index first where the
    // difference matters.
    return index < unsigned(m_sectionEcus.size()) ? m_sectionEcus[int(index)] - 5 : 0;
}

// Rebuilds the display for m_step from scratch. Every widget a step may show is hidden first, so a
// branch only has to show what it needs, and a branch that breaks off early leaves no question on
// screen.
void TECUSetupWizard::RefreshStepRows()
{
    TPropertyWidget *first = GetPropertyWidget();
    for (TPropertyWidget *row : {first, m_propertyWidget2, m_propertyWidget3}) {
        row->hide();
        // The section control step disables rows whose limit is 0; without this reset the next
        // step would inherit a row that cannot be edited.
        row->setEnabled(true);
    }
    // The rows are reset even when there is no table yet, but no step is filled in until the table
    // exists.
    if (!m_table)
        return;
    m_table->hide();
    // Undoes the lock that RefreshBoomTable puts on this cell in its first row, since the same
    // table serves other steps.
    m_table->SetItemEnabled(0, 2, true);
    // Must come before the switch, because the branches measure the room below the table from its
    // position.
    PlaceTable();
    m_ecuAssignmentWidget->hide();

    const SRateSectionCapabilities capabilities =
        m_features ? m_features->GetRateSectionCapabilities() : SRateSectionCapabilities();
    const bool kinlets = m_features && m_features->IsAvailable(EFeature(31));
    const bool zephon = m_ecuType == 3 && m_zephonSystem == 1;

    switch (m_step) {
    case ImplementFunctionStep: {
        // With the yield monitor (control code 5) the range shrinks to the single key 5,
        // Harvester.
        TEditItem item = ChoiceRow(m_implementControl == 5 ? 5 : 0, 5);
        const char *const names[] = {QT_TR_NOOP("Sprayer"), QT_TR_NOOP("Spreader"), QT_TR_NOOP("Seeder"),
                                     QT_TR_NOOP("Planter"), QT_TR_NOOP("Other"),    QT_TR_NOOP("Harvester")};
        // All functions get their text but start as not offered; the switch on the ECU type then
        // enables the ones that fit.
        for (int key = 0; key < 6; ++key)
            AddOption(item, key, tr(names[key]), false);
        auto offer = [&item](std::initializer_list<int> keys) {
            for (const int key : keys)
                item.OptionsAvailable.setAt(key, true);
        };
        switch (m_ecuType) {
        case 0:
            // For type 0 the control code matters too: section and rate control together offers
            // sprayer and spreader as far as the capabilities allow, while section control only
            // offers the sprayer. Other codes enable nothing here.
            if (m_implementControl == 0) {
                item.OptionsAvailable.setAt(0, capabilities.sprayerSupported);
                item.OptionsAvailable.setAt(1, capabilities.spreaderSupported);
            } else if (m_implementControl == 1) {
                offer({0});
            }
            break;
        case 1:
            offer({0, 1, 3});
            break;
        case 3:
            item.OptionsAvailable.setAt(2, capabilities.seederSupported);
            break;
        case 15:
            offer({0});
            break;
        default:
            // Types 6, 9 and 10 are the Amatron+, the Kverneland and the LH5000 in the ECU Type
            // row. With feature 31 available they offer the seeder in place of Other.
            if (kinlets && (m_ecuType == 6 || m_ecuType == 9 || m_ecuType == 10))
                offer({0, 1, 2});
            else
                offer({0, 1, 4});
            break;
        }
        ShowRow(first, tr("Implement Function"), item, ImplementFunctionToOption(m_implementFunction));
        break;
    }
    case ECUTypeStep: {
        TEditItem item = ChoiceRow(0, 15);
        RefreshECUTypeRow(item);
        break;
    }
    case ImplementControlStep: {
        TEditItem item = ChoiceRow(0, 5);
        AddOption(item, 0, tr("None"));
        AddOption(item, 1, tr("Section Control Only"));
        AddOption(item, 2, tr("Section Control and Rate Control"));
        AddOption(item, 3, tr("Rate Control Only"));
        AddOption(item, 4, tr("Scraper Control"), m_features && m_features->IsEnabled(EFeature(42)));
        AddOption(item, 5, tr("Yield Monitor"), m_features && m_features->IsEnabled(EFeature(43)));
        ShowRow(first, tr("Implement Control"), item, ImplementControlToOption(m_implementControl));
        break;
    }
    case SpreaderTypeStep:
        ShowRow(first, tr("Spreader type"),
                TwoOptions(0, tr("Belt driven spreader"), tr("Actuator controlled spreader")), m_spreaderType);
        break;
    case SpinnerCountStep:
        ShowRow(first, tr("Number of spinners"), NumberRow(1, 2), m_spinnerCount);
        break;
    case SpinnerControllerStep:
        ShowRow(first, tr("Number of spinner controllers"), NumberRow(1, 2), m_spinnerControllerCount);
        break;
    case SpinnerMonitorStep:
        ShowRow(first, tr("Number of spinner monitors"), NumberRow(1, 2), m_spinnerMonitorCount);
        break;
    case BinsStep: {
        // The smaller of two limits applies: three bins with a split bin in spinner mode 1 and
        // seven otherwise, but never more than the capabilities permit. A split bin with a
        // capability of 5 gives 3; without the split it gives 5.
        const int maximum = std::min(m_spinnerMode == 1 && m_splitBin ? 3 : 7, int(capabilities.maxSpreaderBins));
        ShowRow(first, tr("Number of Bins"), NumberRow(1, maximum), m_binCount);
        if (m_spinnerMode == 1)
            ShowRow(m_propertyWidget2, m_spreaderType != 0 ? tr("Split Bin") : tr("Split Belt"), YesNoRow(),
                    m_splitBin ? 1 : 0);
        break;
    }
    case ECUStep:
        if (m_ecuType != 3)
            break;
        if (m_zephonSystem != 1) {
            TEditItem item = ChoiceRow(0, 5);
            AddOption(item, 0, tr("One QDU-5"));
            AddOption(item, 1, tr("Two QDU-5s"));
            AddOption(item, 2, tr("One QDU-5 and one QSU-2"));
            AddOption(item, 3, tr("One QDU-5 and two QSU-2s"));
            // This entry keeps its text but cannot be newly chosen, while MaxGranularBooms still
            // holds a limit for it.
            AddOption(item, 4, tr("Two QDU-5s and one QSU-2"), false);
            AddOption(item, 5, tr("One QDU-5 and one J7W"));
            ShowRow(first, tr("ECU Configuration"), item, m_ecuConfiguration);
        } else {
            const int units = std::clamp(m_ecuCount, 0, int(ECUSlots));
            // This table uses the column descriptions from index 10 onward, so table column 0 is
            // m_columns[10] and column 2 is m_columns[12]. The flags are set before
            // RefreshProperties receives them.
            m_columns[10].ReadOnly = true;
            m_columns[11].ReadOnly = true;
            m_columns[12].ReadOnly = false;
            m_table->SetTableSize(units, StepCountTableColumns, false, 1);
            m_table->RefreshProperties(&m_columns[10]);
            m_table->SetColumnEnabled(0, false);
            m_table->SetColumnEnabled(1, false);
            m_table->SetColumnEnabled(2, true);
            m_table->SetMaximumTableHeight(RoomAbove(m_table, m_addECUButton, this), true);
            for (int unit = 0; unit < units; ++unit) {
                const std::size_t u = std::size_t(unit);
                m_table->SetTableStringValue(unit, 0, m_ecuLabel[u]);
                m_table->SetTableStringValue(unit, 1, m_ecuModelName[u]);
                // Only units of kind 3 let the user pick a function, and only when the implement
                // has section control; without it the cell shows value 2 and is locked, leaving
                // m_ecuFunction unchanged. Units of other kinds show a fixed text.
                if (m_ecuKind[u] == 3) {
                    m_table->SetItemEnabled(unit, 2, HasSectionControl());
                    m_table->SetTableValue(unit, 2, HasSectionControl() ? m_ecuFunction[u] : 2);
                } else {
                    m_table->SetItemEnabled(unit, 2, false);
                    m_table->SetTableStringValue(unit, 2, tr("Rate Control Only"));
                }
            }
            // The button stays usable up to a count of 9, so the tenth ECU is the last that can be
            // added through it.
            m_addECUButton->setEnabled(m_ecuCount <= 9);
            m_table->show();
        }
        break;
    case TanksStep: {
        // When an active implement is edited, the count cannot drop below the tanks it already
        // has. The maximum gives up one place to the FLEX tank: with room for 8 tanks, 7 remain to
        // be entered here.
        const int minimum = m_editActiveImplement ? m_existingTankCount : 1;
        const int maximum = int(capabilities.maxSeederTanks) - (m_flexTank ? 1 : 0);
        ShowRow(first, tr("Number of Tanks"), NumberRow(minimum, maximum), m_tankCount);
        if (m_seederManufacturer == 1 && !m_editActiveImplement)
            ShowRow(m_propertyWidget2, tr("Plus") + QStringLiteral(" FLEX ") + tr("tank"), YesNoRow(),
                    m_flexTank ? 1 : 0);
        break;
    }
    case SectionControlStep: {
        // The order matters: the granular count is cut down first, against the stored liquid
        // count, and the liquid limit is then computed from the corrected granular count. On a
        // Zephon with 3 granular and 2 liquid booms stored, granular drops to 4 - 2 = 2 and liquid
        // may stay at 2, for a total of 4.
        int granular = MaxGranularBooms(zephon);
        // In configuration 5 one boom is shared by both kinds. If both counts are stored as 1,
        // granular becomes 0 and liquid keeps the boom.
        if (!zephon && m_ecuConfiguration == 5)
            granular = 1 - m_liquidBooms;
        granular = std::max(0, granular);
        // Writes the corrected count back to the answer itself, so merely showing this step can
        // change it.
        m_granularBooms = std::min(m_granularBooms, granular);
        ShowRow(first, tr("Number of Multi-Section Granular Booms"), NumberRow(0, granular), m_granularBooms);
        first->setEnabled(granular > 0);
        int liquid = MaxLiquidBooms(zephon);
        if (!zephon && m_ecuConfiguration == 5)
            liquid = 1 - m_granularBooms;
        liquid = std::max(0, liquid);
        m_liquidBooms = std::min(m_liquidBooms, liquid);
        ShowRow(m_propertyWidget2, tr("Number of Multi-Section Liquid/NH3 Booms"), NumberRow(0, liquid),
                m_liquidBooms);
        m_propertyWidget2->setEnabled(liquid > 0);
        if (zephon && m_granularBooms > 0)
            ShowRow(m_propertyWidget3, tr("Granular Section Relay Mode"), TwoOptions(0, tr("1 Wire"), tr("2 Wire")),
                    m_relayMode);
        break;
    }
    case SeederManufacturerStep: {
        TEditItem item = ChoiceRow(0, 6);
        AddOption(item, 0, tr("Other"));
        const char *const makers[] = {"Vezirorev", "Morris", "Simplicity", "Horwood", "Ausplow", "Gason"};
        // Key 0 is Other, so the maker names are shifted by one: key 1 is the first name in the
        // array.
        for (int key = 1; key <= 6; ++key)
            AddOption(item, key, QString::fromLatin1(makers[key - 1]));
        ShowRow(first, tr("Seeder Manufacturer"), item, m_seederManufacturer);
        break;
    }
    case BoomSummaryStep:
        RefreshBoomTable();
        break;
    case FanStep:
        ShowRow(first, tr("Number of Fans"), NumberRow(1, 2), m_fanCount);
        break;
    case RavenModelStep: {
        TEditItem item = ChoiceRow(0, 8);
        const char *const models[] = {"Raven 440", "Raven 450", "Raven 460", "Raven 660/661",
                                      "Raven 700", "Raven 710", "Raven 750"};
        for (int key = 0; key < 7; ++key)
            AddOption(item, key, QString::fromLatin1(models[key]));
        AddOption(item, 7, tr("Raven Custom", "Raven is a product name"));
        AddOption(item, 8, tr("Select Model..."));
        ShowRow(first, tr("Raven Model"), item, m_ravenModel);
        break;
    }
    case RavenCustomStep:
        ShowRow(first, tr("Number of Tanks"), NumberRow(1, 8), m_tankCount);
        break;
    case SectionSetupStep: {
        // The limit depends on the ECU type: 10 sections for the Raven (4), 31 for the Amatron+
        // (6), 13 for the Kverneland (9) and one for other types.
        const int maximum = m_ecuType == 4 ? 10 : m_ecuType == 6 ? 31 : m_ecuType == 9 ? 13 : 1;
        ShowRow(first, tr("Number of Sections"), NumberRow(1, maximum), m_sectionCount);
        break;
    }
    case BogballeModelStep: {
        TEditItem item = ChoiceRow(0, 4);
        // Three of the models are offered only with control code 2, Rate Control Only; the ZURF is
        // offered with the other codes as well.
        const bool rateOnly = m_implementControl == 2;
        AddOption(item, 0, QStringLiteral("Calibrator 2003"), rateOnly);
        AddOption(item, 1, QStringLiteral("Calibrator UNIQ"), rateOnly);
        AddOption(item, 2, QStringLiteral("Calibrator ICON"), rateOnly);
        AddOption(item, 3, QStringLiteral("Calibrator ZURF"));
        AddOption(item, 4, tr("Select Model..."));
        ShowRow(first, tr("Bogballe Model"), item, m_bogballeModel);
        break;
    }
    case CommunicationModeStep:
        ShowRow(first, tr("Communication Mode"), TwoOptions(0, tr("Uni-Directional"), tr("Bi-Directional")),
                m_communicationMode);
        break;
    case FlexicoilSeederStep:
        ShowRow(first, tr("Number of Tanks"), NumberRow(1, 4), m_tankCount);
        break;
    case YieldMonitorTypeStep: {
        TEditItem item = ChoiceRow(0, 2);
        AddOption(item, 0, QStringLiteral("Harvlog - FieldStar 2"));
        AddOption(item, 1, QStringLiteral("Harvlog - YM-1"));
        AddOption(item, 2, tr("Select Yield Monitor..."));
        ShowRow(first, tr("Yield Monitor"), item, m_yieldMonitorType);
        break;
    }
    case ECUDetectedStep: {
        if (m_detectionFailed || m_implementFunction != Spreader)
            break;
        // The ECU index and both bin indices are clamped before they are used as array subscripts,
        // so an index out of range shows the nearest slot's name instead of reading past the
        // arrays.
        const std::size_t k = std::size_t(std::clamp(m_currentBinEcu, 0, int(BinECUSlots) - 1));
        const std::size_t firstBin = std::size_t(std::clamp(m_binEcuChannels[k][0], 0, int(TankSlots) - 1));
        const std::size_t secondBin = std::size_t(std::clamp(m_binEcuChannels[k][1], 0, int(TankSlots) - 1));
        // The kind decides which of the ECU's two channels has a bin to name: kind 0 uses both,
        // kinds 1 and 2 the first, and kind 3 the second.
        switch (m_binEcuKind[k]) {
        case 0:
            ShowTextRow(first, tr("First Bin Name"), m_tankName[firstBin]);
            ShowTextRow(m_propertyWidget2, tr("Second Bin Name"), m_tankName[secondBin]);
            break;
        case 1:
        case 2:
            ShowTextRow(first, tr("Bin Name"), m_tankName[firstBin]);
            break;
        case 3:
            ShowTextRow(first, tr("Bin Name"), m_tankName[secondBin]);
            break;
        default:
            break;
        }
        break;
    }
    case ECUSummaryStep:
        RefreshSummaryTable();
        break;
    case WheelSensorECUStep: {
        const int channels = std::clamp(m_rateChannelCount, 0, int(TankSlots));
        TEditItem item = ChoiceRow(0, channels - 1);
        // Gives key 0 an empty text, so the entry exists even when there are no rate channels.
        // With at least one channel, the loop replaces it.
        item.Options.setAt(0, QString());
        int value = 0;
        for (int channel = 0; channel < channels; ++channel) {
            const int tank = std::clamp(m_rateChannels[std::size_t(channel)], 0, int(TankSlots) - 1);
            AddOption(item, channel, m_tankName[std::size_t(tank)]);
            // The option keys are positions in m_rateChannels, whereas m_wheelSensorChannel holds
            // a tank index. With rate channels 0, 2 and 3 and the sensor on tank 2, the row shows
            // key 1. A sensor tank not in the list shows key 0.
            if (tank == m_wheelSensorChannel)
                value = channel;
        }
        ShowRow(first, tr("Wheel Sensor ECU"), item, value);
        break;
    }
    case AddDownForceStep:
        ShowRow(first, tr("Down Force Support"), TwoOptions(0, tr("Disabled"), tr("Enabled")),
                m_downForceSupport ? 1 : 0);
        break;
    case ScraperTypeStep:
        // The scraper type is stored starting at 1, so the keys begin there too and no conversion
        // is needed.
        ShowRow(first, tr("Scraper Type"), TwoOptions(1, tr("Single Scraper"), tr("Dual Scraper")), m_scraperType);
        break;
    case SelectISOBUSECUStep: {
        // At first the widget lists a single entry. The actual ECUs are filled in by
        // OnISOBUSECUAssignmentClicked, when the user opens the list.
        TEditItem item = ChoiceRow(0, 0);
        AddOption(item, 0, tr("Any ECU"));
        m_ecuAssignmentWidget->SetProperties(item);
        m_ecuAssignmentWidget->SetNumericalValue(0);
        m_ecuAssignmentWidget->show();
        break;
    }
    default:
        break;
    }
    // The table's columns take what their cells and headings show, and the table the rows
    // it shows (and the bar that scrolls columns wider than it), down to the room its step
    // leaves it.
    if (!m_table->isHidden()) {
        // Has to precede the measurements below, since the header's length is the sum of the
        // column widths.
        m_table->resizeColumnsToContents();
        const int frame = 2 * m_table->frameWidth();
        const int wide = (m_table->verticalHeader()->isVisible() ? m_table->verticalHeader()->sizeHint().width() : 0)
                         + m_table->horizontalHeader()->length() + frame;
        // With a header of 30, three rows of 40 and a frame width of 1, the height is 30 + 120 + 2
        // = 152. Room for the scroll bar is added only when the columns are wider than the table,
        // as the bar would otherwise cover the last row.
        const int rows = m_table->horizontalHeader()->sizeHint().height() + m_table->verticalHeader()->length() + frame
                         + (wide > m_table->width() ? m_table->horizontalScrollBar()->sizeHint().height() : 0);
        m_table->resize(m_table->width(), std::min(m_table->maximumHeight(), rows));
    }
}

// Fills the caller's item with keys 0 to 15 and shows it. What is offered depends on the implement
// control chosen before, the capabilities and the enabled features, so those answers must be in
// place first.
void TECUSetupWizard::RefreshECUTypeRow(TEditItem &item)
{
    const SRateSectionCapabilities capabilities =
        m_features ? m_features->GetRateSectionCapabilities() : SRateSectionCapabilities();
    auto available = [this](int feature) { return m_features && m_features->IsAvailable(EFeature(feature)); };
    auto enabled = [this](int feature) { return m_features && m_features->IsEnabled(EFeature(feature)); };
    const int control = m_implementControl;
    const bool kinlets = available(31);
    const bool seederECUs = available(8);
    // Changes the stored type, not just the display: where type 0 is not supported, the answer
    // becomes 1, ISOBUS.
    if (!capabilities.tarkelECUSupported && m_ecuType == 0)
        m_ecuType = 1;

    for (int key = 0; key < 16; ++key)
        item.OptionsAvailable.setAt(key, false);
    item.Options.setAt(15, QString());
    AddOption(item, 0, tr("Tarkel"), control != 2 && capabilities.tarkelECUSupported);
    // ISOBUS is offered under every condition, and so the search for a replacement value further
    // down always finds an option.
    AddOption(item, 1, tr("ISOBUS"));
    const bool seeder = seederECUs && (control == 0 || control == 2) && capabilities.seederSupported;
    item.OptionsAvailable.setAt(2, seeder);
    item.OptionsAvailable.setAt(3, seeder);
    if (seederECUs) {
        item.Options.setAt(2, tr("VX-3"));
        item.Options.setAt(3, tr("Zephon"));
    }
    // One line for each partner ECU: its key, its text, the feature that must be enabled, and the
    // control codes it suits (0 is section and rate control, 2 is rate control only). Two texts
    // are null because their names are set separately in the loop, so tr() is not called with
    // them.
    const struct
    {
        int key;
        const char *text;
        int feature;
        bool offered;
    } partners[] = {
        {4, QT_TR_NOOP("Raven Sprayer"), 32, control == 2},
        {5, nullptr, 33, control == 0 || control == 2},
        {6, QT_TR_NOOP("Flexicoil Seeder"), 39, control == 2},
        {7, QT_TR_NOOP("LH5000"), 38, control == 2},
        {8, QT_TR_NOOP("Bogballe Spreader"), 36, control == 0 || control == 2},
        {9, QT_TR_NOOP("Kuhn Spreader"), 41, control == 2},
        {10, nullptr, 34, control == 0 || control == 2},
        {11, QT_TR_NOOP("Hardi 5500/6500"), 35, control == 0},
        {12, QT_TR_NOOP("Kverneland"), 37, control == 0},
        {13, QT_TR_NOOP("Bravo Sprayer"), 40, control == 0},
    };
    for (const auto &partner : partners) {
        // Three conditions must hold together: feature 31 is available, the partner's own feature
        // is enabled, and the control choice fits. Without feature 31, the texts are left out too.
        item.OptionsAvailable.setAt(partner.key, kinlets && enabled(partner.feature) && partner.offered);
        if (!kinlets)
            continue;
        // The a-umlaut is inserted as a character code, which keeps the translatable source text
        // in plain ASCII.
        if (partner.key == 5)
            item.Options.setAt(5, tr("V%1derstad Seeder").arg(QChar(0xE4)));
        else if (partner.key == 10)
            item.Options.setAt(10, QStringLiteral("Amatron+"));
        else
            item.Options.setAt(partner.key, tr(partner.text));
    }
    const TRemoteViewECUManager *remote = VerdaControllerPtr ? VerdaControllerPtr->m_remoteViewECUManager : nullptr;
    // The name comes from the remote view manager at run time. The entry can be chosen only once
    // the manager has ECU information and the control choice is Section Control Only (1).
    item.Options.setAt(14, remote ? remote->GetECUType() : QString());
    item.OptionsAvailable.setAt(14, remote && remote->HasECUInfo() && control == 1);
    item.Options.setAt(15, tr("None"));
    item.OptionsAvailable.setAt(15, false);

    int value = EcuTypeToOption(m_ecuType);
    // A stored type that is no longer offered is shown as the lowest offered key. Type 2 maps to
    // key 15, which is never offered, so with Rate Control Only, where Tarkel is ruled out, the
    // search goes on to ISOBUS or key 1. This changes the row's value, while m_ecuType stays as it
    // is.
    if (!item.OptionsAvailable.value(value)) {
        for (int key = 0; key < 16; ++key) {
            if (item.OptionsAvailable.value(key)) {
                value = key;
                break;
            }
        }
    }
    ShowRow(GetPropertyWidget(), tr("ECU Type"), item, value);
}

void TECUSetupWizard::RefreshBoomTable()
{
    const bool zephon = m_ecuType == 3 && m_zephonSystem == 1;
    // The table has one row fewer than m_boomCount, so a count of 4 gives 3 rows; a count of 0 or
    // 1 gives none.
    const int rows = std::clamp(m_boomCount - 1, 0, int(BoomSlots) - 1);
    TEditItem &ecu = m_columns[8];
    if (zephon) {
        // The list is rebuilt on each refresh, because the number of section ECUs can change when
        // the user goes back. The keys are positions in that list, which is also what m_boomEcu is
        // shown with.
        ecu.Options.clear();
        ecu.OptionsAvailable.clear();
        for (int entry = 0; entry < SectionEcuCount(); ++entry)
            ecu.Options.setAt(entry, QObject::tr("Zephon PX-47 %1").arg(SectionEcuNumber(unsigned(entry)) + 1));
        ecu.Minimum = 0;
        ecu.Maximum = SectionEcuCount() - 1;
    }
    m_columns[6].ReadOnly = false;
    m_columns[7].ReadOnly = true;
    // Assigning a boom to an ECU is a real choice only with several section ECUs, so with one the
    // column is read-only.
    m_columns[8].ReadOnly = !(zephon && SectionEcuCount() > 1);
    m_columns[9].ReadOnly = true;
    m_table->SetTableSize(rows, zephon ? 4 : 2, false, 1);
    // Table columns 0 to 3 take m_columns[6] to m_columns[9]; without Zephon only the first two
    // are used.
    m_table->RefreshProperties(&m_columns[6]);
    m_table->SetColumnEnabled(0, true);
    m_table->SetColumnEnabled(1, false);
    if (zephon) {
        m_table->SetColumnEnabled(2, SectionEcuCount() > 1);
        m_table->SetColumnEnabled(3, false);
        // The first row has no ECU or section count of its own, so it shows dashes and is locked,
        // and the loop fills these two columns from row 1 onward. RefreshStepRows unlocks the cell
        // again for the next step.
        m_table->SetTableStringValue(0, 2, QStringLiteral("---"));
        m_table->SetTableStringValue(0, 3, QStringLiteral("---"));
        m_table->SetItemEnabled(0, 2, false);
    }
    m_table->SetMaximumTableHeight(RoomAbove(m_table, GetCancelButton(), this), true);
    for (int boom = 0; boom < rows; ++boom) {
        const std::size_t b = std::size_t(boom);
        m_table->SetTableStringValue(boom, 0, m_boomName[b]);
        if (zephon && boom > 0) {
            m_table->SetTableValue(boom, 2, m_boomEcu[b]);
            m_table->SetTableValue(boom, 3, m_boomSections[b]);
        }
        QString type;
        if (zephon) {
            const char *const types[] = {QT_TR_NOOP("Generic"), QT_TR_NOOP("Granular"), QT_TR_NOOP("Liquid")};
            if (m_boomType[b] >= 0 && m_boomType[b] < 3)
                type = tr(types[m_boomType[b]]);
        } else {
            // The section count becomes part of the type text: 8 sections on a granular boom read
            // "Granular (Max 8 Sections)", while a count of 1 or less reads "Full Width" in that
            // place.
            const QString sections =
                m_boomSections[b] <= 1 ? tr("Full Width") : tr("%1 Sections").arg(m_boomSections[b]);
            switch (m_boomType[b]) {
            case 0:
                type = tr("Generic (%1)").arg(sections);
                break;
            case 1:
                type = tr("Granular (Max %1)").arg(sections);
                break;
            case 2:
                type = tr("Liquid (Max %1)").arg(sections);
                break;
            default:
                break;
            }
        }
        m_table->SetTableStringValue(boom, 1, type);
    }
    m_table->show();
}

// The table of a step begins below the step's texts (its number, title and instruction,
// which the frame lays out from the top of the content), so that it hides none of them.
void TECUSetupWizard::PlaceTable()
{
    constexpr int LeastTop = 55;
    constexpr int GapBelowText = 10;
    QWidget *content = GetContentWidget();
    // Runs any pending layout now; otherwise the text's end could still be measured at its
    // position from the previous step.
    if (QLayout *layout = content->layout())
        layout->activate();
    const int textEnd = content->mapFrom(this, GetInstructionTextEndPosition()).y();
    // As wide as the content less its margins, which the content has only once shown.
    m_table->setFixedWidth(content->width() - 2 * m_table->x());
    // Text ending at 40 leaves the table at 55, while text ending at 60 moves it to 70. RoomAbove
    // relies on this position, so the table must be moved before a height limit is computed.
    m_table->move(m_table->x(), std::max(LeastTop, textEnd + GapBelowText));
}

// Uses the same column descriptions, m_columns[0] onward, for three kinds of implement with
// different meanings. Each branch must therefore set the flags it relies on again, since values
// from another branch remain in place.
void TECUSetupWizard::RefreshSummaryTable()
{
    switch (m_implementFunction) {
    case Sprayer: {
        const int rows = std::clamp(m_tankCount, 0, int(TankSlots));
        m_columns[0].ReadOnly = !HasSectionControl();
        m_columns[1].ReadOnly = !HasRateControl();
        m_columns[2].ReadOnly = !HasRateControl();
        m_columns[3].ReadOnly = true;
        m_columns[4].ReadOnly = true;
        m_columns[5].ReadOnly = true;
        m_columns[3].Minimum = 0;
        m_columns[3].Maximum = 0;
        m_table->SetTableSize(rows, 5, false, 1);
        m_table->RefreshProperties(m_columns.data());
        // Section control can be switched per row only when the implement has both kinds of
        // control; with section control alone the column is locked.
        m_table->SetColumnEnabled(0, HasSectionControl() && HasRateControl());
        m_table->SetColumnEnabled(1, HasRateControl());
        m_table->SetColumnEnabled(2, HasRateControl());
        m_table->SetColumnEnabled(3, false);
        m_table->SetColumnEnabled(4, false);
        m_table->SetMaximumTableHeight(RoomAbove(m_table, m_addECUButton, this), true);
        for (int row = 0; row < rows; ++row) {
            const std::size_t r = std::size_t(row);
            m_table->SetTableValue(row, 0, m_sectionControlOn[r] ? 1 : 0);
            m_table->SetTableValue(row, 1, m_rateControlOn[r] ? 1 : 0);
            m_table->SetTableStringValue(row, 2, m_tankName[r]);
            m_table->SetTableValue(row, 3, m_tankType[r]);
        }
        break;
    }
    case Spreader: {
        const int rows = std::clamp(m_binEcuCount, 0, int(BinECUSlots));
        m_columns[3].ReadOnly = true;
        m_columns[4].ReadOnly = false;
        m_columns[5].ReadOnly = true;
        m_table->SetTableSize(rows, 6, false, 1);
        m_table->RefreshProperties(m_columns.data());
        m_table->SetColumnEnabled(2, false);
        m_table->SetColumnEnabled(3, false);
        m_table->SetMaximumTableHeight(RoomAbove(m_table, GetCancelButton(), this), true);
        for (int row = 0; row < rows; ++row) {
            const std::size_t r = std::size_t(row);
            // Column 2 holds the ECU's label here, where the other two branches show an editable
            // tank name.
            m_table->SetTableStringValue(row, 2, GetBinEcuLabel(row));
            m_table->SetTableValue(row, 3, m_binEcuKind[r]);
            m_table->SetTableValue(row, 4, m_binEcuDetected[r] ? 1 : 0);
            // The detected cell is open only for ECUs that have not been found yet.
            m_table->SetItemEnabled(row, 4, !m_binEcuDetected[r]);
        }
        break;
    }
    case Seeder: {
        const int rows = std::clamp(m_tankCount, 0, int(TankSlots));
        // Partner ECUs are types 4 to 13 with feature 31 available. For them the tank type range
        // ends at 7 instead of 8 and the drive column is read-only.
        const bool partner = m_features && m_features->IsAvailable(EFeature(31)) && m_ecuType >= 4 && m_ecuType <= 13;
        TEditItem &type = m_columns[3];
        type.ReadOnly = false;
        type.Minimum = 6;
        type.Maximum = partner ? 7 : 8;
        m_columns[4].ReadOnly = true;
        TEditItem &drive = m_columns[5];
        drive.ReadOnly = partner;
        const QStringList drives = BuildDriveNameList(m_ecuType == 3 && m_zephonSystem == 1);
        drive.Options.clear();
        // Replacing the whole container drops the marks of an earlier refresh, so a drive that has
        // become free is not left blocked.
        drive.OptionsAvailable = EditContainer<bool>(true);
        for (const QString &name : drives)
            drive.Options.append(name);
        drive.Minimum = 0;
        drive.Maximum = drives.size() - 1;
        // Tanks the active implement already had come first in the rows. With 2 existing tanks out
        // of 4, rows 0 and 1 are locked and rows 2 and 3 can be edited; for a new implement no row
        // is locked.
        const int existing = m_editActiveImplement ? std::clamp(m_existingTankCount, 0, rows) : 0;
        for (int tank = 0; tank < existing; ++tank) {
            const int used = m_tankDrive[std::size_t(tank)];
            // A drive used by an existing tank may not be given to a new one. Drive 0 is exempt
            // and stays selectable for several tanks.
            if (used != 0)
                drive.OptionsAvailable.setAt(used, false);
        }
        m_table->SetTableSize(rows, 6, false, 1);
        m_table->RefreshProperties(m_columns.data());
        m_table->SetColumnEnabled(2, true);
        m_table->SetColumnEnabled(3, true);
        m_table->SetColumnEnabled(5, true);
        m_table->SetMaximumTableHeight(RoomAbove(m_table, m_addECUButton, this), true);
        for (int row = 0; row < rows; ++row) {
            const std::size_t r = std::size_t(row);
            // The list of drives depends on the ECU setup and can be shorter than when the drive
            // was stored. With 5 names the valid indices are 0 to 4, so a stored 5 is reset to 0.
            if (m_tankDrive[r] >= drives.size())
                m_tankDrive[r] = 0;
            m_table->SetTableStringValue(row, 2, m_tankName[r]);
            m_table->SetTableValue(row, 3, m_tankType[r]);
            m_table->SetTableValue(row, 5, m_tankDrive[r]);
            const bool editable = row >= existing;
            for (const int column : {2, 3, 5})
                m_table->SetItemEnabled(row, column, editable);
        }
        break;
    }
    default:
        break;
    }
    m_table->show();
}

void TECUSetupWizard::OnISOBUSECUAssignmentClicked()
{
    TEditItem item = ChoiceRow(0, 0);
    AddOption(item, 0, tr("Any ECU"));
    // The ECUs are fetched at the moment of the click, so the list reflects those known now. It is
    // kept in a member because the keys are only positions in it: key 0 is Any ECU, and key 1 the
    // first entry.
    m_implementEcuList = GetISOBUSImplementECUs();
    int key = 0;
    for (auto ecu = m_implementEcuList.constBegin(); ecu != m_implementEcuList.constEnd(); ++ecu)
        AddOption(item, ++key, ecu.key());
    // The item was created with a range of 0 to 0, so the maximum has to be raised to the last key
    // before the widget receives it.
    item.Maximum = key;
    m_ecuAssignmentWidget->SetProperties(item);
    m_ecuAssignmentWidget->OnEditProperty();
}

// Sets m_progress as a percentage. Steps common to the implement kinds are handled first and
// return, and the rest depend on the function. A step without a case, or with a failed detection,
// leaves the previous value, so the bar stays where it was.
void TECUSetupWizard::UpdateStepProgress()
{
    switch (m_step) {
    case ImplementFunctionStep:
        // The whole condition selects between the values: no implement control (3), an ISOBUS ECU
        // (1) or the remote view ECU (15) jumps to 50, and anything else starts at 10.
        m_progress = m_implementControl == 3 || m_ecuType == 1 || m_ecuType == 15 ? 50.0f : 10.0f;
        return;
    case ECUTypeStep:
        m_progress = 5.0f;
        return;
    case ImplementControlStep:
        m_progress = 0.0f;
        return;
    case ScraperTypeStep:
        m_progress = 50.0f;
        return;
    case SelectISOBUSECUStep:
        m_progress = 75.0f;
        return;
    case SaveConfigurationStep:
        // While several new ECUs were detected, the bar keeps its value instead of reporting
        // completion.
        if (!m_multipleNewECUsDetected)
            m_progress = 100.0f;
        return;
    default:
        break;
    }
    switch (m_implementFunction) {
    case Sprayer:
        switch (m_step) {
        case RavenModelStep:
            m_progress = 70.0f;
            break;
        case RavenCustomStep:
            m_progress = 80.0f;
            break;
        case SectionSetupStep:
        case CommunicationModeStep:
            m_progress = 90.0f;
            break;
        case ConnectECUStep:
            if (m_tankCount == 0)
                m_progress = 15.0f;
            break;
        case ECUDetectedStep:
            if (!m_detectionFailed)
                m_progress = m_progressConnect;
            break;
        case ECUSummaryStep:
            if (!m_detectionFailed)
                m_progress = m_progressDetected;
            break;
        case WheelSensorECUStep:
            m_progress = 95.0f;
            break;
        default:
            break;
        }
        break;
    case Spreader:
        switch (m_step) {
        case SpreaderTypeStep:
        case SpinnerCountStep:
        case SpinnerControllerStep:
        case SpinnerMonitorStep:
        case BinsStep:
            // Adds 5 per position after SpreaderTypeStep, so the result depends on the order of
            // the step enumerators; inserting one between these steps shifts the percentages.
            m_progress = 15.0f + 5.0f * float(m_step - SpreaderTypeStep);
            break;
        case SectionSetupStep:
        case BogballeModelStep:
        case CommunicationModeStep:
            m_progress = 90.0f;
            break;
        case ECUDetectedStep:
            if (!m_detectionFailed && m_binEcuCount > 0)
                m_progress = (float(m_detectedBinEcuCount) - 0.5f) / float(m_binEcuCount) * 55.0f + 40.0f;
            break;
        case ECUSummaryStep:
            if (m_binEcuCount > 0)
                m_progress = float(m_detectedBinEcuCount) / float(m_binEcuCount) * 55.0f + 40.0f;
            break;
        default:
            break;
        }
        break;
    case Seeder:
        switch (m_step) {
        case ECUStep:
            // Rises by 2 for each ECU: three ECUs give 36. ECUDetectedStep uses the same formula,
            // so the bar does not jump between the two steps.
            m_progress = float(m_ecuCount) * 2.0f + 30.0f;
            break;
        case TanksStep:
        case FlexicoilSeederStep:
            m_progress = 80.0f;
            break;
        case SectionControlStep:
            m_progress = 50.0f;
            break;
        case SeederManufacturerStep:
            m_progress = 40.0f;
            break;
        case BoomSummaryStep:
            m_progress = 70.0f;
            break;
        case FanStep:
            m_progress = 60.0f;
            break;
        case SectionSetupStep:
        case CommunicationModeStep:
        case ECUSummaryStep:
            m_progress = 90.0f;
            break;
        case ECUDetectedStep:
            if (!m_detectionFailed)
                m_progress = float(m_ecuCount) * 2.0f + 30.0f;
            break;
        default:
            break;
        }
        break;
    case Harvester:
        if (m_step == YieldMonitorTypeStep)
            m_progress = 90.0f;
        break;
    default:
        break;
    }
}

void TECUSetupWizard::UpdateProgress()
{
    if (m_editActiveImplement)
        UpdateEditProgress();
    else
        UpdateStepProgress();
    // The cast drops the fraction, so 67.5 is shown as 67, while m_progress keeps the exact value.
    GetProgressBar()->setValue(int(m_progress));
}
