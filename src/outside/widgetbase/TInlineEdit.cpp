/*
 * Shows a page of settings as a scrolling list of rows and lets the user change one row at a time
 * by touch. The rows belong to the caller: setProperties keeps a pointer to them, and painting,
 * hit testing and scrolling walk the same array with the same fixed row height. A touch goes from
 * mouseReleaseEvent through RowAt and OnEditOption to OpenEditor, which copies the row's value
 * into the pending m_Edited fields. OnFinishedEditing writes those fields back, while
 * OnCancelEditing drops them; StoreSettings follows only when validate agrees. An optional tab bar
 * above the rows switches between property pages and moves the top of the list.
 */
#include "TInlineEdit.h"

#include "ScreenGlobals.h"
#include "TBaseToolBar.h"
#include "TConfigManager.h"
#include "TEditProperty.h"
#include "TEditWidget.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TTextEditWidget.h"

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Painting, RowAt, the scroll limits and the placing of the text editor all step by this height,
// so every shown row has to stay equally tall.
constexpr int InlineRowHeight = 36;
// How far a finger may move between its press and its release for a touch, not a pan.
constexpr int TouchSlop = 12;
// The ink of a row that does not apply: grey, yet at 4.5 to 1 on the dark page.
const QColor DisabledRowInk(150, 150, 150);
// The keypad's size, kept inside the screen.
constexpr int KeypadWidth = 320;
constexpr int KeypadHeight = 300;

// What a row shows as its value: the chosen option, the text, or the number in its
// decimals with its unit.
QString ValueText(const TEditProperty &row)
{
    if (row.ValueFormat == TEditItem::AddressFormat)
        return row.Texts.at(0);
    // An option row shows the option at its index; an index outside the list gives an empty text
    // instead of failing. A masked text shows one bullet per character, so its length can still be
    // read off the row.
    if (row.Kind == TEditItem::ChoiceKind || !row.Numeric) {
        if (row.Kind == TEditItem::TextKind)
            return row.Masked ? QString(row.Texts.value(0).size(), QChar(0x2022)) : row.Texts.value(0);
        return row.Options.value(int(row.Value));
    }
    // The value is a Julian day number here, the count of days that QDate converts directly.
    if (row.DateEntry || row.ValueFormat == TEditItem::DateFormat)
        return QDate::fromJulianDay(qint64(row.Value)).toString(QStringLiteral("dd/MM/yyyy"));
    if (row.TimeEntry || row.ValueFormat == TEditItem::TimeFormat) {
        // The value is in hours. 7.5 becomes 450 minutes and shows as 07:30. Rounding the whole to
        // minutes before splitting it keeps the minute part below 60.
        const int minutes = int(std::lround(row.Value * 60.0));
        return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    // In the console's units where the row is of a units type.
    const TEditItem shown = TEditWidget::InShownUnit(row);
    // Automatic decimals (a negative precision): as many as the value needs, up to three.
    QString text = QString::number(row.Value * shown.Factor, 'f', row.Precision >= 0 ? row.Precision : 3);
    // With three decimals asked for, 2.5 arrives as "2.500" and is cut to "2.5", and 3 arrives as
    // "3.000" and ends as "3". Only texts with a point are cut, or the zeros of a whole number
    // would go too.
    if (row.Precision < 0 && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (!shown.UnitText.isEmpty())
        text += QLatin1Char(' ') + shown.UnitText;
    return text;
}

// A row whose value is the index of one of its options.
bool IsOptionRow(const TEditProperty &row)
{
    // Keeps apart the three ways of editing a row: option list, text editor and keypad. OpenEditor
    // and OnFinishedEditing both choose by this test and IsTextRow, so a row is stored the way it
    // was opened.
    return row.Kind != TEditItem::TextKind && row.ValueFormat != TEditItem::AddressFormat
        && (row.Kind == TEditItem::ChoiceKind || !row.Numeric);
}

// A row that is edited as its text.
bool IsTextRow(const TEditProperty &row)
{
    return row.Kind == TEditItem::TextKind || row.ValueFormat == TEditItem::AddressFormat;
}

// The address as four decimal parts of 0 to 255, each without leading zeros; empty when
// the text is no such address.
QString DottedAddress(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return QString();
    QStringList taken;
    for (const QString &part : parts) {
        // The limit of three digits also keeps the number small enough for toInt.
        if (part.isEmpty() || part.size() > 3)
            return QString();
        for (const QChar digit : part) {
            if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
                return QString();
        }
        const int value = part.toInt();
        if (value > 255)
            return QString();
        taken.append(QString::number(value));
    }
    return taken.join(QLatin1Char('.'));
}

// The longest dotted address, "255.255.255.255".
constexpr int AddressLength = 15;

// How a row draws its label (left) and its value (right).
constexpr int RowLabelFlags = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int RowValueFlags = Qt::AlignRight | Qt::AlignVCenter;

// Where a row at y of a page of that width draws its label and its value.
struct SRowRooms
{
    QRect label;
    QRect value;
};

SRowRooms RowRooms(int width, int y)
{
    // The label gets three fifths of the width, with a margin of 8 pixels at both outer edges. At
    // a width of 320 the label runs from 8 to 192 and the value from 192 to 312.
    const int labelWidth = width * 3 / 5;
    return {QRect(8, y, labelWidth - 8, InlineRowHeight), QRect(labelWidth, y, width - labelWidth - 8, InlineRowHeight)};
}

QString Room(const QRect &room, int flags)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height()).arg(flags);
}

