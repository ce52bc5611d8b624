/*
 * Checks the question shown for a newly detected ISOBUS ECU: its title, its three answers with a
 * signal for each, and the tooltips that explain them.
 */
#include "TNewISOECUDialog.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(TStartupDialogs, TheNewECUQuestionHasThreeAnswers)
{
    TNewISOECUDialog question(nullptr);
    EXPECT_EQ(question.GetTitle(), QStringLiteral("New ISOBUS ECU Detected"));
    EXPECT_EQ(question.GetType(), TMessageDialog::YesNoCancelDialog);
    QSignalSpy yes(&question, &TMessageDialog::Yes);
    QSignalSpy no(&question, &TMessageDialog::No);
    QSignalSpy cancel(&question, &TMessageDialog::Cancel);
    // The dialog is never shown and stays usable after an answer, so one object can take all three
    // presses.
    for (int button = 0; button < 3; ++button)
        question.GetButton(button)->click();
    // Comparing the counts together also catches a button that sends another answer's signal.
    EXPECT_EQ(std::make_tuple(yes.count(), no.count(), cancel.count()), std::make_tuple(1, 1, 1));
}

TEST(TStartupDialogs, TheNewECUQuestionsAnswersSayWhatTheyDo)
{
    TNewISOECUDialog question(nullptr);
    // The tooltips are read after Setup(); the signals in the test above work without it.
    question.Setup();
    EXPECT_EQ(question.GetAnswerButton(TMessageDialog::YesButton)->toolTip(), QStringLiteral("Create new implement."));
    EXPECT_EQ(question.GetAnswerButton(TMessageDialog::NoButton)->toolTip(),
              QStringLiteral("Do not ask to create implement for this ECU again."));
    EXPECT_EQ(question.GetAnswerButton(TMessageDialog::CancelButton)->toolTip(),
              QStringLiteral("Do not create implement this time."));
}

} // namespace
