#ifndef TSCROLLAREA_H
#define TSCROLLAREA_H

#include <QScrollArea>

// A scroll area of the console's look; it scrolls vertically only when vertical is set
// and horizontally only when horizontal is.
class TScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    TScrollArea(QWidget *parent, bool vertical, bool horizontal);

    // The height that shows the whole scrolled widget at that width, frame included;
    // the frame alone without a widget.
    int heightForWidth(int width) const override;
};

#endif
