#include "TJobExportFailedMessage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// A failure shows its text under the title of its kind; success shows nothing.
TEST(TJobExportFailedMessageTest, AFailureShowsItsTextUnderItsTitle)
{
    const struct
    {
        int code;
        bool shown;
        const char *title;
    } cases[] = {
        {0, true, "Job Export Failed"},
        {5, true, "Job Export Warning"},
        {6, true, "Job Export Warning"},
        {7, true, "Job Export Failed"},
        {TJobExportFailedMessage::Success, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        TJobExportFailedMessage message(nullptr);
        QSignalSpy shown(&message, &TWindow::WindowShown);
        message.OnJobExportFailedError(c.code);
        EXPECT_EQ(shown.count(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(message.GetTitle(), QLatin1String(c.title));
            EXPECT_EQ(message.GetMessage(), TJobExportFailedMessage::GetText(c.code));
            EXPECT_FALSE(message.GetMessage().isEmpty());
        }
    }
}

// Suppression hides the next failure only, and a success uses it up as well.
TEST(TJobExportFailedMessageTest, SuppressionLastsForOneResult)
{
    for (int first : {7, TJobExportFailedMessage::Success}) {
        SCOPED_TRACE(first);
        TJobExportFailedMessage message(nullptr);
        QSignalSpy shown(&message, &TWindow::WindowShown);
        message.m_SuppressNextMessage = true;
        message.OnJobExportFailedError(first);
        EXPECT_EQ(shown.count(), 0);
        EXPECT_FALSE(message.m_SuppressNextMessage);
        message.OnJobExportFailedError(2);
        EXPECT_EQ(shown.count(), 1);
    }
}

// A code outside the table is no success: it is shown as the unexpected error.
TEST(TJobExportFailedMessageTest, AnUnknownCodeShowsTheUnexpectedError)
{
    for (int code : {-1, 13, 255}) {
        SCOPED_TRACE(code);
        TJobExportFailedMessage message(nullptr);
        QSignalSpy shown(&message, &TWindow::WindowShown);
        message.OnJobExportFailedError(code);
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(message.GetTitle(), QStringLiteral("Job Export Failed"));
        EXPECT_EQ(message.GetMessage(), QStringLiteral("An unexpected error occurred."));
    }
}
