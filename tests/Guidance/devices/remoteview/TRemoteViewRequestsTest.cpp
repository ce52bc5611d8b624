/*
 * Drives the questions a remote application puts to the operator, which are dialogs and text,
 * number, time, date and list inputs, and checks the signals that carry the answers back. A
 * request names the application by its uid and is shown at once or waits its turn, so the tests
 * queue several, answer the visible one and look for the next. The fixtures write a profile and
 * run a program before the manager exists, because a request is taken only from an application the
 * manager knows. The later fixtures hold questions back, by an unknown window or by a console that
 * has not started.
 */
#include "TEditWidget.h"
#include "TFixedFeatures.h"
#include "TMessageDialog.h"
#include "TRemoteViewFixture.h"
#include "TRemoteViewManager.h"
#include "TTextEditWidget.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A started console whose one application (uid 1) runs the program its profile names, so
// its questions are taken.
class RemoteViewRequestsTest : public RemoteViewFixture
{
protected:
    // The order matters: the fixed features, the profile and the running program have to be in
    // place before the manager is made and started. The tests begin only once the application is
    // found valid and no caution stands, so a question they ask can be shown straight away.
    void SetUp() override
    {
        RemoteViewFixture::SetUp();
        m_Validation = std::make_unique<ScopedFixedFeatures>(CheckFeatures());
        PrepareApplication();
        // A failed ASSERT inside PrepareApplication returns only from that function, so the setup
        // has to stop here by itself.
        if (HasFatalFailure())
            return;
        m_Features = std::make_unique<TBrandedFeatures>(std::set<int> {});
        m_Manager = std::make_unique<TRemoteViewManager>(nullptr, nullptr, m_Features.get());
        m_Manager->Start();
        m_Manager->RemoteViewReady(1);
        // Validity is asked with 0, although the same application is addressed by its uid 1 in the
        // requests.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Manager->IsRemoteViewValid(0); }));
        ASSERT_TRUE(m_Manager->IsValidationOk());
    }
    void TearDown() override
    {
        // The manager goes first, while the fixed features and the branded features it holds a
        // pointer to still exist.
        m_Manager.reset();
        m_Validation.reset();
        RemoteViewFixture::TearDown();
    }
    // The features the program checks look at.
    virtual std::set<int> CheckFeatures() const { return {}; }
    // The application's profile and running program, before the manager reads them.
    virtual void PrepareApplication()
    {
        WriteProfile("1.ini", {false, true, false});
        RunProgram(100);
    }

    // The operator presses the dialog's button of that answer.
    static void Press(TMessageDialog *dialog, TMessageDialog::EMessageDialogButton button)
    {
        QPushButton *answer = dialog->GetAnswerButton(button);
        // A missing button ends only this helper; the test goes on and then fails at its own count
        // of answers.
        ASSERT_NE(answer, nullptr);
        answer->click();
    }

    std::unique_ptr<ScopedFixedFeatures> m_Validation;
    std::unique_ptr<TBrandedFeatures> m_Features;
    std::unique_ptr<TRemoteViewManager> m_Manager;
};

