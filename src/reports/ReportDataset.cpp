#include "reports/ReportDataset.h"

#include "fb/Decimal.h"
#include "fb/Query.h"
#include "reportengine/ReportFile.h"

#include <QRegularExpression>

bool LayoutMentions(const QString& layoutText, const QString& name)
{
    if (name.isEmpty())
        return false;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype at = layoutText.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = layoutText.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !isWordChar(layoutText[at - 1])) && (end == layoutText.size() || !isWordChar(layoutText[end])))
            return true;
    }
    return false;
}

namespace {
constexpr unsigned kInlineMemoBytes = 256;
}

void ReportQueryDataset::fill(fb::Query& query, const report::Layout* layout)
{
    QStringList unread, memos;
    query.prepare();
    if (layout) {
        // Written as its file holds it, so every text, condition and variable is searched.
        const QString text = QString::fromUtf8(report::serializeLayout(*layout));
        // A name the XML would have to escape is read whatever the layout says.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$]+$"));
        for (int c = 0; c < query.columnCount(); ++c) {
            const fb::Column& column = query.column(c);
            if (column.blob && plain.match(column.name).hasMatch() && !LayoutMentions(text, column.name))
                unread << column.name;
            else if (column.blob && column.type == fb::ColumnType::Text)
                memos << column.name;
        }
    }
    query.setUnreadBlobColumns(unread);
    // Titles and notes are short as a rule; a longer one makes the read start again.
    query.setInlineMemoColumns(memos, kInlineMemoBytes);
    query.execute();
    fb::ResultTable table;
    query.fetchAll(table);
    m_table = std::move(table);
    m_unread = std::move(unread);
}

report::DatasetColumn ReportQueryDataset::column(int index) const
{
    const fb::Column& c = m_table.columns().at(size_t(index));
    report::DatasetColumn out;
    out.name = c.name;
    out.scale = c.scale;
    switch (c.type) {
    case fb::ColumnType::Integer:
    case fb::ColumnType::BigInt: out.type = report::ColumnType::Integer; break;
    case fb::ColumnType::Decimal: out.type = report::ColumnType::Decimal; break;
    case fb::ColumnType::Double: out.type = report::ColumnType::Float; break;
    case fb::ColumnType::Date: out.type = report::ColumnType::Date; break;
    case fb::ColumnType::Timestamp: out.type = report::ColumnType::DateTime; break;
    case fb::ColumnType::Boolean: out.type = report::ColumnType::Bool; break;
    case fb::ColumnType::Time:
    case fb::ColumnType::Text:
    case fb::ColumnType::Blob: out.type = report::ColumnType::Text; break;
    case fb::ColumnType::Other: out.type = report::ColumnType::Other; break;
    }
    return out;
}

report::Value ReportQueryDataset::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return toReportValue(m_table.value(row, column));
}

report::Value ReportQueryDataset::toReportValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<fb::Decimal>()) {
        const fb::Decimal d = v.value<fb::Decimal>();
        return report::Value::number(report::Decimal::fromUnits(d.units(), d.scale()));
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: return report::Value::integer(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return report::Value::real(v.toDouble());
    case QMetaType::Bool: return report::Value::boolean(v.toBool());
    case QMetaType::QDate: return report::Value::date(v.toDate());
    case QMetaType::QDateTime: return report::Value::dateTime(v.toDateTime());
    case QMetaType::QTime: return report::Value::text(v.toTime().toString(QStringLiteral("HH:mm")));
    case QMetaType::QByteArray: return report::Value::text(QStringLiteral("(BLOB)"));
    default: return report::Value::text(v.toString());
    }
}
