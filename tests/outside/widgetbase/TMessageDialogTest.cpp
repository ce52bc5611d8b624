/*
 * Checks a message dialog from its construction to the answer that hides it: the buttons of each
 * type, modality, lifetime and layout. The tests mostly show the dialog with ShowWindow, click or
 * hide it, and read signals, visibility and geometry. Setup work is put off until the first show,
 * so what is set between construction and that show must still count in the layout. Dialogs
 * without a parent are windows of their own, while those with one are placed inside it.
 */
#include "TMessageDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct SDialogCase
{
    TMessageDialog::EMessageDialogType type;
    // Runs parallel to the answers below: the text at an index belongs to the signal at the same
    // index, so both lists need the same length.
    QStringList buttons;
    // The signal each button gives, in button order.
    std::vector<void (TMessageDialog::*)()> answers;
};

TEST(TMessageDialog, EachTypeOffersItsAnswersAndEachAnswerHidesTheDialog)
{
    const SDialogCase cases[] = {
        {TMessageDialog::OkDialog, {QStringLiteral("OK")}, {&TMessageDialog::Ok}},
        {TMessageDialog::OkCancelDialog,
         {QStringLiteral("OK"), QStringLiteral("Cancel")},
         {&TMessageDialog::Ok, &TMessageDialog::Cancel}},
        {TMessageDialog::YesNoCancelDialog,
         {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")},
         {&TMessageDialog::Yes, &TMessageDialog::No, &TMessageDialog::Cancel}},
        {TMessageDialog::YesNoDialog,
         {QStringLiteral("Yes"), QStringLiteral("No")},
         {&TMessageDialog::Yes, &TMessageDialog::No}},
        {TMessageDialog::ContinueCancelDialog,
         {QStringLiteral("Continue"), QStringLiteral("Cancel")},
         {&TMessageDialog::Continue, &TMessageDialog::Cancel}},
        {TMessageDialog::ContinueCancelRetryDialog,
         {QStringLiteral("Continue"), QStringLiteral("Cancel"), QStringLiteral("Retry")},
         {&TMessageDialog::Continue, &TMessageDialog::Cancel, &TMessageDialog::Retry}},
        {TMessageDialog::NoticeDialog, {}, {}},
    };
    for (const SDialogCase &dialogCase : cases) {
        // Names the type by its number in a failure, as the loop shares its checks among all of
        // them.
        SCOPED_TRACE(int(dialogCase.type));
        TMessageDialog dialog(nullptr, QStringLiteral("Title"), QStringLiteral("Text"), dialogCase.type, false,
                              QPixmap());
        EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Title"));
        EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Text"));
        // One past the last button gives null. For the notice this asks for index 0, and the loop
        // below does not run at all.
        EXPECT_EQ(dialog.GetButton(int(dialogCase.buttons.size())), nullptr);
        for (int index = 0; index < dialogCase.buttons.size(); ++index) {
            QPushButton *button = dialog.GetButton(index);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), dialogCase.buttons[index]);
            // A new spy for each button starts its count at zero. The dialog has to be shown again
            // each round because the answer before hid it.
            QSignalSpy answer(&dialog, dialogCase.answers[size_t(index)]);
            dialog.ShowWindow(true);
            button->click();
            EXPECT_EQ(answer.count(), 1);
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

TEST(TMessageDialog, AnAnswerCanBeSwitchedOffAndOnAndAMissingOneIsIgnored)
{
    TMessageDialog dialog(nullptr, QString(), QString(), TMessageDialog::ContinueCancelRetryDialog, false, QPixmap());
    QPushButton *retry = dialog.GetAnswerButton(TMessageDialog::RetryButton);
    // The buttons stand as Continue, Cancel, Retry, so Retry has index 2.
    ASSERT_EQ(retry, dialog.GetButton(2));
    dialog.EnableButton(TMessageDialog::RetryButton, false);
    EXPECT_FALSE(retry->isEnabled());
    EXPECT_TRUE(dialog.GetButton(0)->isEnabled());
    dialog.EnableButton(TMessageDialog::RetryButton, true);
    EXPECT_TRUE(retry->isEnabled());
    // This type has no Yes button; the call must do nothing and the lookup gives null.
    dialog.EnableButton(TMessageDialog::YesButton, false);
    EXPECT_EQ(dialog.GetAnswerButton(TMessageDialog::YesButton), nullptr);
}

TEST(TMessageDialog, ShownModalAndBackItSetsItselfUpOnce)
{
    struct TCountingDialog : TMessageDialog
    {
        TCountingDialog()
            : TMessageDialog(nullptr, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap())
        {
        }
        // Runs the real setup first, then counts it, to show that three calls to ShowWindow set
        // the dialog up only once.
        void Setup() override
        {
            TMessageDialog::Setup();
            ++setups;
        }
        int setups = 0;
    } dialog;

    EXPECT_FALSE(dialog.IsSetUp());
    dialog.ShowWindow(true);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    // Qt applies a new modality only once a window is hidden and shown again, so the test makes
    // sure the dialog ends up visible after the switch.
    dialog.ShowWindow(false);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
    dialog.ShowWindow(true);
    dialog.ClearModal();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog.setups, 1);
    dialog.SetMessage(QStringLiteral("Another"));
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Another"));
}

// A dialog shown in passing (no parent, flag true) goes once it is hidden, after its
// answer is announced; any other dialog stays with its owner.
TEST(TMessageDialog, ADialogShownInPassingDeletesItselfOnceHidden)
{
    QWidget owner;
    owner.show();
    struct SCase
    {
        QWidget *parent;
        bool flag;
        bool deleted;
    };
    // Only the first case deletes itself: having a parent or a false flag is enough to keep the
    // dialog.
    const SCase cases[] = {{nullptr, true, true}, {nullptr, false, false}, {&owner, true, false}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << (c.parent != nullptr) << " flag " << c.flag);
        // The guarded pointer turns null when the dialog is deleted, which lets the test ask about
        // it afterwards.
        QPointer<TMessageDialog> dialog = new TMessageDialog(c.parent, QStringLiteral("Title"), QStringLiteral("Text"),
                                                             TMessageDialog::OkCancelDialog, c.flag, QPixmap());
        QSignalSpy hidden(dialog.data(), &TMessageDialog::MessageHidden);
        QSignalSpy cancelled(dialog.data(), &TWindow::Cancel);
        dialog->ShowWindow(true);
        dialog->GetAnswerButton(TMessageDialog::CancelButton)->click();
        EXPECT_EQ(hidden.count(), 1);
        EXPECT_EQ(cancelled.count(), 1) << "the answer comes before the dialog goes";
        // No event loop runs here, so a deferred deletion has to be delivered by hand before the
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog.isNull(), c.deleted);
        // Frees the dialogs that stayed; for one already gone the pointer is null and the delete
        // does nothing.
        delete dialog.data();
    }
}

} // namespace

