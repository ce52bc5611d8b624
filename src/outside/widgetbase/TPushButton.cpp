#include "TPushButton.h"

#include "ScreenGlobals.h"
#include "TSharedPixmapManager.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QTimer>
#include <qdrawutil.h>

#include <algorithm>

TPushButton::TPushButton(QWidget *parent, int id, const QString &text)
    : QPushButton(text, parent)
{
    Init(id);
}

TPushButton::TPushButton(QWidget *parent, const QString &text, SharedPixmapId background,
                         SharedPixmapId selectedBackground, int id, const QString &toolTip)
    : QPushButton(text, parent)
    , m_Background(TSharedPixmapManager::GetPixmap(background))
    , m_SelectedBackground(TSharedPixmapManager::GetPixmap(selectedBackground))
{
    Init(id);
    SetToolTip(toolTip);
}

void TPushButton::Init(int id)
{
    m_ID = id;
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [this] { emit Clicked(m_ID); });
}

void TPushButton::SetIcon(const QString &name, const QSize &size, bool centred)
{
    m_IconName = name;
    m_IconSize = size;
    m_IconCentred = centred;
    QPixmap icon = TSharedPixmapManager::GetNamedPixmap(name);
    if (!icon.isNull() && size.isValid())
        icon = icon.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_Icon = m_SelectedIcon = icon;
    m_IconPlain = TSharedPixmapManager::IsPlainStandIn(icon);
    update();
}

void TPushButton::SetIconPixmaps(const QPixmap &normal, const QPixmap &selected)
{
    m_IconName.clear();
    m_IconCentred = false;
    m_Icon = normal;
    m_SelectedIcon = selected;
    m_IconPlain = TSharedPixmapManager::IsPlainStandIn(normal);
    update();
}

void TPushButton::SetToolTip(const QString &text)
{
    setToolTip(text);
}

void TPushButton::SetAutoRepeat(bool on, int delay, int interval)
{
    setAutoRepeat(on);
    setAutoRepeatDelay(delay);
    setAutoRepeatInterval(interval);
}

void TPushButton::SetBackground(const QString &name)
{
    m_Background = TSharedPixmapManager::GetNamedPixmap(name);
    update();
}

void TPushButton::SetBackgroundDisabled(const QString &name)
{
    m_DisabledBackground = TSharedPixmapManager::GetNamedPixmap(name);
    update();
}

void TPushButton::SetBackgroundSelected(const QString &name)
{
    m_SelectedBackground = TSharedPixmapManager::GetNamedPixmap(name);
    update();
}

void TPushButton::SetContentRect(const QRect &rect)
{
    m_ContentRect = rect;
    m_ContentRectSet = true;
    update();
}

QRect TPushButton::GetContentRect() const
{
    return m_ContentRectSet ? m_ContentRect : rect();
}

void TPushButton::ResizeContents()
{
    if (!m_IconName.isEmpty())
        SetIcon(m_IconName, m_IconSize, m_IconCentred);
}

QPixmap TPushButton::CurrentBackground() const
{
    if (!isEnabled() && !m_DisabledBackground.isNull())
        return m_DisabledBackground;
    if (isChecked() && !isDown() && !m_CheckedBackground.isNull())
        return m_CheckedBackground;
    if ((isDown() || isChecked()) && !m_SelectedBackground.isNull())
        return m_SelectedBackground;
    return m_Background;
}

void TPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap background = CurrentBackground();
    if (!background.isNull() && !m_BackgroundBorders.isNull())
        qDrawBorderPixmap(&painter, rect(), m_BackgroundBorders, background);
    else if (!background.isNull())
        painter.drawPixmap(rect(), background);
    else if (m_StandInFace.isValid())
        PaintStandIn(painter, m_StandInFace);
    else if (HasPlainFace())
        PaintStandIn(painter, PlainFaceColour);
    const QPixmap &icon = (isDown() || isChecked()) && !m_SelectedIcon.isNull() ? m_SelectedIcon : m_Icon;
    if (!icon.isNull()) {
        const QRect content = GetContentRect();
        QRect target(content.topLeft(), icon.size() / icon.devicePixelRatio());
        if (m_IconPositionSet)
            target.moveTopLeft(m_IconPosition);
        else if (m_IconCentred)
            target.moveCenter(content.center() + m_IconCentreOffset);
        if (!isEnabled())
            painter.setOpacity(0.4);
        painter.drawPixmap(target, icon);
        // A plain stand-in of the picture says what it stands for.
        const QString name = IconCaption();
        if (!name.isEmpty()) {
            const QRect area = target.adjusted(2, 2, -2, -2);
            bool fits = false;
            const QFont font = FittedFont(name, area, NameCaptionFlags, 11, &fits);
            painter.setFont(font);
            painter.setPen(icon.toImage().pixelColor(icon.width() / 2, icon.height() / 2).lightness() > 140 ? Qt::black
                                                                                                        : Qt::white);
            painter.drawText(area, NameCaptionFlags, fits ? name : ElidedCaption(name, font, area, NameCaptionFlags));
        }
    }
    const SCaption caption = FittedCaption();
    if (!caption.text.isEmpty()) {
        painter.setOpacity(1.0);
        QColor colour = text().isEmpty() && m_StandInText.isValid() ? m_StandInText : m_TextColor;
        // On the plain face the caption is dark, whatever colour a missing picture wanted.
        if (HasPlainFace())
            colour = PlainFaceTextColour;
        if (!colour.isValid())
            colour = palette().color(QPalette::ButtonText);
        if (!isEnabled() && text().isEmpty())
            colour.setAlpha(110);
        painter.setPen(colour);
        painter.setFont(caption.font);
        painter.drawText(FaceTextArea(), FaceTextFlags(), caption.text);
    }
    if (!m_RightSidePixmap.isNull()) {
        const QSize size = m_RightSidePixmap.size() / m_RightSidePixmap.devicePixelRatio();
        QRect target(QPoint(), size);
        target.moveCenter(QPoint(width() - size.width() / 2 - 4, height() / 2));
        painter.setOpacity(isEnabled() ? 1.0 : 0.4);
        painter.drawPixmap(target, m_RightSidePixmap);
    }
}

void TPushButton::SetRightSideIcon(const QString &name)
{
    m_RightSideIcon = name;
    const int side = std::max(1, height() - 8);
    m_RightSidePixmap = name.isEmpty() ? QPixmap() : TSharedPixmapManager::GetIcon(name, std::min(side, 32), true);
    update();
}

void TPushButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    ResizeContents();
}

void TPushButton::SetText(const QString &text, const QString &untranslated, bool, const QString &secondLine, bool)
{
    m_UntranslatedText = untranslated;
    m_SecondLineText = secondLine;
    setText(secondLine.isEmpty() ? text : text + QLatin1Char('\n') + secondLine);
}

void TPushButton::SetSharedBackgrounds(SharedPixmapId normal, SharedPixmapId selected)
{
    m_SharedBackground = normal;
    m_SharedSelectedBackground = selected;
    m_Background = TSharedPixmapManager::GetPixmap(normal);
    m_SelectedBackground = TSharedPixmapManager::GetPixmap(selected);
    update();
}

void TPushButton::SetFontProperties(const QColor &color, int pixelSize, int alignment)
{
    m_TextColor = color;
    m_TextPixelSize = pixelSize;
    m_TextAlignment = alignment;
    update();
}

void TPushButton::SetIconPosition(const QPoint &position)
{
    m_IconPosition = position;
    m_IconPositionSet = true;
    update();
}

void TPushButton::SetIconPositionFromCentre(const QPoint &offset)
{
    m_IconCentreOffset = offset;
    m_IconPositionSet = false;
    m_IconCentred = true;
    update();
}

void TPushButton::MakeDoubleClickConnections()
{
    if (m_DoubleClickConnection)
        return;
    if (!m_DoubleClickTimer) {
        m_DoubleClickTimer = new QTimer(this);
        m_DoubleClickTimer->setSingleShot(true);
        connect(m_DoubleClickTimer, &QTimer::timeout, this, &TPushButton::DelayedSingleClicked);
    }
    m_DoubleClickConnection = connect(this, &QPushButton::clicked, this, &TPushButton::OnDoubleClickSourceClicked);
}

