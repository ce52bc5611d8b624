#ifndef TIMPLEMENTTYPE_H
#define TIMPLEMENTTYPE_H

#include "TRestartWarningMessage.h"
#include "TTypeConfiguration.h"

// The setup page "New Implement Type": the operator picks the hitch of a new implement
// profile; after the restart warning the current implement is released and the type
// goes to the new-file window, where the new implement is named.
class TImplementType : public TTypeConfiguration
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 99;

    explicit TImplementType(QWidget *parent);

    void Setup() override;

    TRestartWarningMessage *GetRestartWarning() { return &m_restartWarning; }
    // Null until a job in progress refuses the new implement.
    TMessageDialog *GetRefusal() const { return m_Refusal; }

public slots:
    void OnOk() override;
    void OnCancel() override;
    virtual void ReadyForNewImplement();

signals:
    void NewImplementCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TRestartWarningMessage m_restartWarning;
    TMessageDialog *m_Refusal = nullptr;
};

#endif
