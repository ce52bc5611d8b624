#ifndef TPUSHBUTTON_H
#define TPUSHBUTTON_H

#include "SharedPixmapId.h"
#include "TMMICapableWidget.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>

class QPainter;
class QTimer;

// The console's push button: a background picture (another one while pressed, and one
// while disabled), an icon drawn in the content rectangle and the text. Every click
// is also announced with the button's id.
class TPushButton : public QPushButton, public TMMICapableWidget
{
    Q_OBJECT
    // What the face shows, as it is drawn: the caption (the stand-in's where it draws
    // one), the rectangle, alignment flags and pixel size it is drawn in, and whether a
    // picture shows. A layout check reads them to tell a cut or empty face.
    Q_PROPERTY(QString faceText READ FaceText)
    Q_PROPERTY(QRect faceTextArea READ FaceTextArea)
    Q_PROPERTY(int faceTextFlags READ FaceTextFlags)
    Q_PROPERTY(int faceTextPixelSize READ FaceTextPixelSize)
    Q_PROPERTY(QFont faceTextFont READ FaceTextFont)
    Q_PROPERTY(bool facePicture READ HasFacePicture)

public:
    TPushButton(QWidget *parent, int id, const QString &text);
    TPushButton(QWidget *parent, const QString &text, SharedPixmapId background, SharedPixmapId selectedBackground,
                int id, const QString &toolTip);

    int GetID() const { return m_ID; }

    // The icon of the console's image resources by name: at its own size when size is
    // (-1, -1), else scaled to it; centred in the content rectangle, or at its top-left
    // corner when centred is false.
    void SetIcon(const QString &name, const QSize &size, bool centred);
    QString GetIconName() const { return m_IconName; }
    // Pictures drawn as the icon, the selected one while the button is down; two null
    // pixmaps clear the icon.
    void SetIconPixmaps(const QPixmap &normal, const QPixmap &selected);
    QPixmap GetIconPixmap() const { return m_Icon; }

    void SetToolTip(const QString &text);
    // While held the button clicks again after delay and then every interval ms.
    void SetAutoRepeat(bool on, int delay, int interval);

    // Backgrounds by picture name.
    void SetBackground(const QString &name);
    void SetBackgroundDisabled(const QString &name);
    void SetBackgroundSelected(const QString &name);

    // Where the icon is drawn; the whole button until set.
    void SetContentRect(const QRect &rect);
    QRect GetContentRect() const;

    // Fits the icon to the content rectangle; runs whenever the button is resized.
    virtual void ResizeContents();

    // The text in the operator's language with its source-language form, and a second
    // line below it (none when empty); the makers' two flags change nothing here.
    void SetText(const QString &text, const QString &untranslated, bool, const QString &secondLine, bool);
    QString GetUntranslatedText() const { return m_UntranslatedText; }
    // Backgrounds from the shared set, normal and while pressed.
    void SetSharedBackgrounds(SharedPixmapId normal, SharedPixmapId selected);
    SharedPixmapId GetSharedBackground() const { return m_SharedBackground; }
    SharedPixmapId GetSharedSelectedBackground() const { return m_SharedSelectedBackground; }

