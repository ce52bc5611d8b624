#ifndef TRESTORECOVERAGEPROGRESS_H
#define TRESTORECOVERAGEPROGRESS_H

#include "TProgressDialog.h"

class QShowEvent;

// Shows how far the coverage of a loaded job has been read back, layer by layer. It
// opens by itself when the central controller starts a restore, and stays up with
// "Coverage Restored" until the operator closes it.
class TRestoreCoverageProgress : public TProgressDialog
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 68;

    explicit TRestoreCoverageProgress(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;

    int GetLayerCount() const { return m_LayerCount; }

public slots:
    void OnLoadProgressSlot(int boom, int percentComplete);
    void RestoreCoverageCompletedSlot();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_LayerCount = 1;
};

#endif
