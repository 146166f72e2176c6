/*
 * Turns source text into a tree of nodes by recursive descent with one token of lookahead. The
 * constructor loads the first token, ParseProgram collects functions and statements, and
 * expressions descend from assignment through conditional, binary levels and unary down to postfix
 * and primary. The first error is kept in m_error and turns the current token into End, so loops
 * stop and null travels up to ParseProgram, which reports it. A shared depth counter bounds both
 * the recursion and the height of the tree. The position of a child in kids carries its meaning,
 * so the order of the push_back calls is part of the result.
 */
#include "platform/script/ScriptParser.h"

namespace script {
namespace {

// Counts one level of nesting for as long as it lives. The destructor gives the level back on
// every return path, so early returns on errors need no cleanup of their own.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};

// Judges the finished node, not the source text. Parentheses leave no node behind, so (%a) = 1 is
// accepted just like %a = 1.
bool IsLValue(const Node& n) {
  return n.kind == NodeKind::Local || n.kind == NodeKind::Global || n.kind == NodeKind::Field;
}

// Lists only operators that take a right-hand side; ++ and -- also become Assign nodes, but
// ParsePostfix builds those.
bool IsAssignOp(Tok t) {
  switch (t) {
    case Tok::Assign:
    case Tok::PlusAssign:
    case Tok::MinusAssign:
    case Tok::StarAssign:
    case Tok::SlashAssign:
    case Tok::PercentAssign:
    case Tok::AmpAssign:
    case Tok::PipeAssign:
    case Tok::CaretAssign:
    case Tok::ShlAssign:
    case Tok::ShrAssign:
      return true;
    default:
      return false;
  }
}

// Binary operator levels, loosest first.
int BinaryLevel(Tok t) {
  switch (t) {
    case Tok::OrOr:
      return 0;
    case Tok::AndAnd:
      return 1;
    case Tok::Pipe:
      return 2;
    case Tok::Caret:
      return 3;
    case Tok::Amp:
      return 4;
    case Tok::EqEq:
    case Tok::NotEq:
    case Tok::StrEq:
    case Tok::StrNe:
      return 5;
    case Tok::Less:
    case Tok::LessEq:
    case Tok::Greater:
    case Tok::GreaterEq:
      return 6;
    // Text joining binds looser than shifts and arithmetic but tighter than comparison: "a" @ 1 +
    // 2 joins "a" with the sum 1 + 2.
    case Tok::At:
    case Tok::KwSpc:
    case Tok::KwTab:
    case Tok::KwNl:
      return 7;
    case Tok::Shl:
    case Tok::Shr:
      return 8;
    case Tok::Plus:
    case Tok::Minus:
      return 9;
    case Tok::Star:
    case Tok::Slash:
    case Tok::Percent:
      return 10;
    default:
      // Matches no level from 0 up, so any other token ends every loop in ParseBinary.
      return -1;
  }
}
// Must equal the largest value BinaryLevel returns. An operator placed above it would never be
// consumed, because ParseBinary goes on to ParseUnary past this level.
constexpr int kTightestLevel = 10;

// A token that may name a field: a plain name or a keyword (as in "datablock = X;").
bool IsFieldName(const Token_s& t) {
  // The range test relies on the order of Tok: the keywords must stay contiguous from KwFunction
  // to KwNl. Names with "::" are refused since the lexer delivers them as a single Ident.
  return (t.kind == Tok::Ident || (t.kind >= Tok::KwFunction && t.kind <= Tok::KwNl)) &&
         !t.text.empty() && t.text.find("::") == std::string::npos;
}

}  // namespace

ScriptParser::ScriptParser(std::string_view source) : m_lexer(source) {
  // Every parse method expects its first token to be loaded in m_tok already.
  Advance();
}

void ScriptParser::Advance() {
  m_tok = m_lexer.Next();
  // A lexer error becomes a parse error here, so the parse methods need not look for Tok::Error
  // themselves.
  if (m_tok.kind == Tok::Error && !m_failed) Fail(m_tok.text.c_str());
}

bool ScriptParser::Accept(Tok kind) {
  if (m_tok.kind != kind) return false;
  Advance();
  return true;
}

// The text in what completes the message, so passing "'('" reports: expected '('.
bool ScriptParser::Expect(Tok kind, const char* what) {
  if (Accept(kind)) return true;
  std::string msg = std::string("expected ") + what;
  return Fail(msg.c_str());
}

bool ScriptParser::Fail(const char* message) {
  // Only the first error counts; failures reported while the calls unwind are consequences of it.
  // The line is that of the token being looked at.
  if (!m_failed) {
    m_failed = true;
    m_error.line = m_tok.line;
    // Copied while m_tok.text is still intact, because Advance passes a pointer into that text.
    m_error.message = message;
  }
  m_tok.kind = Tok::End;  // stops every loop
  return false;
}

NodePtr ScriptParser::ParseProgram(ParseError_s& error) {
  NodePtr program = Make(NodeKind::Block);
  // End means either the end of the source or a failure, which is why m_failed is tested again
  // after the loop. Empty source gives an empty Block, not null.
  while (!m_failed && m_tok.kind != Tok::End) {
    NodePtr item = m_tok.kind == Tok::KwFunction ? ParseFunction() : ParseStatement();
    if (!item) break;
    program->kids.push_back(std::move(item));
  }
  // An item can come back non-null although the lexer failed on the token after it, so this test,
  // not the item, decides success. The error argument is left untouched when parsing succeeds.
  if (m_failed) {
    error = m_error;
    return nullptr;
  }
  return program;
}

// Called with the function keyword as the current token. The name may contain "::", the parameters
// go into params without their '%', and the body is the only child.
NodePtr ScriptParser::ParseFunction() {
  NodePtr fn = Make(NodeKind::Function);
  Advance();
  if (m_tok.kind != Tok::Ident) {
    Fail("expected function name");
    return nullptr;
  }
  fn->text = m_tok.text;
  Advance();
  if (!Expect(Tok::LParen, "'('")) return nullptr;
  if (m_tok.kind != Tok::RParen) {
    // A comma must be followed by another parameter, so (%a, ) fails.
    do {
      if (m_tok.kind != Tok::LocalVar) {
        Fail("expected parameter");
        return nullptr;
      }
      fn->params.push_back(m_tok.text);
      Advance();
    } while (Accept(Tok::Comma));
  }
  if (!Expect(Tok::RParen, "')'")) return nullptr;
  // Checked before ParseStatement, which would otherwise accept any single statement as the body.
  if (m_tok.kind != Tok::LBrace) {
    Fail("expected '{'");
    return nullptr;
  }
  NodePtr body = ParseStatement();
  if (!body) return nullptr;
  fn->kids.push_back(std::move(body));
  return fn;
}

NodePtr ScriptParser::ParseStatement() {
  DepthGuard guard(m_depth);
  if (m_depth > kMaxDepth) {
    Fail("nesting too deep");
    return nullptr;
  }
  // Kept for the default case, where the expression may run over several lines before the node is
  // made.
  int line = m_tok.line;
  switch (m_tok.kind) {
    case Tok::LBrace: {
      NodePtr block = Make(NodeKind::Block);
      Advance();
      // Stopping at End as well lets an unclosed block fail in the Expect below.
      while (!m_failed && m_tok.kind != Tok::RBrace && m_tok.kind != Tok::End) {
        NodePtr s = ParseStatement();
        if (!s) return nullptr;
        block->kids.push_back(std::move(s));
      }
      if (!Expect(Tok::RBrace, "'}'")) return nullptr;
      return block;
    }
    case Tok::Semicolon:
      Advance();
      // A lone semicolon yields an empty Block because null is reserved for failure.
      return Make(NodeKind::Block);
    case Tok::KwIf: {
      NodePtr n = Make(NodeKind::If);
      Advance();
      if (!Expect(Tok::LParen, "'('")) return nullptr;
      NodePtr cond = ParseExpression();
      if (!cond || !Expect(Tok::RParen, "')'")) return nullptr;
      NodePtr then = ParseStatement();
      if (!then) return nullptr;
      n->kids.push_back(std::move(cond));
      n->kids.push_back(std::move(then));
      // The innermost open if takes the else: in if (%a) if (%b) f(); else g(); the call g()
      // belongs to the test of %b. A missing else leaves two children instead of three.
      if (Accept(Tok::KwElse)) {
        NodePtr other = ParseStatement();
        if (!other) return nullptr;
        n->kids.push_back(std::move(other));
      }
      return n;
    }
    case Tok::KwWhile: {
      NodePtr n = Make(NodeKind::While);
      Advance();
      if (!Expect(Tok::LParen, "'('")) return nullptr;
      NodePtr cond = ParseExpression();
      if (!cond || !Expect(Tok::RParen, "')'")) return nullptr;
      NodePtr body = ParseStatement();
      if (!body) return nullptr;
      n->kids.push_back(std::move(cond));
      n->kids.push_back(std::move(body));
      return n;
    }
    case Tok::KwFor: {
      NodePtr n = Make(NodeKind::For);
      Advance();
      if (!Expect(Tok::LParen, "'('")) return nullptr;
      // Each clause is closed by its own token. An omitted clause becomes an Empty node, so the
      // children are always start, condition, step and body; for (;;) gives three Empty nodes
      // before the body.
      const Tok ends[3] = {Tok::Semicolon, Tok::Semicolon, Tok::RParen};
      for (Tok end : ends) {
        NodePtr part;
        if (m_tok.kind == end) {
          part = Make(NodeKind::Empty);
        } else {
          part = ParseExpression();
          if (!part) return nullptr;
        }
        if (!Expect(end, end == Tok::RParen ? "')'" : "';'")) return nullptr;
        n->kids.push_back(std::move(part));
      }
      NodePtr body = ParseStatement();
      if (!body) return nullptr;
      n->kids.push_back(std::move(body));
      return n;
    }
    case Tok::KwBreak:
    case Tok::KwContinue: {
      NodePtr n = Make(m_tok.kind == Tok::KwBreak ? NodeKind::Break : NodeKind::Continue);
      Advance();
      if (!Expect(Tok::Semicolon, "';'")) return nullptr;
      return n;
    }
    case Tok::KwReturn: {
      NodePtr n = Make(NodeKind::Return);
      Advance();
      // A return without a value has no children.
      if (m_tok.kind != Tok::Semicolon) {
        NodePtr value = ParseExpression();
        if (!value) return nullptr;
        n->kids.push_back(std::move(value));
      }
      if (!Expect(Tok::Semicolon, "';'")) return nullptr;
      return n;
    }
    case Tok::KwSwitch:
    case Tok::KwSwitchStr:
      return ParseSwitch();
    // Only ParseProgram accepts functions, so they exist at the top level alone.
    case Tok::KwFunction:
      Fail("function declared inside a block");
      return nullptr;
    default: {
      NodePtr expr;
      // A datablock is a statement only, whereas new is also an expression and arrives through
      // ParsePrimary.
      if (m_tok.kind == Tok::KwDatablock) {
        Advance();
        expr = ParseNew(true);
      } else {
        expr = ParseExpression();
      }
      if (!expr || !Expect(Tok::Semicolon, "';'")) return nullptr;
      NodePtr n = std::make_unique<Node>(NodeKind::ExprStmt, line);
      n->kids.push_back(std::move(expr));
      return n;
    }
  }
}

NodePtr ScriptParser::ParseSwitch() {
  NodePtr n = Make(NodeKind::Switch);
  // Records which of the two switch keywords was used, since both build the same kind of node.
  n->flag = m_tok.kind == Tok::KwSwitchStr;
  Advance();
  if (!Expect(Tok::LParen, "'('")) return nullptr;
  NodePtr value = ParseExpression();
  if (!value || !Expect(Tok::RParen, "')'") || !Expect(Tok::LBrace, "'{'")) return nullptr;
  n->kids.push_back(std::move(value));
  while (!m_failed && m_tok.kind != Tok::RBrace) {
    NodePtr c = Make(NodeKind::Case);
    // The body takes child 0 before any value is known, and the values follow it. case 1 or 2:
    // f(); gives the children body, 1, 2, while default has the body alone.
    c->kids.push_back(Make(NodeKind::Block));
    if (Accept(Tok::KwDefault)) {
      if (!Expect(Tok::Colon, "':'")) return nullptr;
    } else if (Accept(Tok::KwCase)) {
      do {
        // Starts below assignment, so a bare = is not taken as part of a case value.
        NodePtr v = ParseConditional();
        if (!v) return nullptr;
        c->kids.push_back(std::move(v));
      } while (Accept(Tok::KwOr));
      if (!Expect(Tok::Colon, "':'")) return nullptr;
    } else {
      // Also reached when the source ends inside the switch, which keeps the outer loop from
      // spinning on End.
      Fail("expected 'case' or 'default'");
      return nullptr;
    }
    while (!m_failed && m_tok.kind != Tok::KwCase && m_tok.kind != Tok::KwDefault &&
           m_tok.kind != Tok::RBrace && m_tok.kind != Tok::End) {
      NodePtr s = ParseStatement();
      if (!s) return nullptr;
      c->kids[0]->kids.push_back(std::move(s));
    }
    n->kids.push_back(std::move(c));
  }
  if (!Expect(Tok::RBrace, "'}'")) return nullptr;
  return n;
}

NodePtr ScriptParser::ParseExpression() {
  return ParseAssignment();
}

// Right-associative through its own recursion: %a = %b = 1 becomes %a = (%b = 1). Since
// ParseExpression leads here, the guard also bounds parentheses, arguments and subscripts.
NodePtr ScriptParser::ParseAssignment() {
  DepthGuard guard(m_depth);
  if (m_depth > kMaxDepth) {
    Fail("nesting too deep");
    return nullptr;
  }
  NodePtr left = ParseConditional();
  if (!left || !IsAssignOp(m_tok.kind)) return left;
  if (!IsLValue(*left)) {
    Fail("cannot assign to this expression");
    return nullptr;
  }
  NodePtr n = Make(NodeKind::Assign);
  n->op = m_tok.kind;
  Advance();
  NodePtr right = ParseAssignment();
  if (!right) return nullptr;
  n->kids.push_back(std::move(left));
  n->kids.push_back(std::move(right));
  return n;
}

NodePtr ScriptParser::ParseConditional() {
  NodePtr cond = ParseBinary(0);
  if (!cond || m_tok.kind != Tok::Question) return cond;
  NodePtr n = Make(NodeKind::Conditional);
  Advance();
  // Both branches start at assignment level, so %a ? 1 : %b ? 2 : 3 nests the second conditional
  // in the last branch, and %a ? %b : %c = 1 assigns only in that branch.
  NodePtr a = ParseAssignment();
  if (!a || !Expect(Tok::Colon, "':'")) return nullptr;
  NodePtr b = ParseAssignment();
  if (!b) return nullptr;
  n->kids.push_back(std::move(cond));
  n->kids.push_back(std::move(a));
  n->kids.push_back(std::move(b));
  return n;
}

// Each call handles one level and takes its operands from the next tighter one. For 1 - 2 - 3 the
// right operand stops before the second minus, and the loop wraps the tree so far, giving (1 - 2)
// - 3.
NodePtr ScriptParser::ParseBinary(int level) {
  if (level > kTightestLevel) return ParseUnary();
  NodePtr left = ParseBinary(level + 1);
  // Each operator of a chain deepens the tree by one, so the chain counts as nesting.
  int added = 0;
  while (left && BinaryLevel(m_tok.kind) == level) {
    ++added;
    // The operands' own guards come on top of this count. In a plain statement 1 + 1 + ... the
    // statement and the assignment hold two levels and each operand needs two more, so 396
    // operators pass and the next one fails.
    if (++m_depth > kMaxDepth) {
      Fail("nesting too deep");
      left = nullptr;
      break;
    }
    NodePtr n = Make(NodeKind::Binary);
    n->op = m_tok.kind;
    Advance();
    NodePtr right = ParseBinary(level + 1);
    if (!right) {
      left = nullptr;
      break;
    }
    n->kids.push_back(std::move(left));
    n->kids.push_back(std::move(right));
    left = std::move(n);
  }
  // The finished chain gives back exactly what it added, so sibling expressions start from the
  // same depth.
  m_depth -= added;
  return left;
}

NodePtr ScriptParser::ParseUnary() {
  DepthGuard guard(m_depth);
  if (m_depth > kMaxDepth) {
    Fail("nesting too deep");
    return nullptr;
  }
  if (m_tok.kind == Tok::Minus || m_tok.kind == Tok::Not || m_tok.kind == Tok::Tilde) {
    NodePtr n = Make(NodeKind::Unary);
    n->op = m_tok.kind;
    Advance();
    NodePtr operand = ParseUnary();
    if (!operand) return nullptr;
    // Folds a negated literal into the number, so -5 is one Number node and - -5 becomes 5. Other
    // operands, as in -%a, keep their Unary node.
    if (n->op == Tok::Minus && operand->kind == NodeKind::Number) {
      operand->num = -operand->num;
      return operand;
    }
    n->kids.push_back(std::move(operand));
    return n;
  }
  return ParsePostfix();
}

// Appends to whatever children the target already has: for a Field they follow the object at child
// 0, for a variable they start at 0. No bracket is a success with nothing added, but an empty pair
// fails. One pair is read, with commas between its subscripts.
bool ScriptParser::ParseSubscripts(Node& target) {
  if (!Accept(Tok::LBracket)) return true;
  do {
    NodePtr sub = ParseExpression();
    if (!sub) return false;
    target.kids.push_back(std::move(sub));
  } while (Accept(Tok::Comma));
  return Expect(Tok::RBracket, "']'");
}

// Arguments follow existing children, so a method call has its object at child 0 and a plain call
// starts with its first argument.
bool ScriptParser::ParseArguments(Node& call) {
  if (!Expect(Tok::LParen, "'('")) return false;
  if (Accept(Tok::RParen)) return true;
  do {
    NodePtr arg = ParseExpression();
    if (!arg) return false;
    call.kids.push_back(std::move(arg));
  } while (Accept(Tok::Comma));
  return Expect(Tok::RParen, "')'");
}

NodePtr ScriptParser::ParsePostfix() {
  NodePtr expr = ParsePrimary();
  int added = 0;
  while (expr && !m_failed) {
    // Each link of a chain such as %a.b.c puts one more node above the previous ones, so it counts
    // as nesting. The last pass, which finds no further link, is counted and given back as well.
    if (++m_depth > kMaxDepth) {
      Fail("nesting too deep");
      expr = nullptr;
      break;
    }
    ++added;
    if (m_tok.kind == Tok::Dot) {
      Advance();
      if (!IsFieldName(m_tok)) {
        Fail("expected field or method name");
        expr = nullptr;
        break;
      }
      // Saved because Advance replaces m_tok, and only the token after the name tells a method
      // call from a field.
      std::string name = m_tok.text;
      Advance();
      if (m_tok.kind == Tok::LParen) {
        NodePtr call = Make(NodeKind::MethodCall);
        call->text = std::move(name);
        call->kids.push_back(std::move(expr));
        if (!ParseArguments(*call)) {
          expr = nullptr;
          break;
        }
        expr = std::move(call);
      } else {
        NodePtr field = Make(NodeKind::Field);
        field->text = std::move(name);
        field->kids.push_back(std::move(expr));
        if (!ParseSubscripts(*field)) {
          expr = nullptr;
          break;
        }
        expr = std::move(field);
      }
    } else if ((m_tok.kind == Tok::PlusPlus || m_tok.kind == Tok::MinusMinus) && IsLValue(*expr)) {
      // An Assign node with a single child stands for ++ or --. It ends the chain, and on
      // something that is not assignable, as in f()++, the operator is left for the caller to
      // reject.
      NodePtr n = Make(NodeKind::Assign);
      n->op = m_tok.kind;
      Advance();
      n->kids.push_back(std::move(expr));
      expr = std::move(n);
      break;
    } else {
      break;
    }
  }
  m_depth -= added;
  return expr;
}

// Starts at the class name, as the caller has consumed the keyword before it. Child 0 is the
// object name, child 1 the expression after the colon, and the rest are field values and nested
// objects in source order.
NodePtr ScriptParser::ParseNew(bool datablock) {
  NodePtr n = Make(NodeKind::New);
  n->flag = datablock;
  if (m_tok.kind != Tok::Ident) {
    Fail("expected class name");
    return nullptr;
  }
  n->text = m_tok.text;
  Advance();
  if (!Expect(Tok::LParen, "'('")) return nullptr;
  NodePtr name;
  NodePtr parent;
  if (m_tok.kind != Tok::RParen && m_tok.kind != Tok::Colon) {
    name = ParseConditional();
    if (!name) return nullptr;
  }
  if (Accept(Tok::Colon)) {
    parent = ParseConditional();
    if (!parent) return nullptr;
  }
  if (!Expect(Tok::RParen, "')'")) return nullptr;
  // Empty nodes hold the first two places, so the body entries always start at child 2.
  n->kids.push_back(name ? std::move(name) : Make(NodeKind::Empty));
  n->kids.push_back(parent ? std::move(parent) : Make(NodeKind::Empty));
  if (!Accept(Tok::LBrace)) return n;
  while (!m_failed && m_tok.kind != Tok::RBrace) {
    if (m_tok.kind == Tok::KwNew) {
      Advance();
      // Nested objects call ParseNew directly and bypass the guards of statements and expressions,
      // so this level has to be counted here.
      DepthGuard guard(m_depth);
      if (m_depth > kMaxDepth) {
        Fail("nesting too deep");
        return nullptr;
      }
      NodePtr child = ParseNew(false);
      if (!child || !Expect(Tok::Semicolon, "';'")) return nullptr;
      n->kids.push_back(std::move(child));
      continue;
    }
    if (!IsFieldName(m_tok)) {
      Fail("expected field name");
      return nullptr;
    }
    // The value becomes child 0 although the subscripts come first in the source, so these wait in
    // a temporary node. a[1] = 2; gives the children 2, 1.
    NodePtr field = Make(NodeKind::FieldInit);
    field->text = m_tok.text;
    Advance();
    NodePtr subs = Make(NodeKind::Empty);
    if (!ParseSubscripts(*subs) || !Expect(Tok::Assign, "'='")) return nullptr;
    NodePtr value = ParseExpression();
    if (!value || !Expect(Tok::Semicolon, "';'")) return nullptr;
    field->kids.push_back(std::move(value));
    for (NodePtr& s : subs->kids) field->kids.push_back(std::move(s));
    n->kids.push_back(std::move(field));
  }
  if (!Expect(Tok::RBrace, "'}'")) return nullptr;
  return n;
}

NodePtr ScriptParser::ParsePrimary() {
  NodePtr n;
  switch (m_tok.kind) {
    case Tok::Number:
      n = Make(NodeKind::Number);
      n->num = m_tok.number;
      Advance();
      return n;
    case Tok::KwTrue:
    case Tok::KwFalse:
      n = Make(NodeKind::Number);
      n->num = m_tok.kind == Tok::KwTrue ? 1 : 0;
      Advance();
      return n;
    case Tok::String:
    case Tok::TagString:
      n = Make(m_tok.kind == Tok::String ? NodeKind::String : NodeKind::TagString);
      // The text can be moved out because the following Advance overwrites the token anyway.
      n->text = std::move(m_tok.text);
      Advance();
      return n;
    case Tok::LocalVar:
    case Tok::GlobalVar:
      n = Make(m_tok.kind == Tok::LocalVar ? NodeKind::Local : NodeKind::Global);
      n->text = std::move(m_tok.text);
      Advance();
      if (!ParseSubscripts(*n)) return nullptr;
      return n;
    case Tok::Ident:
      n = Make(NodeKind::Ident);
      n->text = std::move(m_tok.text);
      Advance();
      if (m_tok.kind == Tok::LParen) {
        // A name stays an Ident unless a parenthesis follows; then the same node is turned into a
        // Call and keeps its text.
        n->kind = NodeKind::Call;
        if (!ParseArguments(*n)) return nullptr;
      }
      return n;
    case Tok::LParen: {
      Advance();
      n = ParseExpression();
      if (!n || !Expect(Tok::RParen, "')'")) return nullptr;
      return n;
    }
    case Tok::KwNew:
      Advance();
      return ParseNew(false);
    default:
      Fail("expected expression");
      return nullptr;
  }
}

}  // namespace script
