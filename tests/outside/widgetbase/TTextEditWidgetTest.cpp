#include "TKeyboard.h"
#include "TTextEditWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Keys typed on a hardware keyboard while the editor is open go into its field, however
// the editor was opened and whether or not it shows keys of its own; the row it covers
// keeps its text, and OK hands on what was typed.
TEST(TTextEditWidget, HardwareKeysTypeIntoTheOpenEditorNotTheRowBeneath)
{
    const struct
    {
        const char *name;
        bool onScreenKeys;
        bool placed;
    } cases[] = {{"placed with keys", true, true}, {"placed without keys", false, true},
                 {"across the top with keys", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(400, 300);
        auto *row = new QLineEdit(QStringLiteral("wet corner"), &window);
        row->setGeometry(10, 40, 380, 30);
        TKeyboard keys;
        TTextEditWidget editor(&window);
        editor.SetKeyboard(c.onScreenKeys ? &keys : nullptr);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        row->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), row);

        editor.SetValue(QStringLiteral("dry"));
        if (c.placed) {
            editor.ShowAt(row->geometry(), window.rect());
        } else {
            editor.SetGeometry(QRect());
            editor.show();
        }
        QSignalSpy handed(&editor, &TTextEditWidget::NewText);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" strip"));
        editor.findChild<QPushButton *>(QStringLiteral("TextEditOK"))->click();
        EXPECT_EQ(row->text(), QStringLiteral("wet corner"));
        ASSERT_EQ(handed.size(), 1);
        EXPECT_EQ(handed[0][0].toString(), QStringLiteral("dry strip"));
        EXPECT_FALSE(editor.isVisible());
    }
}

} // namespace
