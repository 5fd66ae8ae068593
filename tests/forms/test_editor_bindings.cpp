// The editors' tables of bindings against the statements they run: a column
// bound to no statement, or a statement column with no control behind it,
// would be lost or written as null without any error.
#include "TestDatabase.h"
#include "codelists/AddressBookSql.h"
#include "codelists/fCAdresarPridaj.h"
#include "codelists/fCJazykoveKombinaciePridaj.h"
#include "codelists/fCKombinaciePridaj.h"
#include "codelists/fCMerneJednotkyPridaj.h"
#include "codelists/fCUzivateliaPridaj.h"
#include "controls/IBEdit.h"
#include "forms/FieldBindings.h"
#include "support/TestContext.h"
#include "register/fEPrekladyPridaj.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QString lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n'));
}

struct EditorCase {
    const char* name;
    std::function<std::unique_ptr<TFormEditor>()> make;
    QStringList ownColumns;
    QVariantMap literal;
};

}  // namespace

TEST(EditorBindings, EachEditorsTableMatchesItsStatements)
{
    // The rate editor's lookups reach for the database as it is built.
    TestDatabase db(TestDatabase::Migrated);
    UseTestConnection(&db.connection());
    struct Reset {
        ~Reset() { UseTestConnection(nullptr); }
    } reset;
    const EditorCase cases[] = {
        {"job editor", [] { return std::make_unique<TfrmEPrekladyPridaj>(); }, {},
         {{"DATUM_PRIJATIA", "current_timestamp"}}},
        {"contact editor", [] { return std::make_unique<TfrmCAdresarPridaj>(); }, {"TYP"}, {}},
        {"rate editor", [] { return std::make_unique<TfrmCKombinaciePridaj>(); }, {"ADRESAR"}, {}},
        {"language combination editor", [] { return std::make_unique<TfrmCJazykoveKombinaciePridaj>(); }, {}, {}},
        {"unit editor", [] { return std::make_unique<TfrmCMerneJednotkyPridaj>(); }, {}, {}},
        {"user editor", [] { return std::make_unique<TfrmCUzivateliaPridaj>(true); }, {"HESLO"}, {}},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto editor = c.make();
        const RecordStatements statements = editor->recordStatements();
        EXPECT_EQ(BindingMismatches(editor->fieldBindings(), statements, c.ownColumns, c.literal), QStringList());
    }
}

TEST(EditorBindings, TheStatementsStayAsWritten)
{
    // The table derives the parameters, never the text the server gets.
    const TfrmEPrekladyPridaj job;
    EXPECT_EQ(lines(job.recordStatements().select),
              "SELECT A.ZNACKA,A.NAZOV,A.PM,A.DATUM_PRIJATIA,\n"
              "A.DATUM_ZADANIA_PREKLADATELOVI,A.DATUM_DODANIA_PREKLADU,\n"
              "A.DATUM_ODOSLANIA_PREKLADU,A.TERMIN,A.JAZYKOVA_KOMBINACIA,\n"
              "A.OBJEDNAVATEL,A.OBJ_CENA_MJ,A.OBJ_MJ,A.OBJ_MENA,A.OBJ_KURZ,\n"
              "A.OBJ_KOEFICIENT,A.OBJ_ROZSAH,A.OBJ_FAKTURA,\n"
              "A.PREKLADATEL,A.PRE_CENA_MJ,A.PRE_MJ,A.PRE_MENA,A.PRE_KURZ,\n"
              "A.PRE_KOEFICIENT,A.PRE_ROZSAH,A.PRE_FAKTURA,A.POZNAMKA,\n"
              "A.HODNOTENY,A.HODNOTENIE\n"
              "FROM PREKLADY A\n"
              "WHERE A.JEDIN=:JEDIN");
    EXPECT_EQ(lines(job.recordStatements().insert),
              "INSERT INTO PREKLADY (JEDIN,ZNACKA,NAZOV,DATUM_PRIJATIA,\n"
              "DATUM_ZADANIA_PREKLADATELOVI,DATUM_DODANIA_PREKLADU,\n"
              "DATUM_ODOSLANIA_PREKLADU,TERMIN,JAZYKOVA_KOMBINACIA,\n"
              "OBJEDNAVATEL,OBJ_CENA_MJ,OBJ_MJ,OBJ_MENA,OBJ_KURZ,\n"
              "OBJ_KOEFICIENT,OBJ_ROZSAH,OBJ_FAKTURA,\n"
              "PREKLADATEL,PRE_CENA_MJ,PRE_MJ,PRE_MENA,\n"
              "PRE_KURZ,PRE_KOEFICIENT,PRE_ROZSAH,PRE_FAKTURA,\n"
              "POZNAMKA,PM,HODNOTENY,HODNOTENIE)\n"
              "VALUES (:JEDIN,:ZNACKA,:NAZOV,current_timestamp,\n"
              ":DATUM_ZADANIA_PREKLADATELOVI,:DATUM_DODANIA_PREKLADU,\n"
              ":DATUM_ODOSLANIA_PREKLADU,:TERMIN,:JAZYKOVA_KOMBINACIA,\n"
              ":OBJEDNAVATEL,:OBJ_CENA_MJ,:OBJ_MJ,:OBJ_MENA,:OBJ_KURZ,\n"
              ":OBJ_KOEFICIENT,:OBJ_ROZSAH,:OBJ_FAKTURA,\n"
              ":PREKLADATEL,:PRE_CENA_MJ,:PRE_MJ,:PRE_MENA,\n"
              ":PRE_KURZ,:PRE_KOEFICIENT,:PRE_ROZSAH,:PRE_FAKTURA,\n"
              ":POZNAMKA,:PM,:HODNOTENY,:HODNOTENIE)");
    EXPECT_EQ(lines(job.recordStatements().update),
              "UPDATE PREKLADY SET ZNACKA=:ZNACKA,NAZOV=:NAZOV,\n"
              "DATUM_ZADANIA_PREKLADATELOVI=:DATUM_ZADANIA_PREKLADATELOVI,\n"
              "DATUM_DODANIA_PREKLADU=:DATUM_DODANIA_PREKLADU,\n"
              "DATUM_ODOSLANIA_PREKLADU=:DATUM_ODOSLANIA_PREKLADU,\n"
              "TERMIN=:TERMIN,JAZYKOVA_KOMBINACIA=:JAZYKOVA_KOMBINACIA,\n"
              "OBJEDNAVATEL=:OBJEDNAVATEL,OBJ_CENA_MJ=:OBJ_CENA_MJ,\n"
              "OBJ_MJ=:OBJ_MJ,OBJ_MENA=:OBJ_MENA,OBJ_KURZ=:OBJ_KURZ,\n"
              "OBJ_KOEFICIENT=:OBJ_KOEFICIENT,OBJ_ROZSAH=:OBJ_ROZSAH,\n"
              "OBJ_FAKTURA=:OBJ_FAKTURA,PREKLADATEL=:PREKLADATEL,\n"
              "PRE_CENA_MJ=:PRE_CENA_MJ,PRE_MJ=:PRE_MJ,PRE_MENA=:PRE_MENA,\n"
              "PRE_KURZ=:PRE_KURZ,PRE_KOEFICIENT=:PRE_KOEFICIENT,\n"
              "PRE_ROZSAH=:PRE_ROZSAH,PRE_FAKTURA=:PRE_FAKTURA,\n"
              "POZNAMKA=:POZNAMKA,PM=:PM,HODNOTENY=:HODNOTENY,\n"
              "HODNOTENIE=:HODNOTENIE\n"
              "WHERE JEDIN=:JEDIN");
    EXPECT_EQ(lines(TfrmCAdresarPridaj().recordStatements().insert), lines(kInsertAdresar));
}

