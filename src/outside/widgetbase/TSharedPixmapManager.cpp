/*
 * Hands out pictures from two process-wide tables, one by number and one by name, that callers
 * fill at run time. A numbered lookup falls back to a drawn button face for the state looks, and a
 * named lookup falls back to the image resources. The icon and caption variants build on the named
 * lookup and add scaling or a drawn replacement. Two helpers judge whether a picture is a plain
 * one and turn a name into readable words.
 */
#include "TSharedPixmapManager.h"

#include <QImage>
#include <QList>

#include <QPainter>

#include <QHash>
#include <QString>

namespace {

// The table is built on first use, so it doesn't depend on the order in which static objects are
// initialised.
QHash<int, QPixmap> &Pixmaps()
{
    static QHash<int, QPixmap> pixmaps;
    return pixmaps;
}

} // namespace

void TSharedPixmapManager::SetPixmap(SharedPixmapId id, const QPixmap &pixmap)
{
    Pixmaps().insert(id, pixmap);
}

namespace {

// The state looks of the machine-function buttons, in pairs of a background and its
// pressed one: normal, active, unavailable, alert, attention.
constexpr int FirstStateLook = 73;
// The range must hold two numbers for each entry of the faces table, ten for five colours; a wider
// range would index past its end.
constexpr int LastStateLook = 82;

// A look the console has not installed, drawn so that each state reads apart: a
// rounded face of the state's colour, darker while pressed.
QPixmap StateLookStandIn(int id)
{
    static const QColor faces[] = {QColor(214, 218, 222), QColor(64, 168, 72), QColor(110, 112, 116),
                                   QColor(206, 52, 40), QColor(236, 168, 20)};
    // For 76 the distance is 3, so the pair is 1 (active) and the odd remainder means pressed.
    const int pair = (id - FirstStateLook) / 2;
    const bool pressed = (id - FirstStateLook) % 2 == 1;
    const QColor face = pressed ? faces[pair].darker(130) : faces[pair];
    QPixmap picture(64, 56);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(face.darker(160), 2));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(2, 2, -2, -2), 6, 6);
    return picture;
}

} // namespace

QPixmap TSharedPixmapManager::GetPixmap(SharedPixmapId id)
{
    const auto installed = Pixmaps().constFind(id);
    // An installed null pixmap counts as missing.
    if (installed != Pixmaps().constEnd() && !installed->isNull())
        return *installed;
    // The drawn face is stored under its number, so it is drawn once; a later SetPixmap replaces
    // it.
    if (id >= FirstStateLook && id <= LastStateLook)
        return *Pixmaps().insert(id, StateLookStandIn(id));
    return QPixmap();
}

namespace {

QHash<QString, QPixmap> &NamedPixmaps()
{
    static QHash<QString, QPixmap> pixmaps;
    return pixmaps;
}

} // namespace

void TSharedPixmapManager::SetNamedPixmap(const QString &name, const QPixmap &pixmap)
{
    NamedPixmaps().insert(name, pixmap);
}

void TSharedPixmapManager::RemoveNamedPixmap(const QString &name)
{
    NamedPixmaps().remove(name);
}

QPixmap TSharedPixmapManager::GetNamedPixmap(const QString &name)
{
    if (name.isEmpty())
        return QPixmap();
    // A picture set at run time hides the resource of the same name until it is removed. Resource
    // pictures are not added to this table.
    const auto made = NamedPixmaps().constFind(name);
    if (made != NamedPixmaps().constEnd())
        return *made;
    return QPixmap(QStringLiteral(":/Images/Resources/%1.png").arg(name));
}

QPixmap TSharedPixmapManager::GetNamedPixmapOrStandIn(const QString &name, const QString &caption, int side)
{
    QPixmap picture = GetNamedPixmap(name);
    if (!picture.isNull())
        return picture;
    // The drawn caption is not stored, so a picture set later under this name is found on the next
    // call. With a side of 30 the letters are 20 pixels high.
    picture = QPixmap(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(side * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, caption);
    return picture;
}

// Counts distinct colours, transparency included, and gives up at the fourth, so a detailed
// picture is usually settled after few pixels while a plain one is read to its end.
bool TSharedPixmapManager::IsPlainStandIn(const QPixmap &picture)
{
    if (picture.isNull())
        return false;
    const QImage image = picture.toImage();
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            if (colours.contains(colour))
                continue;
            colours.append(colour);
            if (colours.size() > 3)
                return false;
        }
    }
    return true;
}

QString TSharedPixmapManager::NameInWords(const QString &name)
{
    QString plain = name;
    for (const QString &prefix : {QStringLiteral("icon-"), QStringLiteral("MView")}) {
        // A name that consists of the prefix alone is kept, as removing it would leave no words.
        if (plain.startsWith(prefix) && plain.size() > prefix.size())
            plain.remove(0, prefix.size());
    }
    QString words;
    for (int at = 0; at < plain.size(); ++at) {
        const QChar character = plain[at];
        if (character == QLatin1Char('-') || character == QLatin1Char('_') || character == QLatin1Char('/')) {
            words += QLatin1Char(' ');
            continue;
        }
        const QChar before = at > 0 ? plain[at - 1] : QChar();
        const QChar after = at + 1 < plain.size() ? plain[at + 1] : QChar();
        // A word starts at a capital after a small letter, at the last capital of a run before a
        // small letter, and where letters and digits meet. In "ASCOverlap50" the O follows C and
        // precedes v, so the break falls before it and "ASC" stays whole.
        const bool wordStart = (character.isUpper() && before.isLower())
            || (character.isUpper() && before.isUpper() && after.isLower())
            || (character.isDigit() && before.isLetter()) || (character.isLetter() && before.isDigit());
        if (wordStart && !words.isEmpty() && !words.endsWith(QLatin1Char(' ')))
            words += QLatin1Char(' ');
        words += character;
    }
    return words.simplified();
}

// With the aspect kept, size bounds the longer side: a 64 by 32 picture at size 20 becomes 20 by
// 10.
QPixmap TSharedPixmapManager::GetIcon(const QString &name, int size, bool keepAspect)
{
    const QPixmap picture = GetNamedPixmap(name);
    if (picture.isNull())
        return picture;
    return picture.scaled(size, size, keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}
