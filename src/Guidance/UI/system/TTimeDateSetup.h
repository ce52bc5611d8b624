#ifndef TTIMEDATESETUP_H
#define TTIMEDATESETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QShowEvent;

// The "Time/Date Setup" page: the date and time formats, and the console clock's date
// and time. It follows the running clock once a second, except while a row's editor is
// open, so that the editor never changes under the operator's hands.
class TTimeDateSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 81;

    enum ERow
    {
        DateFormatRow = 0,
        TimeFormatRow = 1,
        DateRow = 2,
        TimeRow = 3,
        RowCount = 4,
    };

    explicit TTimeDateSetup(QWidget *parent);

    void Setup() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();

public slots:
    double OnFinishedEditing() override;
    void OnEditOption(int id) override;
    double OnCancelEditing() override;
    void Refresh() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Today's date in each of the two date orders, as the options of the format row.
    void FillDateFormatSamples();

    TEditProperty m_rows[RowCount];
};

#endif
