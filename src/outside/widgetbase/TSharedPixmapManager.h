#ifndef TSHAREDPIXMAPMANAGER_H
#define TSHAREDPIXMAPMANAGER_H

#include "SharedPixmapId.h"

#include <QPixmap>

// The shared pictures, loaded once and handed out as implicitly shared copies. The
// set is installed by the console's look at start-up; a number without a picture gives
// a null pixmap, but for the state looks of the machine-function buttons (73 to 82),
// which are drawn here while none is installed. GUI thread only.
class TSharedPixmapManager
{
public:
    static void SetPixmap(SharedPixmapId id, const QPixmap &pixmap);
    static QPixmap GetPixmap(SharedPixmapId id);
    // A picture of the console's image resources by name; null when there is none.
    static QPixmap GetNamedPixmap(const QString &name);
    // A picture made at run time, found by GetNamedPixmap under its name from then on.
    static void SetNamedPixmap(const QString &name, const QPixmap &pixmap);
    // Forgets a picture made at run time, as a library does whose code goes away.
    static void RemoveNamedPixmap(const QString &name);
    // The named picture, or, while the console's resources lack it, the caption drawn
    // in white on a square of that side, so a button of no text can still be seen.
    static QPixmap GetNamedPixmapOrStandIn(const QString &name, const QString &caption, int side);
    // The named picture as a square icon of size pixels; null when there is none.
    static QPixmap GetIcon(const QString &name, int size, bool keepAspect);
    // Whether the picture is a plain stand-in of one colour and its border, as the
    // console's resources hold for the makers' pictures: it tells nothing by itself.
    static bool IsPlainStandIn(const QPixmap &picture);
    // A picture's or a button's name in words, read where the picture is missing:
    // "ASCOverlap50" reads "ASC Overlap 50", "icon-tick" reads "tick".
    static QString NameInWords(const QString &name);
};

#endif
