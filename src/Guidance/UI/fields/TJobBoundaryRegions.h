#ifndef TJOBBOUNDARYREGIONS_H
#define TJOBBOUNDARYREGIONS_H

#include "TTaskWindow.h"

#include <QStringList>

class TPropertyWidget;

// The job's work and excluded regions, chosen among the categories the field's
// boundaries carry: a category chosen in one row leaves the other. Every change is
// written at once; Cancel writes back the regions found when the window opened.
class TJobBoundaryRegions : public TTaskWindow
{
    Q_OBJECT

public:
    explicit TJobBoundaryRegions(QWidget *parent);

    void Setup() override;
    void ShowWindow(bool modal) override;

    TPropertyWidget *GetWorkRegionsRow() const { return m_WorkRow; }
    TPropertyWidget *GetExcludedRegionsRow() const { return m_ExcludedRow; }

public slots:
    void OnCancel() override;
    void OnIncludeChanged();
    void OnExcludeChanged();

private:
    void RefreshRegions();
    // Stores the chosen regions; the row changed last keeps a category both hold.
    void StoreRegions(bool workWins);

    QStringList m_SavedWork;
    QStringList m_SavedExcluded;
    TPropertyWidget *m_WorkRow = nullptr;
    TPropertyWidget *m_ExcludedRow = nullptr;
};

#endif
