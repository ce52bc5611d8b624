#ifndef SCHANNELSECTIONRUN_H
#define SCHANNELSECTIONRUN_H

// Adjacent sections of a boom fed by one product channel.
struct SChannelSectionRun
{
    int channel = 0;      // 0 to 8
    int firstSection = 0; // counting from 0 over the runs before
    int sectionCount = 0; // 1 to 10
};

#endif
