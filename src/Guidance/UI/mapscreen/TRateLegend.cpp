/*
 * Supplies the map legend for applied rates with what depends on the product channel: the live
 * range limits, the unit and limits of the value editor, the title, and the condition for editing.
 * TMapLegend does the rest and calls in through the overridden methods. They read m_channel and
 * the console parameters anew on each call, so a changed channel takes effect the next time they
 * run.
 */
#include "TRateLegend.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TAttributeSliderConfiguration.h"
#include "TColorMapperHelpers.h"
#include "TColorMappingEditor.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TInformation.h"
#include "TUnits.h"
#include "TVRCThread.h"
#include "TVerdaController.h"

#include <QFont>
#include <QFontMetrics>

namespace {

constexpr int AppliedRateDisplayType = 2;

// The first two are read as they stand. The other three are the numbers for channel 0, to which
// the zero-based channel is added: channel 2 has its factor in 7007 and its rate kind in 12382.
constexpr int RateLegendImplementTypeParam = 6564;
constexpr int RateLegendControllerTypeParam = 6565;
constexpr int ChannelKindParam = 6816;
constexpr int ChannelFactorParam = 7005;
constexpr int ChannelRateKindParam = 12380;

// Implements whose containers are bins rather than tanks.
constexpr int BinImplement = 1;
// The channel kind of dry rates that reach far higher values.
constexpr int HighDryRateKind = 11;

// The rate unit by the channel's rate kind, for the controller types that name one.
void SetUnitsByRateKind(TEditItem &item, int channel)
{
    // An unlisted kind leaves the item untouched, so the caller must set its default limits first.
    // The minimum and the factor are not changed here in any case.
    switch (ConsoleParam(ChannelRateKindParam + channel).toInt()) {
    case 1:
        item.UnitsType = TUnits::GetLiquidVolumePerAreaUnits();
        item.UnitsContext = EUnitsContext(7);
        item.Maximum = 10000.0;
        break;
    case 6:
        item.UnitsType = TUnits::GetDryVolumePerAreaUnits();
        item.UnitsContext = EUnitsContext(6);
        item.Maximum = ConsoleParam(ChannelKindParam + channel).toInt() == HighDryRateKind ? 999000.0 : 10000.0;
        break;
    case 11:
        item.UnitsType = EUnitsType(126);
        item.Maximum = 10000.0;
        break;
    case 87:
        item.UnitsType = EUnitsType(76);
        item.Maximum = 999000.0;
        break;
    case 99:
        item.UnitsType = EUnitsType(0);
        item.Maximum = 100.0;
        item.UnitText = QStringLiteral("%");
        break;
    case 151:
        item.UnitsType = EUnitsType(19);
        item.Maximum = 999.0;
        break;
    default:
        break;
    }
}

QFont TitleFont()
{
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setPixelSize(STANDARD_FONT_SIZE);
    return font;
}

// Elision returns a text unchanged if it fits, so equality is the test. It measures with the same
// font as the final elision in GetTitleText, which keeps the two in agreement.
bool TextFits(const QString &text, int width)
{
    return QFontMetrics(TitleFont()).elidedText(text, Qt::ElideRight, width) == text;
}

} // namespace

TRateLegend::TRateLegend(QWidget *parent, int viewID, bool imageOnly)
    : TMapLegend(parent, viewID, imageOnly, AppliedRateDisplayType,
                 TAttributeSliderConfiguration(QStringLiteral("Intensity"),
                                               tr("Background colour intensity", "ToolTip"),
                                               QStringLiteral("VariableRateControl2")))
    , m_liveRanges(0)
{
    SetToolTip(tr("Legend showing the range of application rates indicated by the color intensity", "ToolTip"));
}

// Refreshes the live limits before the base class updates the mappers, so that it works with the
// current channel, job and thread. The thread is null when there is no feature manager. The editor
// receives the address of a member, so it must not use these limits after the legend is destroyed.
void TRateLegend::UpdateEditorMappers()
{
    TFeatureManager *features = ConsoleFeatures();
    m_liveRanges.SetChannel(m_channel);
    m_liveRanges.SetJobInfo(JobInfoPtr);
    m_liveRanges.SetVRCThread(features ? features->GetVRCThread() : nullptr);
    m_editor->SetActualRanges(&m_liveRanges);
    TMapLegend::UpdateEditorMappers();
}

void TRateLegend::SetupValueEditor()
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = 0.0;
    item.Maximum = 10000.0;
    const double factor = ConsoleParam(ChannelFactorParam + m_channel).toDouble();
    // A factor of 0, which is also what an empty or non-numeric parameter converts to, is replaced
    // by 1 so that values are not scaled to nothing.
    item.Factor = float(factor == 0.0 ? 1.0 : factor);
    const int controllerType = ConsoleParam(RateLegendControllerTypeParam).toInt();
    // These two controller types take unit and maximum from the channel's rate kind. For others
    // the feature manager names the unit and the maximum stays 10000; without a feature manager
    // the unit keeps its default values.
    if (controllerType == 1 || controllerType == 17) {
        SetUnitsByRateKind(item, m_channel);
    } else {
        TUnits::TUnitInfo unit;
        if (TFeatureManager *features = ConsoleFeatures())
            features->GetRateUnitInfo(m_channel, unit);
        item.UnitsType = unit.unitsType;
        item.UnitsContext = unit.unitsContext;
        item.UnitText = unit.customUnit;
    }
    item.ShowUnits = true;
    item.ShowLimits = false;
    m_valueEditorProperties = item;
    // Precision and step depend on the final unit and factor, so they have to be worked out after
    // the unit has been chosen. The step also depends on the current colour mappings.
    m_valueEditorProperties.Precision = GetRequiredPrecision(item.UnitsType, item.UnitsContext, item.Factor);
    m_valueEditorProperties.Step = TColorMapperHelpers::GetIncrement(
        m_colorMapper.GetMappings(), item.UnitsType, item.UnitsContext, item.Factor, true);
}

// A missing controller counts as no active job, so the legend cannot be edited then either.
bool TRateLegend::CanEdit() const
{
    return VerdaControllerPtr && VerdaControllerPtr->IsJobActive();
}

QString TRateLegend::GetCannotEditMessage() const
{
    return tr("No job has been loaded.  The legend cannot be edited.");
}

// Tries ever shorter titles: the full name, then the container with its number, and last a name
// cut off with an ellipsis. For channel 2 that is the name itself, then "Tank 3" or "Bin 3", then
// "3: " and as much of the name as fits.
QString TRateLegend::GetTitleText(int width) const
{
    const QString name = ConsoleParam(ChannelNameParam + m_channel).toString();
    if (TextFits(name, width))
        return name;
    const QString container = ConsoleParam(RateLegendImplementTypeParam).toInt() == BinImplement ? tr("Bin") : tr("Tank");
    const QString numbered = container + QLatin1Char(' ') + QString::number(m_channel + 1);
    if (TextFits(numbered, width))
        return numbered;
    TFeatureManager *features = ConsoleFeatures();
    const bool severalChannels = features && features->GetRateChannels(false).size() >= 2;
    // The number is put in front only if there are at least two rate channels to tell apart. The
    // name is inserted last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    const QString text = severalChannels ? QStringLiteral("%1: %2").arg(m_channel + 1).arg(name) : name;
    return QFontMetrics(TitleFont()).elidedText(text, Qt::ElideRight, width);
}
