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

    // While disabled, the area does not scroll by itself (wheel or keys); the program may
    // still set its scroll bars.
    void DisableScroll(bool disable) { m_ScrollDisabled = disable; }
    bool IsScrollDisabled() const { return m_ScrollDisabled; }

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_ScrollDisabled = false;
};

#endif
