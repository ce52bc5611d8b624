/*
 * Shows a named value on a button and lets the operator edit it in an option list, a keypad or a
 * text field. A click passes the enabled check and the guard in OnEditProperty, then opens the
 * editor that suits the row's kind. What is entered comes back through ChooseOption, EnterNumber,
 * EnterText or the confirmed multiple selection, which store it and then send ValueChanged and
 * NewValue. The plain setters store through the same state but send neither signal. That state is
 * the text, the number or option index, and the list of chosen options; ShowValue must follow a
 * change of text for the button to show it.
 */
#include "TPropertyWidget.h"

#include "ScreenGlobals.h"
#include "TEditWidget.h"
#include "TFileSystemHelper.h"
#include "TScreen.h"
#include "TTextEditWidget.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

TPropertyWidget::TPropertyWidget(QWidget *parent, int)
    : QWidget(parent), m_Name(new QLabel(this)), m_Button(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A long name takes a second line rather than being cut; it keeps off the edge of
    // the window the row stands at.
    m_Name->setWordWrap(true);
    m_Name->setIndent(4);
    // Equal stretch gives name and button half the row each, the share ArrangeNameAndValue reckons
    // with.
    layout->addWidget(m_Name, 1);
    layout->addWidget(m_Button, 1);
    connect(m_Button, &QPushButton::clicked, this, &TPropertyWidget::OnButtonClicked);
}

void TPropertyWidget::SetPropertyType(int kind, QWidget *)
{
    m_Kind = kind;
}

void TPropertyWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeNameAndValue();
}

