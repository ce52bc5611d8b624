/*
 * Lets the operator pick the units system and a unit for each quantity, and stores the choices as
 * console parameters. Most rows end in a "Default" option; picking it sets the row's flag and
 * still stores the real unit behind it. The rows are rebuilt on each show, and RefreshProperties
 * then fills in the texts that depend on other settings. An edit is carried on to what follows it:
 * the units system drives the default units, and the liquid volume unit drives the default
 * application rate.
 */
#include "TUnitsSetup.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "RegionLocale.h"
#include "TConfigManager.h"
#include "TUnitAbbreviations.h"

#include <QShowEvent>

#include <algorithm>

namespace {

constexpr int LatLonDMSParam = 12744;
constexpr int IncrementTypeParam = 12762;
constexpr int LiquidVolumeUnitParam = 12761;
constexpr int ApplicationRateFlagParam = 12754;
constexpr int ApplicationRateUnitParam = 12763;
constexpr int AreaUnitParam = 12755;
constexpr int UnitsSetupImplementTypeParam = 6564;
constexpr int UnitsSetupChannelCountParam = 6571;
constexpr int FirstChannelTypeParam = 6816;
constexpr int ChannelTypeParams = 9;
constexpr int FirstPressureModeParam = 7910;
constexpr int PressureModeParams = 9;

constexpr int SprayerType = 0;
constexpr int SpreaderType = 1;
constexpr int UnitsSetupScraperType = 5;
constexpr int HarvesterType = 6;

constexpr int Litres = 0;
constexpr int Gallons = 3;

// Per row: the largest option (the "Default" option where the row has one), the
// follow-default flag and the unit parameter (0 for rows without them).
struct SRowInfo
{
    int maximum;
    int flagParam;
    int unitParam;
    bool hasDefault;
};

// Indexed by row, so the entries must keep the order of the row enum. In the third, options 0 to 2
// are units, option 3 is Default, 12745 holds the flag and 12746 the unit. Adding a unit to a list
// means raising its maximum too, because Default sits at that index.
const SRowInfo UnitsSetupRows[TUnitsSetup::RowCount] = {
    {2, 0, 0, false},         {1, 0, 0, false},         {3, 12745, 12746, true},  {3, 12748, 12756, true},
    {2, 12747, 12755, true},  {10, 12749, 12757, true}, {10, 12750, 12758, true}, {8, 12753, 12759, true},
    {6, 12751, 12760, true},  {6, 12752, 12761, true},  {10, 12754, 12763, true}, {1, 0, 0, false},
};

QString UnitsSetupAbbreviation(int entry)
{
    return TUnitAbbreviations::UnitAbbreviations[entry];
}

} // namespace

TUnitsSetup::TUnitsSetup(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

void TUnitsSetup::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Regional Units"));
    UseTimer(500);
}

// Gives -1 for rows without a Default and for row numbers out of range, which no option index
// equals. The area row gives 2, the slot after its two units.
int TUnitsSetup::DefaultOption(int row)
{
    return row >= 0 && row < RowCount && UnitsSetupRows[row].hasDefault ? UnitsSetupRows[row].maximum : -1;
}

// The results are indexes into the row's option list and must change along with it: for dry
// capacity 0 is litres and 5 gallons, for dry volume 1 is kilograms and 6 pounds. The application
// rate ignores the metric argument and follows the stored liquid volume unit.
int TUnitsSetup::DefaultUnit(int row, bool metric)
{
    switch (row) {
    case DryCapacityRow:
        return metric ? 0 : 5;
    case DryVolumeRow:
        return metric ? 1 : 6;
    case DryDensityRow:
        return metric ? 0 : 4;
    case LiquidCapacityRow:
    case LiquidVolumeRow:
        return metric ? Litres : Gallons;
    case ApplicationRateRow:
        return GetDefaultApplicationRateUnit();
    default:
        return metric ? 0 : 1;
    }
}

