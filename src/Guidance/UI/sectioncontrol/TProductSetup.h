#ifndef TPRODUCTSETUP_H
#define TPRODUCTSETUP_H

#include "TConfigManager.h"
#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QString>
#include <QVector>

// The setup page of the application products of one type: granular (0), liquid (1)
// or NH3 (2). The list names the stored products of the page's type, with a "New
// Product..." row that opens the product wizard; the rows beside it edit the selected
// product's type, density, rate increment and rate presets, written at once. Products
// are never deleted or renamed here, and only one NH3 product can be made. GUI thread.
class TPushButton;
class TTableWidget;

class TProductSetup : public TInlineTableEdit
{
    Q_OBJECT

public:
    explicit TProductSetup(QWidget *parent);
    ~TProductSetup() override;

    // Set once, right after construction; the title follows it.
    void SetProductType(int type);
    int GetProductType() const { return m_ProductType; }

protected:
    // Lists the products again and selects the remembered one, else the first.
    void showEvent(QShowEvent *event) override;

public:
    void Setup() override;
    // The page stays open while a rate channel's increment or presets differ from its
    // product's; the feature manager's conflict dialog says so.
    bool SafeToCloseWindow() override;

public slots:
    double OnFinishedEditing() override;

public:
    void setProperties() override;

public slots:
    // A list row was chosen: the product's values are shown, or the wizard opens for the
    // "New Product..." row.
    void OnItemClicked(int row, int column) override;
    // Shows the selected product's calibration factors in place of its rows, or the rows
    // again.
    void OnCalFactorButtonClick();
    void OnProductWizardCompleted();
    void OnProductWizardCancelled();

public:
    void RebuildProductList();
    // One row per calibration factor of the selected product, "---" when it has none;
    // or the property rows while the factors are not asked for.
    virtual void ShowCalibrationFactors(int rows);
    // The selected product's factors above zero on the tanks of that implement; of every
    // implement when the name is empty or names none of its tanks. Profiles are read
    // afresh on every call.
    virtual int CountCalibrationFactors(const QString &implementName);
    // Per implement and tank, the factors of the selected product with three decimals.
    virtual void FillCalibrationFactors(const QString &productName);
    // The density row only on the granular page; the NH3 type cannot be changed, the
    // others only between granular and liquid.
    void SetPropertyRowsVisible(bool visible);

    // The product of each list row; empty for the "New Product..." row.
    const QVector<QString> &GetListedProducts() const { return m_ProductNames; }
    QString GetSelectedProduct() const { return m_SelectedProduct; }
    TPushButton *GetCalFactorButton() const { return m_CalFactorButton; }
    // Null before Setup.
    TTableWidget *GetCalFactorTable() const { return m_CalFactorTable; }
    bool AreCalibrationFactorsShown() const { return m_ShowFactors; }

private:
    // CountCalibrationFactors on the profiles as last read.
    int CountLoadedCalibrationFactors(const QString &implementName) const;
    void ApplyRateUnits(int productType);
    void ApplyDensityUnits();
    void EndWizard();

    QVector<QString> m_ProductNames;
    QString m_NewProductText;
    // Kept while the page is hidden.
    QString m_SelectedProduct;
    TTankProfileKeyList m_TankKeys;
    int m_ProductType = 0;
    TPushButton *m_CalFactorButton;
    TTableWidget *m_CalFactorTable = nullptr;
    bool m_ShowFactors = false;
    TEditProperty m_Rows[5];
    TEditProperty m_NameColumn;
};

#endif
