/*
 * Reads the use of main memory, the USB drive and the file system through TSystemSettingsProxy and
 * draws each as a used share on its own bar. The form class builds the labels and bars once, from
 * the constructor, and the widget reaches them through m_ui after that. Showing the page takes a
 * reading at once and starts m_refreshTimer; each tick takes another until hiding the page stops
 * it. Every update ends in SetBar, directly or through SetNoReading, so a failed reading replaces
 * the previous figures instead of leaving them on screen.
 */
#include "TDiagnosticsWidget.h"

#include "TProgressBar.h"
#include "TSystemSettingsProxy.h"
#include "UIColors.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <climits>

namespace {

const char *const PercentFormat = "%p%";
const char *const NoReadingFormat = "---";
const char *const NoUSBFormat = QT_TRANSLATE_NOOP("TDiagnosticsWidget", "No USB");
constexpr int FullScale = INT_MAX;

// Format first: the bar formats its text with the range and value that follow.
void SetBar(TProgressBar *bar, const QString &format, int total, int value)
{
    bar->setFormat(format);
    bar->setRange(0, total);
    bar->setValue(value);
}

// Value equals maximum, so the bar is drawn full behind the text. The formats passed here hold no
// %p, so no percentage appears with it.
void SetNoReading(TProgressBar *bar, const QString &format)
{
    SetBar(bar, format, FullScale, FullScale);
}

} // namespace

void TDiagnosticsWidgetClass::setupUi(QWidget *widget)
{
    // A name the caller has already given the widget is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("TDiagnosticsWidgetClass"));
    widget->resize(275, 144);
    QPalette palette;
    const QBrush white(QColor(255, 255, 255, 255), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Base, white);
        palette.setBrush(group, QPalette::Window, white);
        // Dark on the white form, whatever the console's scheme writes in its fields.
        palette.setBrush(group, QPalette::Text, QBrush(Qt::black));
    }
    widget->setPalette(palette);

    formLayout = new QFormLayout(widget);
    formLayout->setSpacing(6);
    formLayout->setContentsMargins(11, 11, 11, 11);
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const QMargins margins = formLayout->contentsMargins();
    formLayout->setContentsMargins(margins.left(), 3, margins.right(), 3);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(2);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(11);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setWeight(50);
    font.setStrikeOut(false);
    // Each row holds the addresses of two form members, so the loop below can create the widgets
    // and store them in the form. The order of the rows is the order on the page, top to bottom.
    const struct
    {
        QLabel **label;
        TProgressBar **bar;
        const char *labelName;
        const char *barName;
    } rows[] = {
        {&label_16, &progressBar, "label_16", "progressBar"},
        {&label_17, &progressBar_2, "label_17", "progressBar_2"},
        {&label_18, &progressBar_3, "label_18", "progressBar_3"},
    };
    for (const auto &row : rows) {
        QLabel *label = new QLabel(widget);
        label->setObjectName(QLatin1String(row.labelName));
        label->setMinimumSize(QSize(0, 20));
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        verticalLayout->addWidget(label);
        TProgressBar *bar = new TProgressBar(widget);
        bar->setObjectName(QLatin1String(row.barName));
        // A starting figure only: the first showEvent replaces it with a reading.
        bar->setValue(24);
        bar->setAlignment(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
        bar->setOrientation(Qt::Horizontal);
        verticalLayout->addWidget(bar);
        *row.label = label;
        *row.bar = bar;
    }
    formLayout->setLayout(0, QFormLayout::SpanningRole, verticalLayout);

    retranslateUi(widget);
    // Finds child widgets by object name, so it has to come after the names are set.
    QMetaObject::connectSlotsByName(widget);
}

void TDiagnosticsWidgetClass::retranslateUi(QWidget *)
{
    label_16->setText(QCoreApplication::translate("TDiagnosticsWidgetClass", "Main Memory"));
    label_17->setText(QCoreApplication::translate("TDiagnosticsWidgetClass", "USB Memory"));
    label_18->setText(QCoreApplication::translate("TDiagnosticsWidgetClass", "File System"));
}