// The stored liquid volume unit picks the rate option: gallons, index 3, gives option 5. A value
// outside 0 to 5 falls back to option 0. Options 3, 4, 8 and 9 are never a default.
int TUnitsSetup::GetDefaultApplicationRateUnit()
{
    static const int rateUnits[] = {0, 1, 2, 5, 6, 7};
    const int liquidVolume = ConsoleParam(LiquidVolumeUnitParam).toInt();
    return liquidVolume >= 0 && liquidVolume < 6 ? rateUnits[liquidVolume] : 0;
}

void TUnitsSetup::setProperties()
{
    const char *const labels[RowCount] = {
        QT_TR_NOOP("Units"),
        QT_TR_NOOP("Latitude/Longitude Format"),
        QT_TR_NOOP("Pressure Units"),
        QT_TR_NOOP("Short Distance Units"),
        QT_TR_NOOP("Area Units"),
        QT_TR_NOOP("Capacity Units (Dry)"),
        QT_TR_NOOP("Volume Units (Dry)"),
        QT_TR_NOOP("Dry Density Units"),
        QT_TR_NOOP("Capacity Units (Liquid)"),
        QT_TR_NOOP("Volume Units (Liquid)"),
        QT_TR_NOOP("Application Rate Units (Liquid)"),
        QT_TR_NOOP("Application Rate Increment Type"),
    };
    const char *const icons[RowCount] = {"Ruler",           "latitude_format",  "PressureUnits",     "DistanceUnits",
                                         "AreaUnits",       "DryVolumeUnits",   "DryVolumeUnits",    "DryDensityUnits",
                                         "LiquidVolumeUnits", "LiquidVolumeUnits", "ApplicationRateUnits",
                                         "ApplicationRateIncrement"};
    for (int row = 0; row < RowCount; ++row) {
        TEditProperty &property = m_rows[row];
        // Each row starts blank, because this runs on every show and the options appended below
        // would otherwise pile up.
        property = TEditProperty();
        property.Kind = TEditItem::ChoiceKind;
        property.Numeric = false;
        property.Minimum = 0;
        property.Maximum = UnitsSetupRows[row].maximum;
        property.Step = 1.0;
        property.Label = property.Title = tr(labels[row]);
        property.EnglishName = QLatin1String(labels[row]);
        property.UnitText = QString();
        property.IllustrationPerOption = false;
        property.IllustrationKeys = QStringList {QLatin1String(icons[row])};
        // With the flag set the row shows Default, not the unit stored beside it.
        if (UnitsSetupRows[row].hasDefault)
            property.Value = ConsoleParam(UnitsSetupRows[row].flagParam).toBool() ? DefaultOption(row) : ConsoleParam(UnitsSetupRows[row].unitParam).toInt();
    }
    // Metric wins over the US flag; with both off the row shows Imperial (UK).
    m_rows[UnitsRow].Value = ConsoleParam(MetricUnitsParam).toBool() ? 0 : ConsoleParam(USUnitsParam).toBool() ? 1 : 2;
    m_rows[LatLonRow].Value = ConsoleParam(LatLonDMSParam).toBool() ? 1 : 0;
    m_rows[IncrementTypeRow].Value = ConsoleParam(IncrementTypeParam).toBool() ? 1 : 0;

    // The last slot is reserved for Default with an empty text, since its wording depends on the
    // units system; RefreshProperties fills it in.
    const auto options = [this](int row, const QStringList &texts) {
        for (const QString &text : texts)
            m_rows[row].Options.append(text);
        if (UnitsSetupRows[row].hasDefault)
            m_rows[row].Options.append(QString());
    };
    options(UnitsRow, {tr("Metric"), tr("Imperial") + tr("(US)"), tr("Imperial") + tr("(UK)")});
    options(LatLonRow, {tr("Standard"), tr("DMS")});
    options(PressureRow, {UnitsSetupAbbreviation(82), UnitsSetupAbbreviation(83), UnitsSetupAbbreviation(84)});
    options(ShortDistanceRow, {tr("Metres"), tr("Inches"), tr("Feet")});
    options(AreaRow, {UnitsSetupAbbreviation(8), UnitsSetupAbbreviation(9)});
    const QStringList dry = {tr("Litres"),     tr("Kilograms"), tr("Cubic Metres"), tr("US Bushels"),  tr("UK Bushels"),
                             tr("Gallons"),    tr("Pounds"),    tr("Cubic Feet"),   tr("Cubic Yards"), tr("Tonnes")};
    options(DryCapacityRow, dry);
    options(DryVolumeRow, dry);
    // A capacity is no mass.
    for (const int mass : {1, 6, 9})
        m_rows[DryCapacityRow].OptionsAvailable.setAt(mass, false);
    options(DryDensityRow, {tr("Kilograms Per Litre"), tr("Kilograms Per Cubic Metre"), tr("Kilograms Per US Bushel"),
                            tr("Kilograms Per UK Bushel"), tr("Pounds Per Gallon"), tr("Pounds Per Cubic Foot"),
                            tr("Pounds Per US Bushel"), tr("Pounds Per UK Bushel")});
    const QStringList liquid = {tr("Litres"), tr("Cubic Metres"), tr("Tonnes"), tr("Gallons"), tr("Cubic Feet"),
                                tr("Pounds")};
    options(LiquidCapacityRow, liquid);
    options(LiquidVolumeRow, liquid);
    // Tonnes and pounds are marked unavailable rather than left out: removing them would shift the
    // later indexes, which are the stored unit values.
    for (const int mass : {2, 5})
        m_rows[LiquidCapacityRow].OptionsAvailable.setAt(mass, false);
    // The fixed application rates; the others depend on the area unit and come with
    // each refresh.
    TEditProperty &rate = m_rows[ApplicationRateRow];
    // Creates all eleven slots, 0 to 10, so that single ones can be replaced by index. After the
    // four below, slots 0, 1, 2, 5, 6 and 7 wait for the area unit and 10 for the Default text.
    for (int option = 0; option <= DefaultOption(ApplicationRateRow); ++option)
        rate.Options.append(QString());
    rate.Options.replace(3, UnitsSetupAbbreviation(56));
    rate.Options.replace(4, UnitsSetupAbbreviation(59));
    rate.Options.replace(8, UnitsSetupAbbreviation(57));
    rate.Options.replace(9, UnitsSetupAbbreviation(60));
    rate.IllustrationPerOption = true;
    rate.IllustrationKeys.clear();
    for (int option = 0; option <= DefaultOption(ApplicationRateRow); ++option)
        rate.IllustrationKeys.append(QLatin1String(option == 3 || option == 8 ? "ApplicationRateUnits1"
                                                                              : "ApplicationRateUnits"));
    options(IncrementTypeRow, {tr("Fixed Rate"), tr("Percentage of Preset 1")});

    // Visibility is written into m_rows, so it has to be settled before the base receives them.
    UpdateRowVisibility();
    TInlineEdit::setProperties(m_rows, RowCount);
}

