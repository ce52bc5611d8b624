#ifndef TREPORTINFOLAYER_H
#define TREPORTINFOLAYER_H

#include "STaskDataTotal.h"
#include "TJobExportRecord.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class TBaseParamGetter;
class TWorldPoint;

// Paints the text pages of the PDF job reports and of the planning-service report:
// page frames with the logo and title, the job header block, section headings and
// two-column label/value tables that break onto continuation pages by themselves. It is
// no map layer. The report export creates one per document from its job export record,
// after its painter has begun on the printer, and calls the page painters in the
// document's order; the object is then used by the export's thread alone.
//
// All lengths are printer pixels (150 dots per inch); rectangles have inclusive corners.
class TReportInfoLayer : public QObject
{
    Q_OBJECT

public:
    struct STextPair
    {
        QString label;
        QString value;
    };

    // A report section of one task-data device: its title and its label/value rows.
    struct SDeviceTotalsSection
    {
        QString title;
        std::vector<STextPair> rows;
    };

    // Copies the record (the caller clears its own right after) and opens the implement
    // profile of the record's implement and vehicle.
    explicit TReportInfoLayer(const TJobExportRecord &record);
    ~TReportInfoLayer() override;

    TReportInfoLayer(const TReportInfoLayer &) = delete;
    TReportInfoLayer &operator=(const TReportInfoLayer &) = delete;

