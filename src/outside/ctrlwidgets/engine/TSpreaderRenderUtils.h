#ifndef TSPREADERRENDERUTILS_H
#define TSPREADERRENDERUTILS_H

#include "TSectionAndRateControlEngine.h"

#include <QPixmap>
#include <QRect>

class QPainter;

// Drawing helpers of the controller views.
class TSpreaderRenderUtils
{
public:
    // Which of the four pictures (empty, a third, two thirds, full) shows a bin filled to
    // the fraction of its capacity: the nearest level, so that a bin is drawn full only
    // when it is nearly so.
    static int BinLevel(double fraction);
    // The content of a rate channel's bin as a fraction of its capacity: the running total
    // the engine reports for the channel, against the channel's capacity (parameter
    // 6888 + bin) times its density (7005 + bin; 0 or less counts as 1). A bin of no
    // capacity, or no engine, reads as empty.
    static double BinFillFraction(int bin, TInternalChannel internalChannel);
    // Draws the picture of the bin's level aligned in rect; clip keeps the drawing inside
    // rect.
    static void RenderBin(QPainter *painter, const QRect &rect, int bin, TInternalChannel internalChannel,
                          const QPixmap &empty, const QPixmap &oneThird, const QPixmap &twoThirds,
                          const QPixmap &full, bool clip, Qt::Alignment alignment);
};

#endif
