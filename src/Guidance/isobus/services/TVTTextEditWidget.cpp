/*
 * Edits a private copy of the working set's string and uses that copy as the judge of every
 * change. ValidateEdit offers the field's text to the string and, when it is refused, Undo shows
 * the string's own text again. The key check looks at the same copy, so the keyboard and the field
 * follow the same rules. The external keyboard layout is installed on showing or on a new string,
 * and ended on cancel, completion or hiding.
 */
#include "TVTTextEditWidget.h"

#include "TKeyboard.h"

#include <QLineEdit>

namespace {

// As long as a line edit takes.
constexpr int LongestText = 32767;

} // namespace

bool TVTKeyCheck::is_key_allowed(QChar key)
{
    // A string without a character set allows every key.
    const std::shared_ptr<const Keyboard_layouts_api::Charset> charset = m_string->get_keyboard_layout();
    return !charset || charset->contains(key);
}

TVTTextEditWidget::TVTTextEditWidget(QWidget *parent)
    : TTextEditWidget(parent)
    , m_keyCheck(std::make_unique<TVTKeyCheck>(&m_vtString))
{
    connect(this, &TTextEditWidget::Cancel, this, &TVTTextEditWidget::OnUserEditCancelled);
    connect(this, &TTextEditWidget::NewText, this, &TVTTextEditWidget::OnUserEditStringDone);
}

TVTTextEditWidget::~TVTTextEditWidget()
{
    if (TKeyboard *keyboard = GetKeyboard())
        keyboard->CancelExternalLayout();
}

void TVTTextEditWidget::setVTString(const Iso::VT_String &vtString)
{
    // Assigned into the same member that the key check points to, so the check follows the new
    // string.
    m_vtString = vtString;
    // The field's own limit is opened wide, leaving the string to decide what fits.
    SetMaxLength(LongestText);
    SetValue(m_vtString.text());
    if (GetKeyboard())
        InstallExternalLayout();
}

void TVTTextEditWidget::InstallExternalLayout()
{
    GetKeyboard()->SetExternalLayout(m_vtString.get_keyboard_layout(), m_keyCheck.get());
    m_externalLayout = true;
}

void TVTTextEditWidget::EndExternalLayout()
{
    // The flag makes a second call harmless, as when hiding follows a finished edit.
    if (m_externalLayout && GetKeyboard())
        GetKeyboard()->CancelExternalLayout();
    m_externalLayout = false;
}

void TVTTextEditWidget::OnUserEditCancelled()
{
    EndExternalLayout();
}

void TVTTextEditWidget::OnUserEditStringDone(QString)
{
    EndExternalLayout();
}

void TVTTextEditWidget::showEvent(QShowEvent *event)
{
    TTextEditWidget::showEvent(event);
    if (GetKeyboard())
        InstallExternalLayout();
}

void TVTTextEditWidget::hideEvent(QHideEvent *event)
{
    EndExternalLayout();
    TTextEditWidget::hideEvent(event);
}

void TVTTextEditWidget::Undo(int cursor)
{
    SetValue(m_vtString.text());
    // Set after the text, because replacing a line edit's text moves its cursor.
    GetLineEdit()->setCursorPosition(cursor);
}

// Text the working set could not store is undone silently, back to the last text the
// string took.
void TVTTextEditWidget::ValidateEdit(QChar key)
{
    QString text = GetLineEdit()->text();
    const int cursor = GetLineEdit()->cursorPosition();
    // With a null key the whole text is offered first, and the field then shows whatever the
    // string holds, so the checks below work on that text.
    if (key.isNull()) {
        m_vtString.set_qstring(text);
        Undo(cursor);
        text = m_vtString.text();
    }
    const std::shared_ptr<const Keyboard_layouts_api::Charset> charset = m_vtString.get_keyboard_layout();
    if (charset && !m_keyCheck->is_key_allowed(key)) {
        Undo(cursor);
        return;
    }
    if (!m_vtString.can_encode(text) || !m_vtString.set_qstring(text))
        Undo(cursor);
}