// Sees every event of the application while a page's editor is open, for the page.
class TEditorWatch : public QObject
{
public:
    TEditorWatch(QObject *parent, std::function<bool(QObject *, QEvent *)> filter)
        : QObject(parent)
        , m_Filter(std::move(filter))
    {
    }

protected:
    // A result of true stops the event before it reaches the object it was meant for.
    bool eventFilter(QObject *watched, QEvent *event) override { return m_Filter(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_Filter;
};

} // namespace

// Gives the position after the last filled row, not the number of filled rows: with rows 0 and 2
// filled out of 5 it returns 3, so gaps in between stay part of the list. A null array gives 0.
int TInlineEdit::FilledPropertyCount(const TEditProperty *rows, int size)
{
    int count = 0;
    for (int index = 0; rows && index < size; ++index) {
        const TEditProperty &row = rows[index];
        if (!row.Label.isEmpty() || !row.Title.isEmpty() || !row.Options.isEmpty() || !row.Texts.isEmpty()
            || !row.OptionKeys.isEmpty())
            count = index + 1;
    }
    return count;
}

TInlineEdit::TInlineEdit(QWidget *parent, bool tabBar)
    : TSetupWindow(parent)
    , m_TitleLabel(new QLabel(this))
    , m_TabBar(tabBar)
{
    // The label starts hidden, and RowsTop leaves no room for it until a window title arrives in
    // changeEvent.
    m_TitleLabel->setObjectName(QStringLiteral("PageTitle"));
    m_TitleLabel->setIndent(8);
    QFont font = m_TitleLabel->font();
    font.setBold(true);
    m_TitleLabel->setFont(font);
    m_TitleLabel->hide();
}

TInlineEdit::~TInlineEdit()
{
    // The events of the page's own end must not reach it half destroyed.
    delete m_EditorWatch;
    m_EditorWatch = nullptr;
}

void TInlineEdit::changeEvent(QEvent *event)
{
    TSetupWindow::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange)
        return;
    // The label follows the window title, so setting the title is enough to show or hide it. Its
    // visibility decides where the tabs and rows start, hence PlaceTabBar last.
    m_TitleLabel->setText(windowTitle());
    m_TitleLabel->setGeometry(0, 0, width(), TITLEBAR_HEIGHT);
    m_TitleLabel->setVisible(!windowTitle().isEmpty());
    PlaceTabBar();
}

void TInlineEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    m_TitleLabel->resize(width(), TITLEBAR_HEIGHT);
    const int top = RowsTop();
    // The first row starts above the visible area by the scroll offset. The clip keeps a row that
    // is half scrolled out from painting over the title and the tabs.
    int y = top - m_ScrollOffset;
    painter.setClipRect(0, top, width(), height() - top);
    for (int index = 0; index < m_Count && y < height(); ++index) {
        const TEditProperty &row = m_Rows[index];
        if (!row.Shown)
            continue;
        // A row wholly above the area is not drawn but still takes its height; a row that is not
        // shown takes none. RowAt and ShownRows count the same way, and the three must agree or a
        // touch would open the wrong row.
        if (y + InlineRowHeight <= top) {
            y += InlineRowHeight;
            continue;
        }
        const QString label = row.Label.isEmpty() ? row.Title : row.Label;
        const SRowRooms rooms = RowRooms(width(), y);
        // A row that does not apply now opens nothing: it is drawn greyed, still readable.
        painter.setPen(row.Enabled ? palette().color(QPalette::WindowText) : DisabledRowInk);
        painter.drawText(rooms.label, RowLabelFlags, label);
        painter.drawText(rooms.value, RowValueFlags, ValueText(row));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(8, y + InlineRowHeight - 1, width() - 8, y + InlineRowHeight - 1);
        y += InlineRowHeight;
    }
}

// The array is neither copied nor deleted here, so it must outlive its use by the page. A null
// array or a count of zero or less leaves an empty page. Any pending edit is forgotten, as its row
// number would point into the old array.
void TInlineEdit::setProperties(TEditProperty *rows, int count)
{
    m_Rows = count > 0 ? rows : nullptr;
    m_Count = m_Rows ? count : 0;
    m_EditedRow = -1;
    m_Editing = false;
    m_AnyValueChanged = false;
    RefreshProperties();
    // The rows' changes count from the values they were loaded with.
    for (int index = 0; index < m_Count; ++index)
        m_Rows[index].ReferenceValue = m_Rows[index].Value;
}

TEditProperty *TInlineEdit::GetProperty(int row) const
{
    return row >= 0 && row < m_Count ? &m_Rows[row] : nullptr;
}

void TInlineEdit::RefreshProperties()
{
    // Rows that went leave no offset beyond the end.
    ScrollTo(m_ScrollOffset);
    update();
}

void TInlineEdit::SetEditedValue(double value)
{
    m_EditedValue = value;
}

void TInlineEdit::StoreSettings()
{
}

void TInlineEdit::RestoreSettings()
{
}

