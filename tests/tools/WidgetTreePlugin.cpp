// A Qt plug-in that a test loads into the real console (QT_QPA_GENERIC_PLUGINS=widgettree,
// with this build's "plugins" folder on QT_PLUGIN_PATH): on request it writes what the
// console shows, widget by widget, so that a test that walks the console as an operator
// does can tell which window is in front, what it is titled and which buttons are offered.
//
// AGTERM_WIDGET_TREE names the file. A test creates FILE.request; the plug-in then writes
// the shown widgets to FILE, one a line, and removes the request:
//
//     Class<TAB>objectName<TAB>x,y,width,height<TAB>enabled<TAB>title<TAB>text
//
// with the geometry in screen coordinates, the title a window's or a titled pop-up's,
// the text a label's or a button's (else its
// tool tip), the levels of a menu element's name separated by "/", other control
// characters in texts replaced by spaces. Only widgets shown on
// the screen are listed, parents before their children. The rows of a list widget that
// are in view follow the list as lines of the class "QListWidgetItem", with their text;
// the rows a widget draws itself and lists through its invokable ShownRows() (a setup
// page's rows, a choice list's options) follow it as lines of the class "ShownRow", named
// by the row's label and with its value (or state) as their text.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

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

void Write(QTextStream &out, const QWidget *widget)
{
    if (!widget->isVisible())
        return;
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text().isEmpty() ? button->toolTip() : button->text();
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    out << widget->metaObject()->className() << '\t' << Flat(widget->objectName()) << '\t' << at.x() << ','
        << at.y() << ',' << widget->width() << ',' << widget->height() << '\t' << (widget->isEnabled() ? 1 : 0)
        << '\t' << Flat(widget->windowTitle()) << '\t' << Flat(text) << '\n';
    if (const auto *list = qobject_cast<const QListWidget *>(widget)) {
        const QRect view = list->viewport()->rect();
        for (int row = 0; row < list->count(); ++row) {
            const QRect item = list->visualItemRect(list->item(row));
            if (!view.intersects(item))
                continue;
            const QPoint corner = list->viewport()->mapToGlobal(item.topLeft());
            out << "QListWidgetItem\t\t" << corner.x() << ',' << corner.y() << ',' << item.width() << ','
                << item.height() << '\t' << (list->isEnabled() ? 1 : 0) << "\t\t" << Flat(list->item(row)->text())
                << '\n';
        }
    }
    if (widget->metaObject()->indexOfMethod("ShownRows()") >= 0) {
        QStringList rows;
        QMetaObject::invokeMethod(const_cast<QWidget *>(widget), "ShownRows", Qt::DirectConnection,
                                  Q_RETURN_ARG(QStringList, rows));
        for (const QString &row : qAsConst(rows)) {
            const QStringList fields = row.split(QLatin1Char('\t'));
            const QStringList area = fields.value(2).split(QLatin1Char(','));
            if (fields.size() < 4 || area.size() != 4)
                continue;
            const QPoint corner = widget->mapToGlobal(QPoint(area[0].toInt(), area[1].toInt()));
            out << "ShownRow\t" << Flat(fields[0]) << '\t' << corner.x() << ',' << corner.y() << ',' << area[2]
                << ',' << area[3] << '\t' << fields[3] << "\t\t" << Flat(fields[1]) << '\n';
        }
    }
    for (const QObject *child : widget->children()) {
        if (child->isWidgetType())
            Write(out, static_cast<const QWidget *>(child));
    }
}

class TWidgetTreeWriter : public QObject
{
public:
    explicit TWidgetTreeWriter(const QString &path)
        : m_Path(path)
    {
        connect(&m_Timer, &QTimer::timeout, this, &TWidgetTreeWriter::Poll);
        m_Timer.start(100);
    }

private:
    void Poll()
    {
        const QString request = m_Path + QStringLiteral(".request");
        if (!QFile::exists(request))
            return;
        QSaveFile file(m_Path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream out(&file);
            for (const QWidget *window : QApplication::topLevelWidgets())
                Write(out, window);
            out.flush();
            file.commit();
        }
        QFile::remove(request);
    }

    QString m_Path;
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
