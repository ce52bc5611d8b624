/*
 * Composes the texts of the OK/Cancel dialogs that announce a restart. The general warning and the
 * profile warning both begin with the brand's shutdown text, if there is one, and add a sentence
 * of their own. Both can be given new text after construction, through PrepareRestartWarningDialog
 * and SetRestartMessage.
 */
#include "TRestartWarningMessage.h"

#include "FeatureQueries.h"
#include "TBrandSpecifics.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

// The context name must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup falls
// back to the source text.
QString ProfileText(const char *text)
{
    return QCoreApplication::translate("TProfileRestartWarningDialog", text);
}

} // namespace

TRestartWarningMessage::TRestartWarningMessage(QWidget *parent, bool flag)
    : TMessageDialog(parent, tr("Operation Requires Restart"), ComposeMessage(), OkCancelDialog, flag, QPixmap())
{
}

// Gives an empty string when the features or the brand are absent, so callers can put it in front
// of their text unchecked.
QString TRestartWarningMessage::ShutdownAndRestartWarning()
{
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    return brand ? brand->GetShutdownAndRestartWarning() : QString();
}

QString TRestartWarningMessage::ComposeMessage()
{
    // The parts are joined directly; any space between them has to come from the brand's text.
    return ShutdownAndRestartWarning()
        + tr("This change requires the console to be restarted. Click OK to continue, or Cancel to undo the change.");
}

// Translates title and message again for a dialog built under an earlier language. It overwrites
// any message set on the dialog before.
void TRestartWarningMessage::PrepareRestartWarningDialog(TMessageDialog *dialog)
{
    if (!dialog)
        return;
    dialog->SetTitle(tr("Operation Requires Restart"));
    dialog->SetMessage(ComposeMessage());
}

TProfileRestartWarningDialog::TProfileRestartWarningDialog(QWidget *parent, bool flag, bool implementChange,
                                                           bool steeringChange)
    : TMessageDialog(parent, ProfileText("Operation Requires Restart"), QString(), OkCancelDialog, flag, QPixmap())
{
    SetRestartMessage(implementChange, steeringChange);
}

void TProfileRestartWarningDialog::SetRestartMessage(bool implementChange, bool steeringChange)
{
    // Holds the untranslated sentence; the lookup happens once, below.
    const char *sentence = nullptr;
    // The combined case has to come first, or the implement branch would catch it and leave out
    // the receiver.
    if (implementChange && steeringChange)
        sentence = QT_TRANSLATE_NOOP("TProfileRestartWarningDialog",
                                     "This operation will change the implement and steering configurations and will "
                                     "require the system and receiver to be restarted. Click \"OK\" to continue, or "
                                     "\"Cancel\" to abort.");
    else if (implementChange)
        sentence = QT_TRANSLATE_NOOP("TProfileRestartWarningDialog",
                                     "This operation will change the implement configuration and will require the "
                                     "system to be restarted. Click \"OK\" to continue, or \"Cancel\" to abort.");
    else if (steeringChange)
        sentence = QT_TRANSLATE_NOOP("TProfileRestartWarningDialog",
                                     "This operation will change the steering configuration and will require the "
                                     "receiver to be restarted. Click \"OK\" to continue, or \"Cancel\" to abort.");
    // With neither change the message is empty, without even the brand's warning.
    SetMessage(sentence ? TRestartWarningMessage::ShutdownAndRestartWarning() + ProfileText(sentence) : QString());
}
