#ifndef TSEEDERSETTINGSPACKFORCESETUP_H
#define TSEEDERSETTINGSPACKFORCESETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <array>

// "Pack Force Setup": the drill's opener type and its pack force control mode. The setup
// menus offer other pages by the control mode, so a new mode is kept and the menus built
// again the moment it is chosen; the opener type waits until the page is left.
class TSeederSettingsPackForceSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 168;

    enum ERow
    {
        OpenerTypeRow,
        PackForceControlRow,
        RowCount,
    };

    explicit TSeederSettingsPackForceSetup(QWidget *parent);

    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    bool SafeToCloseWindow() override;

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::array<TEditProperty, RowCount> m_rows;
    bool m_rowsBuilt = false;
    int m_OpenerType = 0;
    int m_PackForceControl = 0;
};

#endif
