/*
 * Checks the dialog that asks before an implement profile is loaded. SetImplementInfo() stores the
 * waiting implement and builds the question, OK hands the implement on through
 * LoadImplementConfirmed, and either answer clears it. The profile path decides whether an
 * implement counts as new, which is why the tests ask about the same path both before and after an
 * answer.
 */
#include "TLoadImplementConfirmationDialog.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace load_implement_confirmation_dialog_test {

namespace {

// Sets only the two fields the tests look at; the others keep their defaults.
TImplementInfo Implement(const QString &name, const QString &path)
{
    TImplementInfo info;
    info.m_name = name;
    info.m_implementProfilePath = path;
    return info;
}

const QString Effects = QStringLiteral("If you proceed to load this profile the system may do the following: "
                                       "\n- Turn off Master Switch\n- Unload Active Job\n- Restart");

TEST(TLoadImplementConfirmationDialog, TheQuestionNamesTheProfileAndWhatLoadingMayDo)
{
    TLoadImplementConfirmationDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetType(), TMessageDialog::OkCancelDialog);
    dialog.SetImplementInfo(Implement(QStringLiteral("Boomer"), QStringLiteral("/i/Boomer/Boomer.ini")));
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Load 'Boomer'?"));
    EXPECT_TRUE(dialog.GetMessage().endsWith(Effects)) << dialog.GetMessage().toStdString();
    EXPECT_TRUE(dialog.GetTextAlignment() & Qt::AlignLeft);

    // The same profile again keeps the question as it is.
    dialog.SetMessage(QStringLiteral("kept"));
    // The name differs but the path is the same, so the title staying at 'Boomer' shows that the
    // path alone is compared. The marker text would be overwritten if the question were rebuilt.
    dialog.SetImplementInfo(Implement(QStringLiteral("Renamed"), QStringLiteral("/i/Boomer/Boomer.ini")));
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Load 'Boomer'?"));
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("kept"));
}

TEST(TLoadImplementConfirmationDialog, OkHandsTheImplementOnOnceAndEitherAnswerForgetsIt)
{
    TLoadImplementConfirmationDialog dialog(nullptr);
    // The spies stay attached for the whole test, so their counts add up: confirmed must still be
    // 1 after the later Cancel and the OK without a profile.
    QSignalSpy confirmed(&dialog, &TLoadImplementConfirmationDialog::LoadImplementConfirmed);
    QSignalSpy ok(&dialog, &TWindow::Ok);
    const TImplementInfo boomer = Implement(QStringLiteral("Boomer"), QStringLiteral("/i/Boomer/Boomer.ini"));
    dialog.SetImplementInfo(boomer);
    dialog.ShowWindow(true);
    dialog.GetAnswerButton(TMessageDialog::OkButton)->click();
    // Fatal on failure, because first() on an empty spy is not allowed.
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.first().first().value<TImplementInfo>().m_name, QStringLiteral("Boomer"));
    EXPECT_EQ(ok.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetImplementInfo().m_implementProfilePath.isEmpty());

    // The same profile asked again builds the question anew.
    dialog.SetMessage(QString());
    // The earlier OK emptied the stored path, so the same implement counts as new here. The
    // message was blanked just before, so the ending can only come from a rebuilt question.
    dialog.SetImplementInfo(boomer);
    EXPECT_TRUE(dialog.GetMessage().endsWith(Effects));
    dialog.ShowWindow(true);
    dialog.GetAnswerButton(TMessageDialog::CancelButton)->click();
    EXPECT_EQ(confirmed.count(), 1) << "Cancel hands nothing on";
    EXPECT_TRUE(dialog.GetImplementInfo().m_implementProfilePath.isEmpty());

    // With no profile waiting, OK confirms nothing.
    dialog.SetImplementInfo(TImplementInfo());
    dialog.ShowWindow(true);
    dialog.GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_EQ(confirmed.count(), 1);
}

} // namespace

} // namespace load_implement_confirmation_dialog_test