void TPushButton::MakeDoubleClickDisconnect()
{
    disconnect(m_DoubleClickConnection);
    m_DoubleClickConnection = QMetaObject::Connection();
    if (m_DoubleClickTimer)
        m_DoubleClickTimer->stop();
}

bool TPushButton::IsSingleClickPending() const
{
    return m_DoubleClickConnection && m_DoubleClickTimer && m_DoubleClickTimer->isActive();
}

void TPushButton::OnDoubleClickSourceClicked()
{
    if (m_DoubleClickTimer->isActive()) {
        m_DoubleClickTimer->stop();
        emit DoubleClicked();
        return;
    }
    m_DoubleClickTimer->start(QApplication::doubleClickInterval());
}

void TPushButton::SetBackground(SharedPixmapId id)
{
    m_Background = TSharedPixmapManager::GetPixmap(id);
    update();
}

void TPushButton::SetBackgroundSelected(SharedPixmapId id)
{
    m_SelectedBackground = TSharedPixmapManager::GetPixmap(id);
    update();
}

void TPushButton::SetBackgroundChecked(SharedPixmapId id)
{
    m_CheckedBackground = TSharedPixmapManager::GetPixmap(id);
    update();
}

void TPushButton::SetBackgroundDisabled(SharedPixmapId id)
{
    m_DisabledBackground = TSharedPixmapManager::GetPixmap(id);
    update();
}

void TPushButton::SetFontProperties(const QColor &color, int pixelSize, bool, bool, bool, int alignment,
                                    bool secondLine)
{
    if (!secondLine) {
        SetFontProperties(color, pixelSize, alignment);
        return;
    }
    m_SecondLineColor = color;
    m_SecondLineAlignment = alignment;
    update();
}

void TPushButton::SetTextPlacement(int placement)
{
    m_TextPlacement = placement;
    update();
}

void TPushButton::SetAlignment(Qt::Alignment alignment, bool secondLine)
{
    if (secondLine)
        m_SecondLineAlignment = int(alignment);
    else
        m_TextAlignment = int(alignment);
    update();
}

void TPushButton::SetPictureStandIn(const QString &caption, const QColor &face, const QColor &text)
{
    m_StandInCaption = caption;
    m_StandInFace = face;
    m_StandInText = text;
    update();
}

void TPushButton::SetControlIcon(const QString &iconName, const QString &caption)
{
    SetIcon(iconName, QSize(-1, -1), true);
    if (m_Icon.isNull())
        SetPictureStandIn(caption, PlainFaceColour, PlainFaceTextColour);
    else
        SetPictureStandIn(QString(), QColor(), QColor());
}

bool TPushButton::HasPlainFace() const
{
    // A button with neither a picture nor an icon that shows a caption would leave it
    // floating on whatever lies under it: it gets a plain face of its own.
    return CurrentBackground().isNull() && !m_StandInFace.isValid() && m_Icon.isNull() && !isFlat()
        && !FaceText().isEmpty();
}

void TPushButton::PaintStandIn(QPainter &painter, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor face = colour;
    // The plain face, pressed or chosen (a page's tab), turns blue: lighter it would
    // hardly differ from its white.
    if ((isDown() || isChecked()) && colour == PlainFaceColour)
        face = PlainFaceChosenColour;
    else if (isDown() || isChecked())
        face = face.lighter(140);
    else if (!isEnabled())
        face.setAlpha(face.alpha() / 2);
    painter.setPen(m_StandInText.isValid() ? m_StandInText : PlainFaceTextColour);
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    painter.restore();
}