    // The text's colour, pixel size and Qt alignment flags (word wrap included).
    void SetFontProperties(const QColor &color, int pixelSize, int alignment);
    QColor GetTextColor() const { return m_TextColor; }
    int GetTextPixelSize() const { return m_TextPixelSize; }
    int GetTextAlignment() const { return m_TextAlignment; }
    // The icon's top-left corner inside the button; centred in the content rectangle
    // until set.
    void SetIconPosition(const QPoint &position);
    // The icon centred on the button, moved by the offset.
    void SetIconPositionFromCentre(const QPoint &offset);
    QPoint GetIconOffsetFromCentre() const { return m_IconCentreOffset; }
    QPoint GetIconPosition() const { return m_IconPosition; }

signals:
    void Clicked(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Init(int id);
    QPixmap CurrentBackground() const;

    int m_ID = -1;
    QString m_IconName;
    QSize m_IconSize {-1, -1};
    bool m_IconCentred = true;
    QPixmap m_Icon;
    QPixmap m_SelectedIcon;
    // Whether the icon is a plain stand-in of its picture.
    bool m_IconPlain = false;
    QPixmap m_Background;
    QPixmap m_DisabledBackground;
    QPixmap m_SelectedBackground;
    QRect m_ContentRect;
    bool m_ContentRectSet = false;
    QString m_UntranslatedText;
    SharedPixmapId m_SharedBackground = SharedPixmapId(0);
    SharedPixmapId m_SharedSelectedBackground = SharedPixmapId(1);
    QColor m_TextColor;
    int m_TextPixelSize = 0;
    int m_TextAlignment = Qt::AlignCenter | Qt::TextWordWrap;
    QPoint m_IconPosition;
    bool m_IconPositionSet = false;
    QPoint m_IconCentreOffset;

public:
    // From now on a click followed by a second one within the double-click interval is
    // DoubleClicked(), and a click left alone DelayedSingleClicked() once the interval
    // has passed; clicked() still comes with every click. Disconnect ends it.
    void MakeDoubleClickConnections();
    void MakeDoubleClickDisconnect();
    bool IsDoubleClickConnected() const { return m_DoubleClickConnection; }
    // A click waits to be told from a double one.
    bool IsSingleClickPending() const;

signals:
    void DelayedSingleClicked();
    void DoubleClicked();

private:
    void OnDoubleClickSourceClicked();

    QTimer *m_DoubleClickTimer = nullptr;
    QMetaObject::Connection m_DoubleClickConnection;

public:
    // The id that Clicked(int) carries from now on.
    void SetButtonID(int id) { m_ID = id; }

    // Backgrounds from the shared set: normal, while pressed, while checked (the pressed
    // one until set) and while disabled.
    void SetBackground(SharedPixmapId id);
    void SetBackgroundSelected(SharedPixmapId id);
    void SetBackgroundChecked(SharedPixmapId id);
    void SetBackgroundDisabled(SharedPixmapId id);

private:
    QPixmap m_CheckedBackground;

public:
    // The second line of the caption that SetText gave.
    QString GetSecondLineText() const { return m_SecondLineText; }
    // The text properties of the caption's first line, or with secondLine of its second
    // one; the makers' three further flags change nothing here.
    void SetFontProperties(const QColor &color, int pixelSize, bool, bool, bool, int alignment, bool secondLine);
    QColor GetSecondLineColor() const { return m_SecondLineColor; }
    int GetSecondLineAlignment() const { return m_SecondLineAlignment; }

private:
    QString m_SecondLineText;
    QColor m_SecondLineColor;
    int m_SecondLineAlignment = Qt::AlignCenter | Qt::TextWordWrap;

public:
    // Where the caption goes against the icon, by the makers' number, which this library
    // draws no differently; and the caption's Qt alignment, the flag naming the second
    // line.
    void SetTextPlacement(int placement);
    int GetTextPlacement() const { return m_TextPlacement; }
    void SetAlignment(Qt::Alignment alignment, bool secondLine);

private:
    int m_TextPlacement = 0;

public:
    // What the button shows while its pictures are missing from the console's resources:
    // a plain face in the colour, and, without an icon and a text, the caption in the text
    // colour, so that the button can be seen and pressed.
    void SetPictureStandIn(const QString &caption, const QColor &face, const QColor &text);
    // A window's control button: the icon of that name, centred, or, while the resources
    // have no such picture, a plain face showing the caption.
    void SetControlIcon(const QString &iconName, const QString &caption);
    QString GetPictureStandInCaption() const { return m_StandInCaption; }

    QString FaceText() const;
    QRect FaceTextArea() const;
    int FaceTextFlags() const;
    int FaceTextPixelSize() const;
    QFont FaceTextFont() const;
    bool HasFacePicture() const;

private:
    void PaintStandIn(QPainter &painter, const QColor &face);
    bool HasPlainFace() const;
    // The plain face of a button without picture, and its caption's colour.
    static inline const QColor PlainFaceColour {225, 228, 232};
    static inline const QColor PlainFaceTextColour {40, 40, 40};
    static inline const QColor PlainFaceChosenColour {120, 170, 230};
    // The name a plain stand-in of the icon shows over it; empty for a real picture.
    QString IconCaption() const;
    // The caption of a face without text and picture, where it is drawn and how.
    QString NameCaption() const;
    QRect NameCaptionArea() const;
    static constexpr int NameCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;
    // The smallest text a caption is drawn in: a smaller one is not read at arm's length.
    static constexpr int SmallestCaptionSize = 9;
    // How much closer, in pixels, the letters of a caption stand when nothing else fits.
    static constexpr qreal TightLetterSpacing = -0.4;
    // The largest font, from size down to the smallest caption size, in which the caption
    // fits the area: at each size the button's own family, then the condensed one, and at
    // the smallest size the condensed one set a little tighter. fits answers whether one
    // does; where none does, the tight condensed font at the smallest size.
    QFont FittedFont(const QString &caption, const QRect &area, int flags, int size, bool *fits) const;
    QFont FitFont(const QString &caption, const QRect &area, int flags, int size, bool *fits) const;
    // A caption too long for the area at the smallest size, wrapped between its words,
    // never inside one: a word wider than the area, and the last line that fits where more
    // lines follow, cut short with an ellipsis.
    static QString ElidedCaption(const QString &caption, const QFont &font, const QRect &area, int flags);
    // The face's caption as it is drawn, in its font.
    struct SCaption
    {
        QString text;
        QFont font;
    };
    SCaption FittedCaption() const;

    QString m_StandInCaption;
    QColor m_StandInFace;
    QColor m_StandInText;

public:
    // The edges of the background picture, in pixels, that keep their size when the
    // picture is stretched over the button; only the middle stretches. Unset, the whole
    // picture stretches.
    void SetBackgroundBorderArea(int left, int top, int right, int bottom);
    QMargins GetBackgroundBorderArea() const { return m_BackgroundBorders; }

private:
    QMargins m_BackgroundBorders;

public:
    // An icon of the console's image resources by name, drawn at the button's right edge
    // beside the caption; an empty name takes it away.
    void SetRightSideIcon(const QString &name);
    QString GetRightSideIcon() const { return m_RightSideIcon; }

private:
    QString m_RightSideIcon;
    QPixmap m_RightSidePixmap;
};

#endif
