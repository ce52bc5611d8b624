#include "TDbfFile.h"

#include "EsriDbfNumberField.h"

#include <QByteArray>

#include <locale.h>
#include <stdlib.h>

namespace {

// The number at the start of text as a table writes it, with "." whatever the language
// the console runs in.
double LeadingNumber(const char *text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, c);
}

double ValueAt(const QVector<double> &values, int i)
{
    return i >= 0 && i < values.size() ? values[i] : 0.0;
}

} // namespace

bool TDbfFile::Open(const QString &path)
{
    m_Loaded = false;
    m_Path = path;
    m_Loaded = m_Table.Open(path);

    const int records = m_Table.GetNumberOfRecords();
    const int fields = m_Table.GetNumberOfFieldDescriptors();
    m_FieldMinimum.fill(0.0, fields);
    m_FieldMaximum.fill(0.0, fields);
    m_FieldMinimumNonZero.fill(0.0, fields);
    for (int j = 0; j < fields; ++j)
        m_FieldMinimum[j] = m_FieldMaximum[j] = m_FieldMinimumNonZero[j] = GetValue(0, unsigned(j));

    if (records > 1) {
        const int tenth = records / 10;
        int counter = 0;
        for (int k = 1; k < records; ++k) {
            if (++counter >= tenth) {
                emit DbfFilePercentProgress(int(100LL * k / records));
                counter = 0;
            }
            for (int j = 0; j < fields; ++j) {
                const double v = GetValue(unsigned(k), unsigned(j));
                if (v < m_FieldMinimum[j])
                    m_FieldMinimum[j] = v;
                if (v > 0.0 && (m_FieldMinimumNonZero[j] == 0.0 || m_FieldMinimumNonZero[j] > v))
                    m_FieldMinimumNonZero[j] = v;
                if (v > m_FieldMaximum[j])
                    m_FieldMaximum[j] = v;
            }
        }
    }
    emit DbfFilePercentProgress(100);
    return m_Loaded;
}

QString TDbfFile::GetFieldName(int i) const
{
    const tagEsriDbfFieldDescriptor *descriptor = m_Loaded ? m_Table.GetFieldDescriptor(i) : nullptr;
    if (!descriptor)
        return QString();
    return QString::fromLatin1(descriptor->name, int(qstrnlen(descriptor->name, sizeof(descriptor->name))));
}

double TDbfFile::GetFieldMaximum(int i) const
{
    return ValueAt(m_FieldMaximum, i);
}

double TDbfFile::GetFieldMinimumNonZero(int i) const
{
    return ValueAt(m_FieldMinimumNonZero, i);
}

double TDbfFile::GetFieldMinimum(int i) const
{
    return ValueAt(m_FieldMinimum, i);
}

int TDbfFile::GetNumberOfFields() const
{
    return m_Loaded ? m_Table.GetNumberOfFieldDescriptors() : 0;
}

double TDbfFile::GetValue(unsigned record, unsigned field) const
{
    if (!m_Loaded || record >= unsigned(m_Table.GetNumberOfRecords()))
        return 0.0;
    const EsriDbfRecord *row = m_Table.GetRecord(int(record));
    const EsriDbfField *cell = row && field < unsigned(row->GetNumberOfFields()) ? row->GetField(int(field)) : nullptr;
    if (!cell)
        return 0.0;
    switch (cell->GetType()) {
    case 'N': {
        const auto *number = dynamic_cast<const EsriDbfNumberField *>(cell);
        return number ? number->GetValue() : 0.0;
    }
    case 'F': {
        const auto *number = dynamic_cast<const EsriDbfFloatingPointField *>(cell);
        return number ? number->GetValue() : 0.0;
    }
    case 'O': {
        const auto *number = dynamic_cast<const EsriDbfDoubleField *>(cell);
        return number ? number->GetValue() : 0.0;
    }
    default: {
        char text[128];
        cell->CopyText(text, int(sizeof(text)));
        return LeadingNumber(text);
    }
    }
}

void TDbfFile::Clear()
{
    m_Table.Clear();
}
