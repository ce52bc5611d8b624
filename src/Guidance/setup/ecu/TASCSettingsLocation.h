#ifndef TASCSETTINGSLOCATION_H
#define TASCSETTINGSLOCATION_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TMessageDialog.h"

#include <QPointer>

#include <array>

class TAppUserLevels;

// The set-up page "General Section Control Setup": the granular section-control
// settings, and the copy of the boom configuration that the VX-3 ECU keeps for section
// monitoring.
class TASCSettingsLocation : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 98;

    enum ERow
    {
        LocationRow,
        MonitoringRow,
        MonitoringStyleRow,
        PulsesPerRevolutionRow,
        MaxTankInputSensorsRow,
        UpdateECURow,
        RowCount,
    };

    TASCSettingsLocation(QWidget *parent, TAppUserLevels *userLevels);
    ~TASCSettingsLocation() override;

    using TInlineEdit::setProperties;
    void setProperties();
    void RefreshProperties() override;
    void OnEditOptionCustom(int row) override;
    void StoreSettings() override;
    void RestoreSettings() override;
    bool validate() override { return true; }
    bool SafeToCloseWindow() override;

    TMessageDialog *GetUpdateECUDialog() const { return m_updateECUDialog; }

public slots:
    double OnFinishedEditing() override;
    // The operator confirmed "Update ECU Settings": the ECU's copy of the tank-to-boom
    // assignment and of the section counts is refreshed.
    void OnRefreshECUMessageOK();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::array<TEditProperty, RowCount> m_rows;
    bool m_rowsBuilt = false;
    int m_location = 0;
    bool m_monitoringEnabled = false;
    int m_monitoringStyle = 0;
    int m_pulsesPerRevolution = 1;
    int m_maxTankInputSensors = 10;
    // Shown over the main screen, which may outlive the page.
    QPointer<TMessageDialog> m_updateECUDialog;
    TAppUserLevels *m_userLevels;
};

#endif
