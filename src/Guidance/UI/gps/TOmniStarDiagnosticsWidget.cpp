/*
 * Shows the state of the satellite correction signal, its services and its subscriptions as a form
 * of captions and values, kept current while the widget is visible. The constructor builds the
 * rows from the name tables and keeps them in m_Rows, whose order also decides the striped
 * background. Showing and hiding the widget calls Register, which fetches three event type numbers
 * from the receiver. The event method compares incoming events with these and passes each match to
 * ShowStatus, ShowServices or ShowSubscriptions. Those turn codes into texts through the tables
 * below and write them to the labels, which they find by object name.
 */
#include "TOmniStarDiagnosticsWidget.h"

#include "CorrectionRegionTable.h"
#include "TGPSAPI.h"
#include "TRegionSettingsProxy.h"
#include "TShadowedLabel.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QPainter>

namespace {

// These four are positions in TUnitAbbreviations::UnitAbbreviations, so they have to change along
// with the order of that table.
constexpr int SecondsUnit = 128;
constexpr int HertzUnit = 132;
constexpr int FrequencyUnit = 133;
constexpr int SignalUnit = 134;
constexpr int ServiceBlocks = 3;
// With three blocks of ten rows after the twelve status rows, the form has 42 rows.
constexpr int StatusRows = 12;
constexpr int BlockRows = 10;

// The captions are translated in this context, the values in the one without "Class". The context
// in each QT_TRANSLATE_NOOP has to match the one used at lookup, or the text stays untranslated.
const char *const CaptionContext = "TOmniStarDiagnosticsWidgetClass";

// Holds a row's caption and the object names of its two labels. In the block table the names are
// only endings, and a null caption stands for the numbered caption of the block.
struct SRowName
{
    const char *caption;
    const char *captionName;
    const char *valueName;
};

// The order here is the order on screen. The constructor also reaches the rows at positions 6 and
// 7 by number, so a row inserted before them shifts those settings to other rows.
const SRowName StatusRowNames[StatusRows] = {
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Carrier Frequency:"), "label_Sat_Freq", "labelSatFreq"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Symbol Rate:"), "label_Sat_Srate", "labelSatSrate"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Service ID:"), "label_Sat_Sid", "labelSatSid"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Scrambler Vector:"), "label_Sat_Scrv", "labelSatScrv"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Current Frequency:"), "label_Cur_Freq", "labelCurFreq"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Signal Quality:"), "label_Sq", "labelSq"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Signal To Noise Ratio:"), "label_Snr", "labelSnr"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Message Age:"), "label_Msg_Age", "labelMsgAge"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Decoded Service ID:"), "label_Decoded_SID", "labelDecodedSID"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Active Service:"), "label_Service_Enum", "labelServiceEnum"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Bit Error Rate:"), "label_Ber", "labelBer"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Tracking Status:"), "label_Lock", "labelLock"},
};

// A block's rows; the names carry the block number after "Service".
const SRowName BlockRowNames[BlockRows] = {
    {nullptr, "_Type", "Type"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Status:"), "_Status", "Status"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Solution Mode:"), "_Solution_Mode", "SolutionMode"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Station ID:"), "_StationID", "StationID"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Good Messages:"), "_Good_Msg", "GoodMsg"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Bad Messages:"), "_Bad_Msg", "BadMsg"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Subscribed Modes:"), "_Subscription_Mode", "SubscriptionMode"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Expiry:"), "_Expiry", "Expiry"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Subscription ID:"), "_SubscriptionID", "SubscriptionID"},
    {QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Engine Version:"), "_Engine_Version", "EngineVersion"},
};

// One caption for each block, used for the row whose caption is null in BlockRowNames.
const char *const BlockCaptions[ServiceBlocks] = {
    QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Service 1:"),
    QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Service 2:"),
    QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidgetClass", "Service 3:"),
};

