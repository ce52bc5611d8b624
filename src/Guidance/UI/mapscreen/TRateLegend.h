#ifndef TRATELEGEND_H
#define TRATELEGEND_H

#include "TLiveRateRangeLimits.h"
#include "TMapLegend.h"

// The legend of the layer that colours the coverage by the applied rate of one product
// channel: its values in the channel's rate unit, the channel's name as its title, and
// a slider for the intensity of the background colours.
class TRateLegend : public TMapLegend
{
    Q_OBJECT

public:
    TRateLegend(QWidget *parent, int viewID, bool imageOnly);

protected:
    void UpdateEditorMappers() override;
    void SetupValueEditor() override;
    bool CanEdit() const override;
    QString GetCannotEditMessage() const override;
    QString GetTitleText(int width) const override;

private:
    TLiveRateRangeLimits m_liveRanges;
};

#endif