// A dialog kept inside a screen waits to be asked for, then shows whole in the middle
// of it; a size its owner gives it is kept.
TEST(TMessageDialog, InsideItsParentItWaitsToBeShownThenFitsAndCentres)
{
    QWidget screen;
    screen.resize(800, 480);
    TMessageDialog dialog(&screen, QStringLiteral("Layer Unavailable"),
                          QStringLiteral("The layer cannot be shown without its data."), TMessageDialog::OkDialog,
                          false, QPixmap());
    screen.show();
    // Qt shows child widgets along with their parent unless they were explicitly hidden, so the
    // dialog must have hidden itself beforehand.
    EXPECT_FALSE(dialog.isVisible());

    dialog.ShowWindow(false);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_GE(dialog.width(), dialog.sizeHint().width());
    EXPECT_GE(dialog.height(), dialog.sizeHint().height());
    // Both rectangles are in the screen's coordinates. Integer centres round, as 800 columns have
    // their centre at 399, hence the small tolerance.
    EXPECT_LE((dialog.geometry().center() - screen.rect().center()).manhattanLength(), 2);
    // A child widget does not fill its background by default, and the screen would show through.
    EXPECT_TRUE(dialog.autoFillBackground());

    dialog.HideWindow();
    // Set while hidden, away from the middle: the next show must neither centre nor resize it.
    dialog.setGeometry(10, 20, 300, 200);
    dialog.ShowWindow(false);
    EXPECT_EQ(dialog.geometry(), QRect(10, 20, 300, 200));
}

// A box made without its text, given a long one just before its first show (a refused
// password's): the first box shows the whole text, as every later one does.
TEST(TMessageDialog, TheFirstShowFitsATextSetJustBefore)
{
    QWidget screen;
    screen.resize(800, 600);
    TMessageDialog dialog(&screen, QStringLiteral("Invalid Password"), QString(), TMessageDialog::OkDialog, false,
                          QPixmap());
    screen.show();
    const QString text = QStringLiteral("The password you have entered is incorrect. Enter the correct password or "
                                        "change the access level back to operator.");
    QLabel *message = nullptr;
    // The message label is known only by being empty and word-wrapped, so it has to be found
    // before SetMessage fills it.
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().isEmpty() && label->wordWrap())
            message = label;
    }
    ASSERT_NE(message, nullptr);
    QSize first;
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show == 0 ? "first show" : "second show");
        dialog.SetMessage(text);
        dialog.ShowWindow(false);
        ASSERT_TRUE(dialog.isVisible());
        // The height that the wrapped text needs at the label's present width; less than that
        // would cut off lines.
        EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "the text is cut";
        // Maps the label into the dialog's coordinates, since it may lie inside a nested widget.
        EXPECT_TRUE(dialog.rect().contains(QRect(message->mapTo(&dialog, QPoint()), message->size())));
        if (show == 0)
            first = dialog.size();
        else
            EXPECT_EQ(dialog.size(), first);
        dialog.HideWindow();
    }
}