// Blocks count from 0 in the code and from 1 in the names: block 0 with "GoodMsg" gives
// "labelService1GoodMsg". The constructor and the event handlers both use this, so the names they
// build agree.
QString BlockValueName(int block, const char *row)
{
    return QStringLiteral("labelService%1%2").arg(block + 1).arg(QLatin1String(row));
}

// The index is not checked; callers pass one of the unit constants above.
QString OmniStarDiagnosticsWidgetUnit(int entry)
{
    return TUnitAbbreviations::UnitAbbreviations[entry];
}

// What the code means depends on the table: a plain value for modes and stations, a mask in
// SubscribedModes and a bit number in the status tables.
struct SCodeText
{
    int code;
    const char *text;
};

// Texts by code, for the OmniSTAR entries (0 and 2) and for TerraSTAR (1).
const SCodeText OmniSTARSolutionModes[] = {
    {60, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR VBS")},
    {61, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP")},
    {62, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR XP")},
    {63, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP/XP")},
    {64, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP/G2")},
    {65, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR G2")},
    {66, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR MS")},
    {67, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR L1")},
};
// Codes 62 and 65 also stand in the table above with other texts, so the two tables cannot be
// merged.
const SCodeText TerraSTARSolutionModes[] = {
    {62, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "TerraSTAR GPS")},
    {65, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "TerraSTAR GPS + GLONASS")},
    {68, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "TerraSTAR GLONASS")},
};
// Looked up by exact value, so a station number between the listed ones has no text and is shown
// as unknown.
const SCodeText OmniSTARStations[] = {
    {102, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR VBS")},
    {1000, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP")},
    {1001, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP XP")},
    {1002, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP G2")},
    {1003, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR MS + GPS")},
    {1004, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR MS + GPS + GLONASS")},
    {1005, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR MS + GLONASS")},
    {1008, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR XP + GPS")},
    {1012, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR G2 + GPS")},
    {1013, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR G2 + GPS + GLONASS")},
    {1014, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR G2 + GLONASS")},
    {1016, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP XP + GPS")},
    {1017, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR L1 + GPS")},
    {1018, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR L1 + GPS + GLONASS")},
    {1019, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR L1 + GLONASS")},
    {1020, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP G2 + GPS")},
    {1021, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP G2 + GPS + GLONASS")},
    {1022, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniSTAR HP G2 + GLONASS")},
};
// All three codes occur in the table above as well, with other meanings; the service entry decides
// which table is read.
const SCodeText TerraSTARStations[] = {
    {1008, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "TerraSTAR GLONASS")},
    {1013, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "TerraSTAR GPS + GLONASS")},
    {1014, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "TerraSTAR GPS")},
};
// Each code is a mask with a single bit, and several can apply at once. The order here is the
// order of the lines shown.
const SCodeText SubscribedModes[] = {
    {0x0001, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniStar XP")},
    {0x0002, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniStar HP")},
    {0x0004, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "OmniStar G2")},
    {0x0100, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "GPS Corrections")},
    {0x0200, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "GLONASS Corrections")},
    {0x4000, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Subscription disabled by air command")},
};

// The status bit texts of each service; a bit missing from a service's list has none.
const SCodeText HPStatusBits[] = {
    {31, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Needs Update")},
    {30, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Datums Updated")},
    {29, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Ellipsoids Updated")},
    {28, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Global Beams Updated")},
    {27, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Satellites Updated")},
    {26, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Static Init Mode")},
    {20, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No L1 Corrections")},
    {19, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No L1 Mapping Message")},
    {18, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No l1 Datum Message")},
    {17, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No L1 Almanac")},
    {16, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No L1 Stations")},
    {11, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Altitude Error")},
    {10, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Mapping Message")},
    {9, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Stations")},
    {8, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Velocity Error")},
    {7, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Time")},
    {6, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Position")},
    {5, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Ephemeris")},
    {4, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Measurements")},
    {3, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Link Error")},
    {2, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Wet Error")},
    {1, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Region Error")},
    {0, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Expiration Error")},
};
// Bits 0 to 3 read the same in all three status tables, but others differ: bit 5 is "Database
// Invalid" here, "No Ephemeris" above and "No Almanac" below.
const SCodeText TerraSTARStatusBits[] = {
    {31, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Message Received")},
    {30, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Access Changed")},
    {29, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Station Updated")},
    {28, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Beam Updated")},
    {27, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Bubble Test")},
    {26, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Reset Channel")},
    {23, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Out of Local Area")},
    {6, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Bad Data")},
    {5, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Database Invalid")},
    {4, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Position")},
    {3, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Link Error")},
    {2, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Wet Error")},
    {1, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Region Error")},
    {0, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Expiration Error")},
};
// Bits 16 and up are shown as warnings and the lower ones as errors, so the bit number of an entry
// also decides its heading.
const SCodeText VBSStatusBits[] = {
    {31, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Need Update")},
    {30, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Datums Updated")},
    {29, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Ellipsoids Updated")},
    {28, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Global Beams Updated")},
    {27, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Satellites Updated")},
    {23, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Wet Warning")},
    {7, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Time")},
    {6, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Position")},
    {5, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Almanac")},
    {4, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "No Remote Sites")},
    {3, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Link Error")},
    {2, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Wet Error")},
    {1, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Region Error")},
    {0, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Expiration Error")},
};

// Takes the array by reference so that its length is deduced and no table needs an end mark. A
// code that is not listed gives null, which TextOrUnknown turns into "Unknown" and AppendBits
// leaves out.
template <std::size_t N> const char *Find(const SCodeText (&table)[N], int code)
{
    for (const SCodeText &entry : table)
        if (entry.code == code)
            return entry.text;
    return nullptr;
}

// Translates at the time of the call, since the tables hold only the source texts that
// QT_TRANSLATE_NOOP marks for the translation tools.
QString OmniStarDiagnosticsWidgetTranslated(const char *text)
{
    return QCoreApplication::translate("TOmniStarDiagnosticsWidget", text);
}

// Accepts null, so the result of Find can be passed straight in.
QString TextOrUnknown(const char *text)
{
    return OmniStarDiagnosticsWidgetTranslated(text ? text : QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Unknown"));
}

// The texts of the set bits of one half of the status word, highest bit first, under
// their heading; a set bit without a text still brings the heading.
void AppendBits(QStringList &lines, const char *heading, quint32 bits, int low, int high, const char *(*text)(int))
{
    bool any = false;
    // A first pass only looks for a set bit, since the heading has to come before the texts. The
    // unsigned 1u keeps the shift to bit 31 well defined.
    for (int bit = high; bit >= low; --bit)
        any = any || (bits & (1u << bit)) != 0;
    // A half without set bits adds nothing, not even its heading.
    if (!any)
        return;
    lines.append(OmniStarDiagnosticsWidgetTranslated(heading));
    for (int bit = high; bit >= low; --bit)
        if ((bits & (1u << bit)) != 0)
            if (const char *found = text(bit))
                lines.append(OmniStarDiagnosticsWidgetTranslated(found));
}

} // namespace

// Adds the twelve status rows first and the three blocks after them, then adjusts single rows and
// finally the fonts and colours of all. The later steps go through m_Rows, so they have to follow
// the adding.
TOmniStarDiagnosticsWidget::TOmniStarDiagnosticsWidget(QWidget *parent)
    : QWidget(parent)
    , m_Form(new QFormLayout(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TOmniStarDiagnosticsWidgetClass"));
    resize(371, 1422);
    m_Form->setObjectName(QStringLiteral("formLayout"));
    m_Form->setSpacing(6);
    m_Form->setContentsMargins(11, 11, 11, 11);
    m_Form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_Form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    for (const SRowName &row : StatusRowNames)
        AddRow(row.caption, QString::fromLatin1(row.captionName), QString::fromLatin1(row.valueName));
    for (int block = 0; block < ServiceBlocks; ++block) {
        for (const SRowName &row : BlockRowNames) {
            const char *caption = row.caption ? row.caption : BlockCaptions[block];
            const SRow added = AddRow(caption, QStringLiteral("label_Service%1%2").arg(block + 1).arg(QLatin1String(row.captionName)),
                                      BlockValueName(block, row.valueName));
            // Only the row that opens a block gets the minimum width; as the captions share a
            // column, that is enough to hold the column open.
            if (!row.caption)
                added.caption->setMinimumWidth(150);
        }
    }
    // Rows 6 and 7 are "Signal To Noise Ratio:" and "Message Age:". AddRow turned wrapping on for
    // every label, so it can be turned off only after the rows exist.
    m_Rows[6].caption->setWordWrap(false);
    m_Rows[7].value->setIndent(0);

    QPalette shown = palette();
    // Set on the widget itself, so that the labels can inherit the colour through the palette; the
    // captions are given their own colour below.
    shown.setBrush(QPalette::All, QPalette::WindowText, regularTextColor);
    setPalette(shown);
    for (const SRow &row : qAsConst(m_Rows)) {
        for (TShadowedLabel *label : {row.caption, row.value}) {
            QFont font = label->font();
            // Turns the point size into the same number of pixels, 14 points into 14 pixels, so
            // the text no longer grows with the screen's resolution. Qt gives -1 as the point size
            // of a font already set in pixels, which is then left alone.
            if (font.pointSize() > 0)
                font.setPixelSize(font.pointSize());
            label->setFont(font);
        }
        row.caption->SetTextColor(regularLabelTextColor);
    }
}

TOmniStarDiagnosticsWidget::~TOmniStarDiagnosticsWidget() = default;

// Makes both labels as children of the widget, which therefore deletes them. The returned row is a
// copy, but it points to the same labels as the one kept in m_Rows.
TOmniStarDiagnosticsWidget::SRow TOmniStarDiagnosticsWidget::AddRow(const char *caption, const QString &captionName,
                                                                    const QString &valueName)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"), 14, QFont::Bold);
    SRow row;
    row.caption = new TShadowedLabel(QCoreApplication::translate(CaptionContext, caption), this);
    // The dash stands until the first event brings a value; the handlers use the same dash for a
    // block with nothing to show.
    row.value = new TShadowedLabel(QStringLiteral("-"), this);
    row.caption->setObjectName(captionName);
    row.value->setObjectName(valueName);
    for (TShadowedLabel *label : {row.caption, row.value}) {
        label->setFont(font);
        label->setWordWrap(true);
    }
    m_Form->addRow(row.caption, row.value);
    m_Rows.append(row);
    return row;
}

// Searches captions and values alike and returns the first match, so object names have to be
// unique across both. Captions have an underscore after "label" or the block number, as in
// "label_Sq" beside "labelSq". An unknown name gives null.
TShadowedLabel *TOmniStarDiagnosticsWidget::GetLabel(const QString &objectName) const
{
    for (const SRow &row : m_Rows) {
        if (row.caption->objectName() == objectName)
            return row.caption;
        if (row.value->objectName() == objectName)
            return row.value;
    }
    return nullptr;
}

// A name without a label is passed over silently, so a misspelt one shows up only as a row that
// keeps its dash.
void TOmniStarDiagnosticsWidget::SetValue(const QString &valueName, const QString &text)
{
    if (TShadowedLabel *label = GetLabel(valueName))
        label->setText(text);
}

// Changes the captions of the subscription rows, not their values; the underscores in the name
// make the difference.
void TOmniStarDiagnosticsWidget::SetSubscriptionIdLabel(const QString &text)
{
    for (int block = 0; block < ServiceBlocks; ++block)
        if (TShadowedLabel *label = GetLabel(QStringLiteral("label_Service%1_SubscriptionID").arg(block + 1)))
            label->setText(text);
}

// Makes the same three calls for showing and hiding, with only the flag changed. The numbers they
// return are what event() compares with. Without a receiver the members keep their earlier values.
void TOmniStarDiagnosticsWidget::Register(bool shown)
{
    TGPSAPI *receiver = VerdaControllerPtr ? VerdaControllerPtr->m_gpsAPI : nullptr;
    if (!receiver)
        return;
    m_StatusEventType = receiver->OmniSTARDiagnosticsHookA(this, shown);
    m_ServiceEventType = receiver->OmniSTARDiagnosticsHookB(this, shown);
    m_SubscriptionEventType = receiver->OmniSTARDiagnosticsHookC(this, shown);
}

void TOmniStarDiagnosticsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Register(true);
}

void TOmniStarDiagnosticsWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Register(false);
}

// The event types are known only at run time, so they are compared one by one instead of in a
// switch. Everything else, including show, hide and paint events, has to reach QWidget::event, or
// the handlers for those would not run.
bool TOmniStarDiagnosticsWidget::event(QEvent *event)
{
    const int type = int(event->type());
    // Type 0 is QEvent::None, so a member that holds 0 can never match an event.
    if (type != 0) {
        if (type == m_StatusEventType) {
            // The cast is unchecked and relies on the receiver using this number only for events
            // of this class.
            ShowStatus(*static_cast<TLBandStatusEvent *>(event));
            return true;
        }
        if (type == m_ServiceEventType) {
            ShowServices(*static_cast<TLBandServiceEvent *>(event));
            return true;
        }
        if (type == m_SubscriptionEventType) {
            ShowSubscriptions(*static_cast<TLBandSubscriptionEvent *>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

// Fills the twelve status rows, each event replacing all of them.
void TOmniStarDiagnosticsWidget::ShowStatus(const TLBandStatusEvent &status)
{
    // Divides by 1000 and keeps three decimals, so no whole unit of the source value is lost:
    // 1539872 is shown as 1539.872.
    SetValue(QStringLiteral("labelSatFreq"), QStringLiteral("%1 %2")
                                                 .arg(QString::number(status.carrierFrequency / 1000.0, 'f', 3))
                                                 .arg(OmniStarDiagnosticsWidgetUnit(FrequencyUnit)));
    SetValue(QStringLiteral("labelSatSrate"), QStringLiteral("%1").arg(status.symbolRate));
    SetValue(QStringLiteral("labelSatSid"), status.serviceId);
    SetValue(QStringLiteral("labelSatScrv"), status.scramblerVector);
    SetValue(QStringLiteral("labelCurFreq"), QStringLiteral("%1 %2")
                                                 .arg(QString::number(status.currentFrequency / 1000.0, 'f', 3))
                                                 .arg(OmniStarDiagnosticsWidgetUnit(FrequencyUnit)));
    SetValue(QStringLiteral("labelSq"),
             QStringLiteral("%1 %2").arg(QString::number(status.signalQuality, 'f', 2)).arg(OmniStarDiagnosticsWidgetUnit(SignalUnit)));
    // The unit is made of two table entries joined by an asterisk.
    SetValue(QStringLiteral("labelSnr"), QStringLiteral("%1 %2*%3")
                                             .arg(QString::number(status.signalToNoise, 'f', 2))
                                             .arg(OmniStarDiagnosticsWidgetUnit(SignalUnit))
                                             .arg(OmniStarDiagnosticsWidgetUnit(HertzUnit)));
    SetValue(QStringLiteral("labelMsgAge"),
             QStringLiteral("%1 %2").arg(QString::number(status.messageAge, 'f', 1)).arg(OmniStarDiagnosticsWidgetUnit(SecondsUnit)));
    SetValue(QStringLiteral("labelDecodedSID"), status.decodedServiceId);
    // A negative number or one past the end of the name table is shown as unknown. The test has to
    // come before the conversion to std::size_t, which would turn a negative number into a huge
    // index.
    const bool known = status.activeService >= 0 && status.activeService < int(CorrectionServiceStrArray.size());
    SetValue(QStringLiteral("labelServiceEnum"),
             known ? CorrectionServiceStrArray[std::size_t(status.activeService)] : tr("Unknown"));
    // The second percent sign has no digit after it, so arg() leaves it in the text as it is.
    SetValue(QStringLiteral("labelBer"), QStringLiteral("%1 %").arg(status.bitErrorRate));
    SetValue(QStringLiteral("labelLock"), status.tracking ? tr("On") : tr("Off"));
}

// An entry's position tells the kind of service, while block is its place on screen. Absent
// entries leave no gap: with only entries 0 and 2 present, these fill "Service 1:" and "Service
// 2:", and the third block gets dashes.
void TOmniStarDiagnosticsWidget::ShowServices(const TLBandServiceEvent &services)
{
    int block = 0;
    for (int entry = 0; entry < int(services.services.size()); ++entry) {
        const SLBandServiceInfo &service = services.services[std::size_t(entry)];
        if (!service.present)
            continue;
        // The entry, not the block, picks the type name and the code tables, since a service may
        // have moved up on screen.
        SetValue(BlockValueName(block, "Type"), CorrectionServiceTypeStrArray[std::size_t(entry)]);
        SetValue(BlockValueName(block, "Status"), GetServiceStatusText(entry, service.statusBits));
        SetValue(BlockValueName(block, "SolutionMode"), GetSolutionModeText(entry, service.solutionMode));
        SetValue(BlockValueName(block, "StationID"), GetStationText(entry, service.station));
        SetValue(BlockValueName(block, "GoodMsg"), QStringLiteral("%1").arg(service.goodMessages));
        SetValue(BlockValueName(block, "BadMsg"), QStringLiteral("%1").arg(service.badMessages));
        ++block;
    }
    // Blocks left over are reset, or they would go on showing a service that is no longer present.
    for (; block < ServiceBlocks; ++block)
        for (const char *row : {"Type", "Status", "SolutionMode", "StationID", "GoodMsg", "BadMsg"})
            SetValue(BlockValueName(block, row), QStringLiteral("-"));
}

// Closes gaps as ShowServices does, but counts by the presence marks of its own event. It writes
// only the last four rows of a block and ShowServices only the first six, so neither overwrites
// the other.
void TOmniStarDiagnosticsWidget::ShowSubscriptions(const TLBandSubscriptionEvent &subscriptions)
{
    int block = 0;
    for (const SLBandSubscriptionInfo &subscription : subscriptions.subscriptions) {
        if (!subscription.present)
            continue;
        SetValue(BlockValueName(block, "SubscriptionMode"), GetSubscribedModesText(subscription.subscribedModes));
        // An expiry that is not a valid date is named as such instead of being formatted; valid
        // ones follow the regional settings.
        SetValue(BlockValueName(block, "Expiry"), subscription.expiry.isValid()
                                                      ? TRegionSettingsProxy().GetDateTimeString(subscription.expiry)
                                                      : tr("Invalid"));
        SetValue(BlockValueName(block, "SubscriptionID"), subscription.subscriptionId);
        SetValue(BlockValueName(block, "EngineVersion"), subscription.engineVersion);
        ++block;
    }
    // Resets just the four rows this event is responsible for.
    for (; block < ServiceBlocks; ++block)
        for (const char *row : {"SubscriptionMode", "Expiry", "SubscriptionID", "EngineVersion"})
            SetValue(BlockValueName(block, row), QStringLiteral("-"));
}

// Entry 1 has a table of its own, and entries 0 and 2 share one. Code 68 is therefore known for
// entry 1 but "Unknown" for the other two.
QString TOmniStarDiagnosticsWidget::GetSolutionModeText(int entry, int code)
{
    if (entry == 1)
        return TextOrUnknown(Find(TerraSTARSolutionModes, code));
    if (entry == 0 || entry == 2)
        return TextOrUnknown(Find(OmniSTARSolutionModes, code));
    // An entry outside 0 to 2 has no table, so its code is unknown whatever its value.
    return TextOrUnknown(nullptr);
}

// Chooses the table as GetSolutionModeText does: station 102 has a text for entries 0 and 2 and is
// "Unknown" for entry 1.
QString TOmniStarDiagnosticsWidget::GetStationText(int entry, int code)
{
    if (entry == 1)
        return TextOrUnknown(Find(TerraSTARStations, code));
    if (entry == 0 || entry == 2)
        return TextOrUnknown(Find(OmniSTARStations, code));
    return TextOrUnknown(nullptr);
}

// Gives one line for each listed bit that is set: 0x0300 gives "GPS Corrections" and "GLONASS
// Corrections". Bits without an entry are ignored, and 0 gives an empty text rather than
// "Unknown".
QString TOmniStarDiagnosticsWidget::GetSubscribedModesText(quint32 bits)
{
    QStringList texts;
    for (const SCodeText &mode : SubscribedModes)
        if ((bits & quint32(mode.code)) != 0)
            texts.append(OmniStarDiagnosticsWidgetTranslated(mode.text));
    return texts.join(QLatin1Char('\n'));
}

// Splits the status word into warnings and errors. For entry 0, 0x80000008 gives the lines
// "Warning(s):", "Needs Update", "Error(s):" and "Link Error"; a word of 0 gives an empty text.
QString TOmniStarDiagnosticsWidget::GetServiceStatusText(int entry, quint32 bits)
{
    // The tables differ in length, so each needs its own instance of Find. Lambdas without
    // captures convert to one plain function pointer type, which lets AppendBits work with any of
    // them.
    const char *(*text)(int) = nullptr;
    switch (entry) {
    case 0: text = [](int bit) { return Find(HPStatusBits, bit); }; break;
    case 1: text = [](int bit) { return Find(TerraSTARStatusBits, bit); }; break;
    case 2: text = [](int bit) { return Find(VBSStatusBits, bit); }; break;
    // Returns before AppendBits could call the pointer, which is still null for an unknown entry.
    default: return QString();
    }
    QStringList lines;
    // The upper sixteen bits come first, so warnings stand above errors.
    AppendBits(lines, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Warning(s):"), bits, 16, 31, text);
    AppendBits(lines, QT_TRANSLATE_NOOP("TOmniStarDiagnosticsWidget", "Error(s):"), bits, 0, 15, text);
    return lines.join(QLatin1Char('\n'));
}

// Takes every second row from the second on, so the 42 rows give 21 bands. The geometry is read
// from the labels, so the bands are right only once the layout has placed them, and they follow
// when wrapped text changes a row's height.
QList<QRect> TOmniStarDiagnosticsWidget::GetRowBands() const
{
    QList<QRect> bands;
    for (int row = 1; row < m_Rows.size(); row += 2) {
        const SRow &shown = m_Rows.at(row);
        // The band spans the full width, margins included, and is as high as the taller label,
        // since either one may wrap onto more lines.
        bands.append(QRect(0, shown.caption->y(), width(), qMax(shown.caption->height(), shown.value->height())));
    }
    return bands;
}

// Qt paints child widgets after their parent, so the bands drawn here lie behind the labels.
void TOmniStarDiagnosticsWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Without this the default pen would draw an outline around each band.
    painter.setPen(Qt::NoPen);
    painter.setBrush(alternatingRowColor);
    for (const QRect &band : GetRowBands())
        painter.drawRect(band);
}
