#include "TSoundOutput.h"

#include <QApplication>

TSoundOutput::~TSoundOutput() = default;

void TSoundOutput::Play(bool, int volume, ESoundType)
{
    // The display's own bell is all a desktop session offers.
    if (volume > 0)
        QApplication::beep();
}
