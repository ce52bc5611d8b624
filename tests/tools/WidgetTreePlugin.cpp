// A Qt plug-in that a test loads into the real console (QT_QPA_GENERIC_PLUGINS=widgettree,
// with this build's "plugins" folder on QT_PLUGIN_PATH): on request it writes what the
// console shows, widget by widget, so that a test that walks the console as an operator
// does can tell which window is in front, what it is titled and which buttons are offered.
//
// AGTERM_WIDGET_TREE names the file. A test creates FILE.request; the plug-in then writes
// the shown widgets to FILE, one a line, and removes the request:
//
//     Class<TAB>objectName<TAB>x,y,width,height<TAB>enabled<TAB>title<TAB>text<TAB>parent
//         <TAB>interactive<TAB>face<TAB>cut<TAB>textArea<TAB>shownArea<TAB>textPixels
//         <TAB>contrast<TAB>ink<TAB>background
//
// with the geometry in screen coordinates, the title a window's or a titled pop-up's,
// the text a label's or a button's (else its
// tool tip) or the faceText of a widget that draws its own, the levels of a menu element's name separated by "/", other control
// characters in texts replaced by spaces. Only widgets shown on
// the screen are listed, parents before their children. The rows of a list widget (or of
// a plain list view) that are in view follow the list as lines of the class
// "QListWidgetItem", with their text; the rows a widget draws itself and lists through its invokable ShownRows() (a setup
// page's rows, a choice list's options) follow it as lines of the class "ShownRow", named
// by the row's label and with its value (or state) as their text. A list row is cut
// where its text is elided or wider than the row; a drawn row takes a touch.
//
// The layout of a widget follows its text: parent is the line number (from 0) of the
// widget's parent, -1 for a window; interactive is 1 for what takes a touch (buttons,
// entries, sliders, lists); face is 0 where a label, a button or a table's cell given a
// picture shows nothing (no text
// drawn, no icon, no picture); cut is 1 where the text drawn does not fit its room (or
// is drawn elided, breaks its words, or its room is clipped by a parent); textArea is the rectangle the
// text takes as drawn in its font, shownArea the widget's rectangle clipped by its
// parents, both in screen coordinates. A widget that draws its own face tells where
// through its properties faceText, faceTextArea (in its own coordinates), faceTextFlags,
// faceTextPixelSize (or faceTextFont, the font whole) and facePicture; a label and a plain
// button are measured as Qt draws them. textPixels is the pixel size of the font the text is drawn in (0 where unknown).
//
// A drawn row whose widget tells how it draws it (ShownRows() entries with the rooms of
// the label and the value, "x,y,width,height,flags" in the widget's coordinates, and the
// font's pixel size after the four fields) is measured the same way: cut where the label
// or the value does not fit its room, its textArea what both take.
//
// A request file that holds "measure" also has the texts' colours measured where they
// are drawn, in a picture of their own window rendered apart from the windows over it:
// background is the colour most of the text's rectangle shows, ink the colour in it that
// stands out from that background most, contrast the two colours' contrast ratio (1 to
// 21, as the web's accessibility guidelines reckon it; empty where not measured).

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QIcon>
#include <QTextDocument>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of a colour of the sRGB space.
double Luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double ContrastRatio(QRgb one, QRgb other)
{
    const double first = Luminance(one);
    const double second = Luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A text's colours as drawn: its ink, its background and their contrast (0 unmeasured).
struct SColours
{
    double contrast = 0;
    QRgb ink = 0;
    QRgb back = 0;
};

// The pictures of the windows, each rendered once per request and only when asked for.
class TWindowPictures
{
public:
    explicit TWindowPictures(bool measure) : m_Measure(measure) {}

    // The colours of the text drawn in the area (screen coordinates) of the widget's
    // window, clipped to where it shows; unmeasured where less than half the text's
    // height shows (a row scrolled nearly out of view).
    SColours Measure(const QWidget *widget, const QRect &text, const QRect &clip)
    {
        SColours colours;
        const QRect area = text & clip;
        if (!m_Measure || area.isEmpty() || area.height() * 2 < text.height())
            return colours;
        const QWidget *window = widget->window();
        auto picture = m_Windows.find(window);
        if (picture == m_Windows.end())
            picture = m_Windows.insert(window, const_cast<QWidget *>(window)->grab().toImage());
        const QRect local = QRect(window->mapFromGlobal(area.topLeft()), area.size()) & picture->rect();
        if (local.isEmpty())
            return colours;
        QHash<QRgb, int> counts;
        for (int y = local.top(); y <= local.bottom(); ++y) {
            for (int x = local.left(); x <= local.right(); ++x)
                ++counts[picture->pixel(x, y) | 0xff000000u];
        }
        int most = 0;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
            if (count.value() > most) {
                most = count.value();
                colours.back = count.key();
            }
        }
        colours.contrast = 1.0;
        colours.ink = colours.back;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
            const double contrast = ContrastRatio(count.key(), colours.back);
            if (contrast > colours.contrast) {
                colours.contrast = contrast;
                colours.ink = count.key();
            }
        }
        return colours;
    }

