#include "TRestartWarningMessage.h"

#include <gtest/gtest.h>

// The profile dialog's text follows what the profile changes; the brand of this console
// says nothing before the sentence.
TEST(TProfileRestartWarningDialogTest, TheTextNamesWhatChangesAndWhatRestarts)
{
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
