#ifndef TWIRELESSNETWORKWIZARD_H
#define TWIRELESSNETWORKWIZARD_H

#include "TMessageDialog.h"
#include "TWizardWindow.h"
#include "WirelessNetworkTypes.h"

#include <QPointer>
#include <QString>

#include <array>

class QPushButton;
class QTimer;
class TListControl;
class TPropertyWidget;
class TWirelessNetworkManager;

// Walks the operator through joining a wireless network as a client: a scan, the list
// of networks found, the network's key under the rules of its protection, the
// connection, and the outcome told to the owner. The wireless work is the central
// controller's wireless manager's; the wizard drives it and shows its results.
class TWirelessNetworkWizard : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int StepCount = 8;
    static constexpr int WaitingPeriod = 500;

    explicit TWirelessNetworkWizard(QWidget *parent);
    ~TWirelessNetworkWizard() override;

    void Setup() override;

    // Takes the client link down; the owner's row was switched off.
    virtual void Disconnect();

    // Printable 7-bit ASCII without the double quote, slash and backslash, and not empty:
    // what the network programs take in their files and command lines.
    static bool PassesCharacterRule(const QString &text);

    int GetCurrentStep() const { return m_step; }
    float GetProgress() const { return m_progress; }
    QString GetStepText(int step) const { return m_texts.at(std::size_t(step)); }
    QString GetKey() const { return m_key; }
    TListControl *GetNetworkList() const { return m_networkList; }
    TPropertyWidget *GetKeyField() const { return m_keyField; }
    TMessageDialog *GetAbortDialog() { return &m_abortDialog; }
    TMessageDialog *GetKeyLengthDialog() { return &m_keyLengthDialog; }
    TMessageDialog *GetInvalidCharacterDialog() { return &m_invalidCharacterDialog; }
    QPushButton *GetNextButton() const { return m_next; }
    QPushButton *GetPreviousButton() const { return m_previous; }

signals:
    void WizardCancelled(bool is_connected);
    void WizardFinished();

public slots:
    void OnNext();
    void OnPrevious();
    void OnOK();
    void OnCancel() override;
    void OnCancelMessageConfirmed();
    void OnOkKeyTooShortMessageConfirmed() {}
    void OnInvalidCharacterMessageConfirmed() {}
    void OnNetworkListItemClicked(int row);
    void OnKeyEntry();
    void OnWirelessDisconnectComplete();
    void OnWaiting();
    void OnScanComplete(EWirelessNetworkError error);
    void OnWirelessConnectionComplete(EWirelessNetworkError error);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void UpdateStep();
    void ProcessStep();
    void ChooseNetwork();
    void AcceptKey();
    QString SelectedNetwork() const;
    void ShowNotice(TMessageDialog &dialog, const QString &text);

    TMessageDialog m_abortDialog;
    TMessageDialog m_keyLengthDialog;
    TMessageDialog m_invalidCharacterDialog;
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    std::array<QString, StepCount + 1> m_texts;
    int m_step = 1;
    float m_progress = 0;
    TWirelessAccessPoints m_accessPoints;
    // Guarded: the wizard may go after the manager, at shutdown or with a deferred delete.
    const QPointer<TWirelessNetworkManager> m_manager;
    TListControl *m_networkList;
    TPropertyWidget *m_keyField;
    QString m_key;
    // One chain of the waiting animation at a time, however often a wait begins.
    QTimer *m_waiting;
};

#endif
