#include "TDashboardBlock.h"

#include <QPainter>

TDashboardBlock::TDashboardBlock(QWidget *parent)
    : QWidget(parent)
{
}

TDashboardBlock::TDashboardBlock(int width, int height, int gaugeWidth, const QString &title, bool compact,
                                 QWidget *parent)
    : QWidget(parent), m_Title(title), m_Compact(compact), m_GaugeWidth(gaugeWidth)
{
    setFixedSize(width, height);
}

void TDashboardBlock::UpdateText(int index, const QString &text, const QColor *colour, bool refresh, bool)
{
    if (index < 0 || index >= m_Info.size())
        return;
    m_Info[index].text = text;
    while (m_TextColours.size() < m_Info.size())
        m_TextColours.append(QColor());
    m_TextColours[index] = colour ? *colour : QColor();
    if (refresh)
        update();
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
    constexpr int IconSize = 34;
    constexpr int SmallIconSize = 16;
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
    if (index >= 0 && index < m_Info.size())
        m_Info[index].label = label;
}

void TDashboardBlock::drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int)
{
    if (painter && !pixmap.isNull())
        painter->drawPixmap(rect, pixmap);
}
