#ifndef TFLAGPOINTTASK_H
#define TFLAGPOINTTASK_H

#include "TFlagPointEditor.h"
#include "TFlagPointManager.h"
#include "TFlagPointScreen.h"
#include "TLayer.h"
#include "TTaskWindow.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

class QButtonGroup;
struct TFlagPoint;
class TPushButton;

// The kind of one flag point: a preset, or a name and icon of the operator's own in the
// flag point editor. Every choice is written into the flag points at once. In add mode
// the point was just dropped at the vehicle and Cancel takes it away again; in change
// mode the window works on a stored point and Cancel leaves restoring it to its owner.
// While the window is open the map picks no flag point.
class TFlagPointTask : public TTaskWindow, public TFlagPointScreen
{
    Q_OBJECT

public:
    enum EMode
    {
        AddMode = 0,
        ChangeMode = 1,
    };

    explicit TFlagPointTask(QWidget *parent);
    ~TFlagPointTask() override;

    // Titles the window and its editor for adding or changing a flag point.
    void SetMode(int mode);
    int GetMode() const { return m_Mode; }
    // The flag point the window works on.
    void SetFlagPointId(int id) { m_FlagPointId = id; }
    int GetFlagPointId() const { return m_FlagPointId; }
    // The flag point, whose type and name a cancelled custom edit writes back.
    void SetFlagPoint(const TFlagPoint &point);

    void Setup() override;
    void MakeSystemConnections() override;
    // Shown itself, or through its custom editor.
    bool IsVisible() const override;
    void HideWindow() override;
    // Shows the window; until it hides the map picks no flag point.
    virtual void ShowForPlacement();
    void ShowToAddFlagPoint(int flagPointId) override;

    TFlagPointEditor *GetEditor() const { return m_Editor; }
    QButtonGroup *GetPresetGroup() const { return m_PresetGroup; }
    TPushButton *GetCustomButton() const { return m_CustomButton; }
    const QList<TFlagPointPreset> &GetPresets() const { return m_Presets; }

signals:
    void Accepted();
    void Rejected();
    void BlockPickForLayer(TLayer::ELayerType layer);
    void UnblockPickForLayer(TLayer::ELayerType layer);

public slots:
    void OnFlagPointPresetsChanged();
    void EditCustomFlagPoint();
    void HandleCustomFlagPointAccepted();
    void OnFlagPointEditRejected();
    void HandlePresetFlagPointClicked(int index);
    void OnFlagPointEditButtonChecked(int type);
    void OnFlagPointEditTextChanged(QString text);
    void OnOk() override;
    void OnCancel() override;

private:
    void RefreshPresetButtons();

    int m_FlagPointId = -1;
    QList<QImage> m_Icons;
    QList<TFlagPointPreset> m_Presets;
    QButtonGroup *m_PresetGroup;
    QPointer<TFlagPointEditor> m_Editor;
    TPushButton *m_CustomButton = nullptr;
    int m_SavedType = 0;
    QString m_SavedName;
    int m_Mode = ChangeMode;
    // Picking stays blocked once however often the window is shown.
    bool m_PickBlocked = false;
};

#endif
