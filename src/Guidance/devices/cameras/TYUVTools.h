#ifndef TYUVTOOLS_H
#define TYUVTOOLS_H

#include "TThreadedObject.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>

#include <atomic>
#include <memory>

// Turns the latest raw frame of each camera (640 x 480 YUYV) into RGB images: full
// 640 x 480, half 320 x 240 and thumbnail 160 x 120, point-sampled. Renders run queued
// in the thread "YUV2RGBThread", at most one pending per camera, or at once in the caller's.
class TYUVTools : public TThreadedObject
{
    Q_OBJECT

public:
    TYUVTools();
    ~TYUVTools() override;

    // The ITU-R BT.601 integer conversion of studio-range YUV to 0xFFRRGGBB.
    static QRgb YuvToArgb(int y, int u, int v);

    // Keeps a copy of the frame as the camera's latest; in the caller's thread.
    void StoreFrame(unsigned long uid, unsigned input, unsigned long frame, const unsigned char *yuyv);

    // queued: asks the converter's thread, false while one is pending for the camera;
    // else renders at once and answers true.
    bool SoftwareRenderFull(unsigned long uid, bool queued);
    bool SoftwareRenderHalf(unsigned long uid, bool queued);
    bool SoftwareRenderThumbnail(unsigned long uid, bool queued);

    Q_INVOKABLE void SoftwareRenderFullPrivate(unsigned long uid);
    Q_INVOKABLE void SoftwareRenderHalfPrivate(unsigned long uid);
    Q_INVOKABLE void SoftwareRenderThumbnailPrivate(unsigned long uid);
    // Mirroring is not offered: the call changes nothing.
    Q_INVOKABLE void FlipImagePrivate(unsigned long uid, unsigned input, unsigned char *image, unsigned long frame,
                                      bool leftToRight, bool topToBottom);

signals:
    void ThumbnailReady(unsigned long uid, unsigned input, QImage image, unsigned long frame);
    void HalfReady(unsigned long uid, unsigned input, QImage image, unsigned long frame);
    void FullReady(unsigned long uid, unsigned input, QImage image, unsigned long frame);

protected:
    void Initialise() override;
    void Finalise() override;

private:
    struct SYuvFrameEntry
    {
        bool renderPending = false;
        unsigned input = 0;
        unsigned long frameNumber = 0;
        // Allocated by the first StoreFrame and reused for every frame after it.
        QByteArray buffer;
    };
    // What a render converts: a copy taken under the lock, so that StoreFrame never waits
    // for a conversion.
    struct SRenderSource
    {
        unsigned input = 0;
        unsigned long frameNumber = 0;
        QByteArray frame;
    };

    bool Request(unsigned long uid, bool queued, const char *method, void (TYUVTools::*render)(unsigned long));
    // The camera's stored frame, with its pending flag cleared; false when nothing is to render.
    bool TakeSource(unsigned long uid, SRenderSource &source);
    void Clear();

    std::atomic<bool> m_Initialised {false};
    QMutex m_StoreMutex;
    QHash<unsigned long, SYuvFrameEntry> m_Store;
};

#endif
