#ifndef TSHAPEFILELAYER_H
#define TSHAPEFILELAYER_H

#include "TLayer.h"

#include <QString>

class TShapeFileProxy;

// A map layer drawn from a shapefile that others own.
class TShapeFileLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TShapeFileLayer(TScene *scene);

    // A null file keeps the name of the last one.
    void SetShapeFile(TShapeFileProxy *shapeFile);

protected:
    TShapeFileProxy *m_ShapeFile = nullptr;
    QString m_FileName;
};

// Holds a shared shapefile for reading while in scope; nothing for a null file.
class TShapeFileReadLock
{
public:
    explicit TShapeFileReadLock(TShapeFileProxy *shapeFile);
    ~TShapeFileReadLock();
    TShapeFileReadLock(const TShapeFileReadLock &) = delete;
    TShapeFileReadLock &operator=(const TShapeFileReadLock &) = delete;

private:
    TShapeFileProxy *m_ShapeFile;
};

#endif
