#ifndef TEDITFLAGPOINTTASK_H
#define TEDITFLAGPOINTTASK_H

#include "TFlagPoint.h"
#include "TFlagPointTask.h"
#include "TTaskWindow.h"

#include <QImage>
#include <QList>
#include <QPointer>

class TMessageDialog;
class TPushButton;
class TTextEditWidget;

// A flag point touched on the map, titled with its name and icon: its kind changed,
// renamed, deleted, every flag point cleared, or the GPS drift corrected so that the
// vehicle's position lands on it. Destructive actions ask first; every change is stored
// at once. Each close ends the map's pick.
class TEditFlagPointTask : public TTaskWindow
{
    Q_OBJECT

public:
    // The largest drift correction, in metres north and east.
    static constexpr double MaximumDrift = 100.0;
    static constexpr int MaxNameLength = 32;

    explicit TEditFlagPointTask(QWidget *parent);
    ~TEditFlagPointTask() override;

    void Setup() override;

    // The drift offsets that put the current position on the flag point: parameters 12731
    // (north) and 12732 (east) corrected by the distance between the two.
    void ComputeGPSDriftOffsets(double &north, double &east) const;

    const TFlagPoint &GetCurrentFlagPoint() const { return m_Current; }
    TFlagPointTask *GetChangeWindow() const { return m_ChangeWindow; }
    TTextEditWidget *GetRenameEditor() const { return m_RenameEditor; }
    TMessageDialog *GetDriftFailedMessage() const { return m_DriftFailed; }
    TMessageDialog *GetDeleteConfirmation() const { return m_DeleteConfirmation; }
    TMessageDialog *GetClearAllConfirmation() const { return m_ClearAllConfirmation; }
    TMessageDialog *GetDriftConfirmation() const { return m_DriftConfirmation; }
    // The action buttons, top to bottom: Change, Rename, Delete, Clear All, GPS Drift
    // Correction.
    const QList<TPushButton *> &GetActionButtons() const { return m_Actions; }

public slots:
    void OnLayerItemPicked(int itemID);
    void OnOk() override;
    void OnCancel() override;
    void EditFlagPoint();
    void RenameFlagPoint();
    void DeleteFlagPoint();
    void DeleteAllFlagPoints();
    void ApplyGPSDriftCorrection();

signals:
    void PickHandled();

private slots:
    void OnFlagPointEditAccepted();
    void OnFlagPointEditRejected();
    void OnTextEditNewText(QString text);
    void OnDeleteFlagPointConfirmed();
    void OnDeleteAllFlagPointsConfirmed();
    void OnApplyGPSDriftCorrectionConfirmed();

private:
    TMessageDialog *m_DriftFailed;
    TFlagPoint m_Current;
    QList<QImage> m_Icons;
    QPointer<TFlagPointTask> m_ChangeWindow;
    TMessageDialog *m_DeleteConfirmation;
    TMessageDialog *m_ClearAllConfirmation;
    TMessageDialog *m_DriftConfirmation;
    QPointer<TTextEditWidget> m_RenameEditor;
    QList<TPushButton *> m_Actions;
};

#endif
