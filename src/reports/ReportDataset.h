#pragma once

#include "fb/ResultTable.h"
#include "reportengine/ReportDataset.h"

namespace fb {
class Query;
}

namespace report {
struct Layout;
}

// Whether a layout's text names `name` as a whole word, in any case: a field
// the layout can bind is written there under its name.
bool LayoutMentions(const QString& layoutText, const QString& name);

// A query's result as a report dataset: the engine reads fb::ResultTable
// rows without knowing the database. The rows are read once, so groups and
// totals can look ahead.
class ReportQueryDataset : public report::Dataset {
public:
    ReportQueryDataset() = default;
    explicit ReportQueryDataset(fb::ResultTable table) : m_table(std::move(table)) {}

    // Executes the (prepared, parameterised) query and reads all its rows;
    // after an error the rows read before stay. With `layout`, BLOB columns
    // whose names the layout never mentions are left unread and stay NULL:
    // each memo read is an engine round of its own, and no shipped layout
    // prints the notes.
    void fill(fb::Query& query, const report::Layout* layout = nullptr);
    // The BLOB columns the last fill left unread.
    const QStringList& unreadColumns() const { return m_unread; }
    const fb::ResultTable& table() const { return m_table; }

    int columnCount() const override { return m_table.columnCount(); }
    report::DatasetColumn column(int index) const override;
    int rowCount() const override { return m_table.rowCount(); }
    report::Value value(int row, int column) const override;

    // One database value as a report value (exact decimals stay exact).
    static report::Value toReportValue(const QVariant& value);

private:
    fb::ResultTable m_table;
    QStringList m_unread;
};