// The order matters: a row that is refused by its check shows its notice and runs neither its
// custom action nor an editor.
void TInlineEdit::OnEditOption(int row)
{
    TEditProperty *property = GetProperty(row);
    if (!property || !property->Shown || !property->Enabled)
        return;
    if (property->EditableCheck && !property->EditableCheck()) {
        if (property->RefusalNotice)
            property->RefusalNotice();
        return;
    }
    if (property->CustomAction) {
        OnEditOptionCustom(row);
        return;
    }
    OpenEditor(row);
}

void TInlineEdit::OpenEditor(int row)
{
    const TEditProperty *property = GetProperty(row);
    if (!property || !property->Shown || !property->Enabled)
        return;
    // A read-only row opens nothing, nor does a list of nothing to choose (an implement
    // that offers no values for the row); the page stays ready for the next touch.
    if (!IsTextRow(*property) && (property->ReadOnly || (IsOptionRow(*property) && property->Options.isEmpty())))
        return;
    // The edit works on copies from here on. The row itself keeps its value until
    // OnFinishedEditing, which is what lets a cancel leave it untouched.
    m_EditedRow = row;
    m_Editing = true;
    m_EditedValue = property->Value;
    m_EditedText = property->Texts.value(0);
    m_EditedSelection = property->OptionsSelected;
    if (IsTextRow(*property)) {
        // A touched text row types in the page's text editor over the rows.
        GetTextEditor();
        const bool address = property->ValueFormat == TEditItem::AddressFormat;
        m_TextEditor->SetAllowEmpty(!address);
        // A text row without a limit of its own gets 32767, the default limit of QLineEdit. It has
        // to be set each time, as one text editor serves all rows and would keep the limit of the
        // row before.
        m_TextEditor->SetMaxLength(address ? AddressLength : property->MaxLength > 0 ? property->MaxLength : 32767);
        // An address takes digits and dots only.
        m_TextEditor->GetLineEdit()->setValidator(address ? m_AddressValidator : nullptr);
        // A row showing no address ("N/A") opens on an empty field.
        m_TextEditor->SetValue(address && DottedAddress(m_EditedText).isEmpty() ? QString() : m_EditedText);
        // A secret is typed masked, as the row shows it.
        m_TextEditor->GetLineEdit()->setEchoMode(property->Masked || m_TextEditor->IsButtonPressHidden()
                                                     ? QLineEdit::Password
                                                     : QLineEdit::Normal);
        // The field over the touched row, the on-screen keyboard in the page's rows beside it.
        const int top = RowsTop();
        // Finds the row's top as the painting does. With the rows starting at 40, an offset of 50
        // and five shown rows before it, the sixth is at 40 - 50 + 180 = 170. The result is then
        // held inside the rows' area, so that a row half out of view still gets a whole field.
        int y = top - m_ScrollOffset;
        for (int index = 0; index < row && index < m_Count; ++index)
            y += m_Rows[index].Shown ? InlineRowHeight : 0;
        y = std::max(top, std::min(y, height() - InlineRowHeight));
        m_TextEditor->ShowAt(QRect(0, y, width(), InlineRowHeight), QRect(0, top, width(), height() - top));
        m_TextEditor->GetLineEdit()->setFocus();
        // The editor opens on the row's text, selected: what is typed first replaces it, so
        // that a second try at a refused password does not type after the first.
        m_TextEditor->GetLineEdit()->selectAll();
        WatchTheEditor();
        return;
    }
    // A copy of the row's item part: the changes below shape what the editor shows and do not
    // reach the row.
    TEditItem item = *property;
    // The list shows an icon per option only where the row has one per option.
    if (IsOptionRow(*property)) {
        // An option row may be of another kind, and OpenEditWidget picks between list and keypad
        // by the kind alone.
        item.Kind = TEditItem::ChoiceKind;
        if (property->IllustrationPerOption && !property->ListIcons) {
            item.OptionKeys.clear();
            for (const QString &key : property->IllustrationKeys)
                item.OptionKeys.append(key);
        } else if (!property->ListIcons) {
            // A row that asks for ListIcons skips both branches and keeps its own option keys.
            item.OptionKeys.clear();
        }
    } else {
        // The keypad in the unit the row shows.
        item = TEditWidget::InShownUnit(item);
    }
    const QString title = property->Label.isEmpty() ? property->Title : property->Label;
    OpenEditWidget(item, title, [this](double value) { ConfirmEdit(value); },
                   [this] {
                       // A finished or cancelled edit has already cleared m_Editing, so a late
                       // cancel from the editor does nothing.
                       if (m_Editing)
                           OnCancelEditing();
                   });
}

