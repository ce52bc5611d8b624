#ifndef TSTEVRALINEWARNING_H
#define TSTEVRALINEWARNING_H

#include "TMessageDialog.h"

// The "Accuracy Warning": a guidance line cannot be set or repeated with the current
// position accuracy or correction source.
class TStevraLineWarning : public TMessageDialog
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 50;

    explicit TStevraLineWarning(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;

public slots:
    void OnOK();
    // The message for the central controller's warning id; an unknown id shows the
    // message as it was.
    void OnRepeatabilityWarning(int warningID);

private:
    QString m_accuracyDegraded;
    QString m_sourceMismatch;
    QString m_notRepeatable;
};

#endif
