#include "controls/LookupBindings.h"

#include "controls/IBComboBox.h"

namespace {

void refuseUnlisted(TIBComboBox* c)
{
    c->setSSearchIfFound(true);
    c->setSNotFoundErrorText(1019);
    c->setSetFocusIfNotFound(true);
}

}  // namespace

void BindAddressLookup(TIBComboBox* c, AddressSide side)
{
    c->setSTableName(QStringLiteral("adresar"));
    c->setSKeyField(QStringLiteral("jedin"));
    c->setSAppendFromField(QStringLiteral("nazov_uplny"));
    c->setSOrderBy(QStringLiteral("nazov_uplny"));
    c->setSUseBasicASCIIColumn(true);
    c->setSAutoAppend(true);
    refuseUnlisted(c);
    c->setSTimerInterval(500);
    c->setDropDownCount(30);
    c->setMaxLength(75);
    SetAddressSide(c, side);
}

void SetAddressSide(TIBComboBox* c, AddressSide side)
{
    c->setSWhere(side == AddressSide::Translator ? QStringLiteral("typ=1") : QStringLiteral("typ=0"));
}

void BindChoiceListLookup(TIBComboBox* c, const QString& list, ChoiceOrder order)
{
    c->setSTableName(QStringLiteral("ponuky"));
    c->setSKeyField(QStringLiteral("cislo"));
    c->setSAppendFromField(QStringLiteral("text"));
    c->setSOrderBy(order == ChoiceOrder::ByText ? QStringLiteral("text") : QStringLiteral("poradie"));
    // The list's name is program text, never typed by a user.
    c->setSWhere(QStringLiteral("zaradenie='%1'").arg(list));
    c->setSAutoAppend(true);
    refuseUnlisted(c);
    c->setMaxLength(50);
}

void BindCodeListLookup(TIBComboBox* c, CodeListTable table, const QString& where)
{
    c->setSTableName(table == CodeListTable::LanguageCombinations ? QStringLiteral("jazykove_kombinacie")
                                                                  : QStringLiteral("merne_jednotky"));
    c->setSKeyField(QStringLiteral("jedin"));
    c->setSAppendFromField(QStringLiteral("skratka"));
    c->setSOrderBy(QStringLiteral("skratka"));
    c->setSWhere(where);
    c->setSAutoAppend(true);
    refuseUnlisted(c);
    c->setMaxLength(15);
}

void BindUsedValuesLookup(TIBComboBox* c, const QString& table, const QString& column, const QString& where)
{
    c->setSTableName(table);
    c->setSAppendFromField(column);
    c->setSKeyField(column);
    c->setSDistinct(true);
    c->setSWhere(where);
    c->setSOrderBy(QStringLiteral("1"));
    c->setSAutoAppend(true);
    // A new value is as good as one in the list.
    c->setSSearchIfFound(false);
}

void BindUserLookup(TIBComboBox* c)
{
    c->setSTableName(QStringLiteral("UZIVATELIA"));
    c->setSAppendFromField(QStringLiteral("meno"));
    c->setSKeyField(QStringLiteral("jedin"));
    c->setSKeyField2(QStringLiteral("spravca"));
    c->setSKeyField3(QStringLiteral("skratka"));
    c->setSWhere(QStringLiteral("platny=1"));
    // The list's first column is the name; the first-user lookup selects only
    // the key, so it finds the valid user with the lowest record number.
    c->setSOrderBy(QStringLiteral("1"));
    c->setSAutoAppend(true);
    refuseUnlisted(c);
    c->setMaxLength(50);
}