// One list and one keypad are made on first use and then reused for later rows. Their signals are
// connected once and go through m_Accepted and m_Cancelled, which each call replaces, so the
// callbacks belong to the latest opening only.
TEditWidget *TInlineEdit::OpenEditWidget(const TEditItem &item, const QString &title,
                                         const std::function<void(double)> &accepted,
                                         const std::function<void()> &cancelled)
{
    // Hides whichever editor is still open and drops its callbacks without calling them. It has to
    // come before the new callbacks are set, as it clears both.
    CloseEditWidget();
    // Over the whole screen, so that a long list is not cut by the page.
    QWidget *over = TEditWidget::HostFor(this);
    const bool choice = item.Kind == TEditItem::ChoiceKind;
    TEditWidget *&editor = choice ? m_OptionEditor : m_Keypad;
    if (!editor) {
        editor = new TEditWidget(over, item);
        editor->setObjectName(choice ? QStringLiteral("OptionEditor") : QStringLiteral("NumberPad"));
        if (!choice)
            editor->UseKeypad();
        // The lambda copies the pointer, not the reference to the member, so it must be made after
        // the editor has been assigned. With multiple selection the item's own value is passed on
        // in place of the one in the signal.
        connect(editor, &TEditWidget::NewValue, this, [this, editor](double value) {
            editor->hide();
            if (m_Accepted)
                m_Accepted(editor->IsMultipleSelection() ? editor->GetItem().Value : value);
        });
        connect(editor, &TEditWidget::SelectionAccepted, this, [this, editor] {
            // The ticked options have to be taken over before m_Accepted runs, because that leads
            // to OnFinishedEditing, which stores m_EditedSelection in the row.
            m_EditedSelection = editor->GetItem().OptionsSelected;
            if (m_Accepted)
                m_Accepted(editor->GetItem().Value);
        });
        connect(editor, &TEditWidget::NumberPadCancelled, this, [this] {
            if (m_Cancelled)
                m_Cancelled();
        });
    }
    m_Accepted = accepted;
    m_Cancelled = cancelled;
    editor->SetEditItem(item);
    editor->SetTitle(title);
    editor->SetDecimals(choice ? -1 : item.Precision);
    // The editor is a child of the host and not of the page, so the page's centre is converted to
    // the host's coordinates.
    const QPoint centre = mapTo(over, rect().center());
    if (choice) {
        const int wide = std::max(width() / 2, KeypadWidth);
        // As tall as its options, centred over the page.
        editor->Place(over->mapToGlobal(QPoint()), QSize(wide, 0), QSize(), false);
        // Centred first, then pushed back inside the host. With a host 600 high, a list of 400 and
        // a centre at 500, the list starts at 300, would end below the host, and is moved up to
        // 200. A list taller than the host starts at 0.
        editor->move(centre.x() - editor->width() / 2, std::max(0, centre.y() - editor->height() / 2));
        if (editor->geometry().bottom() >= over->height())
            editor->move(editor->x(), std::max(0, over->height() - editor->height()));
    } else {
        const QSize size(std::min(KeypadWidth, over->width()), std::min(KeypadHeight, over->height()));
        editor->PlaceEditor(centre, size, 0, over->height(), true);
    }
    editor->show();
    editor->raise();
    editor->update();
    WatchTheEditor();
    return editor;
}

void TInlineEdit::WatchTheEditor()
{
    if (!m_EditorWatch)
        m_EditorWatch = new TEditorWatch(this, [this](QObject *watched, QEvent *event) {
            return OnWatchedEvent(watched, event);
        });
    // Installed again, it is not installed twice.
    qApp->installEventFilter(m_EditorWatch);
}

