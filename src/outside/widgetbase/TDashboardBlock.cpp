#include "TDashboardBlock.h"

#include "TCustomizeEditWidget.h"
#include "TRenderUtils.h"
#include "UIColors.h"

#include <QPainter>

namespace {

constexpr int IconSize = 34;
constexpr int SmallIconSize = 16;
// A section this tall shows its gauge; shorter ones the icon or the small icon.
constexpr int GaugeSectionHeight = 50;

} // namespace

TDashboardBlock::TDashboardBlock(QWidget *parent)
    : QWidget(parent)
    , m_Customize(new TCustomizeEditWidget(this))
{
    connect(m_Customize, &TCustomizeEditWidget::ElementStateChanged, this, [this](int index, bool state) {
        m_Info[index].selected = state;
        update();
        emit ChangedBlockInfo();
    });
}

TDashboardBlock::TDashboardBlock(int width, int height, int gaugeWidth, const QString &title, bool compact,
                                 QWidget *parent)
    : TDashboardBlock(parent)
{
    m_Title = title;
    m_Compact = compact;
    m_GaugeWidth = gaugeWidth;
    setFixedSize(width, height);
}

void TDashboardBlock::AppendInfo(const TInfo &info)
{
    m_Info.append(info);
    m_Customize->AppendElement(info.label, info.selected);
}

void TDashboardBlock::SetSections(int sections)
{
    if (sections == m_Sections)
        return;
    m_Sections = sections;
    update();
    emit ChangedBlockInfo();
}

bool TDashboardBlock::UpdateText(int index, const QString &text, const QColor *colour, bool refresh, bool)
{
    if (index < 0 || index >= m_Info.size())
        return false;
    const bool changed = m_Info.at(index).text != text;
    m_Info[index].text = text;
    while (m_TextColours.size() < m_Info.size())
        m_TextColours.append(QColor());
    m_TextColours[index] = colour ? *colour : QColor();
    if (refresh && changed)
        update();
    return changed;
}

QColor TDashboardBlock::GetTextColour(int index) const
{
    return index >= 0 && index < m_TextColours.size() ? m_TextColours.at(index) : QColor();
}

void TDashboardBlock::SetInfoLive(int index, bool live)
{
    if (index >= 0 && index < m_Info.size())
        m_Info[index].live = live;
}

TDashboardBlock::TInfo TDashboardBlock::MakeInfo(const QString &label, int id, const QString &gaugeFile,
                                                 const QPixmap &icon, const QString &text, bool selected)
{
    TInfo info;
    info.label = label;
    info.id = id;
    info.gauge = QPixmap(gaugeFile);
    if (!icon.isNull()) {
        info.icon = icon.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        info.smallIcon = icon.scaled(SmallIconSize, SmallIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    info.text = text;
    info.selected = selected;
    return info;
}

void TDashboardBlock::SetInfoLabel(int index, const QString &label)
{
    if (index >= 0 && index < m_Info.size()) {
        m_Info[index].label = label;
        m_Customize->SetElementLabel(index, label);
    }
}

void TDashboardBlock::drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int)
{
    if (painter && !pixmap.isNull())
        painter->drawPixmap(rect, pixmap);
}

void TDashboardBlock::UpdateGaugeIcon(int index, const QPixmap *pixmap)
{
    if (index >= 0 && index < m_Info.size()) {
        m_Info[index].gauge = pixmap ? *pixmap : QPixmap();
        update();
    }
}

void TDashboardBlock::UpdatePrimaryIcon(int index, const QPixmap *pixmap)
{
    if (index >= 0 && index < m_Info.size()) {
        m_Info[index].icon = pixmap ? *pixmap : QPixmap();
        update();
    }
}

void TDashboardBlock::UpdateSecondaryIcon(int index, const QPixmap *pixmap)
{
    if (index >= 0 && index < m_Info.size()) {
        m_Info[index].smallIcon = pixmap ? *pixmap : QPixmap();
        update();
    }
}

QList<int> TDashboardBlock::ShownElements() const
{
    QList<int> shown;
    const int sections = GetSections();
    for (int i = 0; i < m_Info.size() && shown.size() < sections; ++i) {
        if (m_Info.at(i).selected)
            shown.append(i);
    }
    return shown;
}

int TDashboardBlock::GetVisibleIndex(int n) const
{
    return ShownElements().value(n, -1);
}

QRect TDashboardBlock::GetBoundsForIndex(int index) const
{
    // The sections share the block's height, one below the other.
    const QList<int> shown = ShownElements();
    const int position = shown.indexOf(index);
    if (position < 0)
        return QRect();
    const int top = height() * position / shown.size();
    const int bottom = height() * (position + 1) / shown.size();
    return QRect(0, top, width(), bottom - top);
}

QRect TDashboardBlock::GetGaugeTextRect(QPoint origin, int) const
{
    // The lower half of the gauge, below its dial.
    const int side = m_GaugeWidth;
    return QRect(origin.x(), origin.y() + side / 2, side, side / 2);
}

void TDashboardBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const int index : ShownElements()) {
        const TInfo &info = m_Info.at(index);
        const QRect bounds = GetBoundsForIndex(index);
        const QColor colour = GetTextColour(index).isValid() ? GetTextColour(index) : regularTextColor;
        const int fontSize = info.largeText ? bounds.height() / 2 : bounds.height() / 3;
        if (info.showGauge && !info.gauge.isNull() && bounds.height() >= GaugeSectionHeight) {
            const int side = qMin(bounds.height(), m_GaugeWidth);
            const QRect gauge(bounds.left(), bounds.top(), side, side);
            drawIcon(&painter, gauge, info.gauge, index);
            const QRect text = GetGaugeTextRect(gauge.topLeft(), index).translated(0, info.textOffset);
            TRenderUtils::RenderText(&painter, text, Qt::AlignCenter, info.text, false, qMax(1, fontSize / 2), colour,
                                     true, true);
            continue;
        }
        const int side = bounds.height() >= IconSize ? IconSize : SmallIconSize;
        const QPixmap &icon = side == IconSize ? info.icon : info.smallIcon;
        const QRect iconRect(bounds.left(), bounds.top() + (bounds.height() - side) / 2, side, side);
        if (info.showIcon && !icon.isNull())
            drawIcon(&painter, iconRect, icon, index);
        const QRect text(iconRect.right() + 1, bounds.top() + info.textOffset, bounds.width() - side,
                         bounds.height());
        TRenderUtils::RenderText(&painter, text, Qt::AlignVCenter | Qt::AlignRight, info.text, false,
                                 qMax(1, fontSize), colour, true, true);
    }
}

void TDashboardBlock::UpdateIndex(int index)
{
    const QRect bounds = GetBoundsForIndex(index);
    if (!bounds.isEmpty())
        update(bounds);
}
