#ifndef TSWITCHBOXSETUP_H
#define TSWITCHBOXSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QMap>
#include <QPointer>

#include <array>

class TAppUserLevels;
#include "TMessageDialog.h"

// The master switch and switch box set-up: where the master switch comes from, the
// implement's own master switch, the switch-on position, the auto/manual switch, the
// seeders' cabin and calibration switch boxes and switch signal levels, and with ISOBUS
// whether the virtual master switch is offered. The source is written as soon as the
// operator chooses it; the rest when the page is left.
class TSwitchBoxSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 109;

    TSwitchBoxSetup(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    // Leaving the page confirms it.
    bool SafeToCloseWindow() override;

    TMessageDialog *GetMessageDialog() const { return m_messageDialog; }
    // The master switch source code of the option.
    int GetSourceCode(int option) const { return m_sourceCodes.value(option, 0); }

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum ERow
    {
        SourceRow,
        ImplementMasterRow,
        SwitchOnPositionRow,
        AutoManualRow,
        CabinSwitchboxRow,
        CalibrationSwitchboxRow,
        SignalRow,
        VirtualMasterRow,
    };

    // The smallest option index that offers the source code; 0 when none does.
    int OptionOf(int code) const;
    // The seeders' source options, entered from option 1 on; answers their count.
    int AddSeederSources(bool zephon);
    void SetSourceOption(int index, const QString &text, int code);
    bool IsSeederImplement(int controllerType) const;

    std::array<TEditProperty, 8> m_rows;
    bool m_rowsBuilt = false;
    bool m_isZephonSeeder = false;
    int m_implementFunction = 0;
    bool m_masterSwitchEnabled = false;
    bool m_switchOnPosition = false;
    bool m_autoManualSwitch = false;
    int m_sourceOption = 0;
    int m_cabinSwitchbox = 0;
    int m_calibrationSwitchbox = 0;
    bool m_implementMasterSwitch = false;
    int m_masterSwitchSignal = 0;
    int m_implementSwitchSignal = 0;
    bool m_virtualMasterSwitch = true;
    bool m_isVezirorev = false;
    bool m_drillControlEnabled = false;
    QPointer<TMessageDialog> m_messageDialog;
    QMap<int, int> m_sourceCodes;
    TAppUserLevels *m_userLevels;
};

#endif