// An answer carries the uid, the dialog type and the code of the pressed button. The two requests
// use different types and therefore different dialog objects, so both can be watched at the same
// time.
TEST_F(RemoteViewRequestsTest, DialogsAreShownOneAfterAnotherAndAnswerWithTheirOwnType)
{
    QSignalSpy answers(m_Manager.get(), &TRemoteViewManager::RemoteViewDialog);
    m_Manager->GetRemoteViewDialog(1, "Boom", "Fold the boom?", 3);
    m_Manager->GetRemoteViewDialog(1, "Seed", "Top up all bins?", 4);
    TMessageDialog *yesNo = m_Manager->GetRequestDialog(3);
    TMessageDialog *yesNoAll = m_Manager->GetRequestDialog(4);
    ASSERT_TRUE(yesNo->isVisible());
    EXPECT_EQ(yesNo->GetTitle(), QStringLiteral("Boom"));
    EXPECT_EQ(yesNo->GetMessage(), QStringLiteral("Fold the boom?"));
    EXPECT_FALSE(yesNoAll->isVisible()) << "the second waits for the first answer";

    Press(yesNo, TMessageDialog::NoButton);
    ASSERT_EQ(answers.count(), 1);
    // Application 1, dialog type 3, and 1 for No.
    EXPECT_EQ(answers.at(0), (QList<QVariant> {1, 3, 1}));
    // The next dialog does not open inside the click but from the event loop, hence the wait.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return yesNoAll->isVisible(); }));
    EXPECT_EQ(yesNoAll->GetMessage(), QStringLiteral("Top up all bins?"));
    EXPECT_FALSE(yesNo->isVisible());
    Press(yesNoAll, TMessageDialog::AllButton);
    ASSERT_EQ(answers.count(), 2);
    // The first 4 is the dialog type and the second is the code of the All button; they only
    // happen to be equal.
    EXPECT_EQ(answers.at(1), (QList<QVariant> {1, 4, 4}));
}

// The code belongs to the button and not to the dialog type: OK answers 2 in type 0 as well as in
// type 2, and Cancel answers 3 in types 1 and 2. Types 2 and 5 come up twice, which also shows
// that a dialog can be used again after it was answered.
TEST_F(RemoteViewRequestsTest, EveryDialogTypeOffersItsAnswersWithTheirCodes)
{
    using B = TMessageDialog;
    const struct
    {
        int type;
        TMessageDialog::EMessageDialogButton button;
        int answer;
    } cases[] = {
        {0, B::OkButton, 2},  {1, B::CancelButton, 3}, {2, B::OkButton, 2},    {2, B::CancelButton, 3},
        {3, B::YesButton, 0}, {4, B::NoButton, 1},     {5, B::YesAllButton, 5}, {5, B::NoAllButton, 6},
    };
    QSignalSpy answers(m_Manager.get(), &TRemoteViewManager::RemoteViewDialog);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", answer " << c.answer);
        TMessageDialog *dialog = m_Manager->GetRequestDialog(c.type);
        // The previous dialog has gone and the queue has looked again before the next.
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            for (int type = 0; type < 6; ++type)
                if (m_Manager->GetRequestDialog(type)->isVisible())
                    return false;
            return true;
        }));
        // The spy lives through all the cases, so it is emptied to let each one count from zero.
        answers.clear();
        m_Manager->GetRemoteViewDialog(1, "Question", "Go on?", c.type);
        // No wait is needed here: with no other dialog open, the request shows its own before it
        // returns.
        ASSERT_TRUE(dialog->isVisible());
        Press(dialog, c.button);
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.at(0), (QList<QVariant> {1, c.type, c.answer}));
    }
}

// No application has uid 7, so its dialog and its text input are dropped without being shown. The
// single answer counted at the end shows that neither they nor the odd type sent a reply.
TEST_F(RemoteViewRequestsTest, QuestionsOfUnknownApplicationsAndUnknownDialogTypesAreRefused)
{
    QSignalSpy answers(m_Manager.get(), &TRemoteViewManager::RemoteViewDialog);
    m_Manager->GetRemoteViewDialog(7, "Other", "Not ours", 0);
    m_Manager->GetRemoteViewInput(7, "name");
    EXPECT_FALSE(m_Manager->GetRequestDialog(0)->isVisible());
    EXPECT_FALSE(m_Manager->GetTextEditor()->isVisible());

    // A type no dialog answers must not hold the next question back.
    m_Manager->GetRemoteViewDialog(1, "Odd", "Which?", 9);
    m_Manager->GetRemoteViewDialog(1, "Stop", "Stop now?", 0);
    TMessageDialog *ok = m_Manager->GetRequestDialog(0);
    // Were the request of type 9 still at the head of the queue, this dialog would stay hidden.
    ASSERT_TRUE(ok->isVisible());
    Press(ok, TMessageDialog::OkButton);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.at(0), (QList<QVariant> {1, 0, 2}));
}

