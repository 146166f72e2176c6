#include "engine/core/string/DataFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace qvl {
namespace {

// One parsed conversion: "%" flags width .precision length conversion.
struct Conversion_s {
  char flags[8];
  int flagCount = 0;
  int width = -1;
  int precision = -1;
  char conversion = 0;
  const char* end = nullptr;  // first character after the conversion
};

bool isFlag(char c) {
  return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

// Reads a run of digits; false when the number exceeds the width limit.
bool readNumber(const char*& p, int& value) {
  value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    if (value > kDataFormatMaxWidth) return false;
    ++p;
  }
  return true;
}

// Parses the conversion that starts after a '%'. False for anything this
// formatter does not fill from an argument.
bool parseConversion(const char* p, Conversion_s& conv) {
  while (isFlag(*p)) {
    if (conv.flagCount == static_cast<int>(sizeof(conv.flags))) return false;
    conv.flags[conv.flagCount++] = *p++;
  }
  if (*p >= '0' && *p <= '9') {
    if (!readNumber(p, conv.width)) return false;
  }
  if (*p == '.') {
    ++p;
    if (!readNumber(p, conv.precision)) return false;
  }
  // Length modifiers are dropped: the argument's type is known.
  for (int n = 0; n < 2 && std::strchr("hlLqjzt", *p) != nullptr && *p != '\0'; ++n) ++p;
  if (*p == '\0' || std::strchr("diouxXcsfFeEgGaA", *p) == nullptr) return false;
  conv.conversion = *p;
  conv.end = p + 1;
  return true;
}

bool hasFlag(const Conversion_s& conv, char flag) {
  return std::memchr(conv.flags, flag, conv.flagCount) != nullptr;
}

// A double truncated toward zero; values that fit no 64-bit integer (and
// NaN) give the smallest one, as the processor's conversion does.
std::int64_t truncateToInt64(double d) {
  if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<std::int64_t>(d);
}

std::int64_t asSigned(const DataFormatArg_s& arg) {
  switch (arg.kind) {
    case DataFormatArg_s::KIND_INT:
      return arg.i;
    case DataFormatArg_s::KIND_UINT:
      return static_cast<std::int64_t>(arg.u);
    default:
      return truncateToInt64(arg.d);
  }
}

std::uint64_t asUnsigned(const DataFormatArg_s& arg) {
  switch (arg.kind) {
    case DataFormatArg_s::KIND_INT:
      return arg.is64 ? static_cast<std::uint64_t>(arg.i)
                      : static_cast<std::uint32_t>(static_cast<std::int32_t>(arg.i));
    case DataFormatArg_s::KIND_UINT:
      return arg.u;
    default:
      return static_cast<std::uint64_t>(truncateToInt64(arg.d));
  }
}

double asDouble(const DataFormatArg_s& arg) {
  switch (arg.kind) {
    case DataFormatArg_s::KIND_INT:
      return static_cast<double>(arg.i);
    case DataFormatArg_s::KIND_UINT:
      return static_cast<double>(arg.u);
    default:
      return arg.d;
  }
}

// Appends text cut at the precision and padded to the width.
void appendPadded(String_c& out, const Conversion_s& conv, const char* text) {
  std::size_t n = std::strlen(text);
  if (conv.precision >= 0 && n > static_cast<std::size_t>(conv.precision)) {
    n = static_cast<std::size_t>(conv.precision);
  }
  const int pad = conv.width > static_cast<int>(n) ? conv.width - static_cast<int>(n) : 0;
  const bool left = hasFlag(conv, '-');
  if (!left) out.AppendRepeated(pad, ' ');
  out.AppendN(text, static_cast<std::int32_t>(n));
  if (left) out.AppendRepeated(pad, ' ');
}

// Appends one argument as text, for %s.
void appendAsText(String_c& out, const Conversion_s& conv, const DataFormatArg_s& arg) {
  char number[64];
  const char* text = number;
  switch (arg.kind) {
    case DataFormatArg_s::KIND_STRING:
      text = arg.s;
      break;
    case DataFormatArg_s::KIND_INT:
      std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(arg.i));
      break;
    case DataFormatArg_s::KIND_UINT:
      std::snprintf(number, sizeof(number), "%llu", static_cast<unsigned long long>(arg.u));
      break;
    case DataFormatArg_s::KIND_DOUBLE:
      std::snprintf(number, sizeof(number), "%g", arg.d);
      break;
  }
  appendPadded(out, conv, text);
}

// Appends one numeric conversion, rebuilt from its parsed parts.
void appendNumber(String_c& out, const Conversion_s& conv, const DataFormatArg_s& arg) {
  char spec[32];
  int n = 0;
  spec[n++] = '%';
  for (int i = 0; i < conv.flagCount; ++i) spec[n++] = conv.flags[i];
  if (conv.width >= 0) n += std::snprintf(spec + n, sizeof(spec) - n, "%d", conv.width);
  if (conv.precision >= 0) n += std::snprintf(spec + n, sizeof(spec) - n, ".%d", conv.precision);

  // Room for the widest result: width and precision are at most
  // kDataFormatMaxWidth and a double has at most 309 integer digits.
  char buffer[2 * kDataFormatMaxWidth + 400];
  int written = 0;
  switch (conv.conversion) {
    case 'd':
    case 'i':
      std::snprintf(spec + n, sizeof(spec) - n, "ll%c", conv.conversion);
      written = std::snprintf(buffer, sizeof(buffer), spec, static_cast<long long>(asSigned(arg)));
      break;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      std::snprintf(spec + n, sizeof(spec) - n, "ll%c", conv.conversion);
      written = std::snprintf(buffer, sizeof(buffer), spec,
                              static_cast<unsigned long long>(asUnsigned(arg)));
      break;
    case 'c':
      std::snprintf(spec + n, sizeof(spec) - n, "c");
      written = std::snprintf(buffer, sizeof(buffer), spec,
                              static_cast<int>(static_cast<unsigned char>(asSigned(arg))));
      break;
    default:
      std::snprintf(spec + n, sizeof(spec) - n, "%c", conv.conversion);
      written = std::snprintf(buffer, sizeof(buffer), spec, asDouble(arg));
      break;
  }
  if (written < 0) return;
  if (written >= static_cast<int>(sizeof(buffer))) written = static_cast<int>(sizeof(buffer)) - 1;
  out.AppendN(buffer, written);
}

}  // namespace

std::int32_t appendDataFormat(String_c& out, const char* format, const DataFormatArg_s* args,
                              int count) {
  const std::int32_t before = out.Length();
  if (format == nullptr) return 0;
  int next = 0;
  const char* p = format;
  while (*p != '\0') {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      out.Append(p);
      break;
    }
    out.AppendN(p, static_cast<std::int32_t>(percent - p));
    if (percent[1] == '%') {
      out.AppendChar('%');
      p = percent + 2;
      continue;
    }
    Conversion_s conv;
    if (next >= count || !parseConversion(percent + 1, conv)) {
      // Not a conversion this formatter fills: the '%' stays as text.
      out.AppendChar('%');
      p = percent + 1;
      continue;
    }
    const DataFormatArg_s& arg = args[next++];
    if (conv.conversion == 's' || arg.kind == DataFormatArg_s::KIND_STRING) {
      appendAsText(out, conv, arg);
    } else {
      appendNumber(out, conv, arg);
    }
    p = conv.end;
  }
  return out.Length() - before;
}

}  // namespace qvl