// Runs for every event of the application while the watch is installed, so it leaves early for
// most of them. It returns true only for a press that must go no further.
bool TInlineEdit::OnWatchedEvent(QObject *watched, QEvent *event)
{
    TEditWidget *open = GetOpenEditor();
    const bool typing = m_TextEditor && !m_TextEditor->isHidden();
    if (!open && !typing) {
        // Nothing is open any more: the application's events need no watching.
        qApp->removeEventFilter(m_EditorWatch);
        return false;
    }
    // The list and the keypad are not children of the page and would stay on the screen when the
    // page is hidden, so they are closed with it.
    if (event->type() == QEvent::Hide && watched == this) {
        DismissEditor();
        return false;
    }
    // With only the text editor open, presses pass untouched. The application also sends mouse
    // events to objects that are not widgets, such as windows; the widget test keeps them out and
    // makes the cast below valid.
    if (event->type() != QEvent::MouseButtonPress || !open || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const QPoint at = static_cast<QMouseEvent *>(event)->globalPos();
    // The position is checked as well as the widget, so a press within the editor's area counts as
    // its own whichever widget receives it.
    if (widget == open || open->isAncestorOf(widget) || open->rect().contains(open->mapFromGlobal(at)))
        return false;
    const bool onPage = widget == this || isAncestorOf(widget);
    DismissEditor();
    // Elsewhere the touch goes on (Next, Menu, the menu column); on the page it only
    // closed the editor, so that it does not open another row's at once.
    return onPage;
}

void TInlineEdit::DismissEditor()
{
    // CloseEditWidget clears m_Cancelled, so the callback is copied first and called once the
    // editor is hidden. Without a list or keypad open, a text edit in progress is cancelled
    // instead.
    const std::function<void()> cancelled = m_Cancelled;
    const bool open = GetOpenEditor() != nullptr;
    CloseEditWidget();
    if (open && cancelled)
        cancelled();
    else if (m_Editing && m_TextEditor && !m_TextEditor->isHidden())
        OnCancelEditing();
}

void TInlineEdit::CloseEditWidget()
{
    for (TEditWidget *editor : {m_OptionEditor, m_Keypad}) {
        if (editor)
            editor->hide();
    }
    m_Accepted = nullptr;
    m_Cancelled = nullptr;
}

TEditWidget *TInlineEdit::GetOpenEditor() const
{
    // Covers the list and the keypad only; the text editor is tested separately where it matters.
    for (TEditWidget *editor : {m_OptionEditor, m_Keypad}) {
        if (editor && !editor->isHidden())
            return editor;
    }
    return nullptr;
}

// The row is written before validate runs, so validate sees the new value. When it returns false,
// only StoreSettings is skipped.
void TInlineEdit::ConfirmEdit(double value)
{
    if (!m_Editing)
        return;
    SetEditedValue(value);
    OnFinishedEditing();
    if (validate())
        StoreSettings();
}

// Describes the rows in view as text, one tab-separated entry per row: label, value, row
// rectangle, enabled flag, label and value rooms with their alignment flags, and font size in
// pixels. The rooms come from the same RowRooms as the painting.
QStringList TInlineEdit::ShownRows() const
{
    QStringList shown;
    const int top = RowsTop();
    int y = top - m_ScrollOffset;
    for (int index = 0; index < m_Count && y < height(); ++index) {
        const TEditProperty &row = m_Rows[index];
        if (!row.Shown)
            continue;
        // A row cut by the upper edge is left out, while one cut by the lower edge is listed.
        if (y >= top) {
            const QString label = row.Label.isEmpty() ? row.Title : row.Label;
            const SRowRooms rooms = RowRooms(width(), y);
            shown << QStringLiteral("%1\t%2\t%3,%4,%5,%6\t%7\t%8\t%9\t%10")
                         .arg(label, ValueText(row))
                         .arg(0)
                         .arg(y)
                         .arg(width())
                         .arg(InlineRowHeight)
                         .arg(row.Enabled ? 1 : 0)
                         .arg(Room(rooms.label, RowLabelFlags), Room(rooms.value, RowValueFlags))
                         .arg(QFontInfo(font()).pixelSize());
        }
        y += InlineRowHeight;
    }
    return shown;
}

// Returns the index in the whole array, counting rows that are not shown, so it can be handed to
// GetProperty as it is. The title, the tabs and the space below the last row give -1.
int TInlineEdit::RowAt(const QPoint &point) const
{
    const int top = RowsTop();
    if (point.y() < top || point.x() < 0 || point.x() >= width())
        return -1;
    int y = top - m_ScrollOffset;
    for (int index = 0; index < m_Count; ++index) {
        if (!m_Rows[index].Shown)
            continue;
        // The lower bound belongs to the row and the upper one to the next, so a point on the
        // border finds exactly one row.
        if (point.y() >= y && point.y() < y + InlineRowHeight)
            return index;
        y += InlineRowHeight;
    }
    return -1;
}

TTextEditWidget *TInlineEdit::GetTextEditor()
{
    if (!m_TextEditor) {
        m_TextEditor = new TTextEditWidget(this);
        // Typed on the main screen's on-screen keyboard, in the operator's layout.
        if (MainScreen)
            m_TextEditor->SetKeyboard(MainScreen->GetKeyboard());
        // The pattern accepts unfinished input such as "192.1" so that typing is possible, and it
        // also lets "999" through. Whether the address is whole and in range is decided by
        // DottedAddress when the text is entered.
        m_AddressValidator = new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,3}){0,3}")), m_TextEditor);
        connect(m_TextEditor, &TTextEditWidget::NewText, this, [this](const QString &text) {
            if (!m_Editing)
                return;
            // The address editor closes only on a whole address.
            const TEditProperty *property = GetProperty(m_EditedRow);
            // m_Editing stays true here, so the edit goes on and the row keeps its old address.
            if (property && property->ValueFormat == TEditItem::AddressFormat && DottedAddress(text).isEmpty()) {
                m_TextEditor->show();
                return;
            }
            m_EditedText = text;
            OnFinishedEditing();
            if (validate())
                StoreSettings();
        });
        connect(m_TextEditor, &TTextEditWidget::Cancel, this, [this] {
            if (m_Editing)
                OnCancelEditing();
        });
    }
    return m_TextEditor;
}

void TInlineEdit::UpdateTitle(const QString &text)
{
    // Setting the window title raises the title change that changeEvent handles, and that updates
    // the label. With the empty title of the base the label is hidden.
    setWindowTitle(GetScreenTitle(text));
}

void TInlineEdit::UpdateTabBarTooltips()
{
    // Tabs count from 0 and include the general settings tab, while pages do not. With that tab
    // present, tab 0 is page -1 and tab 1 is page 0.
    const int offset = m_GeneralSettingsTab ? 1 : 0;
    for (int index = 0; index < m_TabCount; ++index) {
        if (TPushButton *button = GetTabButton(index))
            button->SetToolTip(GetIndexedButtonTooltip(index - offset, QString()));
    }
}

