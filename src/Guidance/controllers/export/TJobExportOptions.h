#ifndef TJOBEXPORTOPTIONS_H
#define TJOBEXPORTOPTIONS_H

// What a job export writes besides the report, as the job report options window sets it.
struct TJobExportOptions
{
    // The report's rate legends fit the live rate range.
    bool autoAdjustRanges = true;
    bool createShapeFiles = false;
    bool taskDataFiles = true;
    bool perPointDataFiles = true;
};

#endif