TEST(EditorBindings, ADriftedTableOrStatementIsNamed)
{
    TIBEdit a, b;
    const auto table = [&](bool withB) {
        FieldBindings t;
        t.text("A", "A", &a);
        if (withB)
            t.text("B", "B", &b);
        return t;
    };
    const RecordStatements good{{"SELECT X.A,", "X.B FROM T X WHERE X.JEDIN=:JEDIN"},
                                {"INSERT INTO T (JEDIN,A,", "B) VALUES (:JEDIN,:A,", ":B)"},
                                {"UPDATE T SET A=:A,", "B=:B", "WHERE JEDIN=:JEDIN"}};
    EXPECT_EQ(BindingMismatches(table(true), good), QStringList());

    struct Case {
        const char* name;
        bool withB;
        RecordStatements statements;
        QString expected;
    };
    const Case cases[] = {
        {"a column without a control", false, good, "select: statement column B has no binding"},
        {"a control the select does not read", true,
         {{"SELECT X.A FROM T X WHERE X.JEDIN=:JEDIN"}, good.insert, good.update},
         "select: bound column B is not in the statement"},
        {"an insert value in the wrong place", true,
         {good.select, {"INSERT INTO T (JEDIN,A,B) VALUES (:JEDIN,:B,:A)"}, good.update},
         "insert: column A takes :B"},
        {"an update that leaves a column out", true,
         {good.select, good.insert, {"UPDATE T SET A=:A WHERE JEDIN=:JEDIN"}},
         "update: bound column B is not in the statement"},
        {"an update of every row", true, {good.select, good.insert, {"UPDATE T SET A=:A,B=:B"}},
         "update: not an update of columns"},
        {"a store that matches no key", true,
         {{"SELECT FIRST 1 A, B FROM T WHERE JEDIN=:JEDIN"}, {"UPDATE OR INSERT INTO T (JEDIN, A, B)", "VALUES (:JEDIN, :A, :B)"},
          {"UPDATE OR INSERT INTO T (JEDIN, A, B)", "VALUES (:JEDIN, :A, :B)"}},
         "insert: stores as an update without MATCHING (JEDIN)"},
        {"a store that leaves a column out", true,
         {{"SELECT FIRST 1 A, B FROM T WHERE JEDIN=:JEDIN"},
          {"UPDATE OR INSERT INTO T (JEDIN, A) VALUES (:JEDIN, :A) MATCHING (JEDIN)"},
          {"UPDATE OR INSERT INTO T (JEDIN, A) VALUES (:JEDIN, :A) MATCHING (JEDIN)"}},
         "insert: bound column B is not in the statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(BindingMismatches(table(c.withB), c.statements).contains(c.expected))
            << BindingMismatches(table(c.withB), c.statements).join('\n').toStdString();
    }
}
