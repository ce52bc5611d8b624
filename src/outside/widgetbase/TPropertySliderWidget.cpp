#include "TPropertySliderWidget.h"

#include "TSharedPixmapManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

TPropertySliderWidget::TPropertySliderWidget(QWidget *parent, const TEditItem &item, const QString &name)
    : QWidget(parent)
    , m_Item(item)
    , m_Label(new QLabel(item.Title, this))
    , m_Slider(new QSlider(Qt::Horizontal, this))
{
    setObjectName(name);
    if (!(m_Item.Step > 0.0))
        m_Item.Step = 1.0;
    m_Slider->setRange(0, Position(float(m_Item.Maximum)));
    m_Slider->setValue(Position(float(m_Item.Value)));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_Label);
    layout->addWidget(m_Slider);
    connect(m_Slider, &QSlider::valueChanged, this, [this](int position) {
        emit ValueChanged(ValueAt(position));
        if (!m_Slider->isSliderDown())
            emit NewValue(ValueAt(position));
    });
    connect(m_Slider, &QSlider::sliderReleased, this, [this] { emit NewValue(GetCurrentValue()); });
}

void TPropertySliderWidget::SetRange(double minimum, double maximum)
{
    const float value = GetCurrentValue();
    m_Item.Minimum = minimum;
    m_Item.Maximum = std::max(minimum, maximum);
    const QSignalBlocker blocker(m_Slider);
    m_Slider->setRange(0, Position(float(m_Item.Maximum)));
    m_Slider->setValue(Position(std::clamp(value, float(m_Item.Minimum), float(m_Item.Maximum))));
}

void TPropertySliderWidget::SetLabelIcon(const QString &name)
{
    m_LabelIcon = name;
    const QPixmap picture = TSharedPixmapManager::GetNamedPixmap(name);
    // Without its picture the label says in words what the picture would show.
    if (picture.isNull() || TSharedPixmapManager::IsPlainStandIn(picture))
        m_Label->setText(TSharedPixmapManager::NameInWords(name));
    else
        m_Label->setPixmap(picture);
}

void TPropertySliderWidget::SetLabelText(const QString &text)
{
    m_Label->setText(text);
}

QString TPropertySliderWidget::GetLabelText() const
{
    return m_Label->text();
}

void TPropertySliderWidget::SetCurrentValue(float value)
{
    const QSignalBlocker blocker(m_Slider);
    m_Slider->setValue(Position(value));
}

float TPropertySliderWidget::GetCurrentValue() const
{
    return ValueAt(m_Slider->value());
}

void TPropertySliderWidget::SetToolTip(const QString &text)
{
    setToolTip(text);
}

// Slider positions count steps from the minimum.
int TPropertySliderWidget::Position(float value) const
{
    return int(std::lround((double(value) - m_Item.Minimum) / m_Item.Step));
}

float TPropertySliderWidget::ValueAt(int position) const
{
    return float(m_Item.Minimum + position * m_Item.Step);
}
