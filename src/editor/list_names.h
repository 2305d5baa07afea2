// The names the editor lists from the world's text lists: the first word of every line that
// holds one, in the order of the text, so that position i in the list is entry i of what the
// list loaded (template i, texture i).
#pragma once

#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor {

class ResMgr;

// The whole word at token: its run of visible bytes (0x21 … 0x7F), however long.
std::string WordAt(const char* token);

// The first word of each line of the list entry. Fails, naming the entry, when it is missing or
// cannot be read.
Status ReadListNames(ResMgr& resMgr, const char* entryName, std::vector<std::string>& names);

// name without a final ending such as ".BOD", when it is longer than the ending alone.
std::string WithoutEnding(const std::string& name, const std::string& ending);

}  // namespace vavodor
