#ifndef TLIGHTBARWIDTH_H
#define TLIGHTBARWIDTH_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QShowEvent;

// The "Lightbar Setup" page: the external light bar on or off, the cross-track error
// one of its LEDs stands for, and whether it tells the driver to steer away from the
// line or towards it. Every edit takes effect at once.
class TLightbarWidth : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 75;

    enum ERow
    {
        EnabledRow = 0,
        SpacingRow = 1,
        ModeRow = 2,
        RowCount = 3,
    };

    explicit TLightbarWidth(QWidget *parent);

    void Setup() override;
    using TInlineEdit::setProperties;
    // Fills the rows from the live state.
    virtual void setProperties();

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The state into the rows; reference is whether the enabled row's reference value
    // follows too.
    void Load(bool reference);

    float m_spacing = 0.0f;
    bool m_driveTowards = false;
    TEditProperty m_rows[RowCount];
};

#endif
