#ifndef TRADAR_H
#define TRADAR_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QShowEvent;

// The "Radar Output Setup" page: the radar-style ground-speed output on or off, and its
// calibration factor, shown in Hz per km/h while it is kept in Hz per m/s. Both take
// effect as soon as a row is edited.
class TRadar : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 72;

    enum ERow
    {
        HiddenRow = 0,
        OutputRow = 1,
        CalibrationRow = 2,
        RowCount = 3,
    };

    explicit TRadar(QWidget *parent);

    void Setup() override;
    using TInlineEdit::setProperties;
    // Fills the rows from the feature switch and the stored factor.
    virtual void setProperties();

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The present settings as the rows' values and saved values.
    void Load();

    TEditProperty m_rows[RowCount];
};

#endif