void TPropertyWidget::ArrangeNameAndValue()
{
    auto *box = qobject_cast<QBoxLayout *>(layout());
    if (!box)
        return;
    // A row too narrow for a word of its name beside the value puts the name above the
    // value, where the row is high enough for both.
    const QFontMetrics metrics(m_Name->font());
    int widest = 0;
    for (const QString &word : m_Name->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // The margins are zero, so only the spacing comes off: a row 200 wide with spacing 6 leaves 97
    // for each half, and a word 110 wide then sends the name above the value if the height allows.
    const int beside = (width() - box->spacing()) / 2;
    const bool room = metrics.height() + m_Button->sizeHint().height() <= height();
    box->setDirection(widest > beside && room ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void TPropertyWidget::SetPropertyName(const QString &name)
{
    m_Name->setText(name);
    ArrangeNameAndValue();
}

QString TPropertyWidget::GetPropertyName() const
{
    return m_Name->text();
}

void TPropertyWidget::SetProperties(const TEditItem &item)
{
    m_Item = item;
    // The choices are taken anew from the item's marks. The row's text and number stay as they
    // are, and the button is not refreshed here.
    m_Selected.clear();
    if (item.MultipleSelection) {
        for (int option = 0; option < item.Options.size(); ++option) {
            if (item.OptionsSelected.value(option))
                m_Selected.append(option);
        }
    }
    if (item.FolderPath.isEmpty())
        return;
    // A folder that is a link (a stick's may point anywhere) is not offered, nor is one
    // reached through a link listed.
    QStringList folders;
    QStringList files;
    // Without a root of its own the folder itself is the root. The files found are not used; only
    // sub-folders become options.
    TFileSystemHelper::ListBelow(item.FolderRoot.isEmpty() ? item.FolderPath : item.FolderRoot, item.FolderPath,
                                 folders, files);
    folders.sort(Qt::CaseInsensitive);
    // The folder's listing replaces whatever options the item brought. Extra entries keep their
    // given order ahead of the sorted folders: extra "None" with folders "b" and "A" gives None,
    // A, b.
    m_Item.Options.clear();
    for (const QString &entry : item.ExtraEntries + folders)
        m_Item.Options.append(entry);
}

void TPropertyWidget::SetPropertyValue(const QString &text)
{
    m_Text = text;
    if (m_Kind == ListProperty) {
        // The first of several equal options gives the index. A text that matches none is still
        // shown, while the number stays as it was.
        const int index = m_Item.Options.values().indexOf(text);
        if (index >= 0)
            m_Value = index;
    }
    ShowValue();
}

QString TPropertyWidget::GetPropertyValue() const
{
    return m_Text;
}

void TPropertyWidget::SetDisplayValue(const QString &text)
{
    m_DisplayValue = text;
    ShowValue();
}

QString TPropertyWidget::GetShownValue() const
{
    return m_Button->text();
}

double TPropertyWidget::GetMaximumValue() const
{
    switch (m_Kind) {
    case ListProperty:
        return m_Item.Options.size() - 1;
    case NumberProperty:
        return m_Item.Maximum;
    default:
        return 0.0;
    }
}

void TPropertyWidget::ShowValue()
{
    // One bullet stands for each character, so "abcd" shows four, while GetPropertyValue still
    // returns the real text. An empty secret shows the display value unmasked.
    if (m_HideText && !m_Text.isEmpty())
        m_Button->setText(QString(m_Text.size(), QChar(0x2022)));
    else
        m_Button->setText(m_Text.isEmpty() ? m_DisplayValue : m_Text);
}

void TPropertyWidget::setAllowHideText(bool hide)
{
    m_HideText = hide;
    // The mark goes along with the item handed to others; what the row itself shows depends on
    // m_HideText, which SetProperties leaves alone.
    m_Item.Masked = hide;
    ShowValue();
}

bool TPropertyWidget::AcceptsCharacter(QChar character) const
{
    if (m_Restriction == FileNameRestriction)
        return !TFileSystemHelper::GetInvalidFileNameString().contains(character);
    return true;
}

void TPropertyWidget::SetNumericalValue(double value)
{
    m_Value = value;
    if (m_Kind == ListProperty) {
        // The fraction is dropped, so 2.7 means option 2. An index outside the options leaves the
        // text unchanged.
        const int index = int(value);
        if (index >= 0 && index < m_Item.Options.size())
            m_Text = m_Item.Options.value(index);
    } else if (m_Kind == NumberProperty) {
        // The text has at most six significant digits; m_Value keeps the number in full.
        m_Text = QString::number(value);
    }
    ShowValue();
}

void TPropertyWidget::SetButtonText(const QString &text, int size)
{
    QFont font = m_Button->font();
    font.setPixelSize(size);
    m_Button->setFont(font);
    // The text becomes the row's value too, so GetPropertyValue returns it from now on.
    m_Text = text;
    ShowValue();
}

void TPropertyWidget::OnButtonClicked()
{
    // Announced before the editor opens, so a directly connected slot can still change the row's
    // options or value for this click.
    emit Clicked();
    if (m_EditOnClick)
        OnEditProperty();
}

void TPropertyWidget::OnEditProperty()
{
    // Being a public slot, this can be called without a click, which a disabled button would have
    // stopped.
    if (!isEnabled())
        return;
    if (m_EditGuard && !m_EditGuard()) {
        if (m_EditGuardFailed)
            m_EditGuardFailed();
        return;
    }
    m_EditorOpen = true;
    OpenEditor();
}

TEditWidget *TPropertyWidget::GetOpenEditor() const
{
    // An editor is hidden after an entry and kept for the next one, so its existence alone does
    // not mean it is open.
    return m_Editor && !m_Editor->isHidden() ? m_Editor.data() : nullptr;
}

// A list row opens its options, a number row the keypad, centred over the row's window;
// the choice made there is the row's, as ChooseOption and EnterNumber take it. A text
// row opens its field over the row, with the on-screen keyboard in the rest of the
// window, as EnterText takes what is typed.
void TPropertyWidget::OpenEditor()
{
    // An item of choice kind opens the option list whatever kind the row itself has.
    const bool list = m_Kind == ListProperty || m_Item.Kind == TEditItem::ChoiceKind;
    if (!list && m_Kind == TextProperty) {
        OpenTextEditor();
        return;
    }
    if (!list && m_Kind != NumberProperty)
        return;
    QWidget *over = TEditWidget::HostFor(this);
    // A copy, so the kind and value set for the editor do not reach the row's own item.
    TEditItem item = m_Item;
    item.Kind = list ? TEditItem::ChoiceKind : TEditItem::NumberKind;
    item.Value = m_Value;
    // The editor is reused while the row stays under the same host and built anew when that
    // changes. The connections belong inside this block: made at every opening, they would take
    // one entry several times.
    if (!m_Editor || m_Editor->parentWidget() != over) {
        delete m_Editor.data();
        m_Editor = new TEditWidget(over, item);
        m_Editor->setObjectName(objectName() + (list ? QStringLiteral("Options") : QStringLiteral("NumberPad")));
        connect(m_Editor, &TEditWidget::NewValue, this, [this](double value) {
            // Hidden first, so slots of the signals that follow already find GetOpenEditor null.
            // The kind is read from the editor's current item because one editor may serve as list
            // and as keypad in turn.
            m_Editor->hide();
            if (m_Editor->GetItem().Kind == TEditItem::ChoiceKind)
                ChooseOption(int(value));
            else
                EnterNumber(value);
        });
        connect(m_Editor, &TEditWidget::SelectionAccepted, this, [this] {
            // Cleared before the signals, so that a cancel arriving after the confirmation
            // announces nothing.
            m_EditorOpen = false;
            m_Selected.clear();
            for (int option = 0; option < m_Item.Options.size(); ++option) {
                if (m_Editor->GetItem().OptionsSelected.value(option))
                    m_Selected.append(option);
            }
            KeepSelection();
            ShowValue();
            emit ValueChanged();
            emit NewValue();
        });
        connect(m_Editor, &TEditWidget::NumberPadCancelled, this, &TPropertyWidget::CancelEditing);
    }
    m_Editor->SetEditItem(item);
    m_Editor->SetTitle(m_Name->text());
    if (list) {
        m_Editor->Place(over->mapToGlobal(QPoint()), QSize(std::max(width(), 200), 0), QSize(), false);
        // Centred only after Place, from the size the list then has. In a host 400 high a list of
        // 300 starts at 50; one of 500 starts at 0 rather than -50, keeping its top in view.
        m_Editor->move((over->width() - m_Editor->width()) / 2, std::max(0, (over->height() - m_Editor->height()) / 2));
    } else {
        m_Editor->UseKeypad();
        m_Editor->SetDecimals(item.Precision);
        m_Editor->PlaceEditor(QPoint(over->width() / 2, over->height() / 2),
                              QSize(std::min(320, over->width()), std::min(300, over->height())), 0, over->height(),
                              true);
    }
    m_Editor->show();
    m_Editor->raise();
}

void TPropertyWidget::OpenTextEditor()
{
    QWidget *over = window();
    // A row of a window of its own (a dialog over the main screen) types on a window of
    // the editor's own over the whole screen: the dialog leaves the keys no room.
    const QWidget *screen = MainScreen ? MainScreen->window() : nullptr;
    const bool ownWindow = screen && over != screen;
    if (!m_TextEditor || m_TextEditor->parentWidget() != over) {
        delete m_TextEditor.data();
        m_TextEditor = new TTextEditWidget(over);
        if (ownWindow)
            m_TextEditor->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        m_TextEditor->setObjectName(objectName() + QStringLiteral("Text"));
        connect(m_TextEditor, &TTextEditWidget::NewText, this, &TPropertyWidget::EnterText);
        connect(m_TextEditor, &TTextEditWidget::Cancel, this, &TPropertyWidget::CancelEditing);
    }
    m_TextEditor->SetPrompt(m_Name->text());
    // A length of zero or less means no limit of the row's own; 32767 is a QLineEdit's usual
    // maximum.
    m_TextEditor->SetMaxLength(m_Item.MaxLength > 0 ? m_Item.MaxLength : 32767);
    m_TextEditor->SetAllowEmpty(m_AllowEmptyStrings);
    m_TextEditor->GetLineEdit()->setEchoMode(m_HideText ? QLineEdit::Password : QLineEdit::Normal);
    m_TextEditor->SetValue(m_Text);
    // The field is at least 40 high and centred on the row: over a row of 24 the offset is (24 -
    // 40) / 2 = -8, so it reaches 8 pixels past the row above and below.
    const int height = std::max(this->height(), 40);
    const QPoint middle(0, (this->height() - height) / 2);
    // A window of its own is placed in screen coordinates, a child in those of its parent; room
    // and top must both use the same system.
    const QRect room = ownWindow ? QRect(MainScreen->mapToGlobal(QPoint()), MainScreen->size()) : over->rect();
    const int top = ownWindow ? mapToGlobal(middle).y() : mapTo(over, middle).y();
    // Keeps the field inside the room: in a window 600 high the bottom is 599, so a field of 40
    // starts at 559 at the lowest.
    m_TextEditor->ShowAt(QRect(room.left(), std::clamp(top, room.top(), room.bottom() - height), room.width(), height),
                         room);
    m_TextEditor->GetLineEdit()->setFocus();
    // What is typed first replaces the name proposed.
    m_TextEditor->GetLineEdit()->selectAll();
}

void TPropertyWidget::CancelEditing()
{
    // An entry already taken, or CloseEditor, has cleared the flag, so a late cancel sends no
    // signal. Number rows and single-choice lists close without one in any case.
    if (!m_EditorOpen)
        return;
    m_EditorOpen = false;
    if (m_Kind == TextProperty)
        emit TextEditCancel();
    else if (m_Item.MultipleSelection)
        emit MultiSelectionCancelled();
}

void TPropertyWidget::ChooseOption(int index)
{
    m_EditorOpen = false;
    // An option that is out of range or not available changes nothing and sends no signal.
    if (index < 0 || index >= m_Item.Options.size() || !m_Item.OptionsAvailable.value(index))
        return;
    m_Highlighted = index;
    if (m_Item.MultipleSelection) {
        // Choosing toggles: with 0 and 2 chosen, taking 2 leaves 0, and taking 1 gives 0, 1, 2
        // once sorted. The sorting keeps the joined text in option order.
        if (!m_Selected.removeOne(index))
            m_Selected.append(index);
        std::sort(m_Selected.begin(), m_Selected.end());
        KeepSelection();
        ShowValue();
        emit ValueChanged();
        emit NewValue();
        return;
    }
    SetNumericalValue(index);
    emit ValueChanged();
    emit NewValue();
}

bool TPropertyWidget::IsTextItemSelected(int index) const
{
    return m_Item.MultipleSelection && m_Selected.contains(index);
}

void TPropertyWidget::KeepSelection()
{
    // One mark for each option, rebuilt whole: options A, B, C with 0 and 2 chosen give true,
    // false, true and the text "A, C". Callers run ShowValue afterwards, as the button is not
    // touched here.
    m_Item.OptionsSelected.clear();
    for (int option = 0; option < m_Item.Options.size(); ++option)
        m_Item.OptionsSelected.append(m_Selected.contains(option));
    m_Text = GetMultiSelectPropertyValues().join(QStringLiteral(", "));
}

void TPropertyWidget::UnSelectAllListItems()
{
    m_Highlighted = -1;
}

void TPropertyWidget::SelectAllListItems()
{
    m_Selected.clear();
    for (int option = 0; option < m_Item.Options.size(); ++option) {
        // Options not on offer are left out, even those chosen before.
        if (m_Item.OptionsAvailable.value(option))
            m_Selected.append(option);
    }
    KeepSelection();
    ShowValue();
}

void TPropertyWidget::SelectTextItem(int index, bool selected)
{
    if (index < 0 || index >= m_Item.Options.size())
        return;
    // Removed first in either case, so choosing an option twice does not list it twice. Unlike
    // ChooseOption, this does not ask whether the option is available.
    m_Selected.removeAll(index);
    if (selected) {
        m_Selected.append(index);
        std::sort(m_Selected.begin(), m_Selected.end());
    }
    KeepSelection();
    ShowValue();
}

void TPropertyWidget::EnterNumber(double value)
{
    m_EditorOpen = false;
    // Clamping would let a NaN through, since each comparison with it is false.
    if (!std::isfinite(value))
        return;
    // A maximum not above the minimum means no range: with 0 to 100 an entry of 250 becomes 100,
    // with 0 to 0 it stays 250.
    if (m_Item.Maximum > m_Item.Minimum)
        value = std::clamp(value, m_Item.Minimum, m_Item.Maximum);
    SetNumericalValue(value);
    emit ValueChanged();
    emit NewValue();
}

void TPropertyWidget::EnterText(const QString &text)
{
    m_EditorOpen = false;
    QString typed;
    // Refused characters do not count towards the length: with a limit of 3 and "/" refused,
    // "a/bcd" becomes "abc".
    for (const QChar character : text) {
        // Keys past the row's longest text are refused like any other refused key.
        if (AcceptsCharacter(character) && (m_Item.MaxLength <= 0 || typed.size() < m_Item.MaxLength))
            typed.append(character);
    }
    // Tested after the filtering, so an entry made up only of refused characters counts as empty
    // too.
    if (typed.isEmpty() && !m_AllowEmptyStrings) {
        emit TextEditCancel();
        return;
    }
    SetPropertyValue(typed);
    emit ValueChanged();
    emit NewValue();
}

QStringList TPropertyWidget::GetMultiSelectPropertyValues() const
{
    QStringList texts;
    for (const int index : m_Selected)
        texts.append(m_Item.Options.value(index));
    return texts;
}

void TPropertyWidget::SelectMultipleListItems(const QStringList &texts)
{
    m_Selected.clear();
    const QList<QString> &options = m_Item.Options.values();
    // Walking the options rather than the texts keeps the choice in option order; options sharing
    // a wanted text are all chosen.
    for (int index = 0; index < options.size(); ++index) {
        if (texts.contains(options[index]))
            m_Selected.append(index);
    }
    KeepSelection();
    ShowValue();
}
