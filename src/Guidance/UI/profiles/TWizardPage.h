#ifndef TWIZARDPAGE_H
#define TWIZARDPAGE_H

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class TWizardWindow2;

// One numbered page of a TWizardWindow2. Pages talk to each other only through the
// wizard's named fields; a page may check its entries before the wizard moves on and
// may choose the page that follows it.
class TWizardPage : public QWidget
{
    Q_OBJECT

public:
    explicit TWizardPage(QWidget *parent);

    // Runs when a forward step or a restart shows the page, before its title and
    // instruction text are taken.
    virtual void InitialisePage();
    // Next and OK ask Validate, then IsValid; a page that is not valid keeps the wizard
    // on it and its message is shown.
    virtual void Validate();
    virtual bool IsValid();
    virtual QString GetValidationMessage();
    // The page after this one in ascending id order; -1 for the last page or a page
    // that no wizard holds.
    virtual int GetNextPageId();

    QString GetStepTitle() const { return m_StepTitle; }
    void SetStepTitle(const QString &title) { m_StepTitle = title; }
    QString GetInstructionText() const { return m_InstructionText; }
    void SetInstructionText(const QString &text) { m_InstructionText = text; }
    // From a commit page the operator can neither go back nor cancel.
    bool IsCommitPage() const { return m_CommitPage; }
    void SetCommitPage(bool commit) { m_CommitPage = commit; }
    TWizardWindow2 *GetWizard() const { return m_Wizard; }

    // A field named before the page joins a wizard is registered when it joins.
    void RegisterField(const QString &name);
    QVariant GetField(const QString &name) const;
    void SetField(const QString &name, const QVariant &value);

private:
    friend class TWizardWindow2;

    QString m_StepTitle;
    QString m_InstructionText;
    bool m_CommitPage = false;
    QStringList m_PendingFields;
    TWizardWindow2 *m_Wizard = nullptr;
};

#endif
