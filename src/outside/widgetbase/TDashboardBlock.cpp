#include "TDashboardBlock.h"

#include "ScreenGlobals.h"
#include "TCustomizeEditWidget.h"
#include "TRenderUtils.h"
#include "UIColors.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int IconSize = 34;
constexpr int SmallIconSize = 16;
// A section this tall shows its gauge; shorter ones the icon or the small icon.
constexpr int GaugeSectionHeight = 50;
// The frame around the block's sections, and the room between an icon and a text.
constexpr int FrameMargin = 2;
constexpr int TextGap = 4;
// Pixel sizes of the texts: an element's name, a tall section's figure, the least of both.
constexpr int NameSize = 12;
constexpr int LargeFigureSize = 22;
constexpr int RowFigureSize = 14;
constexpr int MinimumTextSize = 9;
const QColor BlockFaceColour(52, 58, 68);
const QColor BlockFrameColour(96, 104, 116);
const QColor NameColour(190, 198, 210);

// The largest font, from largest down to the smallest readable size, in which the text
// fits the width: at each size the font's own family first, then the condensed one.
// Answers false, leaving the condensed font at the smallest size, where neither fits.
bool FitFont(QFont &font, const QString &text, int width, int largest)
{
    const QString families[] = {font.family(), QString::fromLatin1(CONDENSED_FONT)};
    for (int size = std::max(largest, MinimumTextSize); size >= MinimumTextSize; --size) {
        for (const QString &family : families) {
            QFont tried = font;
            tried.setFamily(family);
            tried.setPixelSize(size);
            if (QFontMetrics(tried).horizontalAdvance(text) <= width) {
                font = tried;
                return true;
            }
        }
    }
    font.setFamily(families[1]);
    font.setPixelSize(MinimumTextSize);
    return false;
}

} // namespace

TDashboardBlock::TDashboardBlock(QWidget *parent)
    : QWidget(parent)
    , m_Customize(new TCustomizeEditWidget(this))
{
    connect(m_Customize.data(), &TCustomizeEditWidget::ElementStateChanged, this, [this](int index, bool state) {
        m_Info[index].selected = state;
        update();
        emit ChangedBlockInfo();
    });
}

TDashboardBlock::~TDashboardBlock()
{
    // A list left open stands on the screen, not on the block.
    if (m_Customize && m_Customize->parentWidget() != this)
        delete m_Customize;
}

TCustomizeEditWidget *TDashboardBlock::GetCustomizeEditWidget() const
{
    return m_Customize;
}

void TDashboardBlock::OpenCustomizeEditor()
{
    m_Customize->Open(m_BlockName.isEmpty() ? m_Title : m_BlockName, m_MaximumSelection);
}

TDashboardBlock::TDashboardBlock(int width, int height, int gaugeWidth, const QString &title, bool compact,
                                 QWidget *parent)
    : TDashboardBlock(parent)
{
    m_Title = title;
    m_Compact = compact;
    m_GaugeWidth = gaugeWidth;
    m_Width = width;
    m_Height = height;
    setFixedSize(width, height);
}

QPixmap TDashboardBlock::GetDashboardBackground()
{
    QPixmap background(1, 1);
    background.fill(BlockFaceColour);
    return background;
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
    // Only the section that shows the element needs drawing again; a hidden element none.
    if (refresh && changed)
        UpdateIndex(index);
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
    if (index >= 0 && index < m_Info.size())
        ReplacePicture(index, m_Info[index].gauge, pixmap);
}

void TDashboardBlock::UpdatePrimaryIcon(int index, const QPixmap *pixmap)
{
    if (index >= 0 && index < m_Info.size())
        ReplacePicture(index, m_Info[index].icon, pixmap);
}

void TDashboardBlock::UpdateSecondaryIcon(int index, const QPixmap *pixmap)
{
    if (index >= 0 && index < m_Info.size())
        ReplacePicture(index, m_Info[index].smallIcon, pixmap);
}

