#ifndef TRTKUHFSETUP_H
#define TRTKUHFSETUP_H

#include "SUHFRadioSettings.h"
#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TModemWizard.h"

#include <QPointer>

#include <array>

class QTimer;
class TMessageDialog;

// The set-up page "RTK Setup" of the UHF radio modem the receiver takes its RTK
// corrections from. The console keeps none of the radio settings: they are read from the
// modem (after the modem wizard when the modem is not idle and detected), edited in the
// row layout of the modem's type, checked and written back when the page is confirmed,
// and the modem is then watched every 500 ms until it has taken them or failed.
class TRTKUHFSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 87;
    enum ERow
    {
        FrequencyRow = 0,
        ChannelRow = 1,
        ChannelSpacingRow = 2,
        NetIdRow = 3,
        LocationRow = 4,
        LinkProtocolRow = 5,
        LinkRateFH915Row = 6,
        LinkRateFH915PlusRow = 7,
        ModulationRow = 8,
        FECRow = 9,
        RowCount = 10,
    };

    explicit TRTKUHFSetup(QWidget *parent);
    ~TRTKUHFSetup() override;

    void Setup() override;
    bool SafeToCloseWindow() override;

    // The frequency in MHz snapped to the step of the channel spacing, an exact half
    // step staying on the lower one; the settings' channel follows. A spacing outside
    // the three known ones leaves the frequency as it is.
    double QuantizeFrequency(double frequency, int channelSpacing);
    bool IsChannelSpacingAllowed(int channelSpacing) const;
    // The span of the modem's bands; 390 to 480 MHz when it reported none.
    double LowestBandStart() const;
    double HighestBandEnd() const;
    bool IsFrequencyAllowed(double frequency) const;
    // The bands allowed for the current channel spacing, one "[from .. to MHz]" per line.
    QString AllowedRangesText() const;
    void ResetRadioSettings();
    // Lays the rows out for the modem type, then applies the link protocol's rules.
    void BuildRows();
    void ApplyProtocolRules();

    const TEditProperty &Row(int row) const { return m_rows[std::size_t(row)]; }
    const SUHFRadioSettings &GetRadioSettings() const { return m_radioSettings; }
    bool IsSettingsModified() const { return m_settingsModified; }
    QString GetModemType() const { return m_modemType; }
    TModemWizard *GetModemWizard() const { return m_modemWizard; }
    TMessageDialog *GetModemSetupDialog() const { return m_modemSetupDialog; }
    TMessageDialog *GetSyncFailedDialog() const { return m_syncFailedDialog; }
    QTimer *GetSyncTimer() const { return m_syncTimer; }

public slots:
    void OnValueChange(double newValue) override;
    double OnFinishedEditing() override;
    bool ValidateSettings();
    void OnModemWizardCancelled();
    void OnModemWizardCompleted();
    void OnModemWizardModemSynced();
    void OnModemWizardModemSyncFailed();
    void OnModemSyncTimerTimeout();
    void OnModemSyncFailedMsgOk();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TEditProperty &RowAt(int row) { return m_rows[std::size_t(row)]; }
    void BuildFreewaveRows();
    void BuildFH915Rows();
    void BuildFrequencyRows();
    // The modem needs NTRIP stopped before it can be detected; the show is lenient with
    // a failed read that still reports status 15.
    bool IsNtripStopNeeded(bool lenient) const;
    void ShowModemWizard(bool ntripStopNeeded);
    void SetAllRowsEnabled(bool enabled);
    void ApplyArwestRules(int protocol);
    void ApplyDUHF2Rules(int protocol);
    void ApplyFH915Rules(int protocol);

    // Children of the main screen, which may go first at shut-down. The sync failure
    // comes in after the page has been left, so it cannot sit on the page.
    QPointer<TMessageDialog> m_modemSetupDialog;
    QPointer<TMessageDialog> m_syncFailedDialog;
    QString m_modemType = QStringLiteral("undet");
    SUHFRadioSettings m_radioSettings;
    SUHFRadioSettings m_modemSettings;
    bool m_settingsModified = false;
    // A child of the main screen, which may go first at shut-down.
    QPointer<TModemWizard> m_modemWizard;
    QTimer *m_syncTimer = nullptr;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
