#ifndef ESRIDBFFILE_H
#define ESRIDBFFILE_H

#include "EsriDbfRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The layout of a dBase field descriptor: the zero-terminated name, the type letter, the
// length and the decimal count; the other bytes are 0.
struct tagEsriDbfFieldDescriptor
{
    char name[11] = {};
    char type = 'C';
    std::uint8_t address[4] = {};
    std::uint8_t length = 0;
    std::uint8_t decimalCount = 0;
    std::uint8_t reserved[14] = {};

    // name is cut to the 10 characters a table stores.
    static tagEsriDbfFieldDescriptor Make(const char *name, char type, int length, int decimalCount);
};

// A dBase attribute table held in memory: field descriptors, rows, the date of its
// header and the code page of its texts. Character fields are 8-bit text padded with
// spaces; integer fields ('I') are decimal digits, aligned right.
class EsriDbfFile
{
public:
    // Reads the table's rows up to the first that is not whole; false, and the table
    // empty, when its header cannot be read.
    bool Open(const QString &path);
    // The last Open found rows that were not whole.
    bool IsDamaged() const { return m_Damaged; }
    void Clear();

    int GetNumberOfRecords() const { return static_cast<int>(m_Records.size()); }
    int GetNumberOfFieldDescriptors() const { return static_cast<int>(m_Descriptors.size()); }
    // Null when index lies outside the descriptors.
    const tagEsriDbfFieldDescriptor *GetFieldDescriptor(int index) const;
    // The index of the field whose name is exactly name (case counts); -1 when none is.
    int GetFieldIndex(const char *name) const;
    // Null when index lies outside the rows.
    const EsriDbfRecord *GetRecord(int index) const;
    // The row at index did not read: its cells are empty, and say nothing of its shape.
    bool IsRecordDamaged(int index) const;

    void AddFieldDescriptor(const tagEsriDbfFieldDescriptor &descriptor);
    void AddRecord(const EsriDbfRecord &record) { m_Records.push_back(record); }
    // The date written into the header: day 1-31, month 1-12, year 1900-2155.
    void SetDate(int day, int month, int year);

    // The code page the character fields are written in, as a code-page file (".cpg")
    // names it ("UTF-8"); empty for the library's default, the language driver 87
    // (ANSI). Open sets it from the table's code-page file, or as "LDID/n" from its
    // language driver byte.
    void SetCodePage(const QByteArray &codePage) { m_CodePage = codePage; }
    QByteArray GetCodePage() const { return m_CodePage; }
    // The character fields hold UTF-8: the code page says so.
    bool IsUtf8() const;

    // Writes the table to path. A value that does not fit its field is not cut: its
    // cell is left empty and counted in GetRefusedValues. False when the file cannot be
    // written; path is then left as it was.
    bool Write(const QString &path) const;
    // The cells the last Write left empty because their values did not fit.
    int GetRefusedValues() const { return m_RefusedValues; }

private:
    std::vector<tagEsriDbfFieldDescriptor> m_Descriptors;
    std::vector<EsriDbfRecord> m_Records;
    std::vector<int> m_DamagedRecords;
    int m_Day = 1;
    int m_Month = 1;
    int m_Year = 1995;
    bool m_Damaged = false;
    QByteArray m_CodePage;
    mutable int m_RefusedValues = 0;
};

#endif
