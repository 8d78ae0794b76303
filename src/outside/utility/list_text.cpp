/*
 * Turns values into text for the screens, without any state or drawing of its own.
 */
#include "outside/utility/list_text.h"

#include "kit/errors.h"
#include "kit/program.h"

namespace utility {

std::string Fit(std::string_view text, size_t width, bool right) {
  std::string out(text.substr(0, width));
  // The text is already cut, so this difference cannot fall below zero.
  const std::string fill(width - out.size(), ' ');
  return right ? fill + out : out + fill;
}

std::string ShortPath(std::string_view path, size_t width) {
  if (path.size() <= width) return std::string(path);
  // No room for the dots and a character of the path, so the bare end is given.
  if (width <= 3) return std::string(path.substr(path.size() - width));
  return "..." + std::string(path.substr(path.size() - (width - 3)));
}

std::string Count(long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string DosErrorName(int code) {
  const auto name = kit::ErrorMessage(kit::Program::Wirepost, code);
  if (!name) return "ERROR " + std::to_string(code);
  // Blanks around the message are trimmed; one that is all blanks counts as missing and gives the
  // number.
  const size_t begin = name->find_first_not_of(' '), end = name->find_last_not_of(' ');
  return begin == std::string::npos ? "ERROR " + std::to_string(code)
                                    : name->substr(begin, end - begin + 1);
}

}  // namespace utility