private:
    bool m_Measure;
    QHash<const QWidget *, QImage> m_Windows;
};

// The last fields of a line: the text's pixel size and its colours.
QString Drawn(int pixels, const SColours &colours)
{
    if (colours.contrast <= 0)
        return QStringLiteral("\t%1\t\t\t").arg(pixels);
    return QStringLiteral("\t%1\t%2\t%3\t%4")
        .arg(pixels)
        .arg(colours.contrast, 0, 'f', 2)
        .arg(QColor(colours.ink).name(), QColor(colours.back).name());
}

QString Flat(QString text)
{
    for (QChar &character : text) {
        // The menus name their elements by hard-key path, whose levels a control
        // character separates.
        if (character == QLatin1Char('\a'))
            character = QLatin1Char('/');
        else if (character.unicode() < 0x20)
            character = QLatin1Char(' ');
    }
    return text;
}

bool IsInteractive(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractItemView *>(widget);
}

// The widget's rectangle in screen coordinates, clipped by each of its parents; or, for
// what its text may take, by the parents that are no scrolled view: a text a scrolled
// view shows in part is scrolled into view, not cut.
QRect ShownArea(const QWidget *widget, bool scrolled = true)
{
    QRect shown(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        const QWidget *above = parent->parentWidget();
        const auto *area = above ? qobject_cast<const QAbstractScrollArea *>(above) : nullptr;
        if (!scrolled && (qobject_cast<const QAbstractScrollArea *>(parent) || (area && area->viewport() == parent)))
            continue;
        shown &= QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    }
    return shown;
}

// How a widget's text is drawn: the text, the room it is drawn in (widget coordinates),
// its flags and font; and whether the widget shows a picture.
struct SFace
{
    QString text;
    QRect room;
    int flags = 0;
    QFont font;
    bool picture = false;
    bool rich = false;
    bool known = false;
};

SFace FaceOf(const QWidget *widget)
{
    SFace face;
    face.font = widget->font();
    const QVariant area = widget->property("faceTextArea");
    if (area.isValid()) {
        face.known = true;
        face.text = widget->property("faceText").toString();
        face.room = area.toRect();
        face.flags = widget->property("faceTextFlags").toInt();
        const int pixels = widget->property("faceTextPixelSize").toInt();
        if (pixels > 0)
            face.font.setPixelSize(pixels);
        // A face that draws its caption condensed tells its font whole.
        const QVariant font = widget->property("faceTextFont");
        if (font.canConvert<QFont>())
            face.font = font.value<QFont>();
        face.picture = widget->property("facePicture").toBool();
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        face.known = true;
        face.text = label->text();
        face.rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(face.text));
        face.picture = !label->pixmap(Qt::ReturnByValue).isNull() || label->movie();
        const int margin = label->margin();
        face.room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        face.flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // The indent keeps the text off the side it is aligned to, as the label draws it
        // (half an "x" by default where the label has a frame).
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0) {
            const Qt::Alignment align = label->alignment();
            face.room.adjust(align & Qt::AlignLeft ? indent : 0, align & Qt::AlignTop ? indent : 0,
                             align & Qt::AlignRight ? -indent : 0, align & Qt::AlignBottom ? -indent : 0);
        }
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        face.known = true;
        face.text = button->text();
        face.picture = !button->icon().isNull();
        face.flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        if (const auto *push = qobject_cast<const QPushButton *>(widget)) {
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            option.icon = push->icon();
            option.iconSize = push->iconSize();
            face.room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
            if (face.picture)
                face.room.setLeft(face.room.left() + push->iconSize().width() + 4);
        } else {
            // Check boxes, radio buttons and tool buttons: the text beside the indicator.
            face.room = button->rect();
            face.flags = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }
    return face;
}

