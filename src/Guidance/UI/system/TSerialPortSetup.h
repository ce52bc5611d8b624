#ifndef TSERIALPORTSETUP_H
#define TSERIALPORTSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QHideEvent;
class QShowEvent;
class TMessageDialog;

// The "Serial Ports Setup" page: which of the console's four serial ports the receiver
// input, the position output and the KINLETS link use. The choices are stored when the
// page is left, and only when no port is given to two links; the links re-open their
// ports by themselves once the configuration says another one. Auto-steering cannot be
// engaged while the page is shown, and the rows cannot be changed while it is engaged.
class TSerialPortSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 73;

    enum ERow
    {
        ReceiverRow = 1,
        GPSOutputRow = 2,
        KinletsRow = 3,
        RowCount = 4,
    };

    explicit TSerialPortSetup(QWidget *parent);

    void Setup() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();

    TMessageDialog *GetConflictDialog() const { return m_ConflictDialog; }

public slots:
    bool SafeToCloseWindow() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TEditProperty m_rows[RowCount];
    TMessageDialog *m_ConflictDialog;
};

#endif