// Writes the pending edit into its row and returns the stored value; text rows, and calls with no
// edit open, give 0. m_Editing is cleared before the editors are hidden, so that hiding them
// cannot start a cancel.
double TInlineEdit::OnFinishedEditing()
{
    TEditProperty *property = m_Editing ? GetProperty(m_EditedRow) : nullptr;
    m_Editing = false;
    CloseEditWidget();
    if (m_TextEditor)
        m_TextEditor->hide();
    if (!property)
        return 0.0;
    if (property->ValueFormat == TEditItem::AddressFormat) {
        const QString address = DottedAddress(m_EditedText);
        if (address.isEmpty())
            return 0.0;
        m_EditedText = address;
    }
    if (IsTextRow(*property)) {
        // The text is cut before it is compared, so a text that differs only beyond the limit does
        // not count as a change.
        if (property->MaxLength > 0)
            m_EditedText.truncate(property->MaxLength);
        m_AnyValueChanged = m_AnyValueChanged || property->Texts.value(0) != m_EditedText;
        property->Texts.clear();
        property->Texts.append(m_EditedText);
        RefreshProperties();
        return 0.0;
    }
    double value = m_EditedValue;
    // An infinite value or a NaN cannot be limited to a range sensibly, so the row's old value is
    // kept.
    if (!std::isfinite(value))
        value = property->Value;
    // Equal limits, such as 0 and 0, mean that the row has no range, and the value is taken as it
    // is.
    if (property->Maximum > property->Minimum)
        value = std::clamp(value, property->Minimum, property->Maximum);
    if (IsOptionRow(*property) && !property->OptionsAvailable.at(int(value)))
        value = property->Value;
    if (property->MultipleSelection) {
        m_AnyValueChanged = m_AnyValueChanged || property->OptionsSelected.values() != m_EditedSelection.values();
        property->OptionsSelected = m_EditedSelection;
    }
    // The flag gathers changes over all edits: once set, it stays set through later edits without
    // a change, and setProperties clears it.
    m_AnyValueChanged = m_AnyValueChanged || property->Value != value;
    property->Value = value;
    RefreshProperties();
    return value;
}

double TInlineEdit::OnCancelEditing()
{
    const TEditProperty *property = m_Editing ? GetProperty(m_EditedRow) : nullptr;
    m_Editing = false;
    CloseEditWidget();
    if (m_TextEditor)
        m_TextEditor->hide();
    return property ? property->Value : 0.0;
}

// Changes the pending value only; the row follows in OnFinishedEditing.
void TInlineEdit::OnValueChange(double value)
{
    if (!m_Editing)
        return;
    m_EditedValue = value;
    emit ValueChanged();
}

void TInlineEdit::OnEditOptionCustom(int)
{
}

namespace {

// The tab bar is made on first use, hidden until the page shows it.
TBaseToolBar *MakeTabBar(TBaseToolBar *&bar, QWidget *page)
{
    if (!bar) {
        bar = new TBaseToolBar(page, false);
        bar->hide();
    }
    return bar;
}

} // namespace

void TInlineEdit::SetActivePropertyPage(int page)
{
    // Turns the page into its tab: with a general settings tab, page -1 is tab 0 and page 0 is tab
    // 1. Without that tab, page -1 is out of range and ignored.
    const int tab = page + (m_GeneralSettingsTab ? 1 : 0);
    if (tab < 0 || tab >= m_TabCount)
        return;
    // The leaving hook runs while m_ActivePage is still the old tab, so an override can tell which
    // page is being left.
    if (tab != m_ActivePage)
        OnActivePropertyPageLeaving();
    m_ActivePage = tab;
    // The page is saved, not the tab. LoadActivePropertyPage adds the offset again when it reads
    // the number back.
    if (ConfigManager && HasActivePropertyPageParameter())
        ConfigManager->SetParam(GetActivePropertyPageParameter(), page, true);
    RestoreSettings();
    OnActivePropertyPageChanged();
    MarkActiveTab();
}

void TInlineEdit::MarkActiveTab()
{
    // The tab of the page shown stands out from the others.
    for (int index = 0; m_TabBarWidget && index < m_TabCount; ++index) {
        if (TPushButton *button = m_TabBarWidget->GetButton(index)) {
            button->setCheckable(true);
            // A click on a checkable button toggles it, so touching the active tab would clear its
            // mark. SetActivePropertyPage ends here even when the tab stays the same, which sets
            // the mark again.
            button->setChecked(index == m_ActivePage);
        }
    }
}

void TInlineEdit::OnActivePropertyPageChanged()
{
}

void TInlineEdit::OnActivePropertyPageLeaving()
{
}

void TInlineEdit::SetTabBarVisibility(bool visible)
{
    if (!m_TabBar)
        return;
    MakeTabBar(m_TabBarWidget, this)->setVisible(visible);
    PlaceTabBar();
}

bool TInlineEdit::IsTabBarVisible() const
{
    return m_TabBarWidget && !m_TabBarWidget->isHidden();
}

void TInlineEdit::SetNumberOfTabBarButtons(int count)
{
    if (!m_TabBar)
        return;
    MakeTabBar(m_TabBarWidget, this);
    count = std::max(0, count);
    // Runs to the larger of the old and new counts, so that buttons beyond a smaller new count are
    // hidden. m_TabCount may change only after the loop for that reason.
    for (int index = 0; index < std::max(count, m_TabCount); ++index) {
        // Must be read before SetButtonVisibility, after which the button exists. Going from 5
        // tabs to 3 and back shows the same two buttons again, and this test keeps them from being
        // connected twice, which would switch the page twice per click.
        const bool made = m_TabBarWidget->GetButton(index) != nullptr;
        m_TabBarWidget->SetButtonVisibility(index, index < count);
        if (!made && index < count)
            connect(m_TabBarWidget->GetButton(index), &QPushButton::clicked, this,
                    [this, index] { SetActivePropertyPage(index - (m_GeneralSettingsTab ? 1 : 0)); });
    }
    m_TabCount = count;
    PlaceTabBar();
}

