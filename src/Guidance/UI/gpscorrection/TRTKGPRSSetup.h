#ifndef TRTKGPRSSETUP_H
#define TRTKGPRSSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TModemWizard.h"

#include <QPointer>

#include <array>

class TMessageDialog;

// The set-up page "NTRIP Setup" of the receiver's cellular modem: its GSM access and the
// NTRIP caster it takes RTK corrections from. The console keeps none of these settings:
// they are read from the modem (after the modem wizard when the modem is not idle and
// detected) and written back when the page is confirmed. Every row stays disabled until
// the settings have been read; the two passwords are only ever shown masked.
class TRTKGPRSSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 86;
    enum ERow
    {
        GsmPinRow = 0,
        GsmUsernameRow = 1,
        GsmPasswordRow = 2,
        GsmApnRow = 3,
        GsmMtuRow = 4,
        CellRoamingRow = 5,
        NtripAddressRow = 6,
        NtripPortRow = 7,
        NtripMountPointRow = 8,
        NtripUsernameRow = 9,
        NtripPasswordRow = 10,
        RowCount = 11,
    };

    explicit TRTKGPRSSetup(QWidget *parent);
    ~TRTKGPRSSetup() override;

    void Setup() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    bool SafeToCloseWindow() override;

    const TEditProperty &Row(int row) const { return m_rows[std::size_t(row)]; }
    TModemWizard *GetModemWizard() const { return m_modemWizard; }
    TMessageDialog *GetWarningDialog() const { return m_warningDialog; }

public slots:
    void OnEditOption(int option) override;
    double OnFinishedEditing() override;
    double OnCancelEditing() override;
    void OnModemWizardCancelled();
    void OnModemWizardCompleted();
    bool ValidateSettings();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetAllRowsEnabled(bool enabled);
    void ShowModemWizard(int mode);

    TMessageDialog *m_warningDialog = nullptr;
    // A child of the main screen, which may go first at shut-down.
    QPointer<TModemWizard> m_modemWizard;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
