#ifndef TCORRECTIONSOURCE2_H
#define TCORRECTIONSOURCE2_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TMessageDialog.h"
#include "TModemWizard.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <array>

struct TCorrectionSettings;

// The set-up page "GPS Correction Source": the receiver's differential correction
// source and the settings that belong to it. Each edit is stored at once; the settings
// the receiver needs go to it after a source or protocol change and when the page
// closes. A running NTRIP link is stopped through the modem wizard before the source
// may change.
class TCorrectionSource2 : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 85;
    enum ERow
    {
        SourceRow,
        GlonassRow,
        VelarinRow,
        CDGPSRegionRow,
        CDGPSFrequencyRow,
        LBandRegionRow,
        LBandFrequencyRow,
        LBandDataRateRow,
        ServiceIdRow,
        ScramblerVectorRow,
        RTKProtocolRow,
        ModemBaudRow,
        FallbackRow,
        GGAOutputRow,
        RowCount,
    };

    explicit TCorrectionSource2(QWidget *parent);
    ~TCorrectionSource2() override;

    void Setup() override;
    void MakeSystemConnections() override;
    bool SafeToCloseWindow() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();

    // The sources the configured receiver type offers, in list order.
    static QList<int> GetAvailableSources(int receiverType);
    // Stores and announces the source.
    void ApplyCorrectionSource(int source);
    // Hands the settings to the receiver when something changed and the receiver can
    // take them.
    void SendCorrectionSettings(const TCorrectionSettings &settings);

    const TEditProperty &Row(int row) const { return m_rows[std::size_t(row)]; }
    bool AreSettingsChanged() const { return m_settingsChanged; }
    int GetPendingSource() const { return m_pendingSource; }
    TMessageDialog *GetUnsupportedSourceWarning() const { return m_warning; }
    TModemWizard *GetModemWizard() const { return m_wizard; }

signals:
    void NewCorrectionSourceSelected(int selectedSource);

public slots:
    double OnFinishedEditing() override;
    void OnEditOption(int row) override;
    void OnApplyCorrectionSourceSelection();
    void OnAbortCorrectionSourceSelection();
    void OnModemWizardCompleted();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void BuildRow(int row);
    // The record for the receiver: the receiver's own part, then the region, frequency
    // and codes of an L-band or CDGPS source.
    bool BuildCorrectionSettings(TCorrectionSettings &settings) const;
    int CDGPSFrequency(int region) const;

    std::array<QString, 23> m_sourceNames;
    QStringList m_protocolNames;
    std::array<int, 5> m_cdgpsFrequencies;
    bool m_settingsChanged = false;
    int m_pendingSource = 0;
    // Children of the main screen, which may go first at shut-down.
    QPointer<TMessageDialog> m_warning;
    QPointer<TModemWizard> m_wizard;
    QList<int> m_offered;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