// Time and date are edited as single numbers and split into their parts again for the answer. Both
// requests are made up front, so the date editor has to wait for the time to be accepted.
TEST_F(RemoteViewRequestsTest, TimeAndDateOpenAtTheirNumbersAndAnswerInParts)
{
    QSignalSpy times(m_Manager.get(), &TRemoteViewManager::RemoteViewInputTime);
    QSignalSpy dates(m_Manager.get(), &TRemoteViewManager::RemoteViewInputDate);
    m_Manager->GetRemoteViewInputTime(1, 7, 30);
    m_Manager->GetRemoteViewInputDate(1, 2014, 3, 1);
    TEditWidget *time = m_Manager->GetTimeEditor();
    TEditWidget *date = m_Manager->GetDateEditor();
    ASSERT_TRUE(time->isVisible());
    // Hours with the minutes as a fraction: 7 + 30 / 60 = 7.5.
    EXPECT_DOUBLE_EQ(time->GetValue(), 7.5);
    EXPECT_TRUE(time->GetItem().TimeEntry);
    EXPECT_FALSE(date->isVisible()) << "one input at a time";

    time->Accept(23.75);
    ASSERT_EQ(times.count(), 1);
    // 23.75 splits into 23 hours and 0.75 * 60 = 45 minutes.
    EXPECT_EQ(times.at(0), (QList<QVariant> {1, 23, 45}));
    ASSERT_TRUE(date->isVisible());
    // Dates are edited as Julian day numbers, so one step is one day; 1 March 2014 is day 2456718.
    EXPECT_DOUBLE_EQ(date->GetValue(), 2456718.0);
    date->Accept(2456718);
    ASSERT_EQ(dates.count(), 1);
    EXPECT_EQ(dates.at(0), (QList<QVariant> {1, 2014, 3, 1}));
}

// Five inputs are queued and closed in the order they were asked, each closing bringing up the
// next. The number editor serves twice, with other inputs between, so its second use also shows
// that the limits and step of the first do not linger.
TEST_F(RemoteViewRequestsTest, CancellingAnInputSendsTheCancelOfItsKind)
{
    QSignalSpy text(m_Manager.get(), &TRemoteViewManager::RemoteViewInputCancel);
    QSignalSpy number(m_Manager.get(), &TRemoteViewManager::RemoteViewInputNumericCancel);
    QSignalSpy time(m_Manager.get(), &TRemoteViewManager::RemoteViewInputTimeCancel);
    QSignalSpy date(m_Manager.get(), &TRemoteViewManager::RemoteViewInputDateCancel);
    QSignalSpy numbers(m_Manager.get(), &TRemoteViewManager::RemoteViewInputNumeric);
    m_Manager->GetRemoteViewInput(1, "Field 4");
    m_Manager->GetRemoteViewInputNumeric(1, 12.5, 0, 50, 1, "kg/ha", 0.5);
    m_Manager->GetRemoteViewInputTime(1, 6, 0);
    m_Manager->GetRemoteViewInputDate(1, 2020, 5, 17);
    m_Manager->GetRemoteViewInputNumeric(1, 3, 0, 10, 0, "");

    ASSERT_TRUE(m_Manager->GetTextEditor()->isVisible());
    EXPECT_EQ(m_Manager->GetTextEditor()->GetValue(), QStringLiteral("Field 4"));
    m_Manager->GetTextEditor()->CancelEdit();
    TEditWidget *numberEditor = m_Manager->GetNumberEditor();
    ASSERT_TRUE(numberEditor->isVisible());
    EXPECT_DOUBLE_EQ(numberEditor->GetValue(), 12.5);
    EXPECT_DOUBLE_EQ(numberEditor->GetItem().Maximum, 50.0);
    EXPECT_DOUBLE_EQ(numberEditor->GetItem().Step, 0.5);
    EXPECT_EQ(numberEditor->GetItem().UnitText, QStringLiteral("kg/ha"));
    // From here the calls must follow the order of the requests, number, time and then date,
    // because an editor gets its input only when the one before it has closed.
    numberEditor->Cancel();
    m_Manager->GetTimeEditor()->Cancel();
    m_Manager->GetDateEditor()->Cancel();
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(number.count(), 1);
    EXPECT_EQ(time.count(), 1);
    EXPECT_EQ(date.count(), 1);
    // The short form steps by one.
    ASSERT_TRUE(numberEditor->isVisible());
    EXPECT_DOUBLE_EQ(numberEditor->GetItem().Step, 1.0);
    numberEditor->Accept(4);
    ASSERT_EQ(numbers.count(), 1);
    EXPECT_EQ(numbers.at(0), (QList<QVariant> {1, 4.0}));
}

