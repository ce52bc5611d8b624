#ifndef TUNITSSETUP_H
#define TUNITSSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QShowEvent;

// The "Regional Units" page: the units system and, kind by kind, the units the whole
// console shows. Each choice is written at once to the configuration, which the rest of
// the console reads its units from; most rows end with "Default", which makes the unit
// follow the units system.
class TUnitsSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 82;

    enum ERow
    {
        UnitsRow = 0,
        LatLonRow = 1,
        PressureRow = 2,
        ShortDistanceRow = 3,
        AreaRow = 4,
        DryCapacityRow = 5,
        DryVolumeRow = 6,
        DryDensityRow = 7,
        LiquidCapacityRow = 8,
        LiquidVolumeRow = 9,
        ApplicationRateRow = 10,
        IncrementTypeRow = 11,
        RowCount = 12,
    };

    explicit TUnitsSetup(QWidget *parent);

    void Setup() override;
    bool SafeToCloseWindow() override;
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();

    // The application-rate unit (row 10's option) that goes with the stored liquid
    // volume unit.
    static int GetDefaultApplicationRateUnit();

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateRowVisibility();
    // Unless the operator chose an application-rate unit on a shown row, the stored one
    // follows the liquid volume unit.
    void SyncApplicationRateUnit();
    // The unit a row's "Default" stands for in the metric system or the other two.
    static int DefaultUnit(int row, bool metric);
    // Index of the row's "Default" option; -1 for a row without one.
    static int DefaultOption(int row);

    TEditProperty m_rows[RowCount];
    int m_rememberedLiquidVolumeUnit = 0;
};

#endif
