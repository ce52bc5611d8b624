/*
 * Paints the yield monitor's icons in code and hands them out as images, as named pixmaps and as
 * the manager's own collections. The helpers at the top draw simple shapes on a grid of 64 by 64
 * units, Draw picks and combines them by icon id, and DrawIcon prepares the image and the scale
 * around it. Registration under names and LoadPixmaps both go through DrawIcon, so a changed shape
 * shows in both.
 */
#include "TYieldMonitorPixmapManager.h"

#include "TSharedPixmapManager.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Same order as EPixmap, because PixmapName uses the id as the index: id 10 is MoistureContent in
// both. A new icon needs its enumerator and its name at the same place, and a case in Draw, or its
// picture stays transparent.
const char *const Names[TYieldMonitorPixmapManager::PixmapCount] = {
    "DryMass",       "DryProductivity", "DryYield",        "HarvestCutRate",  "HarvestSubTotals1",
    "HarvestSubTotals2", "HarvestSubTotals3", "HarvestTotals", "HarvestValues", "HarvestWidth",
    "MoistureContent", "NavYieldMonitor", "WetMass",       "WetProductivity", "WetYield",
};

// Drawn large: the views scale the icons down to their sizes.
constexpr int DrawnSide = 64;

// A heap of grain on the ground.
void Heap(QPainter &p, const QColor &colour)
{
    QPainterPath heap;
    heap.moveTo(6, 54);
    // The curve peaks halfway, at y = (54 + 3 * 22 + 3 * 22 + 54) / 8 = 30, which leaves the
    // corner above it to Clock, whose circle ends at y = 28.
    heap.cubicTo(14, 22, 50, 22, 58, 54);
    heap.closeSubpath();
    p.fillPath(heap, colour);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(4, 56, 60, 56);
}

// An ear of grain on its stalk.
void Ear(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(32, 60, 32, 10);
    // With the stalk's 3 wide pen still on, each grain would grow by 1.5 all round and close the
    // gap of 2 between the rows.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int row = 0; row < 4; ++row) {
        p.drawEllipse(QRectF(18, 12 + row * 10, 12, 8));
        p.drawEllipse(QRectF(34, 12 + row * 10, 12, 8));
    }
}

// A clock face in the upper right corner: an amount per hour.
void Clock(QPainter &p)
{
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(36, 4, 24, 24));
    p.drawLine(48, 16, 48, 8);
    p.drawLine(48, 16, 54, 16);
}