void Write(QTextStream &out, const QWidget *widget, int parent, int &line, TWindowPictures &pictures)
{
    if (!widget->isVisible())
        return;
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text().isEmpty() ? button->toolTip() : button->text();
    else if (const auto *entry = qobject_cast<const QLineEdit *>(widget))
        // What the field shows: a password field's stars, not the password.
        text = entry->displayText();
    else
        text = widget->property("faceText").toString();
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QRect shown = ShownArea(widget);
    const SFace face = FaceOf(widget);
    bool cut = false;
    QRect textArea;
    int pixels = 0;
    SColours colours;
    if (face.known && !face.text.trimmed().isEmpty()) {
        pixels = QFontInfo(face.font).pixelSize();
        QRect needed;
        if (face.rich) {
            QTextDocument document;
            document.setDefaultFont(face.font);
            document.setDocumentMargin(0);
            document.setHtml(face.text);
            if (face.flags & Qt::TextWordWrap)
                document.setTextWidth(face.room.width());
            const QSize size = document.size().toSize();
            needed = QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(face.flags), size, face.room);
        } else {
            needed = QFontMetrics(face.font).boundingRect(face.room, face.flags, face.text);
        }
        textArea = QRect(widget->mapToGlobal(needed.topLeft()), needed.size());
        // A pixel of a glyph's bearing outside the room is drawn, not cut.
        const QRect room(widget->mapToGlobal(face.room.topLeft()), face.room.size());
        // A face that wraps anywhere breaks its words wherever its text takes more than
        // one line: a word cut in two is cut.
        const bool wordsBroken = !face.rich && (face.flags & Qt::TextWrapAnywhere)
            && QFontMetrics(face.font).horizontalAdvance(face.text) > face.room.width() + 1;
        cut = needed.width() > face.room.width() + 1 || needed.height() > face.room.height() + 1
            || !ShownArea(widget, false).adjusted(-1, -1, 1, 1).contains(textArea.intersected(room))
            || face.text.contains(QChar(0x2026)) || wordsBroken;
        // A disabled control is greyed on purpose.
        if (widget->isEnabled())
            colours = pictures.Measure(widget, textArea, room & shown);
    }
    const bool faced = !face.known || face.picture || !face.text.trimmed().isEmpty();
    out << widget->metaObject()->className() << '\t' << Flat(widget->objectName()) << '\t' << at.x() << ','
        << at.y() << ',' << widget->width() << ',' << widget->height() << '\t' << (widget->isEnabled() ? 1 : 0)
        << '\t' << Flat(widget->windowTitle()) << '\t' << Flat(text) << '\t' << parent << '\t'
        << (IsInteractive(widget) ? 1 : 0) << '\t' << (faced ? 1 : 0) << '\t' << (cut ? 1 : 0) << '\t'
        << textArea.x() << ',' << textArea.y() << ',' << textArea.width() << ',' << textArea.height() << '\t'
        << shown.x() << ',' << shown.y() << ',' << shown.width() << ',' << shown.height() << Drawn(pixels, colours)
        << '\n';
    const int self = line++;
    // A list widget, or a plain list view over a model of its own (a combo box's pop-up
    // is neither).
    const auto *list = qobject_cast<const QListView *>(widget);
    if (list && !qobject_cast<const QListWidget *>(widget) && list->metaObject() != &QListView::staticMetaObject)
        list = nullptr;
    if (list && list->model()) {
        const QAbstractItemModel &rows = *list->model();
        const QRect view = list->viewport()->rect();
        for (int row = 0; row < rows.rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = rows.index(row, list->modelColumn(), list->rootIndex());
            const QRect item = list->visualRect(index);
            if (!view.intersects(item))
                continue;
            const QPoint corner = list->viewport()->mapToGlobal(item.topLeft());
            // A row's text in the list's font, beside its icon where it has one.
            const QString words = index.data(Qt::DisplayRole).toString();
            const QFont font = index.data(Qt::FontRole).value<QFont>().resolve(list->font());
            QRect room(corner, item.size());
            if (!index.data(Qt::DecorationRole).value<QIcon>().isNull())
                room.setLeft(room.left() + list->iconSize().width() + 4);
            room.adjust(3, 0, -3, 0);
            const QRect needed =
                QFontMetrics(font).boundingRect(room, index.data(Qt::TextAlignmentRole).toInt(), words);
            const QRect shownRow = QRect(corner, item.size()) & ShownArea(list->viewport());
            const bool rowCut = !words.trimmed().isEmpty()
                && (needed.width() > room.width() + 1 || words.contains(QChar(0x2026)));
            // A list whose rows a delegate of its own draws is measured only where its
            // rows tell (its drawn rows), not where a plain row would write its text.
            const bool plainRows = list->itemDelegate()
                && list->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject;
            const SColours rowColours = words.trimmed().isEmpty() || !list->isEnabled() || !plainRows
                ? SColours()
                : pictures.Measure(list, needed, room & shownRow);
            out << "QListWidgetItem\t\t" << corner.x() << ',' << corner.y() << ',' << item.width() << ','
                << item.height() << '\t' << (list->isEnabled() ? 1 : 0) << "\t\t" << Flat(words) << '\t' << self
                << "\t0\t1\t" << (rowCut ? 1 : 0) << '\t' << needed.x() << ',' << needed.y() << ','
                << needed.width() << ',' << needed.height() << '\t' << shownRow.x() << ',' << shownRow.y() << ','
                << shownRow.width() << ',' << shownRow.height()
                << Drawn(QFontInfo(font).pixelSize(), rowColours) << '\n';
            ++line;
        }
    }
    if (widget->metaObject()->indexOfMethod("ShownRows()") >= 0) {
        const auto *table = qobject_cast<const QTableWidget *>(widget);
        QStringList rows;
        QMetaObject::invokeMethod(const_cast<QWidget *>(widget), "ShownRows", Qt::DirectConnection,
                                  Q_RETURN_ARG(QStringList, rows));
        for (const QString &row : qAsConst(rows)) {
            const QStringList fields = row.split(QLatin1Char('\t'));
            const QStringList area = fields.value(2).split(QLatin1Char(','));
            if (fields.size() < 4 || area.size() != 4)
                continue;
            const QPoint corner = widget->mapToGlobal(QPoint(area[0].toInt(), area[1].toInt()));
            // A row takes a touch where it lies inside its widget.
            const QRect shownRow = QRect(corner, QSize(area[2].toInt(), area[3].toInt())) & shown;
            // Its label and value measured in the rooms they are drawn in, where the widget
            // tells them.
            QFont font = widget->font();
            const int rowPixels = fields.value(6).toInt();
            if (rowPixels > 0)
                font.setPixelSize(rowPixels);
            bool rowCut = false;
            QRect needed;
            SColours rowColours;
            for (int part = 0; part < 2; ++part) {
                const QStringList room = fields.value(4 + part).split(QLatin1Char(','));
                const QString &words = fields[part];
                if (room.size() != 5 || words.trimmed().isEmpty())
                    continue;
                const QRect inside(room[0].toInt(), room[1].toInt(), room[2].toInt(), room[3].toInt());
                const QRect need = QFontMetrics(font).boundingRect(inside, room[4].toInt(), words);
                rowCut = rowCut || need.width() > inside.width() + 1 || need.height() > inside.height() + 1
                    || words.contains(QChar(0x2026));
                const QRect drawn(widget->mapToGlobal(need.topLeft()), need.size());
                needed |= drawn;
                // A greyed row is measured where it still tells something: a table's cell.
                if (fields[3] != QLatin1String("1") && !table)
                    continue;
                const SColours measured = pictures.Measure(
                    widget, drawn, QRect(widget->mapToGlobal(inside.topLeft()), inside.size()) & shownRow);
                if (measured.contrast > 0 && (rowColours.contrast <= 0 || measured.contrast < rowColours.contrast))
                    rowColours = measured;
            }
            // A table's cell that was given a picture and shows neither it nor a text has
            // an empty face.
            bool rowFace = true;
            if (table && fields[1].trimmed().isEmpty()) {
                const QStringList cell = fields[0].split(QLatin1Char(','));
                const QTableWidgetItem *item = cell.size() == 2 ? table->item(cell[0].toInt(), cell[1].toInt()) : nullptr;
                const QVariant decoration = item ? item->data(Qt::DecorationRole) : QVariant();
                rowFace = !decoration.isValid() || !decoration.value<QIcon>().isNull();
            }
            // A row's text that lies in part beyond its widget's view is scrolled, not cut:
            // what shows of it is where it is drawn.
            needed &= shown;
            out << "ShownRow\t" << Flat(fields[0]) << '\t' << corner.x() << ',' << corner.y() << ',' << area[2]
                << ',' << area[3] << '\t' << fields[3] << "\t\t" << Flat(fields[1]) << '\t' << self << "\t1\t"
                << (rowFace ? 1 : 0) << '\t'
                << (rowCut ? 1 : 0) << '\t' << needed.x() << ',' << needed.y() << ',' << needed.width() << ','
                << needed.height() << '\t' << shownRow.x() << ',' << shownRow.y() << ',' << shownRow.width() << ','
                << shownRow.height() << Drawn(needed.isEmpty() ? 0 : QFontInfo(font).pixelSize(), rowColours)
                << '\n';
            ++line;
        }
    }
    for (const QObject *child : widget->children()) {
        if (child->isWidgetType())
            Write(out, static_cast<const QWidget *>(child), self, line, pictures);
    }
}

