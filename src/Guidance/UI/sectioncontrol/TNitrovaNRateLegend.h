#ifndef TNITROVANRATELEGEND_H
#define TNITROVANRATELEGEND_H

#include "TLiveNitrovaNRateRangeLimits.h"
#include "TMapLegend.h"

// The legend of the crop sensor's N-rate layer. Every map view shows the one N-rate
// scale, and the field value map is repainted whenever that scale changes.
class TNitrovaNRateLegend : public TMapLegend
{
    Q_OBJECT

public:
    TNitrovaNRateLegend(QWidget *parent, int viewID, bool imageOnly);

public slots:
    void OnJobLoaded() override;
    void OnColorMappingChanged() override;

protected:
    void UpdateEditorMappers() override;
    void LoadColorMapping() override;
    void SetupValueEditor() override;
    bool CanEdit() const override;
    QString GetCannotEditMessage() const override;

private:
    TLiveNitrovaNRateRangeLimits m_liveRanges;
};

// Paints the field value map in the colour manager's N-rate scale.
void ApplyNRateColorMapping();

// The height of a diagnostics row's value area: the N-rate row of the sensor page gets
// room for its graph, every other row keeps its default.
int DiagnosticsRangeOverride(int page, int row, int defaultHeight);

#endif
