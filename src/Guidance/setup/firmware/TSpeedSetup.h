#ifndef TSPEEDSETUP_H
#define TSPEEDSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QPointer>

#include <array>

#include "TMessageDialog.h"

// "Speed Setup": where the implement's ground speed comes from, which source takes over
// when the GPS speed is lost, and the wheel sensor's calibration. Each edit is written
// at once, for the speed manager to follow.
class TSpeedSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 112;

    explicit TSpeedSetup(QWidget *parent);
    ~TSpeedSetup() override;

    void Setup() override;
    using TInlineEdit::setProperties;
    void setProperties();
    void RefreshProperties() override;

    TMessageDialog *GetInvalidFactorDialog() const { return m_invalidFactorDialog; }

public slots:
    double OnFinishedEditing() override;
    // Not while the wheel factor is in use and zero: the operator is told why.
    bool SafeToCloseWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum ERow
    {
        SourceRow,
        FallbackRow,
        WheelFactorRow,
    };

    std::array<TEditProperty, 3> m_rows;
    QPointer<TMessageDialog> m_invalidFactorDialog;
};

#endif