QString TPushButton::NameCaption() const
{
    // Where the button's picture is missing from the console's resources, its face shows
    // what it does: its stand-in caption, else its tool tip, else its name, the first of
    // them that fits the face whole; where none does, the stand-in caption or the tip,
    // wrapped and cut short.
    if (!m_Icon.isNull() && (!m_IconPlain || !IconCaption().isEmpty()))
        return QString();
    const auto whole = [this](const QString &caption) {
        bool fits = false;
        return !caption.isEmpty() && (FittedFont(caption, NameCaptionArea(), NameCaptionFlags, 11, &fits), fits);
    };
    if (whole(m_StandInCaption))
        return m_StandInCaption;
    QString tip = (m_StandInCaption.isEmpty() ? toolTip() : m_StandInCaption).simplified();
    // A tool tip that explains at length is named by its first phrase.
    for (const QString &end : {QStringLiteral(". "), QStringLiteral(" - "), QStringLiteral(" (")}) {
        const int at = tip.indexOf(end);
        if (at > 0)
            tip.truncate(at);
    }
    if (whole(tip))
        return tip;
    // The object name, its words apart: "PreviousGraph" reads "Previous Graph"; a menu
    // element's path names no single thing.
    const bool path = objectName().contains(QLatin1Char('/')) || objectName().contains(QLatin1Char('\a'));
    const QString name = path ? QString() : TSharedPixmapManager::NameInWords(objectName());
    if (whole(name))
        return name;
    return m_StandInCaption.isEmpty() ? tip : m_StandInCaption;
}

QRect TPushButton::NameCaptionArea() const
{
    return rect().adjusted(3, 3, -3, -3);
}

namespace {

// What decides a fitted font: the caption, the button's own font, the room's size (not where
// it lies), the text flags and the size to start from.
struct SFitKey
{
    QString caption;
    QString font;
    QSize room;
    int flags;
    int size;
    bool operator==(const SFitKey &other) const
    {
        return caption == other.caption && font == other.font && room == other.room && flags == other.flags
            && size == other.size;
    }
};

uint qHash(const SFitKey &key, uint seed = 0)
{
    return ::qHash(key.caption, seed) ^ ::qHash(key.font, seed) ^ ::qHash(key.room.width() * 65599 + key.room.height())
        ^ ::qHash(key.flags * 31 + key.size);
}

struct SFitted
{
    QFont font;
    bool fits = false;
};

} // namespace

QFont TPushButton::FittedFont(const QString &caption, const QRect &area, int flags, int size, bool *fits) const
{
    // Every paint of a face fits its caption, and each try shapes the text again: the same
    // captions on the same faces are fitted once. Buttons live on the screen's thread alone.
    static QHash<SFitKey, SFitted> fitted;
    const QFont own = font();
    const SFitKey key {caption,
                       own.key() + QStringLiteral("|%1|%2|%3|%4|%5|%6")
                                       .arg(own.letterSpacing())
                                       .arg(own.wordSpacing())
                                       .arg(int(own.capitalization()))
                                       .arg(own.stretch())
                                       .arg(own.kerning())
                                       .arg(int(own.letterSpacingType())),
                       area.size(), flags, size};
    const auto known = fitted.constFind(key);
    if (known != fitted.constEnd()) {
        *fits = known->fits;
        return known->font;
    }
    // A bound on what the screens could ever ask, should captions change without end.
    if (fitted.size() >= 4096)
        fitted.clear();
    SFitted &result = fitted[key];
    result.font = FitFont(caption, area, flags, size, &result.fits);
    *fits = result.fits;
    return result.font;
}

