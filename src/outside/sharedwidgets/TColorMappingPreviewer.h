#ifndef TCOLORMAPPINGPREVIEWER_H
#define TCOLORMAPPINGPREVIEWER_H

#include "TColorMapper.h"
#include "TEditItem.h"
#include "TPopupWindow.h"

class QLabel;
class TColorMappingEditor;

// The small pop-up beside a legend that shows the scale being edited and leads on to
// its editor.
class TColorMappingPreviewer : public TPopupWindow
{
    Q_OBJECT

public:
    TColorMappingPreviewer(QWidget *parent, TColorMappingEditor *editor);

    void Setup() override;
    void SetColorMapper(const TColorMapper &mapper);
    void SetValueEditorProperties(const TEditItem &properties);
    // Opens the editor in the middle of the screen.
    void OpenEditor();
    // Moves the editor to the middle of the screen.
    void RecenterEditorWindow();

signals:
    void OKClicked();

private:
    void Refresh() override;

    TColorMappingEditor *m_Editor;
    TColorMapper m_Mapper {10.0};
    TEditItem m_Properties;
    QLabel *m_Scale;
};

#endif
