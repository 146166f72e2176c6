/*
 * Implements the script language's evaluation, string and math functions; each reads its arguments
 * from a BuiltinCall_s and writes its result into the same structure. Registration puts a function
 * in two places: the console, through a trampoline that deals in texts, and a table from console
 * entry to native function, so a caller that holds the entry can pass values directly.
 * RunBuiltinFromConsole bridges the text route by building values from argv and copying the result
 * out. The indexed word and field functions share one set of helpers and differ in the separator
 * set they pass. A function that returns without setting a result leaves it as
 * default-constructed.
 */
#include "platform/script/ScriptBuiltins.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/DebugLog.h"
#include "platform/script/AsciiCase.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleRegistration.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/Namespace.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/SimObject.h"

namespace script {
namespace {

// Maps a console entry to its native function. The function-local static is built on first use, so
// registration works at whatever point of start-up it runs. The key is the entry's address, so
// registering again under the same entry replaces the function.
std::unordered_map<const NamespaceEntry*, BuiltinFn>& Builtins() {
  static std::unordered_map<const NamespaceEntry*, BuiltinFn> table;
  return table;
}

// Words split at spaces, tabs and newlines, fields only at tabs and newlines: "a b\tc" has three
// words but two fields. SetUnit pads with the first character of the set, so the order of the
// characters matters.
constexpr std::string_view kWordSeparators = " \t\n";
constexpr std::string_view kFieldSeparators = "\t\n";

bool IsSeparator(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

// Units are the pieces between single separator characters, so "a  b" has three.
size_t UnitCount(std::string_view text, std::string_view set) {
  // Each separator closes a unit, and pending tells whether characters follow the last one. A
  // trailing separator therefore adds nothing: "a b" gives 2, "a " gives 1 and an empty text gives
  // 0.
  size_t count = 0;
  bool pending = false;
  for (char c : text) {
    if (IsSeparator(c, set)) {
      ++count;
      pending = false;
    } else {
      pending = true;
    }
  }
  return count + (pending ? 1 : 0);
}

// Start of unit index, or npos when the text has fewer units.
size_t UnitStart(std::string_view text, size_t index, std::string_view set) {
  size_t pos = 0;
  // Each turn skips one unit and the separator behind it. The position after a trailing separator
  // is still accepted: unit 1 of "a " starts at 2, the text's size, and reads as empty although
  // UnitCount does not count it.
  while (index > 0) {
    while (pos < text.size() && !IsSeparator(text[pos], set)) ++pos;
    if (pos >= text.size()) return std::string_view::npos;
    ++pos;
    --index;
  }
  return pos;
}

// Position of the separator that ends the unit beginning at start, or the text's size for the last
// unit. A start equal to the size comes back unchanged.
size_t UnitEnd(std::string_view text, size_t start, std::string_view set) {
  size_t pos = start;
  while (pos < text.size() && !IsSeparator(text[pos], set)) ++pos;
  return pos;
}

std::string_view GetUnit(std::string_view text, double index, std::string_view set) {
  // The negated test refuses NaN along with negative indexes, and the upper bound keeps the cast
  // to size_t in range. Fractions are cut off, so index 1.7 reads unit 1.
  if (!(index >= 0) || index > 1e9) return std::string_view("");
  size_t start = UnitStart(text, static_cast<size_t>(index), set);
  if (start == std::string_view::npos || start > text.size()) return std::string_view("");
  return text.substr(start, UnitEnd(text, start, set) - start);
}

// Units first to last, both included, with the separators between them. For "a b c d", 1 and 2,
// start is 2, the first end is 3 and one turn of the loop moves end to 5, which gives "b c". The
// result is a view into text and must not outlive it.
std::string_view GetUnits(std::string_view text, double first, double last, std::string_view set) {
  if (!(first >= 0) || first > 1e9) return std::string_view("");
  size_t start = UnitStart(text, static_cast<size_t>(first), set);
  if (start == std::string_view::npos) return std::string_view("");
  // A last below first, such as the -1 GetWords passes when the argument is absent, means up to
  // the end. The loop also stops at the end of the text, so the large bound costs no extra turns.
  if (!(last >= first)) last = 1e9;
  size_t end = UnitEnd(text, start, set);
  for (double i = first; i < last && end < text.size(); ++i) end = UnitEnd(text, end + 1, set);
  return text.substr(start, end - start);
}

// Replaces one unit and keeps the separators around it. Setting word 3 of "a b" to "x" copies "a "
// and "b", then adds a space for each missing boundary, giving "a b", two spaces and "x". The
// index limit is lower than in the reading helpers because a missing unit adds a character to the
// result.
std::string SetUnit(std::string_view text, double index, std::string_view replace,
                    std::string_view set) {
  std::string out;
  if (!(index >= 0) || index > 1e6) return std::string(text);
  size_t wanted = static_cast<size_t>(index);
  size_t pos = 0, unit = 0;
  // Copy the units before the one replaced, padding with separators when the text is short.
  for (; unit < wanted; ++unit) {
    size_t end = UnitEnd(text, pos, set);
    out.append(text.substr(pos, end - pos));
    if (end < text.size()) {
      out.push_back(text[end]);
      pos = end + 1;
    } else {
      out.push_back(set[0]);
      pos = text.size();
    }
  }
  out.append(replace);
  // Skips the old unit but keeps the separator after it, so "a b c" with word 1 set to "x" becomes
  // "a x c". After padding, pos is at the end and nothing is left to copy.
  if (pos < text.size()) out.append(text.substr(UnitEnd(text, pos, set)));
  return out;
}

// Takes one separator away together with the unit: removing word 1 of "a b c" joins "a " and "c".
// An index out of range returns the text unchanged.
std::string RemoveUnit(std::string_view text, double index, std::string_view set) {
  if (!(index >= 0) || index > 1e9) return std::string(text);
  size_t start = UnitStart(text, static_cast<size_t>(index), set);
  if (start == std::string_view::npos) return std::string(text);
  size_t end = UnitEnd(text, start, set);
  std::string out(text.substr(0, start));
  if (end < text.size()) {
    out.append(text.substr(end + 1));
  } else if (!out.empty()) {
    out.pop_back();  // the separator before the last unit goes with it
  }
  return out;
}

// Puts nothing between the arguments, so a script must supply its own spaces.
std::string JoinArgs(BuiltinCall_s& call) {
  std::string text;
  for (int i = 0; i < call.argc; ++i) text.append(call.Text(i));
  return text;
}

// --- Script and calls -------------------------------------------------------

void Eval(BuiltinCall_s& call) {
  Evaluate(call.Text(0), "eval", &call.result);
}

// Tries a script function first, because that route passes the arguments on as values. If the name
// is a number or CallScriptFunction declines, the same arguments go to the console as texts, with
// the name as argv[0].
void Call(BuiltinCall_s& call) {
  if (call.argc >= 1 && !call.args[0].IsNumber() &&
      CallScriptFunction(call.args[0].TextIfText(), call.args + 1,
                         static_cast<uint32_t>(call.argc - 1), call.result))
    return;
  std::vector<const char*> argv;
  // CText turns a number into text inside its own argument, so pointers collected earlier stay
  // valid while later arguments are converted.
  for (int i = 0; i < call.argc; ++i) argv.push_back(call.CText(i));
  const char* r = Con::execute(static_cast<int>(argv.size()), argv.data());
  call.result.SetText(r ? r : "");
}

void IsFunction(BuiltinCall_s& call) {
  call.result.SetNumber(Con::isFunction(call.CText(0)) ? 1 : 0);
}

void DeleteVariables(BuiltinCall_s& call) {
  Con::deleteVariables(call.Text(0));
}

void Echo(BuiltinCall_s& call) {
  // The arguments are joined only when the log is on. The text goes through "%s" so that percent
  // signs in it are not read as format directives.
  if (os::debugLogEnabled()) os::debugLogLine("%s", JoinArgs(call).c_str());
}

// --- Strings ----------------------------------------------------------------

void StrLen(BuiltinCall_s& call) {
  call.result.SetNumber(static_cast<double>(call.Text(0).size()));
}

void GetSubStr(BuiltinCall_s& call) {
  std::string_view s = call.Text(0);
  double start = call.Number(1);
  double count = call.argc > 2 ? call.Number(2) : 1e9;
  // A start at or past the end, or a negative or NaN number, leaves the result unset.
  if (!(start >= 0) || !(count >= 0) || start >= static_cast<double>(s.size())) return;
  size_t from = static_cast<size_t>(start);
  // The count is compared as a double before the cast, since converting a double too large for
  // size_t is undefined. substr then trims to what remains: "hello", 1, 3 gives "ell".
  size_t n = count > static_cast<double>(s.size()) ? s.size() : static_cast<size_t>(count);
  call.result.SetText(s.substr(from, n));
}

void StrStr(BuiltinCall_s& call) {
  size_t at = call.Text(0).find(call.Text(1));
  call.result.SetNumber(at == std::string_view::npos ? -1 : static_cast<double>(at));
}

void StrPos(BuiltinCall_s& call) {
  std::string_view s = call.Text(0);
  std::string_view what = call.Text(1);
  double offset = call.argc > 2 ? call.Number(2) : 0;
  // An offset equal to the length is allowed; only an empty needle can match there.
  if (!(offset >= 0) || offset > static_cast<double>(s.size())) {
    call.result.SetNumber(-1);
    return;
  }
  size_t at = s.find(what, static_cast<size_t>(offset));
  call.result.SetNumber(at == std::string_view::npos ? -1 : static_cast<double>(at));
}

void StrReplace(BuiltinCall_s& call) {
  std::string_view s = call.Text(0);
  std::string from(call.Text(1));
  std::string to(call.Text(2));
  // An empty pattern matches at every position without moving pos forward, so the loop below would
  // never end.
  if (from.empty()) {
    call.result.SetText(s);
    return;
  }
  std::string out;
  size_t pos = 0;
  // The search resumes after each match in the source, so inserted text is not searched again:
  // replacing "aa" by "b" in "aaa" gives "ba".
  for (size_t at; (at = s.find(from, pos)) != std::string_view::npos; pos = at + from.size()) {
    out.append(s.substr(pos, at - pos));
    out.append(to);
  }
  out.append(s.substr(pos));
  call.result.SetText(out);
}

void StrLwr(BuiltinCall_s& call) {
  call.result.SetText(Con::lowerAscii(call.Text(0)));
}

void StrUpr(BuiltinCall_s& call) {
  call.result.SetText(Con::upperAscii(call.Text(0)));
}

void Trim(BuiltinCall_s& call) {
  std::string_view s = call.Text(0);
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  call.result.SetText(s);
}

void GetWord(BuiltinCall_s& call) {
  call.result.SetText(GetUnit(call.Text(0), call.Number(1), kWordSeparators));
}
void GetWords(BuiltinCall_s& call) {
  double last = call.argc > 2 ? call.Number(2) : -1;
  call.result.SetText(GetUnits(call.Text(0), call.Number(1), last, kWordSeparators));
}
void GetWordCount(BuiltinCall_s& call) {
  call.result.SetNumber(static_cast<double>(UnitCount(call.Text(0), kWordSeparators)));
}
void SetWord(BuiltinCall_s& call) {
  std::string replace(call.Text(2));
  call.result.SetText(SetUnit(call.Text(0), call.Number(1), replace, kWordSeparators));
}
void RemoveWord(BuiltinCall_s& call) {
  call.result.SetText(RemoveUnit(call.Text(0), call.Number(1), kWordSeparators));
}
void GetField(BuiltinCall_s& call) {
  call.result.SetText(GetUnit(call.Text(0), call.Number(1), kFieldSeparators));
}
void GetFieldCount(BuiltinCall_s& call) {
  call.result.SetNumber(static_cast<double>(UnitCount(call.Text(0), kFieldSeparators)));
}
// Splits at a space only, unlike getWord, which also splits at tabs and newlines. Without a space,
// find returns npos and substr yields the whole text.
void FirstWord(BuiltinCall_s& call) {
  std::string_view s = call.Text(0);
  call.result.SetText(s.substr(0, s.find(' ')));
}
void RestWords(BuiltinCall_s& call) {
  std::string_view s = call.Text(0);
  size_t at = s.find(' ');
  // Only the first space is dropped, so a second one in a row stays at the front of the result.
  if (at != std::string_view::npos) call.result.SetText(s.substr(at + 1));
}
void StrCmp(BuiltinCall_s& call) {
  std::string a(call.Text(0));
  int order = a.compare(call.Text(1));
  // Reduces the comparison to its sign, since compare promises no particular magnitude.
  call.result.SetNumber(order < 0 ? -1 : (order > 0 ? 1 : 0));
}
void StrICmp(BuiltinCall_s& call) {
  std::string a(call.Text(0));
  call.result.SetNumber(Con::compareNoCase(a, call.Text(1)));
}

// --- Math -------------------------------------------------------------------

void MFloor(BuiltinCall_s& call) {
  call.result.SetNumber(std::floor(call.Number(0)));
}
void MCeil(BuiltinCall_s& call) {
  call.result.SetNumber(std::ceil(call.Number(0)));
}
void MAbs(BuiltinCall_s& call) {
  call.result.SetNumber(std::fabs(call.Number(0)));
}
void MSqrt(BuiltinCall_s& call) {
  call.result.SetNumber(std::sqrt(call.Number(0)));
}
void MPow(BuiltinCall_s& call) {
  call.result.SetNumber(std::pow(call.Number(0), call.Number(1)));
}
void MSin(BuiltinCall_s& call) {
  call.result.SetNumber(std::sin(call.Number(0)));
}
void MCos(BuiltinCall_s& call) {
  call.result.SetNumber(std::cos(call.Number(0)));
}
void MATan(BuiltinCall_s& call) {
  // atan2 uses the signs of both arguments to pick the quadrant: rise 1 and run -1 give about
  // 2.356 radians, where a plain quotient would give -0.785.
  call.result.SetNumber(std::atan2(call.Number(0), call.Number(1)));
}
void MClamp(BuiltinCall_s& call) {
  double v = call.Number(0), lo = call.Number(1), hi = call.Number(2);
  // The lower bound is tested first, so a value below both bounds gives min even if min exceeds
  // max. NaN fails both tests and passes through.
  call.result.SetNumber(v < lo ? lo : (v > hi ? hi : v));
}

}  // namespace

const char* RunBuiltinFromConsole(BuiltinFn fn, SimObject* object, int argc, const char** argv) {
  // Skips the name and, for a method, the object's id, so a built-in sees the same argument
  // numbering on both routes.
  int first = object ? 2 : 1;
  std::vector<Value> args;
  for (int i = first; i < argc; ++i) args.emplace_back(std::string_view(argv[i] ? argv[i] : ""));
  BuiltinCall_s call;
  call.object = object;
  call.argc = static_cast<int>(args.size());
  call.args = args.data();
  fn(call);
  char buf[kNumberTextSize];
  // The result and buf are local to this call, so the text has to be copied before returning.
  return Con::copyToReturnBuffer(call.result.Text(buf));
}

void RegisterBuiltinEntry(const char* nsName, const char* name, BuiltinFn fn, TextCallback callback,
                          const char* usage, int minArgs, int maxArgs) {
  NamespaceEntry* entry = Con::addCommand(nsName, name, callback, usage, minArgs, maxArgs);
  // The table is filled only when the console returned an entry, so a null key never gets in.
  if (entry) Builtins()[entry] = fn;
}

BuiltinFn FindBuiltin(const NamespaceEntry* entry) {
  auto it = Builtins().find(entry);
  return it == Builtins().end() ? nullptr : it->second;
}

}  // namespace script

void Con::registerScriptBuiltins() {
  using namespace script;
  // Makes repeated calls harmless: only the first one registers.
  static bool done = false;
  if (done) return;
  done = true;
  // The counts include the function name, so 2, 2 means exactly one script argument. A maximum of
  // 0 goes with the usages that end in an open argument list.
  RegisterBuiltin<&Eval>(nullptr, "eval", "eval(consoleString)", 2, 2);
  RegisterBuiltin<&Call>(nullptr, "call", "call(funcName [,args ...])", 2, 0);
  RegisterBuiltin<&IsFunction>(nullptr, "isFunction", "isFunction(funcName)", 2, 2);
  RegisterBuiltin<&DeleteVariables>(nullptr, "deleteVariables", "deleteVariables(wildCard)", 2, 2);
  RegisterBuiltin<&Echo>(nullptr, "echo", "echo(text [, ... ])", 2, 0);
  RegisterBuiltin<&Echo>(nullptr, "warn", "warn(text [, ... ])", 2, 0);
  RegisterBuiltin<&Echo>(nullptr, "error", "error(text [, ... ])", 2, 0);

  RegisterBuiltin<&StrLen>(nullptr, "strlen", "strlen(string)", 2, 2);
  RegisterBuiltin<&GetSubStr>(nullptr, "getSubStr", "getSubStr(string, start, numChars)", 3, 4);
  RegisterBuiltin<&StrStr>(nullptr, "strstr", "strstr(string one, string two)", 3, 3);
  RegisterBuiltin<&StrPos>(nullptr, "strpos", "strpos(hay, needle [, offset])", 3, 4);
  RegisterBuiltin<&StrReplace>(nullptr, "strreplace", "strreplace(source, from, to)", 4, 4);
  RegisterBuiltin<&StrLwr>(nullptr, "strlwr", "strlwr(string)", 2, 2);
  RegisterBuiltin<&StrUpr>(nullptr, "strupr", "strupr(string)", 2, 2);
  RegisterBuiltin<&Trim>(nullptr, "trim", "trim(string)", 2, 2);
  RegisterBuiltin<&GetWord>(nullptr, "getWord", "getWord(text, index)", 3, 3);
  RegisterBuiltin<&GetWords>(nullptr, "getWords", "getWords(text, index [, endIndex])", 3, 4);
  RegisterBuiltin<&GetWordCount>(nullptr, "getWordCount", "getWordCount(text)", 2, 2);
  RegisterBuiltin<&SetWord>(nullptr, "setWord", "setWord(text, index, replace)", 4, 4);
  RegisterBuiltin<&RemoveWord>(nullptr, "removeWord", "removeWord(text, index)", 3, 3);
  RegisterBuiltin<&GetField>(nullptr, "getField", "getField(text, index)", 3, 3);
  RegisterBuiltin<&GetFieldCount>(nullptr, "getFieldCount", "getFieldCount(text)", 2, 2);
  RegisterBuiltin<&FirstWord>(nullptr, "firstWord", "firstWord(text)", 2, 2);
  RegisterBuiltin<&RestWords>(nullptr, "restWords", "restWords(text)", 2, 2);
  RegisterBuiltin<&StrCmp>(nullptr, "strcmp", "strcmp(string one, string two)", 3, 3);
  RegisterBuiltin<&StrICmp>(nullptr, "stricmp", "stricmp(string one, string two)", 3, 3);

  RegisterBuiltin<&MFloor>(nullptr, "mFloor", "mFloor(float)", 2, 2);
  RegisterBuiltin<&MCeil>(nullptr, "mCeil", "mCeil(float)", 2, 2);
  RegisterBuiltin<&MAbs>(nullptr, "mAbs", "mAbs(float)", 2, 2);
  RegisterBuiltin<&MSqrt>(nullptr, "mSqrt", "mSqrt(float)", 2, 2);
  RegisterBuiltin<&MPow>(nullptr, "mPow", "mPow(float base, float exponent)", 3, 3);
  RegisterBuiltin<&MSin>(nullptr, "mSin", "mSin(float radians)", 2, 2);
  RegisterBuiltin<&MCos>(nullptr, "mCos", "mCos(float radians)", 2, 2);
  RegisterBuiltin<&MATan>(nullptr, "mATan", "mATan(float rise, float run)", 3, 3);
  RegisterBuiltin<&MClamp>(nullptr, "mClamp", "mClamp(value, min, max)", 4, 4);
}
