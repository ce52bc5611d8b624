/*
 * Declares a page of two rows, each backed by one member that carries its value between the
 * console parameters and the editor.
 */
#ifndef TIMPLEMENTSETTINGSPUMPSPEED_H
#define TIMPLEMENTSETTINGSPUMPSPEED_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <array>

// Per tank, whether the pump's speed is sensed and the pulses its sensor gives per
// revolution.
class TImplementSettingsPumpSpeed : public TImplementInlineEdit
{
    Q_OBJECT

public:
    explicit TImplementSettingsPumpSpeed(QWidget *parent);

    void RefreshProperties() override;
    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;

public slots:
    double OnFinishedEditing() override;

private:
    enum ERow
    {
        PumpSpeedRow,
        PulsesRow,
    };

    static constexpr int RowCount = 2;

    // Indexed by ERow, whose order is also the order of the rows on the page; a new enumerator
    // needs RowCount raised with it.
    std::array<TEditProperty, RowCount> m_rows;
    bool m_pumpSpeedEnabled = false;
    int m_pulsesPerRevolution = 0;
};

#endif
