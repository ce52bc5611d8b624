#ifndef TLINEARCOLORINTERPOLATOR_H
#define TLINEARCOLORINTERPOLATOR_H

#include "TColorInterpolator.h"

#include <vector>

// A scheme that blends between colours placed along the scale, from position 0 at the
// first step to 1 at the last. With endsInScale set, the low and high colours are also
// placed, at 0 and at 1; a scheme without colours of its own always runs from the low
// to the high colour. Beyond the outermost colours the nearest one holds.
class TLinearColorInterpolator : public TColorInterpolator
{
public:
    TLinearColorInterpolator(const QColor &lowColor, const QColor &highColor, unsigned listIndex, bool endsInScale);

    // A colour at a position of 0 to 1; colours at the same position keep the order
    // they were added in.
    void AddColor(double position, const QColor &color);

    QColor GetColor(unsigned lastStep, unsigned step) const override;

private:
    struct SStop
    {
        double position;
        QColor color;
    };
    std::vector<SStop> Stops() const;

    std::vector<SStop> m_Stops;
    bool m_EndsInScale;
};

#endif
