#ifndef TSEEDERSETTINGSDRILLCONTROL_H
#define TSEEDERSETTINGSDRILLCONTROL_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QList>

#include <array>

class TAppUserLevels;
class TMessageDialog;

// The drill's automatic lift and lower: on or off, the lift and lower times (the off and
// on times of the down-force boom's first section), the PX-47 relay mode and the outputs
// of the lift/lower relay and of the quick depth adjustment drive. Switching drill control
// on aligns the down-force boom with the main boom and, on a Vezirorev seeder, hands the
// master switch to the virtual one. Everything but the two times takes effect at once; the
// times are written when the page is left.
class TSeederSettingsDrillControl : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 165;
    enum ERow
    {
        DrillControlRow,
        LiftTimeRow,
        LowerTimeRow,
        RelayModeRow,
        LiftLowerRow,
        QuickDepthRow,
        RowCount
    };

    TSeederSettingsDrillControl(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    using TInlineEdit::setProperties;
    void setProperties();
    void RefreshProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    // Leaving the page confirms it.
    bool SafeToCloseWindow() override;

    TMessageDialog *GetMasterSwitchDialog() const { return m_MasterSwitchDialog; }

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SwitchDrillControl(bool on);
    // The first down-force boom; -1 without one.
    static int DownForceBoom();

    std::array<TEditProperty, RowCount> m_Rows;
    bool m_RowsBuilt = false;
    bool m_DrillControlEnabled = true;
    float m_LiftTime = 0;
    float m_LowerTime = 0;
    TAppUserLevels *m_UserLevels;
    TMessageDialog *m_MasterSwitchDialog = nullptr;
    QList<int> m_LiftLowerOutputs;
    QList<int> m_QdaOutputs;
};

#endif
