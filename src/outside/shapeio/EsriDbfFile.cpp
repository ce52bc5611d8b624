#include "EsriDbfFile.h"

#include "EsriDbfCharacterField.h"
#include "EsriDbfIntegerField.h"
#include "EsriDbfNumberField.h"
#include "EsriDbfTextField.h"
#include "ShapelibFileHooks.h"
#include "ShapelibScratchFolder.h"

#include <QFile>
#include <QtEndian>

#include <shapefil.h>

#include <algorithm>
#include <cstring>

namespace {

// A field's bytes without the padding of spaces or zero bytes after its value.
QByteArray Unpadded(const char *bytes, int size)
{
    while (size > 0 && (bytes[size - 1] == ' ' || bytes[size - 1] == '\0'))
        --size;
    return QByteArray(bytes, size);
}

bool IsNumericType(char type);

// Only texts keep their leading spaces: numbers are aligned right with spaces. A number
// cell of asterisks is dBase's empty value.
std::unique_ptr<EsriDbfField> MakeField(char type, const QByteArray &text)
{
    if (IsNumericType(type) && !text.trimmed().isEmpty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return c == '*' || c == ' '; }))
        return std::make_unique<EsriDbfTextField>(type, QByteArray());
    switch (type) {
    case 'C':
        return std::make_unique<EsriDbfCharacterField>(text);
    case 'I':
        return std::make_unique<EsriDbfIntegerField>(text.trimmed().toInt());
    // Numbers are read in the C locale whatever the console's language: a table
    // always writes "." as its decimal point. An empty cell, or one that holds no
    // number, stays the text it is: it has no value.
    case 'N':
    case 'F': {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok)
            break;
        if (type == 'N')
            return std::make_unique<EsriDbfNumberField>(value);
        return std::make_unique<EsriDbfFloatingPointField>(value);
    }
    default:
        break;
    }
    return std::make_unique<EsriDbfTextField>(type, text.trimmed());
}

bool IsNumericType(char type)
{
    return type == 'I' || type == 'N' || type == 'F';
}

// A double column holds the value's eight bytes; anything else is no double.
std::unique_ptr<EsriDbfField> MakeDoubleField(const char *bytes, int size)
{
    if (size != int(sizeof(double)))
        return std::make_unique<EsriDbfTextField>('O', Unpadded(bytes, size).trimmed());
    return std::make_unique<EsriDbfDoubleField>(qFromLittleEndian<double>(bytes));
}

// A number as its column of width length with decimals places stores it: fixed-point
// when that fits, else in exponent form with as many digits as fit.
QByteArray NumberText(double value, int length, int decimals)
{
    QByteArray text = QByteArray::number(value, 'f', decimals);
    for (int digits = 15; text.size() > length && digits > 0; --digits)
        text = QByteArray::number(value, 'g', digits);
    return text;
}

} // namespace

tagEsriDbfFieldDescriptor tagEsriDbfFieldDescriptor::Make(const char *name, char type, int length,
                                                          int decimalCount)
{
    tagEsriDbfFieldDescriptor descriptor;
    std::strncpy(descriptor.name, name, sizeof(descriptor.name) - 1);
    descriptor.type = type;
    descriptor.length = static_cast<std::uint8_t>(length);
    descriptor.decimalCount = static_cast<std::uint8_t>(decimalCount);
    return descriptor;
}

bool EsriDbfFile::Open(const QString &path)
{
    Clear();
    // Read whole first, as the main file is, so that where it comes from is the source's to say.
    QByteArray bytes;
    if (!ShapelibFileSource::ReadWhole(LayerFile(path, ".dbf"), bytes))
        return false;
    ShapelibMemoryFiles served;
    served.Serve(".dbf", bytes);
    QByteArray codePage;
    if (ShapelibFileSource::ReadWhole(LayerFile(path, ".cpg"), codePage))
        served.Serve(".cpg", codePage);
    const DBFHandle table = DBFOpenLL("served", "rb", served.Hooks());
    if (!table)
        return false;

    const int fieldCount = DBFGetFieldCount(table);
    for (int f = 0; f < fieldCount; ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(table, f, name, &width, &decimals);
        m_Descriptors.push_back(tagEsriDbfFieldDescriptor::Make(name, DBFGetNativeFieldType(table, f), width,
                                                                decimals));
    }

    const int recordCount = DBFGetRecordCount(table);
    // Damaged rows waiting for a whole one after them.
    int damagedRows = 0;
    for (int r = 0; r < recordCount; ++r) {
        // The raw row keeps leading spaces of texts, which the library's readers trim.
        const char *row = DBFReadTuple(table, r);
        // A row cut short ends what the table holds whole.
        if (!row) {
            m_Damaged = true;
            break;
        }
        // Zero bytes or garbage where its deletion flag belongs: the row holds no values,
        // and keeps its place, so that the whole rows after it stay with their shapes. Such
        // rows at the end are none.
        if (row[0] != ' ' && row[0] != '*') {
            m_Damaged = true;
            ++damagedRows;
            continue;
        }
        for (; damagedRows > 0; --damagedRows) {
            EsriDbfRecord empty;
            for (int f = 0; f < fieldCount; ++f)
                empty.AddField(EsriDbfTextField(m_Descriptors[f].type, QByteArray()));
            m_DamagedRecords.push_back(static_cast<int>(m_Records.size()));
            m_Records.push_back(std::move(empty));
        }
        EsriDbfRecord record;
        for (int f = 0; f < fieldCount; ++f) {
            const char *bytes = row + table->panFieldOffset[f];
            if (m_Descriptors[f].type == 'O') {
                record.AddField(*MakeDoubleField(bytes, table->panFieldSize[f]));
                continue;
            }
            const QByteArray text = Unpadded(bytes, table->panFieldSize[f]);
            record.AddField(*MakeField(m_Descriptors[f].type, text));
        }
        m_Records.push_back(std::move(record));
    }
    m_Day = table->nUpdateDay;
    m_Month = table->nUpdateMonth;
    m_Year = 1900 + table->nUpdateYearSince1900;
    m_CodePage = table->pszCodePage ? QByteArray(table->pszCodePage).trimmed() : QByteArray();
    DBFClose(table);
    return true;
}

