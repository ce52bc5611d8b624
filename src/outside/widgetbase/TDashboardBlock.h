#ifndef TDASHBOARDBLOCK_H
#define TDASHBOARDBLOCK_H

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;
class TCustomizeEditWidget;

// One information block of the dashboard strip.
class TDashboardBlock : public QWidget
{
    Q_OBJECT

public:
    explicit TDashboardBlock(QWidget *parent = nullptr);
    ~TDashboardBlock() override;

    // One section of a block: its label and identifier, the gauge drawn behind it, its
    // icon in the two sizes the dashboard uses, the text it shows, and whether the
    // operator has it shown.
    struct TInfo
    {
        QString label;
        int id = 0;
        QPixmap gauge;
        QPixmap icon;
        QPixmap smallIcon;
        QString text;
        bool selected = false;
        // Whether the section's figure is live; a section without its source clears it.
        bool live = true;
        // How the section is drawn: with its gauge picture, highlighted, its text moved
        // down by textOffset pixels, with an indicator the block draws itself over it
        // (the base then leaves the icon's place empty when no icon is set), in large
        // text, with its icon.
        bool showGauge = true;
        bool highlighted = false;
        int textOffset = 0;
        bool ownIndicator = false;
        bool largeText = false;
        bool showIcon = true;
    };

    // A block of width by height pixels whose gauges are gaugeWidth pixels wide, titled
    // title; compact is the makers' option of a narrow layout, drawn no differently here.
    TDashboardBlock(int width, int height, int gaugeWidth, const QString &title, bool compact,
                    QWidget *parent = nullptr);

    QString GetTitle() const { return m_Title; }
    // The element joins the block's list and the customise list, shown when selected.
    void AppendInfo(const TInfo &info);
    int GetInfoCount() const { return m_Info.size(); }
    // A default record for an index outside the sections.
    TInfo GetInfo(int index) const { return index >= 0 && index < m_Info.size() ? m_Info.at(index) : TInfo(); }
    // The section's text, in colour when one is given (else the block's own), shown at
    // once when refresh is set; flash makes the section blink. An index outside the
    // sections is ignored.
    // Answers whether the text differs from the one the section had.
    bool UpdateText(int index, const QString &text, const QColor *colour, bool refresh, bool flash);
    // The colour the section's text was last given; invalid for the block's own.
    QColor GetTextColour(int index) const;

    // The dashboard's periodic refresh: a block that shows live figures reads them here.
    virtual void refreshData() { UpdateBlock(); }
    // Marks the section's figure live or not; an index outside the sections is ignored.
    void SetInfoLive(int index, bool live);
    // A section whose gauge and icon pictures come from the image files; the icon is
    // scaled smoothly to the dashboard's two icon sizes.
    static TInfo MakeInfo(const QString &label, int id, const QString &gaugeFile, const QPixmap &icon,
                          const QString &text, bool selected);

    // How many of the block's elements the operator may have shown at once.
    void SetMaximumSelection(int maximum) { m_MaximumSelection = maximum; }
    int GetMaximumSelection() const { return m_MaximumSelection; }
    // The picture the dashboard draws behind its blocks.
    static QPixmap GetDashboardBackground();
    // The height the block was made with.
    int GetHeight() const { return m_Height; }
    // A block marks an element whose figure failed; clearing drops the mark.
    void SetError() { m_Error = true; }
    void ClearError() { m_Error = false; }
    bool HasError() const { return m_Error; }

