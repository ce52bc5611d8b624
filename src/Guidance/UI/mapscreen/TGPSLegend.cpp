/*
 * Specialises the map legend for GPS quality, whose values are edited as distances between 0 and
 * 10. The overrides supply the live ranges, the number format of the value editor and the
 * permission to edit, which needs an active job; the rest stays with TMapLegend.
 */
#include "TGPSLegend.h"

#include "TAttributeSliderConfiguration.h"
#include "TColorMapperHelpers.h"
#include "TColorMappingEditor.h"
#include "TVerdaController.h"

namespace {

// HRMS values are distances.
constexpr EUnitsType HRMSUnits = EUnitsType(1);
constexpr int GPSQualityDisplayType = 1;

} // namespace

TGPSLegend::TGPSLegend(QWidget *parent, int viewID)
    : TMapLegend(parent, viewID, false, GPSQualityDisplayType, TAttributeSliderConfiguration())
{
    SetToolTip(tr("Legend showing the range of GPS quality indicated by the color intensity", "ToolTip"));
}

void TGPSLegend::UpdateEditorMappers()
{
    // The editor receives a pointer to this legend's own m_liveRanges. It is set before the base
    // update runs, so that update already finds the ranges in place.
    m_editor->SetActualRanges(&m_liveRanges);
    TMapLegend::UpdateEditorMappers();
}

void TGPSLegend::SetupValueEditor()
{
    TEditItem &item = m_valueEditorProperties;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = 0.0;
    item.Maximum = 10.0;
    item.Value = 0.0;
    item.UnitsType = HRMSUnits;
    item.ReadOnly = false;
    item.ShowUnits = true;
    item.Factor = 1.0f;
    item.Precision = GetRequiredPrecision(HRMSUnits, EUnitsContext(0), 1.0f);
    item.Step = TColorMapperHelpers::GetIncrement(m_colorMapper.GetMappings(), HRMSUnits, item.UnitsContext, 1.0f,
                                                  true);
}

bool TGPSLegend::CanEdit() const
{
    return VerdaControllerPtr && VerdaControllerPtr->IsJobActive();
}

QString TGPSLegend::GetCannotEditMessage() const
{
    return tr("No job has been loaded.  The legend cannot be edited.");
}