// The channel types first decide whether dry or liquid rows show, then an implement type known
// here overrules them: a spreader with a liquid channel still gets dry rows only. For any other
// type both kinds, one or neither may appear.
void TUnitsSetup::UpdateRowVisibility()
{
    const TAppFeatures *features = GetAppFeatures();
    const bool hideNonISOBUS = features && features->HideNonISOBUSUnits();
    const int type = ConsoleParam(UnitsSetupImplementTypeParam).toInt();
    const bool products = IsFeatureAvailable(ProductsFeature);
    bool anyLiquid = false;
    bool anyDry = false;
    // The count is capped at the number of type parameters read here; zero or less leaves both
    // flags false.
    const int channels = std::min(ConsoleParam(UnitsSetupChannelCountParam).toInt(), ChannelTypeParams);
    for (int channel = 0; channel < channels; ++channel) {
        const int channelType = ConsoleParam(FirstChannelTypeParam + channel).toInt();
        anyLiquid = anyLiquid || channelType == 0 || channelType == 7;
        anyDry = anyDry || channelType == 4 || channelType == 6;
    }
    bool dryCapacity = anyDry;
    bool dryVolume = anyDry;
    bool liquid = anyLiquid;
    if (type == SpreaderType || type == HarvesterType) {
        dryCapacity = dryVolume = true;
        liquid = false;
    } else if (type == SprayerType) {
        dryCapacity = dryVolume = false;
        liquid = true;
    } else if (type == UnitsSetupScraperType) {
        dryCapacity = liquid = false;
        dryVolume = true;
    }
    // Listed in row order. Dry density needs both the dry capacity row and products. The
    // application rate needs a sprayer, so liquid channels on another implement do not bring it
    // up.
    const bool shown[RowCount] = {true,
                                  IsFeatureAvailable(CoreConsoleFeature),
                                  products,
                                  true,
                                  true,
                                  dryCapacity,
                                  dryVolume,
                                  dryCapacity && products,
                                  liquid,
                                  liquid,
                                  type == SprayerType && products,
                                  products};
    for (int row = 0; row < RowCount; ++row) {
        // When non-ISOBUS units are hidden only these four rows can show, and each still needs its
        // own condition from above.
        const bool isobusUnit = row == UnitsRow || row == LatLonRow || row == PressureRow || row == AreaRow;
        m_rows[row].Shown = shown[row] && (isobusUnit || !hideNonISOBUS);
    }
}