// The list editor works on item positions counted from zero, and the manager turns the accepted
// position back into the item's text. Its value outlasts a request, which the second list relies
// on.
TEST_F(RemoteViewRequestsTest, AListPicksTheGivenItemAndAnswersItsText)
{
    QSignalSpy picked(m_Manager.get(), &TRemoteViewManager::RemoteViewList);
    QSignalSpy cancelled(m_Manager.get(), &TRemoteViewManager::RemoteViewListCancel);
    TEditWidget *list = m_Manager->GetListEditor();
    m_Manager->GetRemoteViewList(1, "Product", {"Urea", "DAP", "Urea", "Potash"}, "Urea");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->GetTitle(), QStringLiteral("Product"));
    // "Urea" stands at positions 0 and 2, and the later one wins.
    EXPECT_DOUBLE_EQ(list->GetValue(), 2.0) << "the last equal item";
    // The maximum is the last position, so four items give 3.
    EXPECT_DOUBLE_EQ(list->GetItem().Maximum, 3.0);
    list->Select(3);
    list->Accept(3);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0), (QList<QVariant> {1, QString("Potash")}));

    // A value among none of the items keeps the earlier choice.
    m_Manager->GetRemoteViewList(1, "Product", {"Lime", "Gypsum", "Sulphur", "Boron"}, "Zinc");
    // Position 3 is left from "Potash" before; the new list also has four items, so it is still a
    // valid position.
    EXPECT_DOUBLE_EQ(list->GetValue(), 3.0);
    // An answer past the items reads nothing beyond them.
    emit list->NewValue(9);
    ASSERT_EQ(picked.count(), 2);
    // The answer is still sent, with an empty text in place of an item.
    EXPECT_EQ(picked.at(1), (QList<QVariant> {1, QString()}));
    m_Manager->GetRemoteViewList(1, QString(), {"Lime"}, "Lime");
    list->Cancel();
    EXPECT_EQ(cancelled.count(), 1);
}

// A console whose checks insist on the program's own window and file (feature 94): a
// window no application owns raises a caution, which holds every question back.
class RemoteViewHeldRequestsTest : public RemoteViewRequestsTest
{
protected:
    void TearDown() override
    {
        // The manager has to be gone before the windows close and the salt is forgotten, as it
        // checks the program against them while it runs.
        RemoteViewRequestsTest::TearDown();
        s_Display->CloseWindows();
        TRemoteValidation::ForgetSalt();
    }
    std::set<int> CheckFeatures() const override { return {94}; }
    void PrepareApplication() override
    {
        // The salt is kept outside the fixture, so one left by an earlier test would be used
        // instead of the file written below.
        TRemoteValidation::ForgetSalt();
        const QByteArray salt = "held salt";
        const QByteArray program = "agapp program\n";
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("media/internal/RemoteViewSalt"), salt));
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("usr/bin/agapp"), program));
        SProfile profile {false, true, false};
        // The digest is the SHA-1 of the salt followed by the program's bytes, in hexadecimal.
        // Both files must hold exactly these bytes in this order, or the application is not found
        // valid and the base setup fails.
        profile.digest =
            QString::fromLatin1(QCryptographicHash::hash(salt + program, QCryptographicHash::Sha1).toHex());
        WriteProfile("1.ini", profile);
        RunProgram(100);
        // The program's own window has to be open before the manager starts its checks, since
        // feature 94 asks for it.
        ASSERT_TRUE(s_Display->OpenWindow("agapp", "agapp"));
    }
};