TDiagnosticsWidget::TDiagnosticsWidget(QWidget *parent) : QWidget(parent), m_ui(new TDiagnosticsWidgetClass)
{
    m_ui->setupUi(this);
    // The form's sizes are meant in pixels on the console's display.
    for (QLabel *label : {m_ui->label_16, m_ui->label_17, m_ui->label_18}) {
        QFont font = label->font();
        // pointSize() is -1 for a font sized in pixels, so such a font is left alone. The 11
        // points set by the form become 11 pixels.
        if (font.pointSize() > 0)
            font.setPixelSize(font.pointSize());
        label->setFont(font);
    }
    // Starts from the palette setupUi installed, so the white background stays and only the label
    // text colour changes.
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, regularLabelTextColor);
    setPalette(palette);
}

TDiagnosticsWidget::~TDiagnosticsWidget()
{
    // Frees only the struct of pointers. The labels, bars and layouts belong to this widget
    // through Qt's parent links and go with it.
    delete m_ui;
    if (m_refreshTimer.isActive())
        m_refreshTimer.stop();
}

// Replaces the 11 pixel font from the constructor with a bold-set 12 pixel one on the labels; the
// bars keep theirs.
void TDiagnosticsWidget::SetMiniWindowFonts()
{
    for (QLabel *label : {m_ui->label_16, m_ui->label_17, m_ui->label_18}) {
        QFont font = label->font();
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setWeight(75);
        font.setPixelSize(12);
        label->setFont(font);
    }
}

void TDiagnosticsWidget::UpdateMainMemory()
{
    const TSystemSettingsProxy proxy;
    quint32 total = 0, free = 0;
    if (proxy.GetMainMemoryInfo(total, free) < 0) {
        SetNoReading(m_ui->progressBar, QLatin1String(NoReadingFormat));
        return;
    }
    quint64 used = total - free;
    quint64 range = total;
    // The bar counts in int: a larger memory keeps its ratio on the bar's full scale.
    if (total > quint32(FullScale)) {
        // Multiplying before dividing keeps the precision, and 64 bits are enough: a 32-bit value
        // times a 31-bit one stays below 2^63. With total 4000000000 and used 1000000000 the
        // result is 536870911, a quarter of FullScale.
        used = used * quint64(FullScale) / quint64(total);
        range = quint64(FullScale);
    }
    SetBar(m_ui->progressBar, QLatin1String(PercentFormat), int(range), int(used));
}

void TDiagnosticsWidget::UpdateUSBMemory()
{
    static const QString noUSB = QCoreApplication::translate("TDiagnosticsWidget", NoUSBFormat);
    const TSystemSettingsProxy proxy;
    int total = 0, free = 0;
    // 1 means the figures are valid and 0 shows the "No USB" text; any other result counts as a
    // failed reading and shows dashes.
    const int result = proxy.GetUSBMemoryInfo(total, free);
    if (result == 1)
        SetBar(m_ui->progressBar_2, QLatin1String(PercentFormat), total, total - free);
    else if (result == 0)
        SetNoReading(m_ui->progressBar_2, noUSB);
    else
        SetNoReading(m_ui->progressBar_2, QLatin1String(NoReadingFormat));
}

void TDiagnosticsWidget::UpdateFileSystem()
{
    const TSystemSettingsProxy proxy;
    quint32 total = 0, free = 0;
    if (proxy.GetFileSystemInfo(total, free) < 0) {
        SetNoReading(m_ui->progressBar_3, QLatin1String(NoReadingFormat));
        return;
    }
    SetBar(m_ui->progressBar_3, QLatin1String(PercentFormat), int(total), int(total - free));
}

void TDiagnosticsWidget::UpdateAll()
{
    UpdateMainMemory();
    UpdateUSBMemory();
    UpdateFileSystem();
}

void TDiagnosticsWidget::showEvent(QShowEvent *event)
{
    // Read before the timer starts, or the bars would show old or starting values for the first
    // second.
    UpdateAll();
    m_refreshTimer.start(RefreshInterval, this);
    QWidget::showEvent(event);
}

void TDiagnosticsWidget::timerEvent(QTimerEvent *event)
{
    // Ticks of other timers on this widget go to the base class and cause no reading.
    if (event->timerId() != m_refreshTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    UpdateAll();
    update();
}

void TDiagnosticsWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_refreshTimer.stop();
}
