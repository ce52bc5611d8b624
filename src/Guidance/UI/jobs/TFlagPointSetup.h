#ifndef TFLAGPOINTSETUP_H
#define TFLAGPOINTSETUP_H

#include "TFlagPointManager.h"
#include "TInlineEdit.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSize>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class TFlagPointEditor;
class TPushButton;

// The "Flag Point Presets" setup page: the nine quick choices of the add flag point
// window as buttons with their icons and names. A press opens the flag point editor
// over the page; its OK stores the preset at once.
class TFlagPointSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 141;

    explicit TFlagPointSetup(QWidget *parent);

    void Setup() override;
    bool validate() override { return true; }
    // The page scrolls by its columns of buttons: one share per column.
    QList<int> GetScrollState() const override;

    // Null for an index without a button.
    TPushButton *GetPresetButton(int preset) const;
    int GetPresetButtonCount() const;
    TFlagPointEditor *GetEditor() const { return m_Editor; }
    int GetEditedPreset() const { return m_EditedPreset; }
    QWidget *GetContentArea() const { return m_Content; }
    // The option buttons' size, the same on every page.
    static QSize GetOptionButtonSize();

public slots:
    void EditPreset(int preset);
    void FinishedEditingPreset();

private:
    QList<QImage> m_Icons;
    QList<TFlagPointPreset> m_Presets;
    TFlagPointEditor *m_Editor;
    int m_EditedPreset = -1;
    QWidget *m_Content;
    QButtonGroup *m_Group = nullptr;
    QGridLayout *m_Grid = nullptr;
    QMap<QAbstractButton *, QPixmap> m_ButtonPixmaps;
};

#endif
