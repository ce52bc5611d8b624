#ifndef TDISCRETECOLORINTERPOLATOR_H
#define TDISCRETECOLORINTERPOLATOR_H

#include "TColorInterpolator.h"

#include <vector>

// A scheme of distinct colours handed out in the order they were added. A scale with
// fewer steps than colours takes colours spread over the list; one with more steps
// gives neighbouring steps the same colour. Without colours every step has the low colour.
class TDiscreteColorInterpolator : public TColorInterpolator
{
public:
    TDiscreteColorInterpolator(const QColor &lowColor, const QColor &highColor, unsigned listIndex);

    void AddColor(const QColor &color);

    QColor GetColor(unsigned lastStep, unsigned step) const override;

private:
    std::vector<QColor> m_Colors;
};

#endif
