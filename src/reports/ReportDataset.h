#pragma once

#include "fb/ResultTable.h"
#include "reportengine/ReportDataset.h"

namespace fb {
class Query;
}

// A query's result as a report dataset: the engine reads fb::ResultTable
// rows without knowing the database. The rows are read once, so groups and
// totals can look ahead.
// Whether a layout's text names `name` as a whole word, in any case: a field
// the layout can bind is written there under its name.
bool LayoutMentions(const QString& layoutText, const QString& name);

class ReportQueryDataset : public report::Dataset {
public:
    ReportQueryDataset() = default;
    explicit ReportQueryDataset(fb::ResultTable table) : m_table(std::move(table)) {}

    // Executes the (prepared, parameterised) query and reads all its rows.
    // With `layoutText` (a layout as its file holds it), BLOB columns whose
    // names the layout never mentions are left unread and stay NULL: no layout
    // prints the notes, and reading them is a quarter of a job list's read.
    void fill(fb::Query& query, const QString* layoutText = nullptr);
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