void EsriDbfFile::Clear()
{
    m_Descriptors.clear();
    m_Records.clear();
    m_DamagedRecords.clear();
    m_Damaged = false;
    m_CodePage.clear();
}

bool EsriDbfFile::IsUtf8() const
{
    const QByteArray name = m_CodePage.trimmed().toUpper();
    return name == "UTF-8" || name == "UTF8" || name == "65001";
}

const tagEsriDbfFieldDescriptor *EsriDbfFile::GetFieldDescriptor(int index) const
{
    if (index < 0 || index >= GetNumberOfFieldDescriptors())
        return nullptr;
    return &m_Descriptors[index];
}

int EsriDbfFile::GetFieldIndex(const char *name) const
{
    for (int i = 0; i < GetNumberOfFieldDescriptors(); ++i) {
        if (std::strncmp(m_Descriptors[i].name, name, sizeof(m_Descriptors[i].name)) == 0)
            return i;
    }
    return -1;
}

const EsriDbfRecord *EsriDbfFile::GetRecord(int index) const
{
    if (index < 0 || index >= GetNumberOfRecords())
        return nullptr;
    return &m_Records[index];
}

bool EsriDbfFile::IsRecordDamaged(int index) const
{
    return std::binary_search(m_DamagedRecords.begin(), m_DamagedRecords.end(), index);
}

void EsriDbfFile::AddFieldDescriptor(const tagEsriDbfFieldDescriptor &descriptor)
{
    m_Descriptors.push_back(descriptor);
}

void EsriDbfFile::SetDate(int day, int month, int year)
{
    m_Day = day;
    m_Month = month;
    m_Year = year;
}

bool EsriDbfFile::Write(const QString &path) const
{
    const ShapelibScratchFolder scratch(path);
    if (!scratch.IsValid())
        return false;
    m_RefusedValues = 0;
    const DBFHandle table =
        DBFCreateEx(scratch.Layer().constData(), m_CodePage.isEmpty() ? "LDID/87" : m_CodePage.constData());
    if (!table)
        return false;

    bool written = true;
    for (const tagEsriDbfFieldDescriptor &descriptor : m_Descriptors) {
        char name[sizeof(descriptor.name) + 1] = {};
        std::memcpy(name, descriptor.name, sizeof(descriptor.name));
        written = written && DBFAddNativeFieldType(table, name, descriptor.type, descriptor.length,
                                                   descriptor.decimalCount) >= 0;
    }
    DBFSetLastModifiedDate(table, std::clamp(m_Year - 1900, 0, 255), m_Month, m_Day);

    for (int r = 0; written && r < GetNumberOfRecords(); ++r) {
        const EsriDbfRecord &record = m_Records[r];
        for (int f = 0; written && f < GetNumberOfFieldDescriptors(); ++f) {
            const EsriDbfField *field = record.GetField(f);
            if (!field) {
                written = DBFWriteNULLAttribute(table, r, f);
                continue;
            }
            const tagEsriDbfFieldDescriptor &descriptor = m_Descriptors[f];
            QByteArray text = field->GetText();
            const auto *number = dynamic_cast<const EsriDbfNumberField *>(field);
            if (number && (descriptor.type == 'N' || descriptor.type == 'F'))
                text = NumberText(number->GetValue(), descriptor.length, descriptor.decimalCount);
            if (IsNumericType(descriptor.type))
                text = text.rightJustified(descriptor.length, ' ');
            // The library would cut a long value silently: a value that does not fit is
            // left out of its cell, and the caller told, rather than stored wrong.
            if (text.size() > descriptor.length) {
                ++m_RefusedValues;
                written = DBFWriteNULLAttribute(table, r, f);
                continue;
            }
            written = DBFWriteAttributeDirectly(table, r, f, text.data());
        }
    }
    DBFClose(table);
    return written && scratch.MoveTo(".dbf", path);
}
