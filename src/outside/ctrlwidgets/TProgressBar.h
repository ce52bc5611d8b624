#ifndef TPROGRESSBAR_H
#define TPROGRESSBAR_H

#include <QProgressBar>

// The console's progress bar: 0 to 100 per cent, the figure written on it.
class TProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit TProgressBar(QWidget *parent);
};

#endif