// Rewrites option texts only; the row values are not reloaded here. Until the rows are built it
// goes straight to the base.
void TUnitsSetup::RefreshProperties()
{
    if (GetPropertyCount() == RowCount) {
        const bool metric = ConsoleParam(MetricUnitsParam).toBool();
        const QString defaultText = tr("Default") + QStringLiteral(" (%1)");
        const auto setDefault = [this, &defaultText](int row, const QString &unit) {
            m_rows[row].Options.replace(DefaultOption(row), defaultText.arg(unit));
        };
        setDefault(PressureRow, UnitsSetupAbbreviation(metric ? 82 : 83));
        setDefault(AreaRow, UnitsSetupAbbreviation(metric ? 8 : 9));
        setDefault(ShortDistanceRow, metric ? tr("Metres") : tr("Inches"));
        for (const int row : {DryCapacityRow, LiquidCapacityRow, LiquidVolumeRow})
            setDefault(row, metric ? tr("Litres") : tr("Gallons"));
        setDefault(DryVolumeRow, metric ? tr("Kilograms") : tr("Pounds"));
        setDefault(DryDensityRow, metric ? tr("Kilograms Per Litre") : tr("Pounds Per Gallon"));
        // Option 7 takes the higher entry for the first area unit, the others the lower.
        const bool firstArea = ConsoleParam(AreaUnitParam).toInt() == 0;
        // The three arrays run in parallel: option 5 takes entry 35 with the first area unit and
        // entry 36 with another one.
        const int options[] = {0, 1, 2, 5, 6, 7};
        const int firstAreaEntries[] = {30, 44, 48, 35, 46, 102};
        const int otherAreaEntries[] = {31, 45, 49, 36, 47, 101};
        for (int index = 0; index < 6; ++index)
            m_rows[ApplicationRateRow].Options.replace(
                options[index], UnitsSetupAbbreviation(firstArea ? firstAreaEntries[index] : otherAreaEntries[index]));
        // Has to come after the loop, because it copies the text of an option just written there.
        // With gallons stored that is option 5.
        setDefault(ApplicationRateRow, m_rows[ApplicationRateRow].Options.value(GetDefaultApplicationRateUnit()));
    }
    TInlineEdit::RefreshProperties();
}

void TUnitsSetup::showEvent(QShowEvent *event)
{
    setProperties();
    TInlineEdit::showEvent(event);
    // Taken at each show and compared in SafeToCloseWindow, to tell a change made since then from
    // a unit that was already set.
    m_rememberedLiquidVolumeUnit = ConsoleParam(LiquidVolumeUnitParam).toInt();
    RefreshProperties();
}

