#ifndef TSEEDERGRANULARSECTIONSENSE_H
#define TSEEDERGRANULARSECTIONSENSE_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QMap>
#include <QSharedPointer>
#include <QStringList>

#include <array>
#include <vector>

class QTimer;
class TAppUserLevels;
class TShadowedLabel;

// One section a section-monitoring sensor may watch: in pulsed style through the tank
// (channel) that feeds the boom.
struct SSensorChoice
{
    int channel = -1;
    int boom = -1;
    int section = -1;
};

// The section-monitoring sensors of a granular seeder: one row per monitoring input of
// the fitted PX-47 modules, with the sensor's name, the boom or tank section it watches
// and, for switched sensors, which signal level counts as active. After the first
// complete display the rows load 20 inputs at a time, so that a page of 240 inputs
// does not hold the screen up. In pulsed style the inputs can be assigned by tank block
// in one press.
class TSeederGranularSectionSense : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 161;
    enum EColumn
    {
        NameColumn,
        SectionColumn,
        StatusColumn,
        ColumnCount
    };
    // The sensor input slots, shared with the blocked-head monitor.
    static constexpr int SlotCount = 240;
    static constexpr int InputsPerModule = 40;
    static constexpr int LoadStep = 20;

    TSeederGranularSectionSense(QWidget *parent, TAppUserLevels *userLevels);
    ~TSeederGranularSectionSense() override;

    void Setup() override;
    using TInlineTableEdit::setProperties;
    void setProperties() override;
    void RestoreSettings() override;
    void StoreSettings() override;
    void RefreshProperties() override;
    // Leaving the page confirms it.
    bool SafeToCloseWindow() override;

    QTimer *GetLoadTimer() const { return m_loadTimer; }
    TShadowedLabel *GetHintLabel() const { return m_hintLabel; }
    QStringList GetSensorChoiceNames() const { return m_sensorChoiceNames; }
    // Table row to sensor input slot, for the rows loaded so far.
    const std::vector<int> &GetRowSlots() const { return m_rowSlots; }

public slots:
    void OnEditOptionCustom(int index) override;
    void OnNewTableValue(int row, int column, double value) override;
    void OnItemClicked(int row, int column) override;
    void OnTimeout();
    void OnMonitoringStyleChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void AddSensorChoice(const QString &name, int channel, int boom, int section);
    void BuildSensorChoices();
    int CountSectionSensors() const;
    bool IsAnyTankAssignedToBoom() const;
    void AutoAssignSensors();
    void FillSensorRows();
    void FillAllSensorRows();
    // The text of the section the slot is assigned to, or "Unassigned".
    QString SectionText(int slot) const;
    void SetOption(int row, int column, int option);

    int m_moduleCount = 0;
    int m_slotCount = 0;
    int m_rowCount = 0;
    bool m_monitoringEnabled = false;
    int m_monitoringStyle = 0;
    int m_inputsPerTank = 10;
    int m_windowStart = 0;
    int m_windowEnd = 19;
    int m_nextRow = 0;
    std::vector<int> m_rowSlots;
    QMap<QString, QSharedPointer<SSensorChoice>> m_sensorChoices;
    QStringList m_sensorChoiceNames;
    QTimer *m_loadTimer = nullptr;
    QMap<QString, int> m_signalLevels;
    TShadowedLabel *m_hintLabel = nullptr;
    TAppUserLevels *m_userLevels;
    TEditProperty m_assignRow;
    std::array<TEditProperty, ColumnCount> m_columns;
};

#endif
