#include "TRestartWarningMessage.h"

#include "FeatureQueries.h"
#include "TBrandSpecifics.h"

#include <QPixmap>

TRestartWarningMessage::TRestartWarningMessage(QWidget *parent, bool flag)
    : TMessageDialog(parent, tr("Operation Requires Restart"), ComposeMessage(), OkCancelDialog, flag, QPixmap())
{
}

QString TRestartWarningMessage::ComposeMessage()
{
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    const QString warning = brand ? brand->GetShutdownAndRestartWarning() : QString();
    return warning
        + tr("This change requires the console to be restarted. Click OK to continue, or Cancel to undo the change.");
}

void TRestartWarningMessage::PrepareRestartWarningDialog(TMessageDialog *dialog)
{
    if (!dialog)
        return;
    dialog->SetTitle(tr("Operation Requires Restart"));
    dialog->SetMessage(ComposeMessage());
}