QFont TPushButton::FitFont(const QString &caption, const QRect &area, int flags, int size, bool *fits) const
{
    const QString families[] = {font().family(), QString::fromLatin1(CONDENSED_FONT)};
    const auto tried = [this](const QString &family, int pixels, qreal spacing) {
        QFont font = this->font();
        font.setFamily(family);
        font.setPixelSize(pixels);
        if (spacing != 0.0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        return font;
    };
    const auto fitsArea = [&](const QFont &font) {
        const QRect needed = QFontMetrics(font).boundingRect(area, flags, caption);
        return needed.width() <= area.width() && needed.height() <= area.height();
    };
    for (size = std::max(size, int(SmallestCaptionSize)); size >= SmallestCaptionSize; --size) {
        for (const QString &family : families) {
            const QFont font = tried(family, size, 0.0);
            if (fitsArea(font)) {
                *fits = true;
                return font;
            }
        }
    }
    // A long word ("Compensation") a hair too wide for a small face is set tighter rather
    // than broken or cut: a word split over two lines reads as two.
    const QFont tight = tried(families[1], SmallestCaptionSize, TightLetterSpacing);
    *fits = fitsArea(tight);
    return tight;
}

QString TPushButton::ElidedCaption(const QString &caption, const QFont &font, const QRect &area, int flags)
{
    const QFontMetrics metrics(font);
    const int width = std::max(1, area.width());
    // Measured as the ellipsis below measures, which counts the glyphs' fractions.
    const auto fits = [&](const QString &text) { return metrics.elidedText(text, Qt::ElideRight, width) == text; };
    QStringList lines;
    for (const QString &paragraph : caption.split(QLatin1Char('\n'))) {
        if (!(flags & Qt::TextWordWrap)) {
            lines << paragraph;
            continue;
        }
        // A word wider than the line stands on a line of its own, cut short below.
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
        }
        lines << line;
    }
    const int most = std::max(1, (area.height() + metrics.leading()) / std::max(1, metrics.lineSpacing()));
    if (lines.size() > most) {
        const QString rest = lines.mid(most - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, most - 1);
        lines << rest;
    }
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

TPushButton::SCaption TPushButton::FittedCaption() const
{
    // A caption too long for the face at its size is drawn smaller, or condensed, until
    // it fits, down to a size still read at arm's length; below that it is cut short.
    SCaption fitted;
    fitted.text = text().isEmpty() ? NameCaption() : text();
    if (fitted.text.isEmpty()) {
        fitted.font = font();
        return fitted;
    }
    const int size = text().isEmpty() ? 11 : m_TextPixelSize > 0 ? m_TextPixelSize : QFontInfo(font()).pixelSize();
    bool fits = false;
    fitted.font = FittedFont(fitted.text, FaceTextArea(), FaceTextFlags(), size, &fits);
    if (!fits)
        fitted.text = ElidedCaption(fitted.text, fitted.font, FaceTextArea(), FaceTextFlags());
    return fitted;
}

QString TPushButton::FaceText() const
{
    return FittedCaption().text;
}

QRect TPushButton::FaceTextArea() const
{
    if (text().isEmpty())
        return NameCaptionArea();
    // A caption put to a side keeps off the face's edge there, as a centred one does by
    // itself; an icon left out (not installed) would otherwise leave it touching the rim.
    constexpr int SideMargin = 6;
    const Qt::Alignment alignment = Qt::Alignment(m_TextAlignment);
    return GetContentRect().adjusted(alignment & Qt::AlignLeft ? SideMargin : 0, 0,
                                     alignment & Qt::AlignRight ? -SideMargin : 0, 0);
}

int TPushButton::FaceTextFlags() const
{
    return text().isEmpty() ? NameCaptionFlags : m_TextAlignment;
}

int TPushButton::FaceTextPixelSize() const
{
    return FittedCaption().font.pixelSize();
}

QFont TPushButton::FaceTextFont() const
{
    return FittedCaption().font;
}

bool TPushButton::HasFacePicture() const
{
    return !m_Icon.isNull() && (!m_IconPlain || !IconCaption().isEmpty());
}

QString TPushButton::IconCaption() const
{
    if (m_Icon.isNull() || !m_IconPlain)
        return QString();
    // Named as the picture is, its words apart: "BoundaryLimit" reads "Boundary Limit".
    const QString words = TSharedPixmapManager::NameInWords(m_IconName);
    // A button that shows its name in words needs no name on its picture.
    return words.compare(text(), Qt::CaseInsensitive) == 0 ? QString() : words;
}

void TPushButton::SetBackgroundBorderArea(int left, int top, int right, int bottom)
{
    m_BackgroundBorders = QMargins(left, top, right, bottom);
    update();
}