// The first question is already open when the unknown window appears and can still be answered;
// only the second is held back. No further request is made afterwards, so the second must come up
// because the caution has ended.
TEST_F(RemoteViewHeldRequestsTest, AQuestionHeldBackByAnUnknownWindowIsShownOnceTheWindowCloses)
{
    QSignalSpy answers(m_Manager.get(), &TRemoteViewManager::RemoteViewDialog);
    m_Manager->GetRemoteViewDialog(1, "Boom", "Fold the boom?", 0);
    m_Manager->GetRemoteViewDialog(1, "Seed", "Top up all bins?", 3);
    TMessageDialog *first = m_Manager->GetRequestDialog(0);
    TMessageDialog *second = m_Manager->GetRequestDialog(3);
    ASSERT_TRUE(first->isVisible());

    ASSERT_TRUE(s_Display->OpenWindow("xterm", "XTerm"));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_Manager->IsValidationOk(); }));
    Press(first, TMessageDialog::OkButton);
    ASSERT_EQ(answers.count(), 1);
    // The closed dialog asks for the next question on its way out.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(second->isVisible()) << "a question is shown while the caution stands";

    // This closes the program's own window along with the unknown one, so its window is opened
    // again for the checks to pass.
    s_Display->CloseWindows();
    ASSERT_TRUE(s_Display->OpenWindow("agapp", "agapp"));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return second->isVisible(); }))
        << "the question stays held back after the unknown window has gone";
    EXPECT_EQ(second->GetMessage(), QStringLiteral("Top up all bins?"));
    Press(second, TMessageDialog::YesButton);
    ASSERT_EQ(answers.count(), 2);
    EXPECT_EQ(answers.at(1), (QList<QVariant> {1, 3, 0}));
}

// A console not started yet, its application's program running as expected.
class RemoteViewEarlyRequestsTest : public RemoteViewFixture
{
protected:
    // Both outlive the manager, which the test makes as a local variable and gives a pointer to
    // the features.
    ScopedFixedFeatures m_Validation {{}};
    TBrandedFeatures m_Features {{}};
};

// The application is already valid before Start, so what holds the question back is only that the
// console has not started. It must be kept until then rather than refused, and must appear without
// being asked again.
TEST_F(RemoteViewEarlyRequestsTest, AQuestionAskedBeforeTheStartIsShownOnceTheProgramIsFoundValid)
{
    WriteProfile("1.ini", {false, true, false});
    RunProgram(100);
    TRemoteViewManager manager(nullptr, nullptr, &m_Features);
    // The validation thread takes the application's profile from a queued call: until it
    // has, the application is unknown and its questions refused. A program asks only
    // once it runs, over the bus; a test asks at once, and would race the thread.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.IsRemoteViewValid(0); }));
    QSignalSpy answers(&manager, &TRemoteViewManager::RemoteViewDialog);
    manager.GetRemoteViewDialog(1, "Early", "Start the pump?", 3);
    TMessageDialog *dialog = manager.GetRequestDialog(3);
    EXPECT_FALSE(dialog->isVisible()) << "shown before the console has started";

    manager.Start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return dialog->isVisible(); }))
        << "the question waits for a fault after the program was found valid";
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Start the pump?"));
    dialog->GetAnswerButton(TMessageDialog::YesButton)->click();
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.at(0), (QList<QVariant> {1, 3, 0}));
}

} // namespace