    // The page painters, in the order the documents use them. Each takes the page width
    // and height; the coverage-map header takes its band height as its page height.
    virtual void PaintJobSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    // kind 0 boom coverage (index: coverage path), 1 product channel (index: channel),
    // 2 crop-sensor N-rate (index 0).
    virtual void PaintCoverageMapHeader(QPrinter *printer, QPainter *painter, int pageWidth, int bandHeight,
                                        const TWorldPoint &origin, int kind, int index);
    virtual void PaintCropDetails(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintWeatherDetails(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintProductList(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintAreaCounterSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintPurchaseSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintRefillSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintLastFillSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintPlanningSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintZenfaBasicSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintZenfaFieldSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintZenfaAgentSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    virtual void PaintZenfaFertilizerSummary(QPrinter *printer, QPainter *painter, int pageWidth,
                                             int pageHeight);

    // --- Page geometry: the four rectangles of the row cursor ------------------------------
    // Table from x 10 to content width + 9, the label column a quarter of it, the first
    // row at y 100.
    void InitTableGeometry(int contentWidth);
    // The same columns; the rows stay where they are.
    void ResetTableColumns(int contentWidth);
    // Each row moves by its own cell height.
    void AdvanceRows(int rows);
    void MoveDown(int pixels);
    // Moves down by height / divisor; nothing for a divisor of 0 or less.
    void MoveDownFraction(int height, int divisor);
    // The text rectangle of the second of columns equal sub-columns of the value cell:
    // the width a value of a multi-column row has.
    QRect SubColumnRect(int columns) const;
    QRect GetLabelText() const { return m_labelText; }
    QRect GetValueText() const { return m_valueText; }
    QRect GetLabelCell() const { return m_labelCell; }
    QRect GetValueCell() const { return m_valueCell; }

    // --- Drawing ---------------------------------------------------------------------------
    // 0 page frame and title, 1 section heading, 2 job header block, any other table body.
    void SetTextStyle(QPainter *painter, int style);
    void DrawPageFrame(QPainter *painter, int pageWidth, int pageHeight, bool withLogo);
    void DrawSectionHeading(QPainter *painter, int pageWidth);
    // Client and Farm (with the client/farm feature), Field and Job, from the table top.
    void DrawJobHeaderBlock(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight, bool elide);
    void DrawHeaderRow(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight, const QString &label,
                       const QString &value);
    // A new page with frame, logo, title and the header block; rows go on below it.
    void StartContinuationPage(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    QRect DrawTableRow(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight, QString label,
                       QString value, bool elide, bool labelOnly, bool advance);
    // A row whose label starts indent + 10 from the page edge, leaving room for a marker
    // the caller drew left of it. Never breaks the page.
    void DrawMarkerRow(QPainter *painter, const QString &label, const QString &value, int indent);
    // items: the label, then the values, each in an equal share of the value column.
    void DrawMultiColumnRow(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                            QStringList items, int textHeight, bool advance);
    int MeasureMultiColumnRow(QPainter *painter, const QStringList &items) const;
    void ElideRowCells(QPainter *painter, QStringList &items, bool elide) const;
    // The rows as one block: it moves to a continuation page whole when it does not fit.
    QRect DrawMultiRowBlock(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                            QList<QStringList> rows, bool advance);
    void SetPageTitle(const QString &title) { m_pageTitle = title; }
    void SetSectionHeading(const QString &heading) { m_sectionHeading = heading; }
    QString GetPageTitle() const { return m_pageTitle; }

    // --- Page contents ---------------------------------------------------------------------
    void FillJobDetailRows();
    // Each true when its section has something to show.
    bool FillCropRows();
    bool FillWeatherRows();
    bool FillProductRows();
    void FillNRateRows(const QString &sensorName);
    void FillBoomRows(int pathIndex);
    void DrawMapOriginRow(QPainter *painter, const TWorldPoint &origin);

    // --- Computed tables -------------------------------------------------------------------
    void FillProductParameterRows(int channel);
    // The value cells of one area-counter row, in column order, for the columns whose bit
    // is set in columnMask.
    static QStringList BuildAreaCounterCells(int productKind, int columnMask, double treatedArea,
                                             double fullArea, double operatingSeconds, double productUsed,
                                             double averageRate, double productivity, float factor);
    bool HasAreaCounterData() const;
    void DrawDeviceTotals(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    // The report sections of the device totals: devices in the totals' order, the
    // console's own seeder and sensor devices left out.
    static std::vector<SDeviceTotalsSection> BuildDeviceTotalsSections(const TDeviceTotals &totals);

    // The filled text pairs.
    const STextPair &GetJobDetailRow(int row) const { return m_jobDetails[size_t(row)]; }
    const STextPair &GetProductParameterRow(int row) const { return m_productParameters[size_t(row)]; }
    const STextPair &GetNRateRow(int row) const { return m_nRates[size_t(row)]; }
    const STextPair &GetBoomRow(int row) const { return m_boom[size_t(row)]; }
    const STextPair &GetCropRow(int row) const { return m_crop[size_t(row)]; }
    const STextPair &GetWeatherRow(int row) const { return m_weather[size_t(row)]; }
    // Products 0 to 24, then their rates.
    const STextPair &GetProductRow(int row) const { return m_products[size_t(row)]; }

private:
    // What the planning-service pages show, copied from the planning windows on the GUI
    // thread before the first of those pages is painted.
    struct SRefillItem
    {
        bool isHeading = false;
        QString heading;
        QStringList columnHeaders;
        // Per row and column; a null text marks a cell without an item.
        QList<QStringList> cells;
    };
    struct SPlanningTexts
    {
        bool hasBasicBlock = false;
        std::vector<STextPair> basicRows;
        bool hasFertilizerBlock = false;
        std::vector<STextPair> fertilizerRows;
        bool hasPurchaseGrid = false;
        std::vector<STextPair> purchaseRows;
        bool hasLastFillGrid = false;
        std::vector<STextPair> lastFillRows;
        bool hasPlanningGrid = false;
        std::vector<STextPair> planningRows;
        bool hasRefillBox = false;
        std::vector<SRefillItem> refillItems;
    };

    // A number in the unit of the units type, unscaled.
    static QString ValueText(double value, int unitsType, int precision);
    QVariant ImplementParam(int id) const;
    QVariant ImplementParam(int id, int index) const;
    // A text's height in the rectangle with the flags, in the painter's current font.
    static int TextHeight(QPainter *painter, const QRect &rect, int flags, const QString &text);
    int RowTextHeight(QPainter *painter, const QString &label, const QString &value) const;
    // Breaks the page when the cursor has passed its bottom.
    void BreakPageWhenFull(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight);
    void DrawSectionRows(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                         const QString &heading, const std::vector<STextPair> &rows);
    void DrawRows(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                  const std::vector<STextPair> &rows);
    // The covered area of a coverage path in square metres; 0 without the path.
    double PathCoveredArea(int pathIndex) const;
    QStringList ChannelProducts(int channel) const;
    double AreaCounterValue(int parameter, int counter, int channel) const;
    const SPlanningTexts &PlanningTexts();
    static SPlanningTexts CapturePlanningTexts();
    void DrawRefillTable(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                         const SRefillItem &table);

    QRect m_labelText;
    QRect m_valueText;
    QRect m_labelCell;
    QRect m_valueCell;

    std::array<STextPair, 10> m_jobDetails;
    std::array<STextPair, 6> m_productParameters;
    std::array<STextPair, 2> m_nRates;
    std::array<STextPair, 2> m_boom;
    std::array<STextPair, 6> m_crop;
    std::array<STextPair, 5> m_weather;
    std::array<STextPair, 50> m_products;

    QString m_pageTitle;
    QString m_sectionHeading;
    TJobExportRecord m_record;
    std::unique_ptr<TBaseParamGetter> m_implementProfile;

    std::unique_ptr<SPlanningTexts> m_planningTexts;
};

#endif
