/*
 * Checks the title, text and button type of two restart dialogs without showing either. The
 * profile dialog is built once for each combination of its two flags and compared with a table of
 * whole sentences, so a change of wording in the dialog has to be made here too. The general
 * warning is checked in two ways: as its own class builds it, and as the static prepare call
 * writes it into an existing message dialog.
 */
#include "TRestartWarningMessage.h"

#include <QPixmap>

#include <gtest/gtest.h>

// The profile dialog's text follows what the profile changes; the brand of this console
// says nothing before the sentence.
TEST(TProfileRestartWarningDialogTest, TheTextNamesWhatChangesAndWhatRestarts)
{
    // With both flags false the expected message is empty, yet the title and the OK and Cancel
    // type are still checked.
    const struct
    {
        bool implement;
        bool steering;
        const char *message;
    } cases[] = {
        {true, true,
         "This operation will change the implement and steering configurations and will require the system and "
         "receiver to be restarted. Click \"OK\" to continue, or \"Cancel\" to abort."},
        {true, false,
         "This operation will change the implement configuration and will require the system to be restarted. Click "
         "\"OK\" to continue, or \"Cancel\" to abort."},
        {false, true,
         "This operation will change the steering configuration and will require the receiver to be restarted. Click "
         "\"OK\" to continue, or \"Cancel\" to abort."},
        {false, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        TProfileRestartWarningDialog dialog(nullptr, false, c.implement, c.steering);
        EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Operation Requires Restart"));
        EXPECT_EQ(dialog.GetMessage(), QLatin1String(c.message));
        EXPECT_EQ(dialog.GetType(), TMessageDialog::OkCancelDialog);
    }
}

namespace {

const char *const RestartSentence =
    "This change requires the console to be restarted. Click OK to continue, or Cancel to undo the change.";

} // namespace

// The general warning asks OK or Cancel; a dialog reworded for another purpose gets the
// standard warning back.
TEST(TRestartWarningMessageTest, TheWarningIsTheRestartSentenceAndCanBeRestored)
{
    TRestartWarningMessage warning(nullptr, false);
    EXPECT_EQ(warning.GetTitle(), QStringLiteral("Operation Requires Restart"));
    EXPECT_EQ(warning.GetMessage(), QLatin1String(RestartSentence));
    EXPECT_EQ(warning.GetType(), TMessageDialog::OkCancelDialog);

    // Title and sentence both differ from the warning's, so the checks below pass only if the call
    // replaces the two of them.
    TMessageDialog other(nullptr, QStringLiteral("Implement Type"), QStringLiteral("Another sentence."),
                         TMessageDialog::OkCancelDialog, false, QPixmap());
    TRestartWarningMessage::PrepareRestartWarningDialog(&other);
    EXPECT_EQ(other.GetTitle(), QStringLiteral("Operation Requires Restart"));
    EXPECT_EQ(other.GetMessage(), QLatin1String(RestartSentence));
    EXPECT_FALSE(other.isVisible()) << "prepared, not shown";
    // A null dialog has to be accepted; there is nothing to compare, the test only has to get past
    // this call.
    TRestartWarningMessage::PrepareRestartWarningDialog(nullptr);
}
