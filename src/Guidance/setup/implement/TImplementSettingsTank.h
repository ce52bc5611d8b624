#ifndef TIMPLEMENTSETTINGSTANK_H
#define TIMPLEMENTSETTINGSTANK_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

#include <array>

class TAppUserLevels;
class TMessageDialog;

// The tanks (or bins) of the implement, one tab each: name, capacity, status and empty
// sensor, the boom whose sections switch the tank, on/off and preload times, pump,
// nozzles and a flex tank's place. A page with a general tab first edits there what the
// product's tanks share: wording, the product as name, clutch, calibration drive and
// scales, and the shared on/off times.
class TImplementSettingsTank : public TImplementInlineEdit
{
    Q_OBJECT

public:
    TImplementSettingsTank(QWidget *parent, TAppUserLevels *userLevels);
    ~TImplementSettingsTank() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    void RefreshProperties() override;

public slots:
    void OnEditOptionCustom(int row) override;
    double OnFinishedEditing() override;

public:
    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    bool validate() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;

    TMessageDialog *GetInvalidSettingsDialog() const { return m_invalidSettingsDialog; }
    TMessageDialog *GetTankStatusDialog() const { return m_tankStatusDialog; }
    bool UsesPerTankTimes() const { return m_perTankTimes; }
    bool UsesOnOffTimes() const { return m_onOffTimesUsed; }

    enum ERow
    {
        NameRow,
        CapacityRow,
        StatusRow,
        EmptySensorRow,
        SectionControlRow,
        BinOrTankRow,
        ProductAsNameRow,
        OnTimeRow,
        OffTimeRow,
        PreloadTimeRow,
        FanSpeedRow,
        MasterClutchRow,
        CalibrationDriveRow,
        CalibrationScalesModeRow,
        CalibrationScalesRow,
        PumpRow,
        NozzleCountRow,
        LocationRow,
        RowCount
    };

private:
    void SetBinNaming(bool bins);
    // The tanks up to the feature manager's count whose tab is shown; none without one.
    QList<int> TanksWithShownTabs() const;
    void RestoreCommonOnOffTimes();
    void StoreCommonOnOffTimes();
    void RefreshLocationRow();
    void RefreshGeneralTabRows();
    void FillCalibrationDrives();
    QString BuildTitle(int page, int flags) const;
    QString GetSetupTitleBase() const;
    QString GetAllTanksText() const;
    // The stored names of the implement's tanks, at most nine.
    QStringList StoredTankNames() const;

    std::array<TEditProperty, RowCount> m_rows;

    QString m_name;
    float m_capacity = 0.0f;
    int m_sectionControlBoom = 0;
    int m_fanSpeedToStart = 0;
    float m_preloadTime = 0.0f;
    bool m_tankEnabled = true;
    int m_emptySensorPolarity = 0;
    bool m_emptySensorEnabled = false;
    bool m_useProductAsName = false;
    bool m_binNaming = false;
    float m_onTime = 0.0f;
    float m_offTime = 0.0f;
    bool m_masterClutch = false;
    int m_calibrationDrive = 0;
    int m_calibrationScalesMode = 0;
    bool m_calibrationScales = false;
    int m_pump = 0;
    int m_nozzleCount = 1;
    bool m_perTankTimes = false;
    bool m_onOffTimesUsed = false;
    QList<int> m_boomOptions;
    QVector<int> m_locationValues;
    QPointer<TMessageDialog> m_invalidSettingsDialog;
    QPointer<TMessageDialog> m_tankStatusDialog;
    TAppUserLevels *m_userLevels;
};

#endif