void TInlineEdit::SetTabBarButtonVisibility(int index, bool visible)
{
    if (m_TabBarWidget && index >= 0 && index < m_TabCount)
        m_TabBarWidget->SetButtonVisibility(index, visible);
}

bool TInlineEdit::IsTabBarButtonVisible(int index) const
{
    return m_TabBarWidget && index >= 0 && index < m_TabCount && m_TabBarWidget->IsButtonShown(index);
}

TPushButton *TInlineEdit::GetTabButton(int index) const
{
    return m_TabBarWidget && index >= 0 && index < m_TabCount ? m_TabBarWidget->GetButton(index) : nullptr;
}

void TInlineEdit::UpdateTabBar()
{
    EnsureActivePropertyPageVisible();
    MarkActiveTab();
}

// Keeps the active tab when its button is shown, else takes the first shown one, or 0 when there
// is none. It sets the index only: neither the page hooks nor RestoreSettings run.
void TInlineEdit::EnsureActivePropertyPageVisible()
{
    if (!IsTabBarVisible()) {
        m_ActivePage = 0;
        return;
    }
    if (IsTabBarButtonVisible(m_ActivePage))
        return;
    m_ActivePage = 0;
    for (int index = 0; index < m_TabCount; ++index) {
        if (IsTabBarButtonVisible(index)) {
            m_ActivePage = index;
            return;
        }
    }
}

bool TInlineEdit::validate()
{
    return true;
}

QString TInlineEdit::GetScreenTitle(const QString &)
{
    return QString();
}

QString TInlineEdit::GetIndexedButtonTooltip(int, const QString &)
{
    return QString();
}

void TInlineEdit::ResetSettings()
{
    RestoreSettings();
}

// The upper right corner of the last shown tab, in the page's coordinates. Without a visible tab
// it is a null point.
QPoint TInlineEdit::GetLastButtonPosition() const
{
    if (!IsTabBarVisible())
        return QPoint();
    for (int index = m_TabCount - 1; index >= 0; --index) {
        if (!IsTabBarButtonVisible(index))
            continue;
        const TPushButton *button = m_TabBarWidget->GetButton(index);
        return m_TabBarWidget->mapTo(this, button->geometry().topRight());
    }
    return QPoint();
}

bool TInlineEdit::HasActivePropertyPageParameter()
{
    return false;
}

EParamID TInlineEdit::GetActivePropertyPageParameter()
{
    // SetActivePropertyPage asks for this only after HasActivePropertyPageParameter has returned
    // true, so the base's value is not used for saving there.
    return EParamID(0);
}

void TInlineEdit::LoadActivePropertyPage(EParamID id)
{
    if (!ConfigManager)
        return;
    bool isNumber = false;
    const int page = ConfigManager->GetParam(id).toInt(&isNumber);
    // The tab count must be set before this is called, since with no tabs no saved page is in
    // range. A value that is no number or out of range leaves the active tab as it was.
    const int tab = page + (m_GeneralSettingsTab ? 1 : 0);
    if (isNumber && tab >= 0 && tab < m_TabCount)
        m_ActivePage = tab;
    MarkActiveTab();
}

bool TInlineEdit::HasPropertyValueChanged(int row) const
{
    const TEditProperty *property = GetProperty(row);
    // Compares with the value the row had when setProperties loaded it, so a row changed and then
    // set back counts as unchanged. A changed text alone is not seen here.
    return property && property->Value != property->ReferenceValue;
}

void TInlineEdit::RefreshProperty(int row)
{
    if (GetProperty(row))
        update();
}

void TInlineEdit::SetCurrentValue(int row, double value)
{
    TEditProperty *property = GetProperty(row);
    if (!property)
        return;
    // Written directly: the row's range is not applied and m_AnyValueChanged is not set.
    property->Value = value;
    RefreshProperty(row);
}

int TInlineEdit::RowsTop() const
{
    // isHidden tells whether the label itself was hidden, so the result is also right while the
    // page is not yet on the screen, when isVisible would be false for all its children.
    const int title = m_TitleLabel->isHidden() ? 0 : TITLEBAR_HEIGHT;
    return title + (IsTabBarVisible() ? m_TabBarWidget->height() : 0);
}

// The tabs stand under the title, the rows under the tabs.
void TInlineEdit::PlaceTabBar()
{
    if (m_TabBarWidget) {
        m_TabBarWidget->move(0, m_TitleLabel->isHidden() ? 0 : TITLEBAR_HEIGHT);
        m_TabBarWidget->raise();
        // The tabs take height from the rows' view and so change the scroll limit; this brings the
        // offset back within it.
        ScrollTo(m_ScrollOffset);
        update();
    }
    RowsMoved();
}

