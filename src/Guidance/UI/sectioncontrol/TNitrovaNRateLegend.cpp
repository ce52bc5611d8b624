/*
 * Ties the N-rate legend to one colour scale, which is looked up with the same fixed arguments
 * whatever the view, and pushes that scale to the field value map. Loading a job and changing the
 * colours both run the base class's handling first and then repaint the map through
 * ApplyNRateColorMapping. Editing depends on an active job in the controller.
 */
#include "TNitrovaNRateLegend.h"

#include "TAttributeSliderConfiguration.h"
#include "TColorManager.h"
#include "TColorMapperHelpers.h"
#include "TColorMappingEditor.h"
#include "TVerdaController.h"
#include "TWorldModel.h"

namespace {

constexpr int CropSensorDisplayType = 4;

// The N-rate row of the crop sensor's diagnostics page and the height of its graph.
constexpr int SensorPage = 3;
constexpr int NRateRow = 33;
constexpr int NRateRowHeight = 250;

} // namespace

TNitrovaNRateLegend::TNitrovaNRateLegend(QWidget *parent, int viewID, bool imageOnly)
    : TMapLegend(parent, viewID, imageOnly, CropSensorDisplayType, TAttributeSliderConfiguration())
{
    SetToolTip(tr("Legend showing the range of Nitrova N-Rate values indicated by the color intensity", "ToolTip"));
}

void TNitrovaNRateLegend::OnJobLoaded()
{
    TMapLegend::OnJobLoaded();
    ApplyNRateColorMapping();
}

void TNitrovaNRateLegend::OnColorMappingChanged()
{
    TMapLegend::OnColorMappingChanged();
    ApplyNRateColorMapping();
}

// The live ranges are bound to the map before the base class updates the editor. The editor gets
// the address of a member, so the ranges exist as long as this legend does.
void TNitrovaNRateLegend::UpdateEditorMappers()
{
    m_liveRanges.SetFieldValueMap(&WorldModel.m_FieldValueMap);
    m_editor->SetActualRanges(&m_liveRanges);
    TMapLegend::UpdateEditorMappers();
}

// Without a colour manager the mapper keeps what it had.
void TNitrovaNRateLegend::LoadColorMapping()
{
    if (TColorManager *colors = ColorManager())
        m_colorMapper = colors->GetColorMapping(0, 0, CropSensorDisplay);
}

// Values run from 0 to 100 with a factor of 1; precision and step are derived from the current
// mappings, so they follow the scale being edited.
void TNitrovaNRateLegend::SetupValueEditor()
{
    TEditItem &item = m_valueEditorProperties;
    const std::vector<TColorMapping> mappings = m_colorMapper.GetMappings();
    item.Kind = TEditItem::NumberKind;
    item.Minimum = 0.0;
    item.Maximum = 100.0;
    item.UnitsType = EUnitsType(0);
    item.Factor = 1.0f;
    item.Precision = TColorMapperHelpers::GetRequiredPrecision(mappings, EUnitsType(0), EUnitsContext(0), 1.0f);
    item.Step = TColorMapperHelpers::GetIncrement(mappings, EUnitsType(0), item.UnitsContext, 1.0f, true);
    item.ReadOnly = false;
    item.ShowUnits = true;
    item.ShowLimits = true;
}

// False both when there is no controller and when its job is not active; the one message below
// covers both cases.
bool TNitrovaNRateLegend::CanEdit() const
{
    return VerdaControllerPtr && VerdaControllerPtr->IsJobActive();
}

QString TNitrovaNRateLegend::GetCannotEditMessage() const
{
    return tr("No job has been loaded.  The legend cannot be edited.");
}

void ApplyNRateColorMapping()
{
    TColorManager *colors = VerdaControllerPtr ? VerdaControllerPtr->GetColorManager() : nullptr;
    if (colors)
        WorldModel.SetFieldValueColorMapper(colors->GetColorMapping(0, 0, CropSensorDisplay));
}

// Page 3, row 33 gives 250; page 3, row 32 with a default of 40 gives 40.
int DiagnosticsRangeOverride(int page, int row, int defaultHeight)
{
    return page == SensorPage && row == NRateRow ? NRateRowHeight : defaultHeight;
}
