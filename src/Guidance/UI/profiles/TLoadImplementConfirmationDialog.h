#ifndef TLOADIMPLEMENTCONFIRMATIONDIALOG_H
#define TLOADIMPLEMENTCONFIRMATIONDIALOG_H

#include "TImplementInfo.h"
#include "TMessageDialog.h"

// Asks before the running console switches to another implement profile, listing what
// the load may do. OK hands the waiting implement on; either answer forgets it.
class TLoadImplementConfirmationDialog : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TLoadImplementConfirmationDialog(QWidget *parent);

    void Setup() override;

    // A request for the implement already waiting keeps title and text as they are.
    Q_INVOKABLE void SetImplementInfo(const TImplementInfo &implement);
    const TImplementInfo &GetImplementInfo() const { return m_Implement; }

public slots:
    void OnOk() override;
    void OnCancel() override;

signals:
    void LoadImplementConfirmed(TImplementInfo implement);

private:
    TImplementInfo m_Implement;
};

#endif
