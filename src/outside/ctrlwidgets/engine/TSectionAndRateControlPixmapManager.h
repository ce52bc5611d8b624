#ifndef TSECTIONANDRATECONTROLPIXMAPMANAGER_H
#define TSECTIONANDRATECONTROLPIXMAPMANAGER_H

#include "TPixmapManager.h"

#include <QImage>

// The pictures of the controller views' engine: a bin at four levels of content. They
// are drawn here, plainly, rather than shipped as picture files.
class TSectionAndRateControlPixmapManager : public TPixmapManager
{
public:
    enum EPixmap
    {
        BinEmpty = 12,
        BinOneThird = 15,
        BinTwoThirds = 18,
        BinFull = 21
    };

    // The colours the bins are drawn in, for whoever must tell the content from the bin.
    static QColor BinColour();
    static QColor ContentColour();
    // A bin of side pixels, filled to the fraction of its height (0 to 1).
    static QImage DrawBin(int side, double fill);

    int AddPixmapCollection(const QString &path) override;

protected:
    void LoadPixmaps() override;
};

#endif
