#ifndef TCAMERAVIEWER_H
#define TCAMERAVIEWER_H

class QImage;

// A widget that shows one camera's pictures as the camera manager hands them over: the
// camera views implement it and register with the manager.
class TCameraViewer
{
public:
    virtual ~TCameraViewer() = default;

    // A finished picture (scaled to the viewer) or the still of a paused camera.
    virtual void ShowFrame(QImage *image, unsigned long frameId, bool paused) = 0;
    // A raw YUYV frame of the viewer's size, for viewers that paint video themselves.
    virtual void ShowVideoFrame(unsigned char *yuyv, unsigned long frameId) = 0;
};

#endif
