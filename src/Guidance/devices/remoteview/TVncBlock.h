#ifndef TVNCBLOCK_H
#define TVNCBLOCK_H

#include "TRemoteViewBlock.h"

#include <QImage>
#include <QRect>

class QTimer;
class TVncClientThread;

// The dashboard block that shows a remote-view application's dashboard strip, copied
// from the VNC client's frame and repainted where it changes. It blanks the strip
// while the application is not valid. Touches are not forwarded.
class TVncBlock : public TRemoteViewBlock
{
    Q_OBJECT

public:
    TVncBlock();
    ~TVncBlock() override;

    void ConnectClient() override;

    // -2 detached, 0 attached with nothing copied yet, 3 showing, 4 waiting for a redraw.
    int GetPictureState() const { return m_PictureState; }
    QRect GetLastUpdate() const { return m_LastUpdate; }

public slots:
    virtual void OnInitialRedrawTimeout();
    virtual void OnValidationWarning(int number, bool valid);
    virtual void OnValidationCaution(bool valid);

private slots:
    void UpdateScreen(int x, int y, int w, int h);
    void OnTVncClientThreadFinishing();
    void OnRedrawTimeout();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QRect Strip() const;
    void CopyStrip();

    TVncClientThread *m_Client = nullptr;
    QImage m_Picture;
    int m_PictureState = -2;
    bool m_Valid = true;
    bool m_InitialRedraw = true;
    QTimer *m_RedrawTimer = nullptr;
    QRect m_LastUpdate;
};

#endif
