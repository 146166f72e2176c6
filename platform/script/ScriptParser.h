// Recursive-descent parser of the script language.
#pragma once

#include <string>
#include <string_view>

#include "platform/script/ScriptAst.h"

namespace script {

struct ParseError_s {
  int line = 0;
  std::string message;
};

class ScriptParser {
 public:
  explicit ScriptParser(std::string_view source);

  // Parses a whole program into a Block of statements and function declarations.
  // Returns null and fills the error on the first syntax error.
  NodePtr ParseProgram(ParseError_s& error);

 private:
  // Nesting is bounded so that hostile input cannot exhaust the stack.
  static constexpr int kMaxDepth = 400;

  void Advance();
  bool Accept(Tok kind);
  bool Expect(Tok kind, const char* what);
  bool Fail(const char* message);
  NodePtr Make(NodeKind kind) { return std::make_unique<Node>(kind, m_tok.line); }

  NodePtr ParseFunction();
  NodePtr ParseStatement();
  NodePtr ParseSwitch();
  NodePtr ParseExpression();
  NodePtr ParseAssignment();
  NodePtr ParseConditional();
  NodePtr ParseBinary(int level);
  NodePtr ParseUnary();
  NodePtr ParsePostfix();
  NodePtr ParsePrimary();
  NodePtr ParseNew(bool datablock);
  bool ParseArguments(Node& call);
  bool ParseSubscripts(Node& target);

  ScriptLexer m_lexer;
  Token_s m_tok;
  int m_depth = 0;
  bool m_failed = false;
  ParseError_s m_error;
};

}  // namespace script
