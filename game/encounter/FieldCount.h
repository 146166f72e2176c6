// aggregateFieldCount: the number of fields of an aggregate struct, counted
// by the build. A field description (a list of a record's fields from which
// its copy, hash and stream are derived) is checked against it, so that a
// field added to the struct and missing from its description fails a test.
//
// An aggregate takes one initializer per field and no more; the count is the
// largest number of initializers of a type that converts to anything that
// the struct takes. A field that is itself an aggregate counts as one, a
// built-in array as its elements (use std::array).
#pragma once

#include <cstddef>
#include <utility>

namespace field_count_detail {

template <std::size_t>
struct AnyField {
  template <class T>
  operator T() const;
};

template <class T, std::size_t... I>
constexpr bool takesInitializers(std::index_sequence<I...>) {
  return requires {
    T{AnyField<I>{}...};
  };
}

}  // namespace field_count_detail

template <class T, std::size_t N = 0>
constexpr std::size_t aggregateFieldCount() {
  if constexpr (field_count_detail::takesInitializers<T>(std::make_index_sequence<N + 1>{})) {
    return aggregateFieldCount<T, N + 1>();
  } else {
    return N;
  }
}
