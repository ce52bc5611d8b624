#ifndef TSEEDERSETTINGSBLOCKEDHEAD_H
#define TSEEDERSETTINGSBLOCKEDHEAD_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <array>

class TAppUserLevels;
class TMessageDialog;
class TPushButton;

// Blocked-head monitoring of a seeder's distribution heads: on or off, the sensor type,
// single or double shoot, the number of heads and their names, and which sensor input
// watches which head and which boom section. The table shows either the heads or the
// sensors in use; the sensors are found by a detection run that asks the seeder's logic
// once a second which inputs carry a sensor.
class TSeederSettingsBlockedHead : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 160;
    enum ERow
    {
        MonitorRow,
        SensorTypeRow,
        HeadMonitoringRow,
        HeadSystemsRow,
        HeadCountRow,
        RowCount
    };
    static constexpr int SlotCount = 240;
    static constexpr int MaxHeads = 20;

    TSeederSettingsBlockedHead(QWidget *parent, TAppUserLevels *userLevels);
    ~TSeederSettingsBlockedHead() override;

    void Setup() override;
    using TInlineTableEdit::setProperties;
    void setProperties() override;
    void RestoreSettings() override;
    void StoreSettings() override;
    void RefreshProperties() override;
    // Leaving the page confirms it.
    bool SafeToCloseWindow() override;

    bool IsSensorView() const { return m_sensorView; }
    QList<int> GetRowSlots() const { return m_rowSlots; }
    int GetHeadCount() const { return m_headCount; }
    QString GetHeadName(int head) const { return head >= 1 && head <= MaxHeads ? m_headNames[head - 1] : QString(); }
    TPushButton *GetSensorsButton() const { return m_sensorsButton; }
    TPushButton *GetDetectButton() const { return m_detectButton; }
    const QTimer &GetDetectTimer() const { return m_detectTimer; }
    TMessageDialog *GetMessageDialog() const { return m_messageDialog; }

public slots:
    void OnEditOptionCustom(int row) override;
    double OnFinishedEditing() override;
    void OnNewTableValue(int row, int column, double value) override;
    void OnSensorsButtonClicked();
    void OnDetectButtonClicked();
    void OnDetectTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetLayout();
    void SetDetecting(bool on);
    void UpdateRowLocks();
    void NormaliseHeads();
    void RefreshTable();
    void BuildSectionChoices();
    void SetOption(int row, int column, const TEditProperty &record, int option);

    bool m_enabled = false;
    int m_sensorType = 0;
    int m_headCount = 0;
    bool m_pairedHeads = false;
    int m_headSystems = 0;
    bool m_sensorView = false;
    bool m_bhecuMode;
    std::array<QString, MaxHeads> m_headNames;
    std::array<QString, SlotCount> m_sensorNames;
    std::array<int, SlotCount> m_sensorHeads {};
    std::array<int, SlotCount> m_sensorSections {};
    std::array<int, SlotCount> m_sensorBooms {};
    QList<int> m_rowSlots;
    QList<int> m_choiceSections;
    QList<int> m_choiceBooms;
    std::array<TEditProperty, RowCount> m_rows;
    std::array<TEditProperty, 2> m_headColumns;
    std::array<TEditProperty, 4> m_sensorColumns;
    TPushButton *m_sensorsButton = nullptr;
    TPushButton *m_detectButton = nullptr;
    QTimer m_detectTimer;
    TMessageDialog *m_messageDialog;
    TAppUserLevels *m_userLevels;
};

#endif
