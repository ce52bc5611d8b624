#include "TPropertySliderWidget.h"

#include "ScreenGlobals.h"
#include "TSharedPixmapManager.h"

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// A handle a gloved finger finds and holds: this tall and wide, on a groove that shows
// how far it has come.
constexpr int HandleHeight = 36;
constexpr int HandleWidth = 30;
constexpr int GrooveHeight = 8;
// The label in words takes two fifths of the row, wrapped, the slider the rest.
constexpr int LabelShare = 2;
constexpr int SliderShare = 3;
constexpr int LabelPixelSize = 12;
constexpr int SmallestLabelSize = 9;

QString SliderStyle()
{
    return QStringLiteral("QSlider::groove:horizontal { height: %1px; border-radius: %2px; background: #5a6270; }"
                          "QSlider::sub-page:horizontal { height: %1px; border-radius: %2px; background: #3c9be0; }"
                          "QSlider::handle:horizontal { width: %3px; margin: -%4px 0; border-radius: 6px;"
                          " background: #e8ebef; border: 1px solid #1c2026; }"
                          "QSlider::handle:horizontal:pressed { background: #ffffff; }")
        .arg(GrooveHeight)
        .arg(GrooveHeight / 2)
        .arg(HandleWidth)
        .arg((HandleHeight - GrooveHeight) / 2);
}

} // namespace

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
    m_Slider->setStyleSheet(SliderStyle());
    m_Slider->setMinimumHeight(HandleHeight + 4);
    m_Slider->setMinimumWidth(2 * HandleWidth);
    m_Label->setWordWrap(true);
    m_Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_Layout = new QHBoxLayout(this);
    m_Layout->setContentsMargins(4, 2, 4, 2);
    m_Layout->addWidget(m_Label);
    m_Layout->addWidget(m_Slider);
    ArrangeLabel();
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
    ArrangeLabel();
}

void TPropertySliderWidget::ArrangeLabel()
{
    const bool picture = !m_Label->pixmap(Qt::ReturnByValue).isNull();
    const QString text = m_Label->text();
    // Without a label the slider has the row to itself.
    m_Label->setHidden(!picture && text.isEmpty());
    if (picture || text.isEmpty()) {
        m_Label->setMinimumWidth(0);
        m_Label->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    // Words take no more than their share of the row, wrapped, in the largest size (the
    // condensed face where that is larger) in which they fit whole; the slider keeps the
    // rest.
    const QMargins margins = m_Layout->contentsMargins();
    const int inside = width() - margins.left() - margins.right() - m_Layout->spacing();
    const int room = std::max(1, std::min(inside * LabelShare / (LabelShare + SliderShare),
                                          inside - m_Slider->minimumWidth()));
    const QRect area(0, 0, room, std::max(1, height() - margins.top() - margins.bottom()));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const QString families[] = {font().family(), QString::fromLatin1(CONDENSED_FONT)};
    QFont chosen = font();
    chosen.setFamily(families[1]);
    chosen.setPixelSize(SmallestLabelSize);
    int needed = room;
    bool found = false;
    for (int size = LabelPixelSize; size >= SmallestLabelSize && !found; --size) {
        for (const QString &family : families) {
            QFont tried = font();
            tried.setFamily(family);
            tried.setPixelSize(size);
            const QRect taken = QFontMetrics(tried).boundingRect(area, flags, text);
            if (taken.width() <= area.width() && taken.height() <= area.height()) {
                chosen = tried;
                needed = taken.width();
                found = true;
                break;
            }
        }
    }
    m_Label->setFont(chosen);
    // A pixel or two of slack: the label wraps its words as the measure does.
    m_Label->setFixedWidth(std::min(room, needed + 2));
}

void TPropertySliderWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeLabel();
}

void TPropertySliderWidget::SetLabelText(const QString &text)
{
    m_Label->setText(text);
    ArrangeLabel();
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
