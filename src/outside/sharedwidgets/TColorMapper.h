#ifndef TCOLORMAPPER_H
#define TCOLORMAPPER_H

#include <QColor>

#include <vector>

class TColorInterpolator;

// One value range of a colour scale and its colour.
struct TColorMapping
{
    double lowerBound = 0.0;
    double upperBound = 0.0;
    QColor color;

    bool operator==(const TColorMapping &other) const
    {
        return lowerBound == other.lowerBound && upperBound == other.upperBound && color == other.color;
    }
};

// A colour scale: value ranges in ascending order with their colours, a colour for
// values below the ranges and one for values above them. A value type.
//
// Drawing works on whole colour levels: a value is scaled by the factor given to the
// constructor and rounded.
class TColorMapper
{
public:
    explicit TColorMapper(double levelsPerUnit);

    void SetLowColor(const QColor &color) { m_LowColor = color; }
    void SetHighColor(const QColor &color) { m_HighColor = color; }
    QColor GetLowColor() const { return m_LowColor; }
    QColor GetHighColor() const { return m_HighColor; }

    void SetColorAttribute(double attribute) { m_ColorAttribute = attribute; }
    double GetColorAttribute() const { return m_ColorAttribute; }

    // The index of the colour scheme that coloured the ranges.
    unsigned GetInterpolatorIndex() const { return m_InterpolatorIndex; }
    void SetAllMappings(const std::vector<TColorMapping> &mappings, unsigned interpolatorIndex);
    std::vector<TColorMapping> GetMappings() const { return m_Mappings; }
    int GetNumMappings() const { return int(m_Mappings.size()); }

    // The ends of the scale; 0 without ranges.
    double GetLowestValue() const;
    double GetHighestValue() const;

    // The console defines these two itself.
    // Rebuilds the ranges as count steps from low to high, coloured by the scheme.
    // Steps that come out empty are left out. Equal ends widen to the scale from 0.
    void Fill(unsigned count, double low, double high, const TColorInterpolator &scheme);
    // Colours the ranges, and the colours below and above them, from the scheme.
    void RefreshColors(const TColorInterpolator &scheme);

    // The colour a value is drawn in: that of its range, each range holding its lower
    // bound and the last one also its upper bound; the low colour below the ranges or
    // without any, the high colour above them.
    QColor GetColorBanded(double value) const;

    // The colour level of a value.
    int GetValueScaled(double value) const;
    // The same, held between 0 and the level of highest.
    int GetValueScaled(double value, double highest) const;

    bool operator==(const TColorMapper &other) const;
    bool operator!=(const TColorMapper &other) const { return !(*this == other); }

    // The same ranges, whatever their colours.
    bool AreValueRangesEqual(const TColorMapper &other) const;
    // Replaces the range at index, its bounds rounded to multiples of precision when that
    // is above 0; an index outside the ranges changes nothing.
    void SetMapping(int index, const TColorMapping &mapping, double precision);

private:
    QColor m_LowColor;
    QColor m_HighColor;
    unsigned m_InterpolatorIndex = 0;
    std::vector<TColorMapping> m_Mappings;
    double m_ColorAttribute = 0.0;
    double m_LevelsPerUnit;
};

#endif
