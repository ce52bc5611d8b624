#ifndef TPROPERTYSLIDERWIDGET_H
#define TPROPERTYSLIDERWIDGET_H

#include "TEditItem.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QSlider;

// A labelled slider over the range of one numeric property row, in steps of the row's
// step: the label (a picture, or words wrapped in two fifths of the row) beside a slider
// whose handle is large enough to be held with a finger.
class TPropertySliderWidget : public QWidget
{
    Q_OBJECT

public:
    TPropertySliderWidget(QWidget *parent, const TEditItem &item, const QString &name);

    void SetLabelText(const QString &text);
    QString GetLabelText() const;
    void SetCurrentValue(float value);
    float GetCurrentValue() const;
    void SetToolTip(const QString &text);
    // A new range; the value is kept inside it.
    void SetRange(double minimum, double maximum);
    double GetMinimum() const { return m_Item.Minimum; }
    double GetMaximum() const { return m_Item.Maximum; }
    // The picture beside the label, by name of the console's image resources.
    void SetLabelIcon(const QString &name);
    QString GetLabelIcon() const { return m_LabelIcon; }

signals:
    // The value while the operator moves the slider.
    void ValueChanged(float value);
    // The value the operator settled on: the slider released, or moved by a step.
    void NewValue(float value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeLabel();
    int Position(float value) const;
    float ValueAt(int position) const;

    TEditItem m_Item;
    QLabel *m_Label;
    QSlider *m_Slider;
    QHBoxLayout *m_Layout = nullptr;
    QString m_LabelIcon;
};

#endif
