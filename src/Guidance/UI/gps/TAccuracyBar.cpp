#include "TAccuracyBar.h"

#include "ScreenGlobals.h"
#include "TRenderUtils.h"
#include "TUnits.h"
#include "UIImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr float OutOfRange = 100000.0f;
// The value is a distance, shown with two decimals.
constexpr EUnitsType AccuracyBarDistanceUnits = EUnitsType(5);
constexpr int ValueDecimals = 2;

} // namespace

TAccuracyBar::TAccuracyBar(QWidget *parent)
    : QWidget(parent)
{
    LoadImages();
}

TAccuracyBar::~TAccuracyBar() = default;

void TAccuracyBar::LoadImages()
{
    if (!m_Bar.isNull())
        return;
    m_Bar = LoadUIImage(QStringLiteral(":/Images/Resources/AccuracyBar.png"));
    m_Cursor = LoadUIImage(QStringLiteral(":/Images/Resources/AccuracyBarCursor.png"));
}

void TAccuracyBar::SetRange(float lower, float upper)
{
    m_Lower = lower;
    m_Upper = upper;
}

void TAccuracyBar::SetValue(float value)
{
    m_Value = value >= 0.0f && value < OutOfRange ? value : OutOfRange;
    update();
}

int TAccuracyBar::GetCursorX() const
{
    // Not a number falls to the lower limit.
    const float clamped = std::max(std::min(m_Value, m_Upper), m_Lower);
    const double share = m_Upper > m_Lower ? 1.0 - double(clamped - m_Lower) / double(m_Upper - m_Lower) : 1.0;
    return int((m_Bar.width() - 4) * share + 2 - m_Cursor.width() / 2);
}

void TAccuracyBar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    PaintBar(painter);
}

void TAccuracyBar::PaintBar(QPainter &painter)
{
    if (m_Bar.isNull() || m_Cursor.isNull())
        return;
    const QColor white(255, 255, 255, 255);
    const int barTop = height() - m_Bar.height();
    TRenderUtils::RenderText(&painter, QRectF(0, 0, width(), barTop), Qt::AlignCenter, tr("Accuracy"), false,
                             STANDARD_FONT_SIZE, white, true, true);
    painter.drawPixmap(0, barTop, m_Bar);
    // An empty range has no place for the cursor.
    if (m_Upper > m_Lower)
        painter.drawPixmap(GetCursorX(), barTop, m_Cursor);
    QString value;
    QString unit;
    TUnits::GetValueAndUnitString(m_Value, value, unit, AccuracyBarDistanceUnits, ValueDecimals, TUnits::NoThreshold, 1.0f);
    TRenderUtils::RenderText(&painter, QRectF(0, barTop, width(), m_Bar.height()), Qt::AlignCenter,
                             QStringLiteral("%1 %2").arg(value, unit), false, STANDARD_FONT_SIZE, white, true, true);
}
