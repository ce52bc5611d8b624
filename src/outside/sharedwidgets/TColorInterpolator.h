#ifndef TCOLORINTERPOLATOR_H
#define TCOLORINTERPOLATOR_H

#include <QColor>

// A colour scheme: hands out the colours of the steps of a scale, and the colours for
// values below and above it. The list index tells the scheme apart among those a
// legend offers.
class TColorInterpolator
{
public:
    TColorInterpolator(const QColor &lowColor, const QColor &highColor, unsigned listIndex)
        : m_LowColor(lowColor)
        , m_HighColor(highColor)
        , m_ListIndex(listIndex)
    {
    }
    virtual ~TColorInterpolator() = default;

    // The colour of step on a scale from step 0 to lastStep.
    virtual QColor GetColor(unsigned lastStep, unsigned step) const = 0;

    QColor GetLowColor() const { return m_LowColor; }
    QColor GetHighColor() const { return m_HighColor; }
    unsigned GetListIndex() const { return m_ListIndex; }

private:
    QColor m_LowColor;
    QColor m_HighColor;
    unsigned m_ListIndex;
};

#endif
