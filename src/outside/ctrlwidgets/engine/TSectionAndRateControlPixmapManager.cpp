#include "TSectionAndRateControlPixmapManager.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Drawn large: the views scale the bins down to their icon sizes.
constexpr int DrawnSide = 75;

} // namespace

QColor TSectionAndRateControlPixmapManager::BinColour()
{
    return QColor(200, 200, 200);
}

QColor TSectionAndRateControlPixmapManager::ContentColour()
{
    return QColor(230, 170, 30);
}

QImage TSectionAndRateControlPixmapManager::DrawBin(int side, double fill)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A hopper: upright walls over a funnel, open at the top.
    const qreal w = side;
    const qreal wall = qMax(1.0, w / 16);
    QPainterPath outline;
    outline.moveTo(w * 0.1, w * 0.05);
    outline.lineTo(w * 0.1, w * 0.65);
    outline.lineTo(w * 0.4, w * 0.95);
    outline.lineTo(w * 0.6, w * 0.95);
    outline.lineTo(w * 0.9, w * 0.65);
    outline.lineTo(w * 0.9, w * 0.05);
    const double level = qBound(0.0, fill, 1.0);
    if (level > 0) {
        // The content fills the hopper from the funnel's mouth up.
        const qreal top = w * 0.95 - (w * 0.9) * level;
        painter.save();
        painter.setClipRect(QRectF(0, top, w, w - top));
        QPainterPath inside = outline;
        inside.closeSubpath();
        painter.fillPath(inside, ContentColour());
        painter.restore();
    }
    painter.setPen(QPen(BinColour(), wall, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);
    return image;
}

void TSectionAndRateControlPixmapManager::LoadPixmaps()
{
    const struct
    {
        int id;
        const char *name;
        double fill;
    } bins[] = {{BinEmpty, "BinEmpty", 0.0},
                {BinOneThird, "BinOneThird", 1.0 / 3},
                {BinTwoThirds, "BinTwoThirds", 2.0 / 3},
                {BinFull, "BinFull", 1.0}};
    for (const auto &bin : bins)
        SetCollection(bin.id, std::make_unique<TPixmapCollection>(
                                  QStringLiteral(":/Images/Resources/%1.png").arg(QLatin1String(bin.name)),
                                  DrawBin(DrawnSide, bin.fill), 0, 0, 0, 0, false, 1.0));
}

// The set is fixed: it takes no pictures besides its own.
int TSectionAndRateControlPixmapManager::AddPixmapCollection(const QString &)
{
    return -1;
}