// The sum sign, with the number of a sub total when it has one.
void Sum(QPainter &p, int number)
{
    p.setPen(QPen(TYieldMonitorPixmapManager::TabInkColour(), 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath sigma;
    sigma.moveTo(44, 10);
    sigma.lineTo(12, 10);
    sigma.lineTo(30, 32);
    sigma.lineTo(12, 54);
    sigma.lineTo(44, 54);
    p.drawPath(sigma);
    // The job totals pass 0 and get the bare sign. The digit is painted last because its box, from
    // x = 40, overlaps the end of the sign's lower stroke at x = 44.
    if (number > 0) {
        QFont font = p.font();
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(190, 110, 0));
        p.drawText(QRect(40, 30, 24, 30), Qt::AlignCenter, QString::number(number));
    }
}

// Draws with the pen the caller has set. The head is two strokes that start at the tip and run 8
// back and 6 to either side: from (32, 32) to (6, 32) they end at (14, 26) and (14, 38). The lower
// bound of 1 on the length avoids a division by zero when both points are the same.
void Arrow(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF along = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF across(-along.y(), along.x());
    p.drawLine(to, to - along * 8 + across * 6);
    p.drawLine(to, to - along * 8 - across * 6);
}

void Drop(QPainter &p, const QColor &colour)
{
    QPainterPath drop;
    drop.moveTo(32, 6);
    drop.cubicTo(46, 26, 52, 34, 52, 42);
    drop.cubicTo(52, 54, 42, 60, 32, 60);
    drop.cubicTo(22, 60, 12, 54, 12, 42);
    drop.cubicTo(12, 34, 18, 26, 32, 6);
    p.fillPath(drop, colour);
}

void Draw(QPainter &p, int id)
{
    using M = TYieldMonitorPixmapManager;
    const QColor wet = M::WetColour();
    const QColor dry = M::DryColour();
    switch (id) {
    case M::DryMass: Heap(p, dry); break;
    case M::WetMass: Heap(p, wet); break;
    case M::DryYield: Ear(p, dry); break;
    case M::WetYield: Ear(p, wet); break;
    case M::DryProductivity:
        Heap(p, dry);
        Clock(p);
        break;
    case M::WetProductivity:
        Heap(p, wet);
        Clock(p);
        break;
    case M::HarvestTotals: Sum(p, 0); break;
    case M::HarvestSubTotals1: Sum(p, 1); break;
    case M::HarvestSubTotals2: Sum(p, 2); break;
    case M::HarvestSubTotals3: Sum(p, 3); break;
    case M::HarvestValues:
        // Bars of the present figures.
        p.setPen(Qt::NoPen);
        p.setBrush(dry);
        p.drawRect(8, 34, 12, 24);
        p.drawRect(26, 18, 12, 40);
        p.drawRect(44, 26, 12, 32);
        break;
    case M::HarvestWidth:
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        Arrow(p, QPointF(32, 32), QPointF(6, 32));
        Arrow(p, QPointF(32, 32), QPointF(58, 32));
        p.drawLine(4, 16, 4, 48);
        p.drawLine(60, 16, 60, 48);
        break;
    case M::HarvestCutRate:
        // A swath cut across the field, and the way it grows.
        p.setPen(Qt::NoPen);
        p.setBrush(dry);
        p.drawRect(8, 30, 48, 26);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        Arrow(p, QPointF(12, 18), QPointF(54, 18));
        break;
    case M::MoistureContent: Drop(p, wet); break;
    case M::NavYieldMonitor:
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 58, 58));
        // Shrinks the ear about the centre (32, 32) so that it fits in the ring: the stalk's ends
        // at y = 10 and 60 move to 15.5 and 53. The saved state keeps the scale from reaching
        // later drawing.
        p.save();
        p.translate(32, 32);
        p.scale(0.75, 0.75);
        p.translate(-32, -32);
        Ear(p, dry);
        p.restore();
        break;
    default: break;
    }
}

} // namespace

QColor TYieldMonitorPixmapManager::WetColour()
{
    return QColor(60, 140, 230);
}

QColor TYieldMonitorPixmapManager::DryColour()
{
    return QColor(230, 170, 30);
}

QColor TYieldMonitorPixmapManager::TabInkColour()
{
    return QColor(45, 55, 70);
}

QImage TYieldMonitorPixmapManager::DrawIcon(int id, int side)
{
    if (id < 0 || id >= PixmapCount || side <= 0)
        return QImage();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the shapes cover only part of it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The shapes keep their 64 unit coordinates at every size: a side of 32 scales them by 0.5.
    painter.scale(double(side) / DrawnSide, double(side) / DrawnSide);
    Draw(painter, id);
    return image;
}

void TYieldMonitorPixmapManager::RegisterNamedIcons()
{
    // QPixmap needs the application object, so this must not run before that exists.
    for (int id = 0; id < PixmapCount; ++id)
        TSharedPixmapManager::SetNamedPixmap(PixmapName(id), QPixmap::fromImage(DrawIcon(id, DrawnSide)));
}

void TYieldMonitorPixmapManager::UnregisterNamedIcons()
{
    // Takes the names from PixmapName over the same range as the registration, so each name added
    // is also removed.
    for (int id = 0; id < PixmapCount; ++id)
        TSharedPixmapManager::RemoveNamedPixmap(PixmapName(id));
}

QString TYieldMonitorPixmapManager::PixmapName(int id)
{
    return id >= 0 && id < PixmapCount ? QString::fromLatin1(Names[id]) : QString();
}

void TYieldMonitorPixmapManager::LoadPixmaps()
{
    for (int id = 0; id < PixmapCount; ++id)
        SetCollection(id, std::make_unique<TPixmapCollection>(
                              QStringLiteral(":/Icons/Resources/") + PixmapName(id) + QStringLiteral(".png"),
                              DrawIcon(id, DrawnSide), 0, 0, 0, 0, false, 1.0));
}

// The set is fixed: it takes no pictures besides its own.
int TYieldMonitorPixmapManager::AddPixmapCollection(const QString &)
{
    // No icon has the id -1: PixmapName answers it with an empty name and DrawIcon with a null
    // image.
    return -1;
}