    // The block's name in the dashboard's block list.
    void SetBlockName(const QString &name) { m_BlockName = name; }
    QString GetBlockName() const { return m_BlockName; }
    // How many sections the dashboard's layout shows of this block: until the dashboard
    // says otherwise, one for each element the operator has shown, as many as a block
    // holds (DASHBOARD_PANEL_MAX_SECTIONS).
    virtual int GetSections() const;
    void SetSections(int sections);
    // An index outside the sections is ignored.
    void SetInfoLabel(int index, const QString &label);
    // The bounds of the block's width; both the width it was made with unless a block says
    // otherwise. The dashboard lays it out within them and then shares out the strip's
    // room that is left, so that the strip is filled on every panel.
    virtual int GetMinimumWidth() const { return GetMadeWidth(); }
    virtual int GetMaximumWidth() const { return GetMadeWidth(); }
    int GetMadeWidth() const { return m_Width > 0 ? m_Width : width(); }
    // Draws a section's icon into rect.
    virtual void drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index);

    // The block brings its figures up to date; the periodic refresh runs it unless a
    // block replaces the refresh itself.
    virtual void UpdateBlock() {}

    // The element's pictures: the gauge drawn behind the figure, the icon and the small
    // icon of the narrow sections. A null picture clears it; an index outside the
    // elements is ignored. The pictures are implicitly shared, not copied.
    void UpdateGaugeIcon(int index, const QPixmap *pixmap);
    void UpdatePrimaryIcon(int index, const QPixmap *pixmap);
    void UpdateSecondaryIcon(int index, const QPixmap *pixmap);

    // The list in which the operator picks the block's elements; its states say which
    // elements are shown. Changing one announces ChangedBlockInfo.
    TCustomizeEditWidget *GetCustomizeEditWidget() const;
    // Opens that list to the operator, titled with the block's name.
    void OpenCustomizeEditor();
    // The element shown in section n (from 0), -1 when the section shows none.
    int GetVisibleIndex(int n) const;
    // The section the element is drawn in, in block coordinates; empty while the
    // element is not shown.
    QRect GetBoundsForIndex(int index) const;
    // Where the figure of a section drawn with its gauge is written, for a gauge whose
    // top-left corner is at origin: beside the gauge, below the element's name.
    virtual QRect GetGaugeTextRect(QPoint origin, int index) const;

    // A block that draws a picture of its own down its left edge (the yield block's
    // grain bin) keeps its rows right of that many pixels; 0, the default, for none.
    void SetPictureColumn(int width);
    int GetPictureColumn() const { return m_PictureColumn; }
    // The rows in view as a reader of the screen sees them, one entry each:
    // "name<TAB>figure<TAB>x,y,width,height<TAB>1", the texts as they are drawn (a name
    // that has no room beside its figure is left out, never cut), the area what the row
    // draws, in the block's coordinates. Sections drawn with their gauge, and a block
    // that draws its one element itself, list none.
    Q_INVOKABLE QStringList ShownRows() const;

    // The text a section shows while its figure is not known.
    QString GetPlaceholderText() const { return m_PlaceholderText; }

    // A block that draws its one shown element itself around a picture of its own sets
    // this: the base then paints only the block's face.
    void SetSingleItem(bool single) { m_SingleItem = single; }
    bool IsSingleItem() const { return m_SingleItem; }
    // An element's name and figure as one tall section draws them, beside a square of the
    // gauge width whose top-left corner is at origin; highlighted draws the figure in the
    // caution colour, large in large text.
    void DrawPrimaryInformation(QPainter *painter, QPoint origin, int index, bool highlighted, bool large) const;

signals:
    // The elements shown or the number of sections changed.
    void ChangedBlockInfo();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where a row section draws its icon, its name and its figure, and the texts and
    // fonts it draws them in; the name is empty where it has no room whole.
    struct SRow
    {
        QRect icon;
        QRect name;
        QRect figure;
        QString nameText;
        QString figureText;
        QFont nameFont;
        QFont figureFont;
    };
    SRow LayOutRow(int index) const;
    // Takes a picture for an element and repaints the element when it differs.
    void ReplacePicture(int index, QPixmap &shown, const QPixmap *pixmap);
    // Whether the element's section is drawn as a row rather than as a tall section with
    // its gauge.
    bool IsRow(int index) const;
    // The shown elements, in section order, no more than the sections.
    QList<int> ShownElements() const;
    // The side of a section's gauge: the block's face, no wider than the gauge.
    int GaugeSide() const;
    // An element's name, cut short with an ellipsis where it does not fit.
    void DrawName(QPainter *painter, const QRect &rect, const QString &name, int alignment) const;
    // A section's figure, as large as pixelSize where it fits; answers the width drawn.
    int DrawFigure(QPainter *painter, const QRect &rect, const QString &text, const QColor &colour, int alignment,
                   int pixelSize) const;
    QString m_Title;
    bool m_Compact = false;
    int m_GaugeWidth = 0;
    QList<TInfo> m_Info;
    QList<QColor> m_TextColours;
    QString m_BlockName;
    int m_Sections = -1;
    // Owned by the block, also while it stands open over the screen.
    QPointer<TCustomizeEditWidget> m_Customize;
    QString m_PlaceholderText = QStringLiteral("---");
    int m_MaximumSelection = -1;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Error = false;
    bool m_SingleItem = false;
    int m_PictureColumn = 0;

public:
    // Repaints the section the element is drawn in; nothing while it is not shown.
    void UpdateIndex(int index);
    // Whether the operator has the element shown; false for an index outside them.
    bool IsSectionSelected(int index) const { return GetInfo(index).selected; }
};

#endif
