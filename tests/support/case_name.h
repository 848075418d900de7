#pragma once
// A readable name for a case of a parameterised test made from its text (a macro line,
// say): letters and digits stay, a minus and a point are spelt out, anything else
// separates words. GoogleTest refuses two cases of one name, so a collision shows.
#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

inline std::string CaseName(std::string_view text) {
  std::string name;
  auto separate = [&name] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalnum(c)) {
      name += ch;
    } else if (ch == '-') {
      name += "Minus";
    } else if (ch == '.') {
      name += "Point";
    } else {
      separate();
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? std::string("Empty") : name;
}

}  // namespace test_support
