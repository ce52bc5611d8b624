/*
 * Keeps one implement waiting while the operator decides whether to load it. SetImplementInfo
 * stores it and builds title and text from it; OnOk emits it to the receivers of
 * LoadImplementConfirmed, and OnCancel drops it. Both then leave the rest of the answer to the
 * base dialog.
 */
#include "TLoadImplementConfirmationDialog.h"

#include "TRestartWarningMessage.h"

#include <QPixmap>
#include <QPushButton>

TLoadImplementConfirmationDialog::TLoadImplementConfirmationDialog(QWidget *parent)
    : TMessageDialog(parent, QString(), QString(), OkCancelDialog, false, QPixmap())
{
    // The answers go through this dialog's own OK and Cancel, which hand on or forget
    // the waiting implement.
    for (QPushButton *answer : {GetAnswerButton(OkButton), GetAnswerButton(CancelButton)})
        disconnect(answer, &QPushButton::clicked, this, nullptr);
    // These connections have to come after the loop above, which would otherwise cut them as well.
    connect(GetAnswerButton(OkButton), &QPushButton::clicked, this, &TLoadImplementConfirmationDialog::OnOk);
    connect(GetAnswerButton(CancelButton), &QPushButton::clicked, this, &TLoadImplementConfirmationDialog::OnCancel);
}

void TLoadImplementConfirmationDialog::Setup()
{
    TMessageDialog::Setup();
}

void TLoadImplementConfirmationDialog::SetImplementInfo(const TImplementInfo &implement)
{
    SetupIfRequired();
    // Both answers reset the waiting implement, so asking again for one that was cancelled builds
    // the text anew.
    if (implement == m_Implement)
        return;
    m_Implement = implement;
    QString effects = tr("If you proceed to load this profile the system may do the following: ");
    for (const char *effect : {QT_TR_NOOP("Turn off Master Switch"), QT_TR_NOOP("Unload Active Job"),
                               QT_TR_NOOP("Restart")})
        effects += QString::fromUtf8("\n- %1").arg(tr(effect));
    SetTextFormat(Qt::AlignLeft, IsTextWrapped(), GetTextFont());
    SetMessage(TRestartWarningMessage::ShutdownAndRestartWarning() + effects);
    SetTitle(tr("Load '%1'?").arg(m_Implement.m_name));
}

void TLoadImplementConfirmationDialog::OnOk()
{
    // With no profile waiting there is nothing to confirm.
    if (!m_Implement.m_implementProfilePath.isEmpty())
        emit LoadImplementConfirmed(m_Implement);
    // The signal takes its argument by value, so clearing the member here does not touch what the
    // receivers were given.
    m_Implement = TImplementInfo();
    TMessageDialog::OnOk();
}

void TLoadImplementConfirmationDialog::OnCancel()
{
    m_Implement = TImplementInfo();
    TMessageDialog::OnCancel();
}
