// Lexer of the script language: turns source text into tokens with line numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace script {

enum class Tok : uint8_t {
  End,
  Error,
  Ident,      // name, possibly with "::" parts
  LocalVar,   // %name (text without the '%')
  GlobalVar,  // $name or $ns::name (text without the '$')
  Number,
  String,     // "..." with escapes expanded
  TagString,  // '...' with escapes expanded
  // keywords
  KwFunction,
  KwReturn,
  KwIf,
  KwElse,
  KwWhile,
  KwFor,
  KwBreak,
  KwContinue,
  KwSwitch,
  KwSwitchStr,
  KwCase,
  KwDefault,
  KwOr,
  KwNew,
  KwDatablock,
  KwTrue,
  KwFalse,
  KwSpc,
  KwTab,
  KwNl,
  // punctuation and operators
  LParen,
  RParen,
  LBrace,
  RBrace,
  LBracket,
  RBracket,
  Comma,
  Semicolon,
  Colon,
  Question,
  Dot,
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Not,
  Tilde,
  Amp,
  Pipe,
  Caret,
  Shl,
  Shr,
  Less,
  Greater,
  LessEq,
  GreaterEq,
  EqEq,
  NotEq,
  StrEq,
  StrNe,
  AndAnd,
  OrOr,
  At,
  Assign,
  PlusAssign,
  MinusAssign,
  StarAssign,
  SlashAssign,
  PercentAssign,
  AmpAssign,
  PipeAssign,
  CaretAssign,
  ShlAssign,
  ShrAssign,
  PlusPlus,
  MinusMinus,
};

struct Token_s {
  Tok kind = Tok::End;
  int line = 1;
  double number = 0;
  std::string text;
};

class ScriptLexer {
 public:
  explicit ScriptLexer(std::string_view source) : m_src(source) {}

  // Reads the next token; an Error token carries its message in text.
  Token_s Next();

 private:
  char Peek(size_t ahead = 0) const {
    return m_pos + ahead < m_src.size() ? m_src[m_pos + ahead] : '\0';
  }
  bool SkipSpaceAndComments(Token_s& error);
  Token_s LexNumber();
  Token_s LexString(char quote);
  Token_s LexName(Tok kind, size_t start);

  std::string_view m_src;
  size_t m_pos = 0;
  int m_line = 1;
};

}  // namespace script
