/*
 * Works a change-password dialog through its rows and buttons and checks the texts it holds, the
 * Ok signal and the notices it raises. One helper fills the three rows in the order old, new,
 * confirmation, which is also the order GetPasswords returns them in; another gathers the notices
 * on screen. Both tests call Setup once and then open the same dialog twice, so entries or notices
 * left from the first opening would show.
 */
#include "TChangePassword.h"

#include "TMessageDialog.h"
#include "TPropertyWidget.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace change_password_test {

namespace {

void Type(TChangePassword &dialog, const QString &old, const QString &entered, const QString &confirmed)
{
    dialog.GetOldPasswordRow()->EnterText(old);
    dialog.GetNewPasswordRow()->EnterText(entered);
    dialog.GetConfirmPasswordRow()->EnterText(confirmed);
}

QList<TMessageDialog *> Notices(TChangePassword &dialog)
{
    QList<TMessageDialog *> shown;
    // findChildren also returns notices that were closed but still belong to the dialog, so only
    // visible ones count.
    for (TMessageDialog *notice : dialog.findChildren<TMessageDialog *>()) {
        if (notice->isVisible())
            shown.append(notice);
    }
    return shown;
}

TEST(TChangePasswordTest, ANewPasswordDifferingFromItsConfirmationIsRefusedAndTheEntriesStay)
{
    TChangePassword dialog(nullptr);
    dialog.Setup();
    QSignalSpy accepted(&dialog, &TWindow::Ok);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        dialog.ShowWindow(true);
        // The two new entries differ only in the case of the first letter, so the comparison has
        // to be case sensitive.
        Type(dialog, QStringLiteral("old"), QStringLiteral("Harvest"), QStringLiteral("harvest"));
        dialog.GetOkButton()->click();
        EXPECT_TRUE(accepted.isEmpty());
        EXPECT_TRUE(dialog.isVisible());
        // Each refusal is a notice of its own.
        const QList<TMessageDialog *> notices = Notices(dialog);
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0]->GetTitle(), QStringLiteral("Invalid"));
        EXPECT_EQ(notices[0]->GetMessage(), QStringLiteral("The passwords you entered do not match."));
        EXPECT_EQ(dialog.GetPasswords(),
                  QStringList({QStringLiteral("old"), QStringLiteral("Harvest"), QStringLiteral("harvest")}));
        notices[0]->GetAnswerButton(TMessageDialog::OkButton)->click();
        EXPECT_TRUE(Notices(dialog).isEmpty());
    }
}

TEST(TChangePasswordTest, EveryOpeningStartsEmptyAndAHiddenOldEntryGivesAnEmptyText)
{
    TChangePassword dialog(nullptr);
    dialog.Setup();
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Change Password"));
    QSignalSpy accepted(&dialog, &TWindow::Ok);
    dialog.ShowWindow(true);
    Type(dialog, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    dialog.GetCancelButton()->click();
    dialog.SetOldPasswordVisible(false);
    dialog.ShowWindow(true);
    // "a", "b" and "c" were typed before Cancel; all three are gone on reopening, the hidden old
    // entry included.
    EXPECT_EQ(dialog.GetPasswords(), QStringList({QString(), QString(), QString()}));
    EXPECT_TRUE(dialog.GetOldPasswordRow()->isHidden());
    dialog.GetNewPasswordRow()->EnterText(QStringLiteral("s3cret"));
    dialog.GetConfirmPasswordRow()->EnterText(QStringLiteral("s3cret"));
    dialog.GetOkButton()->click();
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetPasswords(), QStringList({QString(), QStringLiteral("s3cret"), QStringLiteral("s3cret")}));
}

} // namespace

} // namespace change_password_test
