/*
 * Cuts script text into tokens, one per call of Next, which moves a shared position and line
 * counter forward through the source. Next first skips white space and comments, then picks a
 * scanner by the first character: names, numbers, strings, and last a table of operators. The
 * scanners rely on that choice and don't check their first character again. Bad input comes back
 * as an Error token whose text is the message, so the caller has to test the kind.
 */
#include "platform/script/ScriptLexer.h"

#include <charconv>
#include <cstring>

namespace script {
namespace {

// Plain ASCII ranges, independent of the locale; a byte outside them, such as part of a UTF-8
// letter, can't be in a name.
bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Gives -1 for a character that is no hex digit, so callers use the sign as the test and the value
// as the digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Keyword_s {
  const char* text;
  Tok kind;
};
// Matched against the whole name and with case, so "SPC" is a keyword while "spc" and "format"
// stay identifiers.
const Keyword_s kKeywords[] = {
    {"function", Tok::KwFunction},
    {"return", Tok::KwReturn},
    {"if", Tok::KwIf},
    {"else", Tok::KwElse},
    {"while", Tok::KwWhile},
    {"for", Tok::KwFor},
    {"break", Tok::KwBreak},
    {"continue", Tok::KwContinue},
    {"switch", Tok::KwSwitch},
    {"case", Tok::KwCase},
    {"default", Tok::KwDefault},
    {"or", Tok::KwOr},
    {"new", Tok::KwNew},
    {"datablock", Tok::KwDatablock},
    {"true", Tok::KwTrue},
    {"false", Tok::KwFalse},
    {"SPC", Tok::KwSpc},
    {"TAB", Tok::KwTab},
    {"NL", Tok::KwNl},
};

}  // namespace

// Returns false only for a block comment that never closes, with error filled in for the caller to
// hand on. A line comment stops before its newline, so that the first branch counts it.
bool ScriptLexer::SkipSpaceAndComments(Token_s& error) {
  for (;;) {
    char c = Peek();
    if (c == '\n') {
      ++m_line;
      ++m_pos;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++m_pos;
    } else if (c == '/' && Peek(1) == '/') {
      while (m_pos < m_src.size() && m_src[m_pos] != '\n') ++m_pos;
    } else if (c == '/' && Peek(1) == '*') {
      // Kept because m_line moves on inside the comment; the error should point to where it
      // opened.
      int startLine = m_line;
      m_pos += 2;
      for (;;) {
        if (m_pos >= m_src.size()) {
          error.kind = Tok::Error;
          error.line = startLine;
          error.text = "unterminated comment";
          return false;
        }
        // The first closing mark ends the comment; block comments don't nest.
        if (m_src[m_pos] == '*' && Peek(1) == '/') {
          m_pos += 2;
          break;
        }
        if (m_src[m_pos] == '\n') ++m_line;
        ++m_pos;
      }
    } else {
      return true;
    }
  }
}

Token_s ScriptLexer::LexNumber() {
  Token_s t;
  t.kind = Tok::Number;
  t.line = m_line;
  size_t start = m_pos;
  // Needs a hex digit after the x; otherwise "0x" gives the number 0 and then a name starting with
  // x.
  if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X') && HexValue(Peek(2)) >= 0) {
    m_pos += 2;
    // Summed as a double, so long literals lose precision instead of wrapping. 0x1F goes 0, 1,
    // then 1 * 16 + 15 = 31.
    double v = 0;
    while (HexValue(Peek()) >= 0) v = v * 16 + HexValue(m_src[m_pos++]);
    t.number = v;
    return t;
  }
  while (IsDigit(Peek())) ++m_pos;
  // The dot belongs to the number only when a digit follows; "1.x" gives 1 and leaves the dot for
  // the next token.
  if (Peek() == '.' && IsDigit(Peek(1))) {
    ++m_pos;
    while (IsDigit(Peek())) ++m_pos;
  }
  // Without digits the e is left alone, so "2em" is the number 2 and the name "em".
  if ((Peek() == 'e' || Peek() == 'E') &&
      (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
    // Skips the e and the sign or first digit after it; the loop takes what remains.
    m_pos += 2;
    while (IsDigit(Peek())) ++m_pos;
  }
  const char* first = m_src.data() + start;
  auto res = std::from_chars(first, m_src.data() + m_pos, t.number);
  if (res.ec != std::errc()) t.number = 0;  // out of range: treat as 0, never fail
  return t;
}

// Double quotes give String, single quotes TagString; both take the same escapes, and the other
// kind of quote may appear inside unescaped.
Token_s ScriptLexer::LexString(char quote) {
  Token_s t;
  t.kind = quote == '"' ? Tok::String : Tok::TagString;
  t.line = m_line;
  ++m_pos;
  for (;;) {
    // The newline is not consumed, so the next call still counts it. The message replaces the text
    // gathered so far.
    if (m_pos >= m_src.size() || m_src[m_pos] == '\n') {
      t.kind = Tok::Error;
      t.text = "unterminated string";
      return t;
    }
    char c = m_src[m_pos++];
    if (c == quote) return t;
    if (c != '\\') {
      t.text.push_back(c);
      continue;
    }
    char e = Peek();
    ++m_pos;
    switch (e) {
      case 'n':
        t.text.push_back('\n');
        break;
      case 't':
        t.text.push_back('\t');
        break;
      case 'r':
        t.text.push_back('\r');
        break;
      case '\\':
        t.text.push_back('\\');
        break;
      case '"':
        t.text.push_back('"');
        break;
      case '\'':
        t.text.push_back('\'');
        break;
      case 'x': {
        // Exactly two digits are read: \x41 gives 4 * 16 + 1 = 65, the letter A, and a third digit
        // would be ordinary text.
        int hi = HexValue(Peek()), lo = HexValue(Peek(1));
        if (hi < 0 || lo < 0) {
          t.kind = Tok::Error;
          t.text = "bad \\x escape";
          return t;
        }
        m_pos += 2;
        t.text.push_back(static_cast<char>(hi * 16 + lo));
        break;
      }
      default:
        // A backslash at the very end of the source has moved m_pos one past the end; this brings
        // it back.
        if (m_pos > m_src.size()) m_pos = m_src.size();
        t.kind = Tok::Error;
        t.text = "bad escape";
        return t;
    }
  }
}

