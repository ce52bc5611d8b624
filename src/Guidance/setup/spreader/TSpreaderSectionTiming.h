#ifndef TSPREADERSECTIONTIMING_H
#define TSPREADERSECTIONTIMING_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

class QHideEvent;
class QShowEvent;

// The spreader's section on and off times: one pair of times, read from the boom's first
// section and written to every section of the boom.
class TSpreaderSectionTiming : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 97;

    enum ERow
    {
        OnTimeRow = 0,
        OffTimeRow = 1,
        RowCount = 2,
    };

    explicit TSpreaderSectionTiming(QWidget *parent);
    ~TSpreaderSectionTiming() override;

    void Setup() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    QString GetScreenTitle(const QString &suffix) override;
    QString GetIndexedButtonTooltip(int index, const QString &suffix) override;

    float GetOnTime() const { return m_onTime; }
    float GetOffTime() const { return m_offTime; }

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ShowTimes();

    float m_onTime = 0.1f;
    float m_offTime = 0.1f;
    TEditProperty m_rows[RowCount];
};

#endif