void TDashboardBlock::ReplacePicture(int index, QPixmap &shown, const QPixmap *pixmap)
{
    // The blocks hand their pictures over at every refresh, most of them unchanged: only
    // a new picture is drawn, and only in its own element's section.
    const QPixmap next = pixmap ? *pixmap : QPixmap();
    if (next.cacheKey() == shown.cacheKey())
        return;
    shown = next;
    if (m_SingleItem)
        update();
    else
        UpdateIndex(index);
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

int TDashboardBlock::GetSections() const
{
    if (m_Sections >= 0)
        return m_Sections;
    int selected = 0;
    for (const TInfo &info : m_Info)
        selected += info.selected;
    return DASHBOARD_PANEL_MAX_SECTIONS > 0 ? qMin(selected, DASHBOARD_PANEL_MAX_SECTIONS) : selected;
}

int TDashboardBlock::GetVisibleIndex(int n) const
{
    return ShownElements().value(n, -1);
}

QRect TDashboardBlock::GetBoundsForIndex(int index) const
{
    // The sections share the block's face inside its frame, one below the other.
    const QList<int> shown = ShownElements();
    const int position = shown.indexOf(index);
    if (position < 0)
        return QRect();
    const QRect face = rect().adjusted(FrameMargin, FrameMargin, -FrameMargin, -FrameMargin);
    const int top = face.top() + face.height() * position / shown.size();
    const int bottom = face.top() + face.height() * (position + 1) / shown.size();
    return QRect(face.left(), top, face.width(), bottom - top);
}

int TDashboardBlock::GaugeSide() const
{
    return qMin(height() - 2 * FrameMargin, m_GaugeWidth);
}

QRect TDashboardBlock::GetGaugeTextRect(QPoint origin, int) const
{
    // Beside the gauge, below the element's name, to the block's right edge.
    const int side = GaugeSide();
    const int left = origin.x() + side + TextGap;
    const int nameHeight = side * 2 / 5;
    return QRect(left, origin.y() + nameHeight, width() - FrameMargin - TextGap - left, side - nameHeight);
}

void TDashboardBlock::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(BlockFrameColour);
    painter.setBrush(BlockFaceColour);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (m_SingleItem)
        return;
    for (const int index : ShownElements()) {
        const TInfo &info = m_Info.at(index);
        const QRect bounds = GetBoundsForIndex(index);
        // A changed figure repaints its own section: the others, clipped away, are not
        // laid out again.
        if (event && !bounds.intersects(event->rect()))
            continue;
        const QColor colour = GetTextColour(index).isValid() ? GetTextColour(index) : regularTextColor;
        if (!IsRow(index)) {
            // One tall section: the gauge at the left, the element's name and its figure
            // beside it.
            const int side = GaugeSide();
            const QRect gauge(bounds.left(), bounds.top() + (bounds.height() - side) / 2, side, side);
            drawIcon(&painter, gauge, info.gauge, index);
            const QRect figure = GetGaugeTextRect(gauge.topLeft(), index).translated(0, info.textOffset);
            const QRect name(figure.left(), gauge.top(), figure.width(), figure.top() - gauge.top());
            DrawName(&painter, name, info.label, Qt::AlignLeft | Qt::AlignBottom);
            DrawFigure(&painter, figure.intersected(bounds), info.text.isEmpty() ? m_PlaceholderText : info.text,
                       colour, Qt::AlignLeft | Qt::AlignVCenter,
                       info.largeText ? LargeFigureSize + 4 : LargeFigureSize);
            continue;
        }
        const SRow row = LayOutRow(index);
        if (!row.icon.isNull())
            drawIcon(&painter, row.icon, row.icon.height() == IconSize ? info.icon : info.smallIcon, index);
        painter.setFont(row.figureFont);
        painter.setPen(colour);
        painter.drawText(row.figure, Qt::AlignRight | Qt::AlignVCenter, row.figureText);
        if (!row.nameText.isEmpty()) {
            painter.setFont(row.nameFont);
            painter.setPen(NameColour);
            painter.drawText(row.name, Qt::AlignLeft | Qt::AlignVCenter, row.nameText);
        }
    }
}

bool TDashboardBlock::IsRow(int index) const
{
    const TInfo &info = m_Info.at(index);
    return !(info.showGauge && !info.gauge.isNull() && GetBoundsForIndex(index).height() >= GaugeSectionHeight);
}