class TWidgetTreeWriter : public QObject
{
public:
    explicit TWidgetTreeWriter(const QString &path)
        : m_Path(path)
    {
        // A request is answered when its file appears: a walk asks thousands of times, and
        // a look every tenth of a second added half that to every answer it waited for.
        // Where the folder cannot be watched, it is looked at every tenth of a second.
        connect(&m_Watcher, &QFileSystemWatcher::directoryChanged, this, &TWidgetTreeWriter::Poll);
        connect(&m_Timer, &QTimer::timeout, this, &TWidgetTreeWriter::Poll);
        const QString folder = QFileInfo(m_Path).absolutePath();
        if (!QFileInfo(folder).isDir() || !m_Watcher.addPath(folder))
            m_Timer.start(100);
        // A request made before the watch began.
        QTimer::singleShot(0, this, &TWidgetTreeWriter::Poll);
    }

private:
    void Poll()
    {
        const QString request = m_Path + QStringLiteral(".request");
        if (!QFile::exists(request))
            return;
        bool measure = false;
        {
            QFile asked(request);
            measure = asked.open(QIODevice::ReadOnly) && asked.readAll().contains("measure");
        }
        QSaveFile file(m_Path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream out(&file);
            int line = 0;
            TWindowPictures pictures(measure);
            // The shown windows only, through their platform windows: the console keeps
            // thousands of widgets built, and the application's list of its top-level
            // widgets looks at every one of them, a twentieth of a walk's processor time.
            for (const QWindow *window : QGuiApplication::topLevelWindows()) {
                if (!window->isVisible() || !window->handle())
                    continue;
                if (const QWidget *widget = QWidget::find(window->winId()); widget && widget->isWindow())
                    Write(out, widget, -1, line, pictures);
            }
            out.flush();
            file.commit();
        }
        QFile::remove(request);
    }

    QString m_Path;
    QFileSystemWatcher m_Watcher;
    QTimer m_Timer;
};

} // namespace

class TWidgetTreePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "WidgetTreePlugin.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        const QString path = qEnvironmentVariable("AGTERM_WIDGET_TREE");
        // Programs without widgets (the screen grabber) are left alone.
        if (path.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        return new TWidgetTreeWriter(path);
    }
};

#include "WidgetTreePlugin.moc"
