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

signals:
    void ValueChanged(float value);

private:
    int Position(float value) const;
    float ValueAt(int position) const;

    TEditItem m_Item;
    QLabel *m_Label;
    QSlider *m_Slider;
};

#endif