TDashboardBlock::SRow TDashboardBlock::LayOutRow(int index) const
{
    // A row: icon, name, and the figure at the right end, right of the block's own
    // picture where it draws one.
    const TInfo &info = m_Info.at(index);
    QRect bounds = GetBoundsForIndex(index);
    if (m_PictureColumn > 0)
        bounds.setLeft(std::max(bounds.left(), m_PictureColumn + FrameMargin));
    SRow row;
    const int side = bounds.height() >= IconSize ? IconSize : SmallIconSize;
    const QPixmap &icon = side == IconSize ? info.icon : info.smallIcon;
    const QRect iconRect(bounds.left(), bounds.top() + (bounds.height() - side) / 2, side, side);
    const bool iconShown = info.showIcon && !icon.isNull();
    if (iconShown)
        row.icon = iconRect;
    const int left = iconShown || info.ownIndicator ? iconRect.right() + 1 + TextGap : bounds.left() + TextGap;
    const QRect text(left, bounds.top() + info.textOffset, std::max(0, bounds.right() - TextGap - left + 1),
                     bounds.height());
    // The figure, with its unit, as large as the row allows and never taller than it,
    // shrinking to fit; cut short only where it does not fit at the smallest size.
    row.figureText = info.text.isEmpty() ? m_PlaceholderText : info.text;
    row.figureFont = font();
    row.figureFont.setBold(true);
    const int figureSize = qBound(MinimumTextSize, bounds.height() / 2, RowFigureSize) + (info.largeText ? 2 : 0);
    if (!FitFont(row.figureFont, row.figureText, text.width(), std::min(figureSize, text.height())))
        row.figureText = QFontMetrics(row.figureFont).elidedText(row.figureText, Qt::ElideRight, text.width());
    const int figureWidth = QFontMetrics(row.figureFont).horizontalAdvance(row.figureText);
    row.figure = QRect(text.right() + 1 - figureWidth, text.top(), figureWidth, text.height());
    // The name in the room left beside the figure, whole or not at all: where the block
    // is too narrow, the icon tells the row, and the block's list names it.
    row.nameFont = font();
    row.nameFont.setBold(false);
    const int nameRoom = row.figure.left() - TextGap - text.left();
    QFont name = row.nameFont;
    if (!info.label.isEmpty() && nameRoom > 0
        && FitFont(name, info.label, nameRoom, qBound(MinimumTextSize, bounds.height() * 3 / 8, NameSize))) {
        row.nameFont = name;
        row.nameText = info.label;
        row.name = QRect(text.left(), text.top(), QFontMetrics(name).horizontalAdvance(info.label), text.height());
    }
    return row;
}

void TDashboardBlock::SetPictureColumn(int width)
{
    m_PictureColumn = std::max(0, width);
    update();
}

QStringList TDashboardBlock::ShownRows() const
{
    QStringList rows;
    if (m_SingleItem)
        return rows;
    for (const int index : ShownElements()) {
        if (!IsRow(index))
            continue;
        const SRow row = LayOutRow(index);
        const QRect area = row.icon | row.name | row.figure;
        rows << QStringLiteral("%1\t%2\t%3,%4,%5,%6\t1")
                    .arg(row.nameText, row.figureText)
                    .arg(area.x())
                    .arg(area.y())
                    .arg(area.width())
                    .arg(area.height());
    }
    return rows;
}

void TDashboardBlock::DrawPrimaryInformation(QPainter *painter, QPoint origin, int index, bool highlighted,
                                             bool large) const
{
    if (painter == nullptr || index < 0 || index >= m_Info.size())
        return;
    const TInfo &info = m_Info.at(index);
    const QColor own = GetTextColour(index).isValid() ? GetTextColour(index) : regularTextColor;
    const QRect figure = GetGaugeTextRect(origin, index).translated(0, info.textOffset);
    const QRect name(figure.left(), origin.y(), figure.width(), figure.top() - origin.y());
    DrawName(painter, name, info.label, Qt::AlignLeft | Qt::AlignBottom);
    DrawFigure(painter, figure.intersected(rect()), info.text.isEmpty() ? m_PlaceholderText : info.text,
               highlighted ? statusCautionColor : own, Qt::AlignLeft | Qt::AlignVCenter,
               large ? LargeFigureSize + 4 : LargeFigureSize);
}

void TDashboardBlock::DrawName(QPainter *painter, const QRect &rect, const QString &name, int alignment) const
{
    if (rect.width() <= 0 || rect.height() <= 0 || name.isEmpty())
        return;
    painter->save();
    QFont font = painter->font();
    font.setBold(false);
    FitFont(font, name, rect.width(), qBound(MinimumTextSize, rect.height() * 3 / 8, NameSize));
    painter->setFont(font);
    painter->setPen(NameColour);
    painter->drawText(rect, alignment, QFontMetrics(font).elidedText(name, Qt::ElideRight, rect.width()));
    painter->restore();
}

int TDashboardBlock::DrawFigure(QPainter *painter, const QRect &rect, const QString &text, const QColor &colour,
                                int alignment, int pixelSize) const
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return 0;
    // The figure shrinks to fit its room, never below the smallest readable size, and
    // is never taller than its section.
    QFont font = painter->font();
    font.setBold(true);
    int size = qMin(pixelSize, rect.height());
    for (font.setPixelSize(size); size > MinimumTextSize; font.setPixelSize(--size)) {
        if (QFontMetrics(font).horizontalAdvance(text) <= rect.width())
            break;
    }
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter->save();
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(rect, alignment, shown);
    painter->restore();
    return metrics.horizontalAdvance(shown);
}

void TDashboardBlock::UpdateIndex(int index)
{
    const QRect bounds = GetBoundsForIndex(index);
    if (!bounds.isEmpty())
        update(bounds);
}
