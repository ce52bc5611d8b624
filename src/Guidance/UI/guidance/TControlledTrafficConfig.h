#ifndef TCONTROLLEDTRAFFICCONFIG_H
#define TCONTROLLEDTRAFFICCONFIG_H

#include "TTaskWindow.h"

class QShowEvent;
class TPropertyWidget;

// The "Project Lines Configuration" window: whether the master switch locks guidance to
// the selected project line, and how far ahead the automatic line selection looks.
// Nothing is stored before OK.
class TControlledTrafficConfig : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 178;

    explicit TControlledTrafficConfig(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;

    TPropertyWidget *GetMasterLockRow() const { return m_masterLock; }
    TPropertyWidget *GetLookAheadRow() const { return m_lookAhead; }

public slots:
    void OnOk() override;
    void OnCancel() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TPropertyWidget *m_masterLock = nullptr;
    TPropertyWidget *m_lookAhead = nullptr;
};

#endif
