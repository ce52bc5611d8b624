#ifndef TDRILLFOLDSETUP_H
#define TDRILLFOLDSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QList>

#include <array>

// "Drill Fold Setup": the drill fold function, the rear tow hitch and the Softstep
// down-pressure system with its PWM and drive. The drives come from the implement's
// device logic, which takes a chosen drive at once; the other rows are kept when the
// page is left.
class TDrillFoldSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 194;
    // The device logic's settings: the drives on offer, and the one the Softstep
    // system uses.
    static constexpr int OfferedDrivesSetting = 11;
    static constexpr int SoftstepDriveSetting = 12;

    enum ERow
    {
        DrillFoldRow,
        RearTowHitchRow,
        SoftstepSystemRow,
        SoftstepPwmRow,
        SoftstepDriveRow,
        RowCount,
    };

    explicit TDrillFoldSetup(QWidget *parent);

    using TInlineEdit::setProperties;
    void setProperties();
    void RestoreSettings() override;
    void RefreshProperties() override;
    void StoreSettings() override;
    bool SafeToCloseWindow() override;
    QString GetScreenTitle(const QString &text) override;

    const QList<int> &GetDriveIds() const { return m_DriveIds; }

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::array<TEditProperty, RowCount> m_rows;
    bool m_rowsBuilt = false;
    bool m_DrillFold = false;
    bool m_RearTowHitch = true;
    bool m_SoftstepSystem = true;
    unsigned int m_SoftstepPwm = 0;
    QList<int> m_DriveIds;
};

#endif