void TInlineEdit::resizeEvent(QResizeEvent *event)
{
    TSetupWindow::resizeEvent(event);
    PlaceTabBar();
}

int TInlineEdit::GetRowsHeight() const
{
    int shown = 0;
    for (int index = 0; index < m_Count; ++index)
        shown += m_Rows[index].Shown ? 1 : 0;
    return shown * InlineRowHeight;
}

int TInlineEdit::GetViewHeight() const
{
    return std::max(0, height() - RowsTop());
}

bool TInlineEdit::WillScroll() const
{
    // A page with no room for rows does not scroll, however many rows it has.
    return GetViewHeight() > 0 && GetRowsHeight() > GetViewHeight();
}

// The rows are taken in pages of the view's height; each page's share in view, signed
// by the end that is in view: positive for its upper part, negative for its lower part.
QList<int> TInlineEdit::GetScrollState() const
{
    QList<int> state;
    const int view = GetViewHeight();
    const int rows = GetRowsHeight();
    if (view <= 0)
        return state;
    // With a view of 360, rows of 500 and an offset of 90, the first page shows 270 of 360 and the
    // second 90 of 140, which gives -75 and 64. The test for an empty state makes a page without
    // rows report one entry of 100.
    for (int pageTop = 0; pageTop < rows || state.isEmpty(); pageTop += view) {
        const int pageBottom = std::min(pageTop + view, std::max(rows, 1));
        const int pageHeight = pageBottom - pageTop;
        const int from = std::max(pageTop, m_ScrollOffset);
        const int to = std::min(pageBottom, m_ScrollOffset + view);
        const int shown = std::max(0, to - from);
        int percent = pageHeight > 0 ? int(std::lround(100.0 * shown / pageHeight)) : 100;
        if (percent > 0 && percent < 100 && from > pageTop)
            percent = -percent;
        state.append(percent);
    }
    return state;
}

QList<int> TInlineEdit::GetScrollState(const QList<QRect> &areas) const
{
    const QRect view(0, RowsTop(), width(), GetViewHeight());
    QList<int> state;
    for (const QRect &area : areas) {
        const QRect shown = area.intersected(view);
        const double whole = double(area.width()) * area.height();
        // An area from y 20 to 70 with the view starting at 40 shows 30 of its 50 pixels and gives
        // -60, negative as its upper left corner is out of view. An area without size counts as
        // fully shown.
        int percent = whole > 0 ? int(std::lround(100.0 * shown.width() * shown.height() / whole)) : 100;
        if (percent > 0 && percent < 100 && !view.contains(area.topLeft()))
            percent = -percent;
        state.append(percent);
    }
    return state;
}

void TInlineEdit::ScrollTo(int offset)
{
    // The limit is 0 when all rows fit, so the list then always stands at its top. Callers may
    // pass any offset; the signal is sent only when the offset really changes.
    const int limit = std::max(0, GetRowsHeight() - GetViewHeight());
    const int clamped = std::clamp(offset, 0, limit);
    if (clamped == m_ScrollOffset)
        return;
    m_ScrollOffset = clamped;
    update();
    emit ScrollAreaPanned();
}

void TInlineEdit::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120 units, and smaller turns come out as 0 and go to the base class.
    // Turning up is positive and lowers the offset by one row per notch.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || !WillScroll()) {
        TSetupWindow::wheelEvent(event);
        return;
    }
    ScrollTo(m_ScrollOffset - notches * InlineRowHeight);
    event->accept();
}

// A finger dragged over the rows pans them; one put down and lifted without panning
// touched the row under it.
void TInlineEdit::mousePressEvent(QMouseEvent *event)
{
    m_PanFrom = event->pos().y();
    m_PanOffset = m_ScrollOffset;
    m_PressedAt = event->pos();
    m_Panned = false;
    TSetupWindow::mousePressEvent(event);
    // Accepted after the base class has run, so that the press stays with this page whatever the
    // base did with the event.
    event->accept();
}

void TInlineEdit::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_PanFrom >= 0) {
        // Once a drag has passed the slop it stays a pan, even if the finger returns to where it
        // started.
        m_Panned = m_Panned || (event->pos() - m_PressedAt).manhattanLength() > TouchSlop;
        // The offset is worked out from the press and not from the last move, so the clamping at
        // the ends adds up no error. Pressed at 200 with an offset of 72 and now at 150, it is 72
        // + 200 - 150 = 122.
        if (m_Panned && WillScroll())
            ScrollTo(m_PanOffset + m_PanFrom - event->pos().y());
    }
    TSetupWindow::mouseMoveEvent(event);
}

void TInlineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The distance is tested again at the release, in case the finger moved without a move event
    // in between.
    const bool touched = m_PanFrom >= 0 && !m_Panned && event->button() == Qt::LeftButton
        && (event->pos() - m_PressedAt).manhattanLength() <= TouchSlop;
    // -1 marks that no press is active, so later moves do not pan.
    m_PanFrom = -1;
    TSetupWindow::mouseReleaseEvent(event);
    if (!touched || m_Editing)
        return;
    // The row under the press counts, not the one under the release: within the slop the finger
    // may have crossed a row's border.
    const int row = RowAt(m_PressedAt);
    if (row >= 0)
        OnEditOption(row);
}
