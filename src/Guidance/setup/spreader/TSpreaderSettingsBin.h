#ifndef TSPREADERSETTINGSBIN_H
#define TSPREADERSETTINGSBIN_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QPointer>

class QHideEvent;
class QShowEvent;
class TMessageDialog;

// The spreader's bins, a tab per bin: name, capacity, whether bins carry their products'
// names, the metering roller and the bin-low sensor input. A bin's values are checked
// before they are stored: a name another tank has, or a roller speed range that is empty.
class TSpreaderSettingsBin : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 136;
    // Each bin setting holds nine ids: a tenth bin would write the next setting's.
    static constexpr int MaxBins = 9;

    enum ERow
    {
        NameRow = 0,
        CapacityRow = 1,
        ProductNameRow = 2,
        GateWidthRow = 3,
        RollerDiameterRow = 4,
        PulsesPerRevRow = 5,
        MinimumRpmRow = 6,
        MaximumRpmRow = 7,
        BinLowSensorRow = 8,
        RowCount = 9,
    };

    explicit TSpreaderSettingsBin(QWidget *parent);
    ~TSpreaderSettingsBin() override;

    void Setup() override;
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    bool validate() override;
    // A bin whose values do not pass keeps the page open for correction.
    bool SafeToCloseWindow() override;
    void UpdateTabBar() override;
    bool HasActivePropertyPageParameter() override;
    EParamID GetActivePropertyPageParameter() override;
    void OnActivePropertyPageLeaving() override;
    QString GetScreenTitle(const QString &suffix) override;
    QString GetIndexedButtonTooltip(int index, const QString &suffix) override;

    TMessageDialog *GetInvalidSettingsDialog() const { return m_invalidSettingsDialog; }

public slots:
    double OnFinishedEditing() override;
    void OnActivePropertyPageChanged() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Refuse(const QString &message);

    QString m_name;
    float m_capacity = 5000.0f;
    bool m_useProductAsBinName = false;
    float m_gateWidth = 1.0f;
    float m_rollerDiameter = 0.1f;
    int m_pulsesPerRev = 1;
    float m_minimumRollerRpm = 0.0f;
    float m_maximumRollerRpm = 0.0f;
    int m_binLowSensorInput = 0;
    // On the main screen, which may go first at exit.
    QPointer<TMessageDialog> m_invalidSettingsDialog;
    TEditProperty m_rows[RowCount];
};

#endif
