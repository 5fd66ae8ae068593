#include "Rows.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QStringList>

template <class Self>
QString RowBuilder<Self>::literal(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
        return value.toString();
    default:
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
}

template <class Self>
QString RowBuilder<Self>::insertSql(bool returning) const
{
    QStringList columns, values;
    for (const auto& [column, value] : m_values) {
        columns << column;
        values << value;
    }
    return QStringLiteral("insert into %1 (%2) values (%3)%4")
        .arg(m_table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             returning ? QStringLiteral(" returning jedin") : QString());
}

template <class Self>
qint64 RowBuilder<Self>::insert(fb::Connection& connection) const
{
    fb::Transaction tr(connection, {QStringLiteral("write"), QStringLiteral("nowait")});
    tr.start();
    fb::Query q(tr);
    q.setParamCheck(false);  // the texts may hold a colon
    q.setSql(insertSql(true));
    q.execute();
    const qint64 jedin = q.value(0).toLongLong();
    q.close();
    tr.commit();
    return jedin;
}

template class RowBuilder<JobRow>;
template class RowBuilder<ContactRow>;

JobRow::JobRow() : RowBuilder(QStringLiteral("preklady"))
{
    sql("jedin", "gen_id(preklady_id, 1)");
    znacka("2026/007").nazov("Zmluva").pm("AD");
    prijate("2026-03-02 08:15:00").termin("2026-03-20 14:30:00").zadane("2026-03-03");
    kombinacia({}).objednavatel({});
    objCena(12.5).objMJ({}).set("obj_mena", "EUR").set("obj_kurz", 1).set("obj_koeficient", 100);
    set("obj_rozsah", 10).objFaktura("");
    prekladatel({}).preCena(8).preMJ({}).set("pre_mena", "EUR").set("pre_kurz", 1).set("pre_koeficient", 100);
    set("pre_rozsah", 10).preFaktura("");
    poznamka("pozn").hodnotenie(1, 90);
}

ContactRow::ContactRow(const QString& meno) : RowBuilder(QStringLiteral("adresar"))
{
    sql("jedin", "gen_id(adresar_id, 1)");
    set("typ", 0);
    set("meno", meno);
}

ContactRow& ContactRow::blankAddress()
{
    set("adresa", "");
    set("mesto", "");
    set("stat", "");
    return set("sposob_platby", "");
}
