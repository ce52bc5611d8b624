#ifndef TJOBCROPSUMMARY_H
#define TJOBCROPSUMMARY_H

#include "TSummary.h"

// The job's crop record: crop, variety, growth stage, soil type and conditions and the
// application method, read from and written to the job information.
class TJobCropSummary : public TSummary
{
    Q_OBJECT

public:
    explicit TJobCropSummary(QObject *parent = nullptr);

    void Restore() override;
    void Store() override;
};

#endif
