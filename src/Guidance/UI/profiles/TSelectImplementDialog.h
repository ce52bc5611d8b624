#ifndef TSELECTIMPLEMENTDIALOG_H
#define TSELECTIMPLEMENTDIALOG_H

#include "TImplementInfo.h"
#include "TPopupWindow.h"

class TLabel;
class TListControl;

// Asks which implement profile belongs to an ECU that has just been detected. The event
// manager fills it with the candidate profiles and shows it; the operator's choice leaves
// as ImplementSelected once the central controller agrees that it can be loaded.
class TSelectImplementDialog : public TPopupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 67;
    // Each row carries its candidate under the Qt user role.
    static constexpr int ImplementRole = Qt::UserRole;

    explicit TSelectImplementDialog(QWidget *parent);

    void Setup() override;

    Q_INVOKABLE void SetImplementList(const QList<TImplementInfo> &implements);

    TListControl *GetProfileList() const { return m_profileList; }
    TLabel *GetMessageLabel() const { return m_messageLabel; }

public slots:
    void OnOk() override;

signals:
    void ImplementSelected(TImplementInfo implement);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_contentArea;
    TLabel *m_messageLabel;
    TListControl *m_profileList;
};

#endif
