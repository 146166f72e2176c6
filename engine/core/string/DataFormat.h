// Formatting with formats that come from data files (the formats of
// configuration variables, the texts of localisation tables).
//
// Such a format is never handed to printf as it stands: every conversion in it
// is parsed here and formatted on its own with the argument it stands for,
// whose type is known at the call. A conversion without an argument, with '*'
// or '$', or one of an unknown kind (such as %n) is copied as plain text, so a
// malformed or hostile format can neither read missing arguments nor write
// through a pointer. Widths and precisions above kDataFormatMaxWidth are
// refused the same way, so a format cannot ask for huge output either.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/string/String.h"

namespace qvl {

inline constexpr int kDataFormatMaxWidth = 1024;

// One argument of a data format, with its type.
struct DataFormatArg_s {
  enum Kind_e { KIND_INT, KIND_UINT, KIND_DOUBLE, KIND_STRING };

  template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
  DataFormatArg_s(T value) {  // NOLINT: implicit so that call sites read like printf
    if constexpr (std::is_floating_point_v<T>) {
      kind = KIND_DOUBLE;
      d = static_cast<double>(value);
    } else if constexpr (std::is_signed_v<T>) {
      kind = KIND_INT;
      i = static_cast<std::int64_t>(value);
      is64 = sizeof(T) > 4;
    } else {
      kind = KIND_UINT;
      u = static_cast<std::uint64_t>(value);
      is64 = sizeof(T) > 4;
    }
  }
  DataFormatArg_s(const char* text) : kind(KIND_STRING), s(text ? text : "") {}  // NOLINT
  DataFormatArg_s(const String_c& text) : kind(KIND_STRING), s(text.Data()) {}   // NOLINT

  Kind_e kind;
  bool is64 = false;  // integers: printed with their own width for %u, %x, %o
  union {
    std::int64_t i;
    std::uint64_t u;
    double d;
    const char* s;
  };
};

// Appends format to out, filling its conversions from args in order. Returns
// the number of characters appended.
std::int32_t appendDataFormat(String_c& out, const char* format, const DataFormatArg_s* args,
                              int count);

template <typename... Args>
std::int32_t appendDataFormatArgs(String_c& out, const char* format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return appendDataFormat(out, format, nullptr, 0);
  } else {
    const DataFormatArg_s list[] = {DataFormatArg_s(args)...};
    return appendDataFormat(out, format, list, static_cast<int>(sizeof...(Args)));
  }
}

}  // namespace qvl