// Expects m_pos to equal start, after any % or $, so the text of a variable token lacks that sign.
Token_s ScriptLexer::LexName(Tok kind, size_t start) {
  Token_s t;
  t.kind = kind;
  t.line = m_line;
  while (IsNameChar(Peek())) ++m_pos;
  // Joins qualified names such as "A::b" into one token. The check for a name start leaves a "::"
  // before anything else to the operator table.
  while (Peek() == ':' && Peek(1) == ':' && IsNameStart(Peek(2))) {
    m_pos += 2;
    while (IsNameChar(Peek())) ++m_pos;
  }
  t.text.assign(m_src.data() + start, m_pos - start);
  // Variables skip the keyword lookup, so %default is an ordinary local variable.
  if (kind == Tok::Ident) {
    for (const Keyword_s& k : kKeywords) {
      if (t.text == k.text) {
        t.kind = k.kind;
        // The $ must follow directly; it is consumed here, but the text stays "switch".
        if (k.kind == Tok::KwSwitch && Peek() == '$') {
          ++m_pos;
          t.kind = Tok::KwSwitchStr;
        }
        break;
      }
    }
  }
  return t;
}

Token_s ScriptLexer::Next() {
  Token_s t;
  if (!SkipSpaceAndComments(t)) return t;
  // Set after skipping, so the token carries the line it starts on.
  t.line = m_line;
  // At the end of the source the token keeps its default kind, and further calls give the same
  // result.
  if (m_pos >= m_src.size()) return t;
  char c = m_src[m_pos];
  if (IsNameStart(c)) return LexName(Tok::Ident, m_pos);
  if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return LexNumber();
  if (c == '"' || c == '\'') return LexString(c);
  // A % right before a name wins over the operator: "a %b" yields a local variable, "a % b" a
  // remainder sign.
  if (c == '%' && IsNameStart(Peek(1))) {
    ++m_pos;
    return LexName(Tok::LocalVar, m_pos);
  }
  // Without a name after it the $ falls through to the table, where "$=" is found.
  if (c == '$' && IsNameStart(Peek(1))) {
    ++m_pos;
    return LexName(Tok::GlobalVar, m_pos);
  }

  struct Op_s {
    const char* text;
    Tok kind;
  };
  // Longest first so that "<<=" wins over "<<" and "<".
  static const Op_s kOps[] = {
      {"!$=", Tok::StrNe},
      {"<<=", Tok::ShlAssign},
      {">>=", Tok::ShrAssign},
      {"$=", Tok::StrEq},
      {"==", Tok::EqEq},
      {"!=", Tok::NotEq},
      {"<=", Tok::LessEq},
      {">=", Tok::GreaterEq},
      {"&&", Tok::AndAnd},
      {"||", Tok::OrOr},
      {"<<", Tok::Shl},
      {">>", Tok::Shr},
      {"+=", Tok::PlusAssign},
      {"-=", Tok::MinusAssign},
      {"*=", Tok::StarAssign},
      {"/=", Tok::SlashAssign},
      {"%=", Tok::PercentAssign},
      {"&=", Tok::AmpAssign},
      {"|=", Tok::PipeAssign},
      {"^=", Tok::CaretAssign},
      {"++", Tok::PlusPlus},
      {"--", Tok::MinusMinus},
      {"(", Tok::LParen},
      {")", Tok::RParen},
      {"{", Tok::LBrace},
      {"}", Tok::RBrace},
      {"[", Tok::LBracket},
      {"]", Tok::RBracket},
      {",", Tok::Comma},
      {";", Tok::Semicolon},
      {":", Tok::Colon},
      {"?", Tok::Question},
      {".", Tok::Dot},
      {"+", Tok::Plus},
      {"-", Tok::Minus},
      {"*", Tok::Star},
      {"/", Tok::Slash},
      {"%", Tok::Percent},
      {"!", Tok::Not},
      {"~", Tok::Tilde},
      {"&", Tok::Amp},
      {"|", Tok::Pipe},
      {"^", Tok::Caret},
      {"<", Tok::Less},
      {">", Tok::Greater},
      {"=", Tok::Assign},
      {"@", Tok::At},
  };
  std::string_view rest = m_src.substr(m_pos);
  // The first match wins, so a new operator must stand before any entry that is a prefix of it.
  for (const Op_s& op : kOps) {
    size_t n = std::strlen(op.text);
    if (rest.substr(0, n) == op.text) {
      m_pos += n;
      t.kind = op.kind;
      return t;
    }
  }
  t.kind = Tok::Error;
  t.text = "unexpected character";
  // Steps over the bad character so that a caller who goes on after the error makes progress.
  ++m_pos;
  return t;
}

}  // namespace script
