/*
 * Keeps a borrowed shapefile pointer together with a copy of its name, and ties the file's read
 * lock to a scope.
 */
#include "TShapeFileLayer.h"

#include "TShapeFile.h"

TShapeFileLayer::TShapeFileLayer(TScene *scene)
    : TLayer(scene)
{
}

void TShapeFileLayer::SetShapeFile(TShapeFileProxy *shapeFile)
{
    m_ShapeFile = shapeFile;
    if (!shapeFile)
        return;
    // Taken only after the null check, because the name is read through the pointer.
    TShapeFileReadLock locker(shapeFile);
    m_FileName = shapeFile->GetFileName();
}

TShapeFileReadLock::TShapeFileReadLock(TShapeFileProxy *shapeFile)
    : m_ShapeFile(shapeFile)
{
    if (m_ShapeFile)
        m_ShapeFile->LockForRead();
}

TShapeFileReadLock::~TShapeFileReadLock()
{
    if (m_ShapeFile)
        m_ShapeFile->Unlock();
}
