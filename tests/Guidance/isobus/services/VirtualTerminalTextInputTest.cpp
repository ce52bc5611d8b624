/*
 * Types into the editor of a working set's string and checks that character set, encoding and
 * storage size limit what it keeps. A string goes in through setVTString, key events change the
 * line edit, and GetVTString gives back the accepted text. While the editor is shown, it also
 * lends the on-screen keyboard its character set and a key check, and takes them back when editing
 * ends.
 */
#include "Iso_vt_interface.h"
#include "TKeyboard.h"
#include "TVTTextEditWidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Types the text key by key, characters beyond ASCII too.
void Type(QWidget *widget, const QString &text)
{
    // Each character is sent as an event of its own, so one that is refused doesn't take its
    // neighbours with it. The key code can stay unknown because the line edit inserts the text of
    // the event.
    for (QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// The editor of a working set's string, typed into as the operator would.
class VirtualTerminalTextInputTest : public ::testing::Test
{
protected:
    VirtualTerminalTextInputTest() { m_Editor.SetKeyboard(&m_Keyboard); }

    // The string is set before the editor is shown, since showing it is what installs the keyboard
    // layout.
    void Edit(const Iso::VT_String &string)
    {
        m_Editor.setVTString(string);
        m_Editor.show();
    }
    QLineEdit *Line() const { return m_Editor.GetLineEdit(); }

    // Declared before the editor and so destroyed after it: the editor holds a pointer to this
    // keyboard.
    TKeyboard m_Keyboard;
    TVTTextEditWidget m_Editor {nullptr};
};

TEST_F(VirtualTerminalTextInputTest, ChangesTheStringCannotTakeAreUndone)
{
    struct Case
    {
        const char *what;
        Iso::VT_String string;
        QString typed;
        QString kept;
    };
    const auto digits = std::make_shared<const Keyboard_layouts_api::Charset>(QStringLiteral("0123456789"));
    // Storage is counted in bytes. With four bytes in Latin-1, "ab" takes c and d, and e and f are
    // undone. Six bytes in UTF-16 hold three characters, so only c is added. The euro sign does
    // not exist in ISO 8859-1 and is dropped while the d after it is still taken; a UTF-16 string
    // keeps it.
    const Case cases[] = {
        {"outside the character set", Iso::VT_String(QStringLiteral("12"), Iso::VT_String::encoding_latin1, 8, digits),
         QStringLiteral("3a4"), QStringLiteral("1234")},
        {"over the storage", Iso::VT_String(QStringLiteral("ab"), Iso::VT_String::encoding_latin1, 4, nullptr),
         QStringLiteral("cdef"), QStringLiteral("abcd")},
        {"two bytes a character", Iso::VT_String(QStringLiteral("ab"), Iso::VT_String::encoding_utf16, 6, nullptr),
         QStringLiteral("cd"), QStringLiteral("abc")},
        {"not in ISO 8859-1", Iso::VT_String(QStringLiteral("ab"), Iso::VT_String::encoding_latin1, 8, nullptr),
         QStringLiteral("c\u20acd"), QStringLiteral("abcd")},
        {"wide strings take it", Iso::VT_String(QStringLiteral("ab"), Iso::VT_String::encoding_utf16, 16, nullptr),
         QStringLiteral("c\u20ac"), QStringLiteral("abc\u20ac")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Edit(c.string);
        Line()->setCursorPosition(Line()->text().size());
        Type(Line(), c.typed);
        EXPECT_EQ(Line()->text(), c.kept);
        // The line and the string must agree, as an undone change may not linger in either.
        EXPECT_EQ(m_Editor.GetVTString().text(), c.kept);
        EXPECT_EQ(Line()->cursorPosition(), c.kept.size()) << "the cursor stays at the end";
    }
}

TEST_F(VirtualTerminalTextInputTest, ADeletionIsTakenWithTheCursorWhereItWas)
{
    // The string fills its four bytes, yet a deletion has to pass. Backspace at position 2 removes
    // the b and leaves the cursor at 1, not at the end.
    Edit(Iso::VT_String(QStringLiteral("abcd"), Iso::VT_String::encoding_latin1, 4, nullptr));
    Line()->setCursorPosition(2);
    QTest::keyClick(Line(), Qt::Key_Backspace);
    EXPECT_EQ(m_Editor.GetVTString().text(), QStringLiteral("acd"));
    EXPECT_EQ(Line()->cursorPosition(), 1);
    // This is the default of QLineEdit: the storage limit is enforced by undoing changes, not by a
    // maximum length.
    EXPECT_EQ(m_Editor.GetMaxLength(), 32767);
}

TEST_F(VirtualTerminalTextInputTest, TheKeyboardOffersTheStringsCharactersWhileTheEditorIsUp)
{
    const auto letters = std::make_shared<const Keyboard_layouts_api::Charset>(QStringLiteral("ABC"));
    Edit(Iso::VT_String(QStringLiteral("A"), Iso::VT_String::encoding_latin1, 2, letters));
    ASSERT_TRUE(m_Keyboard.HasExternalLayout());
    EXPECT_EQ(m_Keyboard.GetExternalCharset(), letters);
    Keyboard_layouts_api::KeyCheck *check = m_Keyboard.GetExternalKeyCheck();
    ASSERT_EQ(check, m_Editor.GetKeyCheck());
    EXPECT_TRUE(check->is_key_allowed(QLatin1Char('B')));
    EXPECT_FALSE(check->is_key_allowed(QLatin1Char('D')));
    // With "A" in two bytes of storage there is room for "B" but not for "BC", which would need
    // three.
    EXPECT_TRUE(check->can_append(QStringLiteral("B")));
    EXPECT_FALSE(check->can_append(QStringLiteral("BC")));
    EXPECT_FALSE(check->can_fit_storage(QStringLiteral("ABC")));
    EXPECT_FALSE(check->can_encode(QStringLiteral("\u20ac")));
    EXPECT_FALSE(check->is_storage_full());
    Type(Line(), QStringLiteral("B"));
    // "AB" now uses both bytes.
    EXPECT_TRUE(check->is_storage_full());

    // Cancelling and finishing both remove the layout. Showing the editor brings it back without
    // the string being set again.
    m_Editor.CancelEdit();
    EXPECT_FALSE(m_Keyboard.HasExternalLayout());
    m_Editor.show();
    EXPECT_TRUE(m_Keyboard.HasExternalLayout()) << "showing installs it again";
    m_Editor.Finish();
    EXPECT_FALSE(m_Keyboard.HasExternalLayout());

    // Without a keyboard only the text and its limit are set.
    TVTTextEditWidget plain(nullptr);
    plain.setVTString(Iso::VT_String(QStringLiteral("xy")));
    EXPECT_EQ(plain.GetValue(), QStringLiteral("xy"));
    EXPECT_EQ(plain.GetMaxLength(), 32767);
}

} // namespace
