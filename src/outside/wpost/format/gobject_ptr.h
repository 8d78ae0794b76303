// Owning pointers for the GLib and GMime objects wpost creates, so that every path out of a
// function gives them back, and the parser options it uses.
#pragma once

#include <glib-object.h>
#include <glib.h>
#include <gmime/gmime.h>

#include <memory>

namespace wpost {

struct GObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(void* memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

struct ParserOptionsFree {
  void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};
using ParserOptionsPtr = std::unique_ptr<GMimeParserOptions, ParserOptionsFree>;

// Parser options for mail as it really arrives: addresses without a domain are kept (local
// users), everything else as GMime's defaults.
inline ParserOptionsPtr LenientParserOptions() {
  ParserOptionsPtr options(g_mime_parser_options_new());
  g_mime_parser_options_set_allow_addresses_without_domain(options.get(), TRUE);
  return options;
}

}  // namespace wpost
