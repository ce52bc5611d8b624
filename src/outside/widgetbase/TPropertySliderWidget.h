#ifndef TPROPERTYSLIDERWIDGET_H
#define TPROPERTYSLIDERWIDGET_H

#include "TEditItem.h"

#include <QWidget>

class QLabel;
class QSlider;

// A labelled slider over the range of one numeric property row, in steps of the row's
// step.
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

private:
    int Position(float value) const;
    float ValueAt(int position) const;

    TEditItem m_Item;
    QLabel *m_Label;
    QSlider *m_Slider;
    QString m_LabelIcon;
};

#endif
