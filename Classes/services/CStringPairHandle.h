#pragma once
// Looks a name up in a table of (name, value) rows that ends with an empty-named row.
#include <cstring>

template <typename Value, typename Table>
class CStringPairHandle {
public:
    // The value of the first row named `name`; the end row's value when none is.
    static Value findValue(const char* name) {
        size_t i = 0;
        for (; Table::_pairList[i].name[0] != '\0'; ++i) {
            if (name && std::strcmp(Table::_pairList[i].name, name) == 0) return Table::_pairList[i].value;
        }
        return Table::_pairList[i].value;
    }
};
