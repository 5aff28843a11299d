/*
 * Picks one language's text by switching on the column: the two Chinese columns have their own
 * cases, and other values fall back to English. Table wordings come from pool::wording.
 */
#include "assetgen/MenuTexts.h"

namespace assetgen {

std::string say(const Words& words, Column column)
{
    switch (column) {
    case Column::Simplified: return words.simplified;
    case Column::Traditional: return words.traditional;
    default: return words.english;
    }
}

std::string word(int index, Column column) { return pool::wording(index, column); }

std::string columnNote(Column column)
{
    switch (column) {
    case Column::Simplified: return " (simplified Chinese)";
    case Column::Traditional: return " (traditional Chinese)";
    default: return "";
    }
}

}  // namespace assetgen
