#ifndef TRECEIVERCALIBRATIONSCREEN_H
#define TRECEIVERCALIBRATIONSCREEN_H

// The steering calibration window, registered under ScreenId, which calibrates the
// receiver alone on a console whose receiver does it.
class TReceiverCalibrationScreen
{
public:
    static constexpr int ScreenId = 28;

    virtual void SetReceiverCalibrationMode(bool receiverMode) = 0;

protected:
    ~TReceiverCalibrationScreen() = default;
};

#endif
