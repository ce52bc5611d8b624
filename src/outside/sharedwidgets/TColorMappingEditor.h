#ifndef TCOLORMAPPINGEDITOR_H
#define TCOLORMAPPINGEDITOR_H

#include "TColorMapper.h"
#include "TEditItem.h"
#include "TPopupWindow.h"

#include <QVector>

class QLabel;
class QPushButton;
class QSlider;
class TAttributeSliderConfiguration;
class TColorInterpolator;
class TLiveRangeLimits;

// The pop-up in which the operator edits a colour scale: it lists the ranges in the
// value editor's units, fits the ranges to the values the data really holds, and, when
// configured, offers a slider for the scale's colour attribute. Every change is
// announced; OK and Cancel end the editing and hide it.
class TColorMappingEditor : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TColorMappingEditor(QWidget *parent);

    void SetSliderConfiguration(const TAttributeSliderConfiguration &configuration);
    void SetColorMapper(const TColorMapper &mapper);
    TColorMapper GetColorMapper() const { return m_Mapper; }
    // Asked whenever the editor shows or fits the data's range; may be null.
    void SetActualRanges(const TLiveRangeLimits *ranges);
    void SetValueEditorProperties(const TEditItem &properties);
    // The schemes the ranges can be coloured from and the one chosen first.
    void SetColorSchemes(const QVector<TColorInterpolator *> &schemes, int initialScheme);
    QVector<TColorInterpolator *> GetColorSchemes() const { return m_Schemes; }
    int GetColorSchemeIndex() const { return m_SchemeIndex; }

    // Spreads the scale's ranges evenly over the focused range of the data; nothing
    // while no data range is known.
    void FitToData();
    bool CanFitToData() const;

public slots:
    void OnDataAvailabilityChanged(bool available);

signals:
    void ColorMappingChanged();
    void OKClicked();
    void CancelClicked();
    void SliderChanged(float value);

private:
    void Refresh();
    QString RangeText(double low, double high) const;

    TColorMapper m_Mapper {10.0};
    const TLiveRangeLimits *m_Ranges = nullptr;
    TEditItem m_Properties;
    QVector<TColorInterpolator *> m_Schemes;
    int m_SchemeIndex = 0;
    bool m_DataAvailable = true;
    QLabel *m_RangesText;
    QLabel *m_DataText;
    QPushButton *m_FitButton;
    QLabel *m_SliderLabel;
    QSlider *m_Slider;
};

#endif
