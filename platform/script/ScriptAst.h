// Syntax tree of the script language, made by ScriptParser and read by ScriptCompiler.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/script/ScriptLexer.h"

namespace script {

enum class NodeKind : uint8_t {
  // expressions
  Number,       // num
  String,       // text
  TagString,    // text
  Ident,        // text: a bare name, which evaluates to itself
  Local,        // text = name; kids = subscripts
  Global,       // text = name; kids = subscripts
  Field,        // kids[0] = object; text = field; kids[1..] = subscripts
  Unary,        // op; kids[0]
  Binary,       // op; kids[0], kids[1]  (also && and ||, SPC/TAB/NL as op)
  Conditional,  // kids[0] ? kids[1] : kids[2]
  Assign,  // op (Assign, a compound operator, PlusPlus or MinusMinus); kids[0] = target; kids[1] =
           // value
  Call,    // text = "name" or "Namespace::name"; kids = arguments
  MethodCall,  // kids[0] = object; text = method; kids[1..] = arguments
  New,        // text = class; flag = datablock; kids[0] = name or Empty; kids[1] = parent or Empty;
              // kids[2..] = FieldInit and New items
  FieldInit,  // text = field; kids[0] = value; kids[1..] = subscripts
  Empty,
  // statements
  Block,     // kids
  ExprStmt,  // kids[0]
  If,        // kids[0] = condition; kids[1] = then; kids[2] = else (optional)
  While,     // kids[0] = condition; kids[1] = body
  For,  // kids[0] = init, kids[1] = condition, kids[2] = step (each may be Empty); kids[3] = body
  Break,
  Continue,
  Return,    // kids[0] optional
  Switch,    // flag = string compare; kids[0] = value; kids[1..] = Case
  Case,      // kids[0] = body Block; kids[1..] = values (none: default)
  Function,  // text = "name" or "Namespace::name"; params; kids[0] = body Block
};

struct Node {
  NodeKind kind;
  int line = 0;
  Tok op = Tok::End;
  bool flag = false;
  double num = 0;
  std::string text;
  std::vector<std::string> params;
  std::vector<std::unique_ptr<Node>> kids;

  Node(NodeKind k, int l) : kind(k), line(l) {}
};
using NodePtr = std::unique_ptr<Node>;

}  // namespace script
