#pragma once

#include <QString>

class TIBComboBox;

// The look-ups the windows share, each configured in one place so that it
// behaves the same in every window that has it. A window adds only what is
// its own (required, an extra key it reads, offering to add a new record).

// The two sides of the address book (ADRESAR.TYP).
enum class AddressSide { Customer = 0, Translator = 1 };

// A contact of one side by his full name: typed text matches without
// diacritics, the list is in name order, a name nobody has is refused with
// message 1019 and keeps the focus; the key is the contact's record number.
void BindAddressLookup(TIBComboBox* combo, AddressSide side);
// The other side for a combo bound so (the report dialog's recipient).
void SetAddressSide(TIBComboBox* combo, AddressSide side);

// One of the program's choice lists (PONUKY rows of `list`): the key is the
// choice's number, the text is shown and matched; a text the list does not
// have is refused with message 1019.
enum class ChoiceOrder { ByText, ByPosition };
void BindChoiceListLookup(TIBComboBox* combo, const QString& list, ChoiceOrder order);

// A code list by its abbreviation, the key its record number: language
// combinations or units of measure. `where` narrows the rows (a filter's
// "only those in use").
enum class CodeListTable { LanguageCombinations, Units };
void BindCodeListLookup(TIBComboBox* combo, CodeListTable table, const QString& where = {});

// The values a column already holds (a town, a currency), any other text
// allowed: the key is the text itself.
void BindUsedValuesLookup(TIBComboBox* combo, const QString& table, const QString& column,
                          const QString& where = {});

// The program's users with valid access, by name; the keys are the record
// number, the administrator flag and the abbreviation.
void BindUserLookup(TIBComboBox* combo);
