/*
 * Turns a text list into names by keeping the first word of each line WalkList reports, and strips
 * endings from names.
 */
#include "editor/list_names.h"

#include "data/text_list.h"

namespace vavodor {

std::string WordAt(const char* token) {
  std::string word;
  for (const char* p = token; p != nullptr; ++p) {
    // Unsigned, so bytes above 0x7F do not turn negative. The terminating zero is below 0x21 and
    // ends the word too; a null token gives an empty one.
    const auto b = static_cast<unsigned char>(*p);
    if (b < 0x21 || b > 0x7F)
      break;
    word += *p;
  }
  return word;
}

Status ReadListNames(ResMgr& resMgr, const char* entryName, std::vector<std::string>& names) {
  names.clear();
  int32_t lines = 0;
  return WalkList(
      resMgr, entryName,
      [&names](int32_t, const char* token) {
        names.push_back(WordAt(token));
        return Status::Ok();
      },
      lines);
}

std::string WithoutEnding(const std::string& name, const std::string& ending) {
  // "CRATE.BOD" without ".BOD" is "CRATE"; ".BOD" alone and "CRATE.bod" stay whole, since case
  // counts.
  if (name.size() > ending.size() &&
      name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
    return name.substr(0, name.size() - ending.size());
  }
  return name;
}

}  // namespace vavodor
