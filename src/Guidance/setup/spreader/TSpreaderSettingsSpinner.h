#ifndef TSPREADERSETTINGSSPINNER_H
#define TSPREADERSETTINGSSPINNER_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QHideEvent;
class QShowEvent;

// One page for all the spreader's spinners: encoder pulses, the lowest speed, the step of a
// speed change, whether they follow the master switch and the ground speed they stop below.
class TSpreaderSettingsSpinner : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 135;

    enum ERow
    {
        PulsesPerRevRow = 0,
        MinimumRpmRow = 1,
        SpeedIncrementRow = 2,
        MasterSwitchRow = 3,
        LowSpeedShutoffRow = 4,
        RowCount = 5,
    };

    explicit TSpreaderSettingsSpinner(QWidget *parent);
    ~TSpreaderSettingsSpinner() override;

    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    QString GetScreenTitle(const QString &suffix) override;
    QString GetIndexedButtonTooltip(int index, const QString &suffix) override;

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_pulsesPerRev = 1;
    int m_minimumSpinnerRpm = 0;
    int m_speedIncrement = 0;
    bool m_spinnersTrackMaster = false;
    double m_lowSpeedShutoff = 0.0;
    TEditProperty m_rows[RowCount];
};

#endif
