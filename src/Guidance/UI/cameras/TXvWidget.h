#ifndef TXVWIDGET_H
#define TXVWIDGET_H

#include <QRect>
#include <QWidget>

struct _XDisplay;

// Shows raw camera frames (640 x 480 YUY2) through the X server's XVideo port 57, which
// scales them to the widget without the program converting a byte; Qt itself only ever
// paints the widget black. Without an X display or the port nothing is shown but the black.
class TXvWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr unsigned long XvPort = 57;
    static constexpr int Yuy2Format = 0x32595559;

    explicit TXvWidget(QWidget *parent = nullptr);
    ~TXvWidget() override;

    void OpenXv();
    void CloseXv();
    // Points the XVideo image at frame, without a copy, unless a frame is already waiting;
    // the frame must stay valid until PutXvImage.
    void SetXvImageData(unsigned char *frame);
    // Puts the waiting frame on the screen; the caller may reuse the frame afterwards.
    void PutXvImage();

    bool IsXvOpen() const { return m_Open; }
    bool IsXvImagePending() const { return m_ImagePending; }
    // The port grabbed, 0 when none could be.
    unsigned long GetXvPort() const { return m_Port; }

    // Whether the application's X server has an XVideo adaptor with port 57.
    static bool IsXvPortOffered();

    // Where on the screen a widget at globalOrigin of size shows the whole frame.
    static QRect DestinationRect(const QPoint &globalOrigin, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetUpAlpha();

    void *m_Image = nullptr; // XvImage
    bool m_ImagePending = false;
    _XDisplay *m_Display = nullptr;
    unsigned long m_Port = 0;
    unsigned long m_AlphaAttribute = 0;
    int m_AlphaValue = 0;
    int m_ImageFormat = 0;
    bool m_Open = false;
    const int m_ImageWidth = 640;
    const int m_ImageHeight = 480;
};

#endif
