#ifndef TPOINTOFINTEREST_H
#define TPOINTOFINTEREST_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

// The "Map Options Setup" page: the point the map follows, map panning, the focus
// auto-shift, the highlight of loaded coverage, pausing boundary recording with the
// master switch and the visual reference line's length. Each row writes its parameter
// as soon as its editing ends.
class TPointOfInterest : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int RowCount = 6;

    explicit TPointOfInterest(QWidget *parent);

    void Setup() override;
    void setProperties(TEditProperty *rows, int count) override;

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TEditProperty m_Rows[RowCount];
};

#endif
