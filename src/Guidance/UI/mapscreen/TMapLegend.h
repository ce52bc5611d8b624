#ifndef TMAPLEGEND_H
#define TMAPLEGEND_H

#include "EUnitsContext.h"
#include "EUnitsType.h"
#include "TColorMapper.h"
#include "TEditItem.h"
#include "TPushButton.h"

#include <QImage>
#include <QPointer>

#include <memory>

class TAttributeSliderConfiguration;
class TColorManager;
class TColorMappingEditor;
class TColorMappingPreviewer;
class TMessageDialog;

// The button on a map view that shows the colour scale of the data layer the view
// draws: a band per value range, the colours below and above the whole scale at its
// ends, markers at the ends of the scale and, when wide enough, the lowest and highest
// value and a title. Tapping it opens the colour-mapping previewer and from there the
// editor; what the operator changes is kept by the central controller's colour manager,
// which the map reads too. Only one map view edits at a time.
//
// An image-only legend never shows itself: it draws scales on request for reports.
class TMapLegend : public TPushButton
{
    Q_OBJECT

public:
    // displayType: the ECoverageDisplayType of the layer.
    TMapLegend(QWidget *parent, int viewID, bool imageOnly, int displayType,
               const TAttributeSliderConfiguration &sliderConfiguration);
    ~TMapLegend() override;

    // Shows the channel's scale, and describes its values to the editor.
    virtual void SetChannel(int channel);
    virtual QImage GetImage() const;
    virtual void DrawScale(const TColorMapper &mapper);
    // A fresh picture of the content rectangle's size with the current scale.
    virtual void RecreatePixmap();

    int GetChannel() const { return m_channel; }
    int GetViewID() const { return m_viewID; }
    bool IsImageOnly() const { return m_imageOnly; }
    TColorMapper GetColorMapper() const { return m_colorMapper; }
    const TEditItem &GetValueEditorProperties() const { return m_valueEditorProperties; }
    TColorMappingEditor *GetEditor() const;
    TColorMappingPreviewer *GetPreviewer() const;
    TMessageDialog *GetCannotEditDialog() const;

public slots:
    virtual void OnJobLoaded();
    virtual void OnFieldLoaded();
    virtual void Refresh();
    virtual void OnScaleButton();
    virtual void OnColorMappingChanged();
    virtual void OnColorMappingOKClicked();
    virtual void OnColorMappingCancelClicked();
    virtual void OnColorEditorSliderChanged(float value);
    virtual void OnStartedEditing(int viewID);

protected:
    // The title for a text field that wide; empty for none.
    virtual QString GetTitleText(int width) const;
    // Hands the current scale to the previewer and the editor.
    virtual void UpdateEditorMappers();
    virtual int GetRequiredPrecision(EUnitsType type, EUnitsContext context, float factor) const;
    // The colour manager's scale of this view, channel and display type.
    virtual void LoadColorMapping();
    // Beside the legend, clear of the screen's obstructions.
    virtual void PositionPreviewer();
    virtual void StartEditing();
    virtual void StopEditing();
    virtual void ApplyValueEditorProperties();
    // Fills the value editor's description for the channel.
    virtual void SetupValueEditor() = 0;
    virtual bool CanEdit() const = 0;
    virtual QString GetCannotEditMessage() const = 0;

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void ResizeContents() override;

    // The colour manager's key of this legend's scale.
    int ConfigID() const;
    static TColorManager *ColorManager();

    std::unique_ptr<QPixmap> m_pixmap;
    int m_channel = 0;
    int m_viewID;
    int m_displayType;
    bool m_imageOnly;
    TEditItem m_valueEditorProperties;
    TColorMapper m_savedMapper {10.0};
    TColorMapper m_colorMapper {10.0};
    // On the main screen, which may go first.
    QPointer<TColorMappingPreviewer> m_previewer;
    QPointer<TColorMappingEditor> m_editor;
    QPointer<TMessageDialog> m_cannotEditDialog;
    bool m_editorWasVisible = false;
    bool m_previewerWasVisible = false;

private:
    void DrawBar(QPainter &painter, const TColorMapper &mapper, int length, int top, bool compact, int height) const;
    void DrawMarkers(QPainter &painter, int mappings, int length, int top) const;
    void DrawValueLabels(QPainter &painter, const TColorMapper &mapper, const QRectF &low, const QRectF &high) const;
    QString ValueText(double value, int precision) const;
};

#endif
