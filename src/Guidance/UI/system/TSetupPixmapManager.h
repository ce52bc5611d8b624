#ifndef TSETUPPIXMAPMANAGER_H
#define TSETUPPIXMAPMANAGER_H

#include "TPixmapManager.h"

// The large icons of the setup contents, by number; icons that pages added at run
// time bring are numbered from 116 on, one new number for every addition.
class TSetupPixmapManager : public TPixmapManager
{
public:
    static constexpr int FirstAddedId = 116;
    // The frame drawn around a camera page's preview.
    static constexpr int VideoFrameId = 115;

    TSetupPixmapManager();
    // The number of the new entry, or -1 (no icon) once the base has no room left.
    int AddPixmapCollection(const QString &path) override;

protected:
    void LoadPixmaps() override;

private:
    int m_AddedCount = 0;
};

#endif
