#ifndef TGPSLEGEND_H
#define TGPSLEGEND_H

#include "TLiveGPSRangeLimits.h"
#include "TMapLegend.h"

// The legend of the layer that colours the coverage by the receiver's HRMS position
// error; editable while a job is loaded.
class TGPSLegend : public TMapLegend
{
    Q_OBJECT

public:
    TGPSLegend(QWidget *parent, int viewID);

protected:
    void UpdateEditorMappers() override;
    void SetupValueEditor() override;
    bool CanEdit() const override;
    QString GetCannotEditMessage() const override;

private:
    TLiveGPSRangeLimits m_liveRanges;
};

#endif
