#ifndef TIMPLEMENT_H
#define TIMPLEMENT_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QPixmap>

#include <array>

class TBrandSpecifics;
class TEditButton;
class TMessageDialog;

// The setup page on which the operator edits the active implement's geometry: per boom
// its swath width, overlap, offsets and working length, for the implement its trailer
// offsets, and which boom guidance follows. The values are buttons over a picture of the
// implement type. Leaving the page checks them and, when anything was edited, stores
// them through the central controller, which refreshes the vehicle and implement state
// and the swaths.
class TImplement : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 70;
    static constexpr int BoomCount = 6;
    // The value buttons in their order.
    enum EValue
    {
        SwathWidthValue,
        OverlapValue,
        ImplementOffsetValue,
        ImplementWheelsOffsetValue,
        InlineOffsetValue,
        TrailerOffsetValue,
        TrailerWheelsOffsetValue,
        WorkingLengthValue,
        ValueCount
    };

    TImplement(QWidget *parent, TBrandSpecifics *brandSpecifics);
    ~TImplement() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    void UpdateTabBar() override;

    TEditButton *GetValueButton(int value) const { return m_valueButtons[std::size_t(value)]; }
    TMessageDialog *GetErrorDialog() const { return m_errorDialog; }
    TMessageDialog *GetTaskDataDialog() const { return m_taskDataDialog; }
    const TEditProperty &GetBoomForGuidanceRow() const { return m_boomForGuidanceRow; }
    bool IsGeometryChanged() const { return m_geometryChanged; }
    QPixmap GetImplementPixmap() const { return m_implementPixmap; }
    float GetScale() const { return m_scale; }

    QString GetGeometryTitle();
    void LoadGeometry();
    void LayoutValueButtons();
    // Places a button with its corner at (x, y) and its style, turned round where it
    // would leave the page.
    void PlaceValueButton(TEditButton *button, int x, int y, int style);

    bool IsSwathWidthEditable(int page, QString &reason) const;
    bool IsImplementOffsetEditable(QString &reason) const;
    bool IsInlineOffsetEditable(QString &reason) const;
    bool IsWorkingLengthEditable(QString &reason) const;

public slots:
    void OnSwathWidth(double width);
    void OnOverlap(double width);
    void OnImplementOffset(double offset);
    void OnImplementWheelsOffset(double offset);
    void OnInlineOffset(double offset);
    void OnTrailerOffset(double length);
    void OnTrailerWheelsOffset(double offset);
    void OnWorkingLength(double length);
    void OnSwathWidthBtn();
    void OnOverlapBtn();
    void OnImplementOffsetBtn();
    void OnImplementWheelsOffsetBtn();
    void OnInlineOffsetBtn();
    void OnTrailerOffsetBtn();
    void OnTrailerWheelsOffsetBtn();
    void OnWorkingLengthBtn();
    void OnNumberPadCancelled();
    void OnNotEditableMessageDialogAccepted();
    void OnImplementGeometryRetrievedFromISOBUS();
    void OnActivePropertyPageChanged() override;
    double OnFinishedEditing() override;
    void OnAddImplementToTaskData();
    void OnImplementTaskDataMsgOk();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The number of booms, kept to the booms the page holds.
    int Booms() const;
    // The element of the active boom page; page 0 while the general page is shown.
    int Boom() const;
    void StoreValue(double &element, double value);
    void ShowEditedLabel(int value);
    QPoint PictureOrigin() const;
    void StoreGeometry();

    double m_swathWidth[BoomCount] = {};
    double m_overlap[BoomCount] = {};
    double m_implementOffset[BoomCount] = {};
    double m_implementWheelsOffset[BoomCount] = {};
    double m_inlineOffset[BoomCount] = {};
    double m_trailerOffset = 0.0;
    double m_trailerWheelsOffset = 0.0;
    double m_workingLength[BoomCount] = {};
    int m_boomForGuidance = 0;
    // The operator chose the guidance boom since the page was shown; a change of tab
    // must not read it back from the stored setting.
    bool m_boomForGuidanceEdited = false;
    bool m_geometryChanged = false;
    float m_scale;
    QPixmap m_implementPixmap;
    TEditItem *m_editItems;
    std::array<TEditButton *, ValueCount> m_valueButtons {};
    TEditProperty m_boomForGuidanceRow;
    TMessageDialog *m_errorDialog;
    TMessageDialog *m_taskDataDialog;
    QString m_baseTitle;
    TBrandSpecifics *m_brandSpecifics;
};

#endif
