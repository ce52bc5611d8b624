#ifndef TSEEDERSETTINGSPUMP_H
#define TSEEDERSETTINGSPUMP_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <array>

// The seeder's pumps, one tab each from two pumps on: whether the pump's speed is sensed
// and the pulses its sensor gives per revolution.
class TSeederSettingsPump : public TImplementInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 158;
    // The per-pump parameters lie eight apart: a ninth pump would write the first pump's
    // speed alarm limits.
    static constexpr int MaxPumps = 8;

    enum ERow
    {
        PumpSpeedRow,
        PulsesRow,
        RowCount,
    };

    explicit TSeederSettingsPump(QWidget *parent);

    void RefreshProperties() override;
    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    void UpdateTabBar() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;

    // The configured count, at most MaxPumps.
    static int PumpCount();

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::array<TEditProperty, RowCount> m_rows;
    bool m_PumpSpeedEnabled = false;
    int m_PulsesPerRev = 0;
};

#endif