// A hidden rate row follows the liquid volume unit just as one on Default does; a visible row with
// a unit of its own keeps it. Call this after the liquid volume unit is stored, because the
// default is worked out from that parameter.
void TUnitsSetup::SyncApplicationRateUnit()
{
    const TEditProperty &rate = m_rows[ApplicationRateRow];
    if (!rate.Shown || int(rate.Value) == DefaultOption(ApplicationRateRow))
        ConsoleSetParam(ApplicationRateUnitParam, GetDefaultApplicationRateUnit());
}

double TUnitsSetup::OnFinishedEditing()
{
    // With no open editor the row is -1 and falls to the default case, which returns before the
    // terminal is told or the texts are refreshed.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    const int v = int(value);
    const bool metric = ConsoleParam(MetricUnitsParam).toBool();
    switch (row) {
    case UnitsRow: {
        ConsoleSetParam(MetricUnitsParam, v == 0);
        ConsoleSetParam(USUnitsParam, v == 1);
        // Rows that follow the units system take the new system's unit.
        for (const int followed : {DryCapacityRow, DryVolumeRow, DryDensityRow, LiquidCapacityRow, LiquidVolumeRow,
                                   PressureRow, AreaRow, ShortDistanceRow}) {
            if (int(m_rows[followed].Value) != DefaultOption(followed))
                continue;
            // The new system is v == 0; metric was read before the change and still holds the old
            // one. Going from Metric to Imperial (US), a liquid volume on Default moves from 0 to
            // 3, and an application rate that follows it from 0 to 5.
            ConsoleSetParam(UnitsSetupRows[followed].unitParam, DefaultUnit(followed, v == 0));
            if (followed == LiquidVolumeRow)
                SyncApplicationRateUnit();
        }
        break;
    }
    case LatLonRow:
        ConsoleSetParam(LatLonDMSParam, v != 0);
        break;
    case PressureRow:
    case ShortDistanceRow:
    case AreaRow:
    case DryCapacityRow:
    case DryVolumeRow:
    case DryDensityRow:
    case LiquidCapacityRow:
    case LiquidVolumeRow: {
        // Flag and unit are both written, so the unit parameter holds a real unit and not the
        // Default index: Default on the area row, index 2, stores unit 1 when the system is not
        // metric.
        const bool followsDefault = v == DefaultOption(row);
        ConsoleSetParam(UnitsSetupRows[row].flagParam, followsDefault);
        ConsoleSetParam(UnitsSetupRows[row].unitParam, followsDefault ? DefaultUnit(row, metric) : v);
        if (row == LiquidVolumeRow)
            SyncApplicationRateUnit();
        break;
    }
    case ApplicationRateRow: {
        const bool followsDefault = v == DefaultOption(row);
        ConsoleSetParam(ApplicationRateFlagParam, followsDefault);
        ConsoleSetParam(ApplicationRateUnitParam, followsDefault ? GetDefaultApplicationRateUnit() : v);
        break;
    }
    case IncrementTypeRow:
        ConsoleSetParam(IncrementTypeParam, v);
        break;
    default:
        return value;
    }
    PassLocaleToVirtualTerminal();
    // The Default and rate texts are built from the parameters just stored, so they are redone
    // after the switch.
    RefreshProperties();
    return value;
}

// Acts only on a change away from litres or gallons. Going from gallons to cubic metres sets all
// nine modes to 0, whatever the channel count; going from litres to gallons, or from cubic metres
// to tonnes, leaves them alone. Closing is never refused.
bool TUnitsSetup::SafeToCloseWindow()
{
    // Pressure control is set up for litres and gallons only.
    const auto litresOrGallons = [](int unit) { return unit == Litres || unit == Gallons; };
    if (!litresOrGallons(ConsoleParam(LiquidVolumeUnitParam).toInt()) && litresOrGallons(m_rememberedLiquidVolumeUnit)) {
        for (int channel = 0; channel < PressureModeParams; ++channel)
            ConsoleSetParam(FirstPressureModeParam + channel, 0);
    }
    return true;
}
