#ifndef TBRIGHTNESSCONTROLLER_H
#define TBRIGHTNESSCONTROLLER_H

#include <QObject>
#include <QString>

// The display backlight and the ambient light sensor: the brightness mode and level.
class TBrightnessController : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        Auto = 0,
        DayMode = 1,
        NightMode = 2,
        Manual = 3,
    };
    Q_ENUM(Mode)

    explicit TBrightnessController(QObject *parent = nullptr);

    // The operator's name of the mode; empty for a value that is no mode.
    static QString GetModeName(int mode);

    // The display brightness in percent.
    double brightness() const { return m_brightness; }

signals:
    void brightnessChanged(TBrightnessController::Mode mode, double level);
    void brightnessChanged(double value);

public slots:
    void increaseBrightness(double step = 0.0);
    void decreaseBrightness(double step = 0.0);
    void cycleBrightnessMode();

private:
    double m_brightness = 100.0;
};

#endif
