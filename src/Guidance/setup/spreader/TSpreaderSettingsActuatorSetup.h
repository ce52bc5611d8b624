#ifndef TSPREADERSETTINGSACTUATORSETUP_H
#define TSPREADERSETTINGSACTUATORSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QHideEvent;
class QShowEvent;

// The actuators of an actuator-driven spreader, a tab per bin (two per bin with split
// belts): closing when the section is off, reversing, and four response steps. After a
// store every bin channel's logic is told to take up its settings.
class TSpreaderSettingsActuatorSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 156;

    enum ERow
    {
        CloseWhenOffRow = 0,
        ReverseRow = 1,
        MinimumOnTimeRow = 2,
        MaximumOnTimeRow = 3,
        GainSettingRow = 4,
        PWMSettingRow = 5,
        RowCount = 6,
    };

    explicit TSpreaderSettingsActuatorSetup(QWidget *parent);
    ~TSpreaderSettingsActuatorSetup() override;

    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    void UpdateTabBar() override;
    void OnActivePropertyPageLeaving() override;
    QString GetScreenTitle(const QString &suffix) override;
    QString GetIndexedButtonTooltip(int index, const QString &suffix) override;

public slots:
    double OnFinishedEditing() override;
    void OnActivePropertyPageChanged() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_closeWhenOff = false;
    bool m_reverse = false;
    int m_minimumOnTime = 0;
    int m_maximumOnTime = 0;
    int m_gainSetting = 0;
    int m_pwmSetting = 0;
    TEditProperty m_rows[RowCount];
};

#endif
